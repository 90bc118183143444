// The screen the menus show: the state machine of the menu and PAD screens.
#pragma once

#include "ui/rect.h"

namespace karvossa {

class Widget;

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

// Places a widget of the screen being built: sets its rect and appends it to the screen's widgets, whose order
// is the focus order.
void addWidgetAt(Widget& widget, const Rect& rect);

// The timed fades and title cards between screens; input is taken only while Idle.
enum class FlowPhase : int {
  Title = 0,
  BackgroundFadeIn = 1,
  BackgroundHold = 2,
  BackgroundDim = 3,
  NextWeekFade = 4,
  LaunchFade = 5,
  Idle = 6,
  StartFade = 7,
  ResultsFade = 8,
  QuitFade = 9,
  MenuFadeIn = 10,
  ReviveFade = 11,
  ExitFade = 12,
};

FlowPhase getFlowPhase();
// Starts a phase; phaseEndTime is on the secondsSinceStart clock (for ReviveFade: the time the fade starts).
void startFlowPhase(FlowPhase phase, double phaseEndTime);

}  // namespace karvossa
