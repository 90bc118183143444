/*
 * Turns a content length and a view length into a scroll position, a thumb and reactions to the
 * mouse. The owner calls setup() whenever its layout changes; the thumb's place is computed afresh
 * from position_ on every call, so there is no second state to keep in step. Both mouse handlers
 * return true when the bar has used the event, and during a drag they claim events that land
 * outside the bar too. The kDragging flag and grabOffset_ carry a drag from the press to the moves
 * that follow.
 */
#include "ui/scroll_bar.h"

#include <GL/gl.h>

#include <algorithm>

#include "ui/widget_drawing.h"

namespace karvossa {

// The drag flag survives, so an owner that lays itself out again in mid-drag does not make the
// thumb slip from the hand. The left edge passed in is ignored, as the bar takes its 10 pixels
// from the right edge.
void ScrollBar::setup(bool vertical, int contentLength, int visible, int, int y0, int x1, int y1) {
  flags_ = static_cast<uint8_t>((flags_ & kDragging) | (vertical ? kVertical : 0));
  maximum_ = contentLength - visible;
  visible_ = visible;
  x0_ = x1 - 10;
  y0_ = y0;
  x1_ = x1;
  y1_ = y1;
  // Clamps the old position to the new content: at position 350, a content of 500 in a view of 200
  // leaves a maximum of 300, and the position becomes 300.
  setPosition(position_);
}

void ScrollBar::reset() {
  maximum_ = visible_ = position_ = 0;
  x0_ = y0_ = x1_ = y1_ = 0;
  flags_ = kVertical;
}

int ScrollBar::setPosition(int p) {
  // The lower bound is applied last, so content shorter than the view, which makes maximum_
  // negative, gives position 0.
  position_ = std::max(std::min(p, maximum_), 0);
  return position_;
}

// Moves no further than needed. With a view of 100 at position 0, the range 150..180 scrolls to
// 80. The top is tested last and so wins: for 50..200 the first test gives 100, the second brings
// it back to 50.
int ScrollBar::scrollIntoView(int top, int bottom) {
  int p = position_;
  if (p + visible_ < bottom) p = bottom - visible_;
  if (top < p) p = top;
  return setPosition(p);
}

// The thumb is to the bar as the view is to the content, less a pixel at either end, and at least
// 10 pixels long so that it can be grabbed. A bar 202 high with a view of 200 and a content of 500
// has a thumb of 80 and a track of 120. The test of content avoids a division by zero after
// reset().
ThumbMetrics ScrollBar::thumbMetrics() const {
  const int length = y1_ - y0_;
  const int content = maximum_ + visible_;
  const int thumb = std::max(content > 0 ? visible_ * (length - 2) / content : 0, 10);
  return {thumb, length - thumb - 2};
}

// Needs maximum_ above 0, because it divides by it; draw() and onMouseButton() return before
// calling it otherwise. With a maximum of 300, a track of 120 and position 150 the thumb starts at
// y0_ + 61; at position 0 it starts at y0_ + 1.
int ScrollBar::thumbTop() const {
  const ThumbMetrics m = thumbMetrics();
  return y0_ + m.track + 1 - (maximum_ - position_) * m.track / maximum_;
}

bool ScrollBar::onMouseMotion(const SDL_MouseMotionEvent& event) {
  if ((event.state & SDL_BUTTON(SDL_BUTTON_LEFT)) == 0) flags_ &= ~kDragging;
  if (!dragging()) return false;
  const int track = thumbMetrics().track;
  // A bar too short for its thumb has no track to drag along.
  if (track <= 0) return true;
  // grabOffset_ was chosen so that this is the thumb's own offset along the track at the moment of
  // the grab, and the thumb does not jump. In a track of 120 with a maximum of 300, an offset of
  // 60 gives position 150.
  const int a = std::clamp(grabOffset_ + (event.y - y0_ + 1), 0, track);
  setPosition(maximum_ * a / track);
  return true;
}

bool ScrollBar::onMouseButton(const SDL_MouseButtonEvent& event) {
  // Read before a release clears the flag, so the release that ends a drag is still reported as
  // used.
  const bool wasDragging = dragging();
  if (maximum_ <= 0) return wasDragging;
  if (event.button == SDL_BUTTON_WHEELUP || event.button == SDL_BUTTON_WHEELDOWN) {
    // SDL 1.2 reports a wheel notch as a press and a release; counting only the press moves one
    // step per notch.
    if (event.state == SDL_PRESSED) {
      setPosition(position_ + (event.button == SDL_BUTTON_WHEELUP ? -kWheelStep : kWheelStep));
    }
    return wasDragging;
  }
  if (event.button != SDL_BUTTON_LEFT) return wasDragging;
  if (event.state == SDL_RELEASED) {
    flags_ &= ~kDragging;
    return wasDragging;
  }
  if (!(x0_ <= event.x && event.x < x1_ && y0_ <= event.y && event.y < y1_)) return wasDragging;
  const int top = thumbTop();
  // A press above the thumb goes back by one view, one below it goes on by one view, and one on it
  // begins a drag, provided there is a track to drag along.
  if (event.y < top) {
    setPosition(position_ - visible_);
  } else if (event.y < top + thumbMetrics().thumb) {
    if (thumbMetrics().track > 0) {
      flags_ |= kDragging;
      grabOffset_ = top - event.y - 2;
    }
  } else {
    setPosition(position_ + visible_);
  }
  return true;
}

void ScrollBar::draw() const {
  if (maximum_ <= 0) return;
  glColor4f(0, 0, 0, 1);
  fillQuad(static_cast<float>(x0_), static_cast<float>(y0_), static_cast<float>(x1_), static_cast<float>(y1_));
  const int top = thumbTop();
  glColor4f(1, 1, 1, 1);
  fillQuad(static_cast<float>(x0_ + 1), static_cast<float>(top), static_cast<float>(x1_ - 1),
           static_cast<float>(top + thumbMetrics().thumb));
}

}  // namespace karvossa
