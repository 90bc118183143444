/*
 * Draws a turning model with a pulsing outline while focused, and plays the pad sound before
 * activating on an Enter key or a left press inside the rect.
 */
#include "ui/model_button.h"

#include <GL/gl.h>

#include <cmath>

#include "ui/model_preview.h"
#include "ui/widget_drawing.h"

namespace karvossa {

bool ModelButton::setFocus(FocusMode mode) {
  // Refuses only while unfocused, so a slot whose model is hidden while it has the focus can still
  // lose it.
  if (!showModel_ && !focused_) return false;
  return Widget::setFocus(mode);
}

void ModelButton::draw(float t) {
  if (!showModel_ || !model_) return;
  drawModelPreview(*model_, rect_, t + phase_, false);
  if (!enabled_ || !focused_) return;
  const Vector3 tint = tintColor();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The opacity swings between 0.7 and 1, so the outline never vanishes.
  glColor4f(tint.x, tint.y, tint.z, std::sin(6 * t) * 0.15f + 0.85f);
  outlineRect(rect_, 1.5f);
}

void ModelButton::drawGlow(float t) {
  if (showModel_ && model_) drawModelPreview(*model_, rect_, t + phase_, true);
}

bool ModelButton::onKey(const SDL_KeyboardEvent& event) {
  if (!live() || !isEnterKey(event)) return false;
  playPadSound();
  activate();
  return true;
}

bool ModelButton::onMouseButton(const SDL_MouseButtonEvent& event) {
  if (!live() || event.button != SDL_BUTTON_LEFT || event.state != SDL_PRESSED || !rect_.contains(event.x, event.y)) {
    return false;
  }
  playPadSound();
  activate();
  return true;
}

}  // namespace karvossa
