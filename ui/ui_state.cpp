#include "ui/ui_state.h"

#include "audio/music_tracks.h"
#include "ui/scene_visibility.h"

namespace karvossa {

namespace {
UiState currentState = UiState::InFlight;
}

UiState getUiState() { return currentState; }

void enterUiState(UiState state) {
  currentState = state;
  if (state != UiState::InFlight && state != UiState::Story) setSceneVisible(true);
  if (state == UiState::ProfileSelect || state == UiState::MainMenu) setMusicMode(MusicMode::Menu);
}

}  // namespace karvossa
