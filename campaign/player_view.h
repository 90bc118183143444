// The player's camera view: inside the ship, behind it, the free camera, or the battle's script.
#pragma once

#include <cstdint>

namespace karvossa {

enum class PlayerViewMode : int32_t {
  Cockpit = 0,     // camera inside the player's ship, which is not drawn
  Chase = 1,       // camera behind the ship
  FreeCamera = 2,  // the camera flies free under the mouse
  Scripted = 3,    // the battle's script owns the camera
};

extern PlayerViewMode viewMode;

// Called by the battle when a battle or the attract showcase starts.
void setPlayerViewMode(PlayerViewMode mode);

// Places the camera for the current view; true when the full HUD is drawn.
bool updatePlayerView();

// F1: the next view.
void cycleViewMode();

}  // namespace karvossa
