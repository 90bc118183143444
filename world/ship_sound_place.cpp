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
  place.cameraTargetOffset = ship.world().camera.getTargetOffset();
  return place;
}

}  // namespace karvossa
