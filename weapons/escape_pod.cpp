/*
 * Moves a drifting body until it is out of reach and draws it between simulation steps. collect
 * extrapolates position and orientation from the last step to the render time, and both draw
 * passes read those stored values, so collect has to come before them in a frame. ejectEscapePod
 * copies the ship's motion onto a new pod.
 */
#include "weapons/escape_pod.h"

#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/shared_media.h"
#include "weapons/posed_model.h"
#include "world/asteroid_field.h"
#include "world/ship.h"
#include "world/world.h"

namespace karvossa {

SphereShape podShape(EscapePod::kRadius);

EscapePod::EscapePod(World& world, Vector3 position)
    : RigidBody(world, position, &podShape, false), spawnTime_(world.time()), renderPosition_(position) {}

void EscapePod::stepAfterCollision(float time) {
  const AsteroidField* field = world().asteroidField.get();
  const bool outsideField = field && !field->isActive(position_);
  // The limit is a squared distance: 300 means about 17.3 units from the camera.
  if (outsideField || lengthSquared(world().camera.position() - position_) > kCameraReachSquared) {
    // No member may be touched after this, so the step returns before the base class runs.
    delete this;
    return;
  }
  RigidBody::stepAfterCollision(time);
}

void EscapePod::collect(float renderTime, EffectList& list) {
  const float span = renderTime - world().time();
  renderPosition_ = position_ + velocity_ * span;
  if (!list.isSphereVisible(renderPosition_, kRadius)) return;
  list.addOpaque(this);
  // Only a listed pod is drawn, so a hidden one can keep its old orientation.
  renderOrientation_ = predictOrientation(span);
}

void EscapePod::draw(const DrawContext& context) { drawModel(context, false); }

void EscapePod::drawGlow(const DrawContext& context) { drawModel(context, true); }

void EscapePod::drawModel(const DrawContext& context, bool glow) const {
  const float distanceSquared = lengthSquared(context.view.position - renderPosition_);
  drawPosedModel(podModel.get(), context, renderOrientation_, renderPosition_, {}, context.time - spawnTime_,
                 distanceSquared, glow);
}

EscapePod& ejectEscapePod(const Ship& ship) {
  auto* pod = new EscapePod(ship.world(), ship.position());
  pod->setOrientation(ship.orientation());
  pod->setVelocity(ship.velocity());
  pod->setAngularVelocity(ship.angularVelocity());
  return *pod;
}

}  // namespace karvossa
