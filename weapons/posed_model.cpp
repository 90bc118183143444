/*
 * Places models and ship-attached effects so that the centre of mass, not the model's origin,
 * lands on the given position. pushPose() leaves one matrix on the stack, which its caller must
 * pop.
 */
#include "weapons/posed_model.h"

#include <GL/gl.h>

#include "render/draw_context.h"
#include "render/model.h"
#include "world/ship.h"
#include "world/ship_type.h"

namespace karvossa {

Vector3 centreOfMass(const ShipType& type) { return type.shape ? type.shape->centreOfMass() : Vector3(); }

void pushPose(const Matrix3& orientation, Vector3 position, Vector3 centre) {
  glPushMatrix();
  glMultMatrixf(Matrix4::fromRotationTranslation(orientation, position).m);
  glTranslatef(-centre.x, -centre.y, -centre.z);
}

void pushShipModelSpace(const Ship& ship) {
  pushPose(ship.renderOrientation(), ship.renderPosition(), centreOfMass(ship.type()));
}

void drawPosedModel(Model* model, const DrawContext& context, const Matrix3& orientation, Vector3 position,
                    Vector3 centre, float time, float distanceSquared, bool glow) {
  if (!model) return;
  pushPose(orientation, position, centre);
  DrawContext posed = context;
  posed.time = time;
  if (glow) {
    model->drawGlow(posed, distanceSquared);
  } else {
    // The transpose of a rotation is its inverse, so this turns the light back into the model's
    // frame. The glow pass hands the light on unturned.
    const Vector3 light = orientation.transformTransposed({context.light.x, context.light.y, context.light.z});
    posed.light = {light.x, light.y, light.z, context.light.w};
    model->draw(posed, distanceSquared);
  }
  glPopMatrix();
}

}  // namespace karvossa
