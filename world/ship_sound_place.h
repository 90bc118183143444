// Where a ship's sounds are heard: at the ship, or for the ship the camera follows, at the ship's place seen from
// the camera, relative to the listener.
#pragma once

#include "audio/object_sound.h"

namespace karvossa {

class Ship;

ObjectSoundPlace soundPlaceOf(const Ship& ship);

}  // namespace karvossa
