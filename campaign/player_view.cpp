#include "campaign/player_view.h"

#include "campaign/battle.h"
#include "world/world.h"

namespace karvossa {

PlayerViewMode viewMode = PlayerViewMode::Scripted;

void setPlayerViewMode(PlayerViewMode mode) {
  switch (mode) {
    case PlayerViewMode::Cockpit:
      if (battle.playerShip.object()) viewMode = mode;
      break;
    case PlayerViewMode::FreeCamera:
      world.camera.setFreeFly();
      viewMode = mode;
      break;
    case PlayerViewMode::Chase:
    case PlayerViewMode::Scripted:
      viewMode = mode;
      break;
  }
  updatePlayerView();
}

// The camera placements on the player's ship come with the ships; until then only the loss of the ship
// is handled: the camera stands still where it is.
bool updatePlayerView() {
  const bool shipLost = battle.playerShip.object() == nullptr;
  if (shipLost && (viewMode == PlayerViewMode::Cockpit || viewMode == PlayerViewMode::Chase)) {
    world.camera.setFreeFly();
    viewMode = PlayerViewMode::FreeCamera;
    world.camera.setVelocity(Vector3());
  }
  return false;
}

void cycleViewMode() {
  if (viewMode == PlayerViewMode::Scripted) {
    world.camera.setFreeFly();
    viewMode = PlayerViewMode::FreeCamera;
  }
  updatePlayerView();
}

}  // namespace karvossa
