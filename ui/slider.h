// A settings row with a horizontal slider for a value in 0..1. The arrows step by a sixteenth, stopping at
// the quarter marks; a press sets the value under the pointer exactly, a drag snaps near the marks and the
// ends. Every change is reported through the command id. A drag lasts while the left button is held and the
// slider keeps the focus: a release that went elsewhere (a key moved the focus or the screen) ends it too.
#pragma once

#include "ui/widget.h"

namespace karvossa {

class Slider : public Widget {
 public:
  Slider(int32_t commandId, const char* caption, const char* tooltip) : Widget(commandId, tooltip), caption_(caption) {}

  void draw(float t) override;
  bool setFocus(FocusMode mode) override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseMotion(const SDL_MouseMotionEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  void setValue(float v);
  float value() const { return value_; }
  bool dragging() const { return dragging_; }

 private:
  int trackLeft() const { return rect_.x0 + 205; }
  int trackRight() const { return rect_.x1 - 5; }
  float fractionAt(int x) const;

  const char* caption_;
  float value_ = 0.5f;
  bool dragging_ = false;
};

}  // namespace karvossa
