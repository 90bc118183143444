/*
 * Flies a ship towards random points around its team and answers contact with a hostile body by a
 * delayed boost. The think step renews the wander point when it is due and steers for it. It then
 * scans if no boost is pending, or starts the pending one once its time has come. A scan that
 * finds contact chooses the boost and warns the neighbours; starting the boost clears it, which
 * lets scanning resume.
 */
#include "world/patrol_pilot.h"

#include <algorithm>
#include <cfloat>

#include "base/geometry.h"
#include "base/random.h"
#include "world/collidable.h"
#include "world/message.h"
#include "world/rigid_body.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr float kWanderInterval = 30;
constexpr float kLeastExtent = 50;
constexpr float kBoostDelay = 3;

bool isHostileBody(RigidBody& body, const Team* side) {
  const TeamMember* member = body.teamMember();
  return member && side->isHostile(member->team());
}

}  // namespace

void PatrolPilot::attach(Ship& flown) {
  AIPilot::attach(flown);
  flown.setTriggers(true);
  const float now = flown.world().time();
  nextScan_ = now + 20 + 10 * flown.world().random().unsignedUnit();
  // Dated a full interval back, so that the first think picks a wander point at once instead of
  // steering for the default one.
  nextWander_ = now - kWanderInterval;
}

bool PatrolPilot::handleMessage(const Message& message) {
  // Refused before the base pilot can react to it.
  if (message.kind == MessageKind::ProjectileWarning) return false;
  return AIPilot::handleMessage(message);
}

bool PatrolPilot::hasTurnBoost() const { return ship->type().params.BoostTurnMax > 0; }

void PatrolPilot::wander(float time) {
  const std::vector<Ship*>& mates = ship->team()->members();
  Vector3 centre, low(FLT_MAX, FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  const auto include = [&](Vector3 p) {
    centre += p;
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], p[axis]);
      high[axis] = std::max(high[axis], p[axis]);
    }
  };
  // A ship of the default team stands alone.
  if (mates.empty()) include(ship->position());
  for (const Ship* mate : mates) include(mate->position());
  centre = centre / static_cast<float>(std::max<size_t>(mates.size(), 1));
  const Vector3 offset = randomSignedVector(ship->world().random());
  for (int axis = 0; axis < 3; ++axis) {
    // With ships 400 apart on an axis, an offset of 0.5 puts the point 200 from their mean. Where
    // they all share a coordinate, the least extent of 50 still gives 25.
    wanderPoint_[axis] = centre[axis] + std::max(high[axis] - low[axis], kLeastExtent) * offset[axis];
  }
  nextWander_ = time + kWanderInterval;
}

void PatrolPilot::scan(float time) {
  Ship& own = *ship;
  World& world = own.world();
  Random& random = world.random();
  nextScan_ = time + 20 + 10 * random.unsignedUnit();
  bool touched = false;
  SphereTreeCursor cursor;
  const Sphere bounds{own.position(), own.radius()};
  while (SphereTreeLeaf* leaf = world.collisionTree.nextLeafInSphere(cursor, bounds)) {
    if (isHostileBody(static_cast<Collidable*>(leaf->user)->body(), own.team())) {
      touched = true;
      break;
    }
  }
  if (!touched) return;

  // The wait for the boost is added, so the scan interval in effect counts from the boost's start.
  nextScan_ += kBoostDelay;
  boostAt_ = time + kBoostDelay;
  const ShipParams& p = own.type().params;
  const uint32_t choices = p.BoostRollMax > 0 ? 2 : 1;
  // Without a roll boost k is always 0, which means speed. When k is 1, a turn is preferred and
  // the roll set above stands otherwise.
  const uint32_t k = random.next() % choices;
  float duration = p.BoostRollDuration;
  pendingBoost_ = Boost::Roll;
  if (k == 0) {
    pendingBoost_ = Boost::Speed;
    duration = p.BoostSpeedDuration;
  } else if (hasTurnBoost()) {
    pendingBoost_ = Boost::Turn;
    duration = p.BoostTurnDuration;
  }
  const Message warning = Message::avoidBody(&own, time + kBoostDelay, duration);
  SphereTreeCursor around;
  while (SphereTreeLeaf* leaf = world.collisionTree.nextLeafInSphere(around, {own.position(), 1.5f * own.radius()})) {
    RigidBody& body = static_cast<Collidable*>(leaf->user)->body();
    if (&body != &own) body.handleMessage(warning);
  }
}

void PatrolPilot::startBoost(float time) {
  Ship& own = *ship;
  Random& random = own.world().random();
  switch (pendingBoost_) {
    case Boost::Speed:
      own.speedBoost(1);
      break;
    case Boost::Turn: {
      const float side = (random.next() & 1) ? 1.0f : -1.0f;
      // Equal parts along c2 and the chosen side put the point 45 degrees off c2. The next wander
      // is put off for the turn's duration so that it does not replace this point.
      wanderPoint_ = own.position() + own.orientation().c0 * (side * 10000) + own.orientation().c2 * 10000;
      nextWander_ = time + own.type().params.BoostTurnDuration;
      own.turnBoost();
      break;
    }
    case Boost::Roll:
      own.rollBoost(static_cast<int32_t>(random.next() & 1));
      break;
    case Boost::None:
      break;
  }
  pendingBoost_ = Boost::None;
}

void PatrolPilot::think(float time, SteeringWish& wish, AvoidanceSum&) {
  if (time > nextWander_) wander(time);
  seek(wish, wanderPoint_ - ship->position());
  if (pendingBoost_ == Boost::None && time > nextScan_) scan(time);
  if (pendingBoost_ != Boost::None && time > boostAt_) startBoost(time);
}

}  // namespace karvossa
