/*
 * Turns the camera distance into an opacity, and draws a single asteroid model with fixed-function
 * OpenGL at a given pose. The alpha handed to the drawing function picks between the model's full
 * path and a blended one.
 */
#include "world/asteroid_drawing.h"

#include <GL/gl.h>

#include "render/draw_context.h"
#include "render/model.h"
#include "render/render_parameters.h"
#include "world/asteroid_type.h"

namespace karvossa {

float asteroidFade(float distanceSquared) {
  if (distanceSquared < viewFadeStartSquared) return 1;
  // The negated comparison also sends NaN to 0, and a band of zero width never reaches the
  // division below.
  if (!(distanceSquared < viewRangeSquared) || !(viewFadeBandSquared > 0)) return 0;
  return 1 - (distanceSquared - viewFadeStartSquared) / viewFadeBandSquared;
}

void drawAsteroidModel(const AsteroidType& type, Vector3 position, const Matrix3& orientation, float alpha,
                       float distanceSquared, const DrawContext& context, bool glow) {
  Model* model = type.model.get();
  if (!model || model->levels.empty()) return;
  glPushMatrix();
  glMultMatrixf(Matrix4::fromRotationTranslation(orientation, position).m);
  const Vector3 centre = type.shape ? type.shape->centreOfMass() : Vector3();
  // Shifts the model so that its centre of mass, not its own origin, lands on the position and is
  // the point it turns about.
  glTranslatef(-centre.x, -centre.y, -centre.z);
  // The transposed rotation is the inverse one.
  const Vector3 light = orientation.transformTransposed({context.light.x, context.light.y, context.light.z});
  DrawContext local = context;
  local.light = {light.x, light.y, light.z, context.light.w};
  if (alpha == 1) {
    if (glow) {
      model->drawGlow(local, distanceSquared);
    } else {
      model->draw(local, distanceSquared);
    }
  } else {
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (glow) {
      glColor4f(0, 0, 0, alpha);
      model->drawGlowList(context.time, distanceSquared);
    } else {
      glColor4f(1, 1, 1, alpha);
      model->drawStaticLists(context.time, local.light, distanceSquared);
    }
    // Blending is left at GL_ONE, GL_ONE and culling off, whatever they were before.
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_CULL_FACE);
  }
  glPopMatrix();
}

}  // namespace karvossa
