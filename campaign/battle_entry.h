// The transitions between the menus and a flight: setting a battle up and starting it, tearing it down, and
// turning a finished battle into results and a result screen.
#pragma once

namespace karvossa {

// Sets up and starts the battle described by `battle`; attract is the battle behind the menus.
void enterBattle(bool attract);

// Ends the current flight and frees its resources (also the first step of shutdown).
void endBattle();

// While no menu is shown: a won or lost battle becomes the profile's results and a result screen.
void runBattleEndStep();

}  // namespace karvossa
