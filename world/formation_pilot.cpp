/*
 * Steers each member towards its slot in a frame the whole group shares. The first member to think
 * once the regroup time is reached recomputes frame, slots and goal for everyone; the others use
 * these until the next regroup. Slots come from where the ships are at that moment, so the group
 * keeps the arrangement it has instead of a fixed pattern.
 */
#include "world/formation_pilot.h"

#include <algorithm>

#include "base/random.h"
#include "world/rigid_body.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr float kRegroupInterval = 2;
constexpr float kCloseUp = 0.8f;
// The shell around the carrier is flattened vertically by this much.
constexpr float kFlattening = 0.7f;

// A ship 40 units behind the centre gets 15 to catch up, one 40 ahead gets 11 to fall back.
float slotSpeedFor(float behind) {
  if (behind > 30) return 15;
  if (behind < -30) return 11;
  return 13;
}

}  // namespace

FormationPilot::FormationPilot(FormationPilot* member)
    : formation_(member ? member->formation_ : std::make_shared<Formation>()) {
  formation_->members.push_back(this);
}

FormationPilot::~FormationPilot() { std::erase(formation_->members, this); }

// The calling pilot must have its ship: that makes the count at least 1 and supplies the random
// generator.
void FormationPilot::regroup(float time) {
  Formation& group = *formation_;
  Vector3 centre, forwardSum, upSum;
  int count = 0;
  for (const FormationPilot* member : group.members) {
    if (!member->ship) continue;
    centre += member->ship->position();
    forwardSum += member->ship->forward();
    upSum += member->ship->orientation().c1;
    ++count;
  }
  centre = centre / static_cast<float>(count);
  group.frame = Matrix3::fromForwardUp(forwardSum.normalized(), upSum.normalized());

  for (FormationPilot* member : group.members) {
    if (!member->ship) continue;
    const Vector3 offset = group.frame.transformTransposed(member->ship->position() - centre);
    // Ships more than 5 units off the group's axis are drawn in: an offset of (6, 0) becomes slot
    // (4.8, 0), while (3, 4) gives exactly 25 and stays.
    const float scale = offset.x * offset.x + offset.y * offset.y > 25 ? kCloseUp : 1.0f;
    member->slotX = offset.x * scale;
    member->slotY = offset.y * scale;
    member->slotSpeed = slotSpeedFor(offset.z) / member->ship->type().params.SpeedMax;
  }

  const RigidBody* carrier = shipServices().carrier();
  const Vector3 hub = carrier ? carrier->position() : Vector3();
  Vector3 p = centre - group.frame.c2 * 100 + randomSignedVector(ship->world().random()) * 20 - hub;
  // Undoes the flattening so that the distance is clamped on a sphere; flattened again below, a
  // goal straight above the carrier ends 49 to 63 units up.
  p.y /= kFlattening;
  const float distance = length(p);
  Vector3 direction = distance < 1e-6f ? Vector3(0, 1, 0) : p / distance;
  direction = direction * std::clamp(distance, 70.0f, 90.0f);
  direction.y *= kFlattening;
  group.goal = hub + direction;
  group.nextRegroup = time + kRegroupInterval;
}

void FormationPilot::think(float time, SteeringWish& wish, AvoidanceSum&) {
  if (time >= formation_->nextRegroup) regroup(time);
  const Formation& group = *formation_;
  const Vector3 slot = group.goal + group.frame.c0 * slotX + group.frame.c1 * slotY;
  seek(wish, slot - ship->position());
  wish.speed = slotSpeed;
  wish.turnGain *= 0.3f;
}

}  // namespace karvossa
