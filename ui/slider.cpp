/*
 * Keeps one value in 0..1 that keys step, a press places and a drag moves with snapping. Each of
 * these stores the new value before calling activate(), so whoever handles the command can read
 * it. dragging_ ties the events together: a press in the row sets it, motion needs it, and keys
 * are refused while it is set.
 */
#include "ui/slider.h"

#include <GL/gl.h>

#include <algorithm>

#include "ui/widget_drawing.h"

namespace karvossa {

namespace {

constexpr float kMarks[] = {0.25f, 0.5f, 0.75f};

// Stops at a mark the step would jump over: 0.22 gives 0.25, not 0.2825. The tolerance lets a
// value already on a mark leave it, so 0.25 goes on to 0.3125.
float stepRight(float old) {
  float v = std::min(old + 1.0f / 16, 1.0f);
  for (float mark : kMarks) {
    if (v > mark && old < mark - 0.000001f) return mark;
  }
  return v;
}

float stepLeft(float old) {
  float v = std::max(old - 1.0f / 16, 0.0f);
  for (auto mark = std::rbegin(kMarks); mark != std::rend(kMarks); ++mark) {
    if (v < *mark && old > *mark + 0.000001f) return *mark;
  }
  return v;
}

// Pulls to a mark within 0.02, so 0.26 gives 0.25; a pointer left of the track gives 0, one right
// of it 1.
float snapped(float f) {
  if (f < 0.02f) return 0;
  for (float mark : kMarks) {
    if (f >= mark - 0.02f && f <= mark + 0.02f) return mark;
  }
  if (f >= 0.98f) return 1;
  return f;
}

}  // namespace

void Slider::setValue(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

// The result is not limited: a pointer off the track gives less than 0 or more than 1, which
// setValue clamps. The row must be wider than 210 for the divisor to be positive.
float Slider::fractionAt(int x) const {
  return static_cast<float>(x - trackLeft()) / static_cast<float>(trackRight() - trackLeft());
}

bool Slider::setFocus(FocusMode mode) {
  if (mode == FocusMode::Lose) dragging_ = false;
  return Widget::setFocus(mode);
}

bool Slider::onKey(const SDL_KeyboardEvent& event) {
  if (event.state != SDL_PRESSED || dragging_) return false;
  if (event.keysym.sym == SDLK_RIGHT) {
    value_ = stepRight(value_);
  } else if (event.keysym.sym == SDLK_LEFT) {
    value_ = stepLeft(value_);
  } else {
    return false;
  }
  // Also reached at the ends, where the value stays as it was but the command is still reported.
  activate();
  return true;
}

bool Slider::onMouseButton(const SDL_MouseButtonEvent& event) {
  if (event.button != SDL_BUTTON_LEFT) return false;
  if (event.state == SDL_RELEASED) {
    dragging_ = false;
    return false;
  }
  const Rect area{rect_.x0 + labelColumn(), rect_.y0, rect_.x1, rect_.y1};
  if (!area.contains(event.x, event.y)) return false;
  setValue(fractionAt(event.x));
  activate();
  dragging_ = true;
  return true;
}

bool Slider::onMouseMotion(const SDL_MouseMotionEvent& event) {
  if ((event.state & SDL_BUTTON(SDL_BUTTON_LEFT)) == 0) dragging_ = false;
  if (!dragging_) return false;
  setValue(snapped(fractionAt(event.x)));
  activate();
  return true;
}

void Slider::draw(float) {
  const float a = static_cast<float>(trackLeft());
  const float b = static_cast<float>(trackRight());
  const float m = (a + b) / 2;
  const float yc = static_cast<float>((rect_.y0 + rect_.y1) / 2);
  const float h = (rect_.y1 - yc) * 10 / 20;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0.5f, 0.5f, 0.5f, 1);
  for (float x : {a, (a + m) / 2, m, (m + b) / 2, b}) drawLine(x, yc - h, x, yc + h, 1.5f);
  const float grey = enabled_ ? 1.0f : 0.5f;
  glColor4f(grey, grey, grey, 1);
  drawLine(a, yc, b, yc, 1.5f);
  // Cut to whole pixels: on a track of 200 the value 0.3125 puts the knob at 62.
  const float k = a + static_cast<float>(static_cast<int>((b - a) * value_));
  glColor4f(0, 0, 0, 1);
  fillQuad(k - 4, rect_.y0 + 5, k + 4, rect_.y0 + 27);
  glColor4f(grey, grey, grey, 1);
  outlineRect(k - 4, rect_.y0 + 5, k + 4, rect_.y0 + 27, 1.5f);
  drawRowCaption(caption_);
}

}  // namespace karvossa
