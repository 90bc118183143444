/*
 * Takes a snapshot of a ship's pose and velocity for the sound code and marks whether it is the
 * player's.
 */
#include "weapons/ship_sound_place.h"

#include "world/ship.h"
#include "world/ship_services.h"

namespace karvossa {

ObjectSoundPlace soundPlaceOf(const Ship& ship) {
  ObjectSoundPlace place;
  place.position = ship.position();
  place.orientation = ship.orientation();
  place.velocity = ship.velocity();
  place.followedByCamera = shipServices().isPlayerShip(ship);
  return place;
}

}  // namespace karvossa
