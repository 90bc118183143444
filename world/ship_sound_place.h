// Where a ship's one-shot and effect sounds are heard: at the ship, or at the listener (shifted by the camera's
// target offset) for the ship the camera follows.
#pragma once

#include "audio/object_sound.h"

namespace karvossa {

class Ship;

ObjectSoundPlace soundPlaceOf(const Ship& ship);

}  // namespace karvossa
