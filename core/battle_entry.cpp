#include "core/battle_entry.h"

#include "audio/audio_system.h"
#include "core/subsystems.h"

namespace karvossa {

void enterBattle(bool) {}

void endBattle() {
  Subsystems& s = subsystems();
  s.resetHud();
  s.clearBattle();
  s.endFlight();
  s.clearEnvironment();
  s.releaseBattleResources();
  s.stopSoundGroup(FlightSounds);
}

void runBattleEndStep() {}

}  // namespace karvossa
