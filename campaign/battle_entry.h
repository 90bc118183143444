// The transitions between the menus and a flight: setting a battle up and starting it, and tearing it down.
#pragma once

namespace karvossa {

// Sets up and starts the battle described by `battle`; attract is the battle behind the menus.
void enterBattle(bool attract);

// Ends the current flight and frees its resources (also the first step of shutdown).
void endBattle();

}  // namespace karvossa
