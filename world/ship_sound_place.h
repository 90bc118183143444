// Where a ship's sounds are heard: at the ship, or for the ship the camera follows, at the ship's place seen from
// the camera, relative to the listener.
#pragma once

#include "audio/object_sound.h"

namespace karvossa {

class Ship;
class Voice;

ObjectSoundPlace soundPlaceOf(const Ship& ship);
// Places a voice the ship keeps at `offset` in its frame, as soundPlaceOf says, moving with the ship; called each
// step, so a change of view or of the followed ship carries it along.
void placeShipVoice(Voice& voice, const Ship& ship, Vector3 offset);

}  // namespace karvossa
