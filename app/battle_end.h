// The end of a battle as the program sees it: a won or lost battle becomes the profile's results, then the
// result screen opens. The screen opens through the subsystem seam, so it runs once per finished battle: from
// then on a menu is shown and the end step is not called.
#pragma once

#include "ui/ui_state.h"

namespace karvossa {

// While no menu is shown: won gives rankBattleResults; lost gives the two explosions, the failed screen and the
// rank shift; any other outcome nothing.
void runBattleEndStep();

// Adds the battle's statistics and result to the profile, advances the turn (not after the Final battle), then
// enters the screen.
void showBattleResults(UiState screen);

// Ranks the squad, then shows the mission-complete screen.
void rankBattleResults();

}  // namespace karvossa
