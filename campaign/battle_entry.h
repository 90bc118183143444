// The transitions between the menus and a flight: setting a battle up and starting it, and tearing it down.
#pragma once

namespace karvossa {

// Sets up and starts the battle described by `battle`; attract is the battle behind the menus. Input queued
// while it loads is dropped through the program's dropper.
void enterBattle(bool attract);

// The program's way of dropping the input queued until its next frame; none set drops nothing.
void setQueuedInputDropper(void (*dropQueuedInput)());

// Ends the current flight and frees its resources (also the first step of shutdown).
void endBattle();

}  // namespace karvossa
