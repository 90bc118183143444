// The five races, read from races.cfg at start-up, and the weapon media of the races in use.
#pragma once

namespace karvossa {

// Reads races.cfg silently; a missing or malformed file leaves the defaults.
void loadRaces();
// Releases the media of every race.
void unloadRaceMedia();

}  // namespace karvossa
