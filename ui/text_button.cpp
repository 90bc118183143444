/*
 * Draws a caption through its reveal in a grey computed for each frame, and turns Enter or a press
 * into the PAD sound followed by the command.
 */
#include "ui/text_button.h"

#include <cmath>
#include <numbers>

#include "render/font.h"

namespace karvossa {

bool activateOnPadEnter(Widget& widget, const SDL_KeyboardEvent& event) {
  if (!Widget::isEnterKey(event)) return false;
  Widget::playPadSound();
  widget.activate();
  return true;
}

bool activateOnPadPress(Widget& widget, const SDL_MouseButtonEvent& event) {
  if (event.state != SDL_PRESSED || !widget.containsPoint(event.x, event.y)) return false;
  Widget::playPadSound();
  widget.activate();
  return true;
}

// Changes state: arming only stores 0, and the first call after it sets the start to t + 2.
float TextButton::greyAt(float t) {
  float grey = enabled_ ? 1.0f : 0.5f;
  if (pulseStart_ == 0) {
    pulseStart_ = t + 2;
  } else if (enabled_ && t >= pulseStart_) {
    const float g = std::fmod(t - pulseStart_, 2.0f);
    // The cosine runs two periods in the first of every two seconds: 0.25 s in, the factor is 0.8,
    // and at 0.5 s it is 1 again.
    if (g < 1) grey *= std::cos(4 * std::numbers::pi_v<float> * g) * 0.1f + 0.9f;
  }
  return grey;
}

void TextButton::draw(float t) {
  const float grey = greyAt(t);
  reveal_.drawHaloText(focused_, grey, t, getFont(), caption_, {rect_.x0, rect_.y0}, {rect_.x1, rect_.y1}, alignment_);
}

void TextButton::drawGlow(float t) {
  reveal_.drawGlow(t, getFont(), caption_, {rect_.x0, rect_.y0}, {rect_.x1, rect_.y1}, alignment_);
}

bool TextButton::onKey(const SDL_KeyboardEvent& event) { return activateOnPadEnter(*this, event); }

bool TextButton::onMouseButton(const SDL_MouseButtonEvent& event) { return activateOnPadPress(*this, event); }

}  // namespace karvossa
