#include "ui/ui_state.h"

#include "ui/scene_visibility.h"

namespace karvossa {

namespace {
UiState currentState = UiState::InFlight;
}

UiState getUiState() { return currentState; }

void enterUiState(UiState state) {
  currentState = state;
  if (state != UiState::InFlight && state != UiState::Story) setSceneVisible(true);
}

}  // namespace karvossa
