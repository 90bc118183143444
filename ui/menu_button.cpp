#include "ui/menu_button.h"

#include <GL/gl.h>

#include "render/shared_media.h"

namespace karvossa {

void MenuButton::relayout() {
  Vector2i topLeft(rect_.x0, rect_.y0);
  Vector2i bottomRight(rect_.x1, rect_.y1);
  largeFont.measureText(caption_, topLeft, bottomRight, alignment_);
  rect_ = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void MenuButton::draw(float) {
  const Vector3 pulse = pulseTintColor();
  if (focused_) {
    glColor4f(pulse.x, pulse.y, pulse.z, 0.9f);
  } else {
    glColor4f(0, 0, 0, 0.3f);
  }
  largeFont.drawText(caption_, {rect_.x0, rect_.y0 - 2}, {rect_.x1, rect_.y1 - 2}, alignment_);
  largeFont.drawText(caption_, {rect_.x0, rect_.y0 + 2}, {rect_.x1, rect_.y1 + 2}, alignment_);
  const float grey = enabled_ ? 1.0f : 0.5f;
  glColor4f(grey, grey, grey, 1);
  largeFont.drawText(caption_, {rect_.x0, rect_.y0}, {rect_.x1, rect_.y1}, alignment_);
}

bool MenuButton::onKey(const SDL_KeyboardEvent& event) {
  if (!isEnterKey(event)) return false;
  playClickSound();
  activate();
  return true;
}

bool MenuButton::onMouseButton(const SDL_MouseButtonEvent& event) {
  if (event.state != SDL_PRESSED || !rect_.contains(event.x, event.y)) return false;
  playClickSound();
  activate();
  return true;
}

Font& MenuButton::getFont() const { return largeFont; }

}  // namespace karvossa
