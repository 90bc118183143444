/*
 * Keeps a bay model fixed to a carrier: setAttachment stores the pose relative to it, collect
 * combines that with the carrier's render pose, and both draw passes use the result.
 */
#include "weapons/launch_bay.h"

#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/shared_media.h"
#include "weapons/posed_model.h"
#include "world/ship.h"

namespace karvossa {

LaunchBay::LaunchBay(World& world, Ship& carrier) : WorldObject(world) { carrier_.reset(&carrier); }

void LaunchBay::setAttachment(Vector3 offset, const Matrix3& rotation) {
  offset_ = offset;
  localRotation_ = rotation;
}

void LaunchBay::stepAfterCollision(float) {
  const Ship* carrier = carrier_.objectAs<Ship>();
  const Vector3 velocity = carrier ? carrier->velocity() : Vector3();
  // The comparison with zero is exact, so the slightest carrier velocity at this step removes the
  // bay.
  if (!carrier || velocity.x != 0 || velocity.y != 0 || velocity.z != 0) delete this;
}

void LaunchBay::collect(float, EffectList& list) {
  const Ship* carrier = carrier_.objectAs<Ship>();
  // The carrier can vanish between the last step and this frame; the bay is then left out of the
  // list until its next step deletes it.
  if (!carrier) return;
  worldPosition_ = carrier->renderPosition() + carrier->renderOrientation().transform(offset_);
  worldOrientation_ = carrier->renderOrientation() * localRotation_;
  list.addOpaque(this);
}

// The finest level of detail: the bay is seen from the ships launching out of it.
void LaunchBay::draw(const DrawContext& context) {
  drawPosedModel(launchBayModel.get(), context, worldOrientation_, worldPosition_, {}, context.time, 0, false);
}

void LaunchBay::drawGlow(const DrawContext& context) {
  drawPosedModel(launchBayModel.get(), context, worldOrientation_, worldPosition_, {}, context.time, 0, true);
}

}  // namespace karvossa
