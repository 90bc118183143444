// Sounds attached to a world object. Audio knows no bodies or cameras: the world fills an ObjectSoundPlace
// from the body and from whether the camera follows it, and passes it here.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

class SoundBuffer;
class Voice;

struct ObjectSoundPlace {
  // For the object the camera follows (the player's own ship in flight), its place in the listener's frame: its
  // sounds stay fixed to the listener as the camera moves with it.
  Vector3 position;
  Matrix3 orientation;
  Vector3 velocity;
  bool followedByCamera = false;

  // A point given in the object's frame.
  Vector3 pointAt(Vector3 offset) const { return position + orientation.transform(offset); }
};

// A flight sound on the object, the offset given in the object's frame: priority 100 and listener-relative for
// the followed object, 150 at the object's place otherwise. A looping voice is handed to the caller, who keeps
// it placed and releases or stops it once; a one-shot is released at once and null returned. A null buffer
// plays nothing.
Voice* playObjectSound(const ObjectSoundPlace& object, SoundBuffer* buffer, Vector3 offset, float referenceDistance,
                       bool looping);

}  // namespace karvossa
