#include "campaign/battle_entry.h"

#include "audio/audio_system.h"
#include "campaign/battle.h"
#include "campaign/hud.h"
#include "world/world.h"

namespace karvossa {

void enterBattle(bool) {}

void endBattle() {
  hud.reset();
  battle.clear();
  world.endFlight();
  world.clearEnvironment();
  battle.releaseResources();
  audioSystem.stopGroup(FlightSounds);
}

void runBattleEndStep() {}

}  // namespace karvossa
