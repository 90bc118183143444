#include "world/ship_sound_place.h"

#include "world/ship.h"
#include "world/world.h"

namespace karvossa {

ObjectSoundPlace soundPlaceOf(const Ship& ship) {
  ObjectSoundPlace place;
  place.position = ship.position();
  place.orientation = ship.orientation();
  place.velocity = ship.velocity();
  place.followedByCamera = ship.isCameraTarget();
  if (place.followedByCamera) {
    // The camera stands at the target offset in the ship's frame, turned from its axes.
    const FlightCamera& camera = ship.world().camera;
    place.orientation = camera.relativeOrientation().transposed();
    place.position = place.orientation.transform(-camera.getTargetOffset());
  }
  return place;
}

}  // namespace karvossa
