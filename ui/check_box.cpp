/*
 * Draws the row's box from the current value of checked and flips that value on Enter or a left
 * press, returning true when the event was used.
 */
#include "ui/check_box.h"

#include <GL/gl.h>

#include "render/shared_media.h"
#include "ui/widget_drawing.h"

namespace karvossa {

void CheckBox::draw(float) {
  const float x0 = static_cast<float>(rect_.x0 + labelColumn());
  const float y0 = static_cast<float>(rect_.y0 + 6);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0, 0, 0, 1);
  fillQuad(x0, y0, x0 + 20, y0 + 20);
  const float grey = enabled_ ? 1.0f : 0.5f;
  glColor4f(grey, grey, grey, 1);
  outlineRect(x0, y0, x0 + 20, y0 + 20, 1.5f);
  // The texture's name is read through the pointer, so the check is left out while there is no
  // texture.
  if (checked && checkOnTexture) {
    glColor4f(1, 1, 1, 1);
    drawTexturedQuad(checkOnTexture->name, x0, y0, x0 + 20, y0 + 20);
  }
  drawRowCaption(caption_);
}

bool CheckBox::onKey(const SDL_KeyboardEvent& event) {
  if (!isEnterKey(event)) return false;
  checked = !checked;
  notifyValueChanged();
  return true;
}

bool CheckBox::onMouseButton(const SDL_MouseButtonEvent& event) {
  // The press area is 32 wide and the drawn box 20, so a press up to 12 to the right of the box
  // still counts.
  const Rect box{rect_.x0 + labelColumn(), rect_.y0, rect_.x0 + labelColumn() + 32, rect_.y0 + 32};
  if (event.button != SDL_BUTTON_LEFT || event.state != SDL_PRESSED || !box.contains(event.x, event.y)) {
    return false;
  }
  checked = !checked;
  return true;
}

}  // namespace karvossa
