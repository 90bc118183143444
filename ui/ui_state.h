// The screen the menus show: the state machine of the menu and PAD screens.
#pragma once

namespace karvossa {

enum class UiState : int {
  InFlight = 0,  // no menu
  ProfileSelect = 1,
  NewProfile = 2,
  MainMenu = 3,
  SettingsMenu = 5,
  VideoSettings = 6,
  AudioSettings = 7,
  ControlSettings = 8,
  DeviceSettings = 9,
  PadHome = 10,
  PadInbox = 11,
  PadMessage = 12,
  PadArchive = 13,
  PadMission = 15,
  PadShip = 16,
  PauseMenu = 17,
  MissionComplete = 18,
  MissionFailed = 19,
  Story = 20,
  ControlsReference = 23,
};

UiState getUiState();

// Leaves the current screen and builds the new one. Every screen but the flight and the story shows the 3D
// scene behind it (which starts the attract battle when no flight exists).
void enterUiState(UiState state);

}  // namespace karvossa
