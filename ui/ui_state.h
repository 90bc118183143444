// The screen the menus show: the state machine of the menu and PAD screens. Exactly one UiState is current;
// entering one rebuilds activeWidgets (in focus order, also the drawing order) from its layout, gives the focus,
// chooses the picture behind the screen and whether the 3D scene shows. The FlowPhase sequencer runs the timed
// fades and title cards between screens; input is taken only while it is Idle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Leaves the current screen and builds the new one (also the current one again). Entering ProfileSelect with
// no profile to list moves on to NewProfile at once. Under an open message box the new screen gets no focus
// until the box closes.
void enterUiState(UiState state);

// Lays the current screen out again where it is, for a new window size: its layout runs with
// rebuildingUiState true, and the focus stays on the widget that had it. Under an open message box the screen
// only keeps the widget that gets the focus back when the box closes.
void rebuildUiState();
// True while rebuildUiState runs a layout: the layout keeps what its widgets show (the values being edited,
// their lists and selections) and reads nothing again.
bool rebuildingUiState();

// The widgets of the current screen and the index of the focused one among them.
extern std::vector<Widget*> activeWidgets;
extern int focusIndex;

// Set when a profile screen is entered, cleared when a week title starts: Start then runs its fade.
extern bool freshProfile;
// Shown by the Title phase.
extern std::string titleText;

// Places a widget of the screen being built: sets its rect and appends it to the screen's widgets, whose order
// is the focus order.
void addWidgetAt(Widget& widget, const Rect& rect);

// Relayouts every widget of the list, then focuses the one at index, or the next one after it that takes the
// focus; index ends on the focused widget (where it started when none takes it).
void focusFirstWidget(std::vector<Widget*>& list, int& index);

// Changes each time the screen or the message box is rebuilt: routing stops once a command changed it, so an
// event never falls through into the screen that replaced the one it was meant for.
uint32_t screenGeneration();
void noteScreenRebuilt();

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
// When the phase ends, on the secondsSinceStart clock (for ReviveFade: the time the fade started).
double phaseEndTime();
// Starts a phase; phaseEndTime is on the secondsSinceStart clock (for ReviveFade: the time the fade starts).
void startFlowPhase(FlowPhase phase, double phaseEndTime);
// The title card of the week ("Your cell, week " or "One week later, week " and the profile's week) for 2.5 s.
void showWeekTitle(const char* lead);
// Ends the current phase at once and performs its action (launch, next week, start, results, quit, exit).
void stepFlowPhase();

}  // namespace karvossa
