#include "world/ship_sound_place.h"

#include "audio/voice.h"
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
    // The camera stands at its offset in the ship's frame, turned from its axes; in the orbit both move.
    const FollowPose view = ship.world().camera.followPose(ship.world().time());
    place.orientation = view.turn.transposed();
    place.position = place.orientation.transform(-view.offset);
  }
  return place;
}

void placeShipVoice(Voice& voice, const Ship& ship, Vector3 offset) {
  const ObjectSoundPlace place = soundPlaceOf(ship);
  voice.setRelative(place.followedByCamera);
  if (place.followedByCamera) {
    voice.setPosition(place.pointAt(offset));
    return;
  }
  voice.setPositionVelocity(place.pointAt(offset), ship.velocity() + cross(ship.angularVelocity(), offset));
}

}  // namespace karvossa
