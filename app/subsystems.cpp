/*
 * Routes each call of subsystems() to the installed implementation, or to the live one while none
 * is installed, so a swap also reaches the attract battle hooks.
 */
#include "app/subsystems.h"

#include "ui/scene_visibility.h"

namespace karvossa {

Subsystems& liveSubsystems();

namespace {
Subsystems* installed = nullptr;
}

Subsystems& subsystems() { return installed ? *installed : liveSubsystems(); }

void setSubsystems(Subsystems* replacement) { installed = replacement; }

void installAttractBattleStarter() {
  setAttractBattleStarter({[] { return subsystems().isFlightActive(); }, [] { subsystems().startAttractBattle(); }});
}

}  // namespace karvossa
