/*
 * Throws mines that brake to a stop at a scattered aim point. Each shot picks the point, shifts it
 * at random and derives the launch velocity from the mine's own deceleration; the new mine then
 * gets the ship's team, that velocity and a random spin. With nothing to aim at, the launcher
 * tries again a little later.
 */
#include "weapons/mine_launcher.h"

#include <cmath>

#include "world/race.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {

MineLauncher::MineLauncher(Ship& owner, const WeaponMount& mount, const MineSpec& spec, MineKind kind)
    : Weapon(owner, mount), spec_(&spec), kind_(kind) {}

// Braking from speed v covers v * v / (2 * slowdown), so the speed needed is sqrt(2 * slowdown *
// distance). At distance 100 and slowdown 2 the factor is 0.2 and the speed 20, spent in 10 s.
Vector3 MineLauncher::launchVelocity(Vector3 relative, float slowdown) {
  const float distance = length(relative);
  if (distance <= 0 || slowdown <= 0) return Vector3();
  return relative * std::sqrt(2 * slowdown / distance);
}

bool MineLauncher::aimPoint(Vector3& point) {
  if (isFixed()) {
    point = worldPosition + firingAxis() * 100;
    return true;
  }
  const Team* team = owner().team();
  const Ship* aimed =
      team ? team->chooseTargetInRange(worldPosition, 0.1f, owner().radius() + spec_->ExplosionRadius,
                                       spec_->FireMaxDistance, 1.0f, firingAxis(), 0.5f, mount().cosHalfCone)
           : nullptr;
  if (!aimed) return false;
  point = aimed->position();
  // The aimed ship is passed along so that it does not block its own line.
  return world().isSegmentClear({worldPosition, point}, aimed);
}

void MineLauncher::fire(float time) {
  Random& random = world().random();
  Vector3 point;
  if (!aimPoint(point)) {
    nextFireTime = time + 0.5f + random.unsignedUnit();
    return;
  }
  // Scatter grows with distance, which keeps the angular error alike at all ranges.
  const float scatter = length(point - worldPosition) * spec_->FireAccuracy;
  point.x += scatter * random.signedUnit();
  point.y += scatter * random.signedUnit();
  point.z += scatter * random.signedUnit();
  Mine* mine = createMine(races[static_cast<size_t>(owner().type().race)], worldPosition);
  mine->setTeam(owner().team());
  mine->setVelocity(launchVelocity(point - worldPosition, spec_->MineSlowdown));
  const float spinX = 0.5f * random.signedUnit();
  const float spinY = 0.5f * random.signedUnit();
  // The signed 32-bit value scaled by 2^-32 lies from -0.5 up to just under 0.5.
  const float spinZ = static_cast<float>(static_cast<int32_t>(random.next())) * 0x1p-32f;
  mine->setAngularVelocity({spinX, spinY, spinZ});
  nextFireTime += spec_->FireInterval;
}

Mine* MineLauncher::createMine(const Race& race, Vector3 position) {
  Mine* mine = new Mine(world(), race, position, *spec_, kind_);
  // The laying ship is credited with what its mines do.
  mine->owner.reset(&owner());
  return mine;
}

}  // namespace karvossa
