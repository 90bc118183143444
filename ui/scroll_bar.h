// The vertical scroll bar of the lists, the drop-down's open list and the text views: a scroll position in
// pixels within 0..maximum, a thin bar (the rightmost 10 pixels of the area it was set up over) with a
// proportional thumb, dragging, page clicks and the wheel. With nothing to scroll (maximum <= 0) it is
// invisible and inert. Embedded by value in its owner, which routes the pointer to it first. A drag lasts while
// the left button is held: a release that reached another widget or screen ends it at the next move.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace karvossa {

struct ThumbMetrics {
  int thumb = 0;
  int track = 0;
};

class ScrollBar {
 public:
  static constexpr uint8_t kDragging = 1;
  static constexpr uint8_t kVertical = 2;
  static constexpr int kWheelStep = 48;

  void setup(bool vertical, int contentLength, int visible, int x0, int y0, int x1, int y1);
  void reset();
  int setPosition(int p);
  // Keeps the range top..bottom in view, its top first when it is taller than the view.
  int scrollIntoView(int top, int bottom);
  bool onMouseMotion(const SDL_MouseMotionEvent& event);
  bool onMouseButton(const SDL_MouseButtonEvent& event);
  void draw() const;
  // The room the owner leaves for the bar: 10 when there is something to scroll, else 0.
  int width() const { return maximum_ > 0 ? 10 : 0; }
  ThumbMetrics thumbMetrics() const;
  int thumbTop() const;

  bool dragging() const { return (flags_ & kDragging) != 0; }
  int position() const { return position_; }
  int maximum() const { return maximum_; }
  int visible() const { return visible_; }

 private:
  uint8_t flags_ = kVertical;
  int32_t grabOffset_ = 0;
  int32_t maximum_ = 0;
  int32_t visible_ = 0;
  int32_t position_ = 0;
  int32_t x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

}  // namespace karvossa
