#include "core/player_view.h"

namespace karvossa {

PlayerViewMode viewMode = PlayerViewMode::Scripted;

// The camera placements on the player's ship come with the ships; until then no view has one.
void setPlayerViewMode(PlayerViewMode mode) {
  viewMode = mode;
  updatePlayerView();
}

bool updatePlayerView() { return false; }

void cycleViewMode() {
  if (viewMode == PlayerViewMode::Scripted) viewMode = PlayerViewMode::FreeCamera;
  updatePlayerView();
}

}  // namespace karvossa
