// The screen the menus show: the state machine of the menu and PAD screens.
#pragma once

namespace karvossa {

enum class UiState : int {
  InFlight = 0,  // no menu
  ProfileSelect = 1,
  MainMenu = 3,
  PauseMenu = 17,
  MissionComplete = 18,
  MissionFailed = 19,
  Story = 20,
};

UiState getUiState();

// Leaves the current screen and builds the new one. Every screen but the flight and the story shows the 3D
// scene behind it (which starts the attract battle when no flight exists).
void enterUiState(UiState state);

}  // namespace karvossa
