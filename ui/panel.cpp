/*
 * Draws the tinted backing and the outline as separate steps, so that PadFrame can paint its bands
 * and texts between them.
 */
#include "ui/panel.h"

#include <GL/gl.h>

#include "ui/widget_drawing.h"

namespace karvossa {

void Panel::drawBacking() const {
  const Vector3 tint = tintColor();
  glEnable(GL_BLEND);
  // The result is the gradient plus alpha times the scene: at alpha 0.4 a scene value of 0.5 adds
  // 0.2.
  glBlendFunc(GL_ONE, GL_SRC_ALPHA);
  fillGradientQuad(rect_.x0, rect_.y0, rect_.x1, rect_.y1, {tint.x * 0.4f, tint.y * 0.4f, tint.z * 0.4f, alpha_},
                   {tint.x * 0.1f, tint.y * 0.1f, tint.z * 0.1f, alpha_});
}

void Panel::draw(float) {
  drawBacking();
  drawGreyOutline(rect_);
}

}  // namespace karvossa
