#include "world/race.h"

namespace karvossa {

void loadRaces() {}

void unloadRaceMedia() {}

}  // namespace karvossa
