#include "ui/image_button.h"

#include <GL/gl.h>

#include <cmath>

#include "render/tiled_image.h"
#include "ui/widget_drawing.h"

namespace karvossa {

void ImageButton::draw(float t) {
  glColor4f(1, 1, 1, 1);
  if (picture) picture->draw(rect_.x0, rect_.y0, rect_.x1, rect_.y1);
  if (!focused_ && !chosen) return;
  const float pulse = std::sin(6 * t) * 0.2f + 0.8f;
  const Vector3 tint = tintColor();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (focused_) {
    glColor4f(tint.x, tint.y, tint.z, chosen ? pulse : 0.7f);
  } else {
    glColor4f(1, 1, 1, pulse);
  }
  outlineRect(rect_, 2.5f);
}

void ImageButton::choose() {
  chosen = true;
  playPadSound();
  activate();
}

bool ImageButton::onKey(const SDL_KeyboardEvent& event) {
  if (!isEnterKey(event)) return false;
  choose();
  return true;
}

bool ImageButton::onMouseButton(const SDL_MouseButtonEvent& event) {
  if (event.button != SDL_BUTTON_LEFT || event.state != SDL_PRESSED || !rect_.contains(event.x, event.y)) {
    return false;
  }
  choose();
  return true;
}

}  // namespace karvossa
