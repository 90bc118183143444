// Where a ship's weapon sounds are heard: at the ship, or at the listener for the player's own ship.
#pragma once

#include "audio/object_sound.h"

namespace karvossa {

class Ship;

ObjectSoundPlace soundPlaceOf(const Ship& ship);

}  // namespace karvossa
