// The one-line text entry of the new-profile screen: an owned text with a caret and a selection (the
// characters between selection start and caret), scrolled to keep the caret in view, with a blinking caret
// while focused. Typing takes the printable characters 32 to 125; Return reports the command.
#pragma once

#include <string>

#include "ui/widget.h"

namespace karvossa {

class TextEntry : public Widget {
 public:
  TextEntry(int32_t commandId, const char* tooltip) : Widget(commandId, tooltip) {}

  void draw(float t) override;
  void relayout() override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseMotion(const SDL_MouseMotionEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  // Replaces the text, caret and selection at its end.
  void setText(std::string_view text);
  const std::string& text() const { return text_; }
  int selectionStart() const { return selectionStart_; }
  int caret() const { return caret_; }
  int scroll() const { return scroll_; }

 private:
  bool hasSelection() const { return selectionStart_ != caret_; }
  void deleteSelection();
  int advanceBefore(int index) const;
  int indexAt(int x) const;
  void scrollToCaret();

  std::string text_;
  int selectionStart_ = 0;
  int caret_ = 0;
  int scroll_ = 0;
  double blinkStart_ = 0;
  bool dragging_ = false;
};

}  // namespace karvossa
