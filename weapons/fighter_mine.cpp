/*
 * Launches the fighter's mines. One shot builds a timed mine at the mount, gives it the ship as
 * owner along with its team and velocity, then books the reload, plays the launch sound and takes
 * one from the store. An empty store returns before any of that, so nextFireTime stays as it was.
 */
#include "weapons/fighter_mine.h"

#include <new>

#include "world/race.h"
#include "world/ship.h"
#include "world/ship_sound_place.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

FighterMineBody::FighterMineBody(World& world, const Race& race, Vector3 position)
    : Mine(world, race, position, sections::FighterMine, MineKind::Timed) {}

void FighterMine::fire(float) {
  if (minesLeft <= 0) return;
  Random& random = world().random();
  try {
    auto* mine = new FighterMineBody(world(), races[static_cast<size_t>(owner().type().race)], worldPosition);
    mine->setOrientation(worldOrientation);
    mine->owner.reset(&owner());
    mine->setTeam(owner().team());
    // The 15 along the firing axis comes on top of the ship's own velocity, so the mine parts from
    // the ship at 15 however fast the ship flies.
    mine->setVelocity(owner().velocity() + firingAxis() * 15.0f);
    const float spinX = random.unsignedUnit() - 0.5f;
    const float spinY = random.unsignedUnit() - 0.5f;
    const float spinZ = random.unsignedUnit() - 0.5f;
    mine->setAngularVelocity({spinX, spinY, spinZ});
  } catch (const std::bad_alloc&) {
    // The mine is lost; the store still counts it.
  }
  nextFireTime += sections::FighterMine.FireInterval;
  playObjectSound(soundPlaceOf(owner()), sharedShipMedia.mineLaunchSound.get(), Vector3(), 4.0f, false);
  --minesLeft;
}

}  // namespace karvossa
