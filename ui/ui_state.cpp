/*
 * Switches between screens by emptying the shared widget list and running the layout function of
 * the wanted state, which refills the list through addWidgetAt and returns the picture to show.
 * Entering a screen gives the focus anew, while rebuilding tries to leave it where it was. Both
 * raise the generation before the layout runs.
 */
#include "ui/ui_state.h"

#include "base/global_order.h"
#include "ui/front_screens.h"
#include "ui/menu_background.h"
#include "ui/menu_message_box.h"
#include "ui/scene_visibility.h"
#include "ui/screen_layouts.h"
#include "ui/widget.h"

namespace karvossa {

// The init priority fixes when this is constructed among the program's global objects; the plain
// int and bool beside it are constant-initialised and need none.
[[gnu::init_priority(global_order::kUi)]] std::vector<Widget*> activeWidgets;
int focusIndex = 0;
bool freshProfile = false;
[[gnu::init_priority(global_order::kUi)]] std::string titleText;

namespace {

UiState currentState = UiState::InFlight;
bool listsFilled = false;
bool rebuilding = false;
uint32_t generation = 0;

// InFlight adds no widgets, so its list stays empty. The return after the switch serves a value
// that matches no enumerator.
MenuPicture layOut(UiState state) {
  switch (state) {
    case UiState::InFlight:
      return MenuPicture::None;
    case UiState::ProfileSelect:
      return layoutProfileSelect();
    case UiState::NewProfile:
      return layoutNewProfile();
    case UiState::MainMenu:
      return layoutMainMenu();
    case UiState::SettingsMenu:
      return layoutSettingsMenu();
    case UiState::VideoSettings:
      return layoutVideoSettings();
    case UiState::AudioSettings:
      return layoutAudioSettings();
    case UiState::ControlSettings:
      return layoutControlSettings();
    case UiState::DeviceSettings:
      return layoutDeviceSettings();
    case UiState::PadHome:
      return layoutPadHome();
    case UiState::PadInbox:
      return layoutPadInbox();
    case UiState::PadMessage:
      return layoutPadMessage();
    case UiState::PadArchive:
      return layoutPadArchive();
    case UiState::PadMission:
      return layoutPadMission();
    case UiState::PadShip:
      return layoutPadShip();
    case UiState::PauseMenu:
      return layoutPauseMenu();
    case UiState::MissionComplete:
      return layoutMissionComplete();
    case UiState::MissionFailed:
      return layoutMissionFailed();
    case UiState::Story:
      return layoutStory();
    case UiState::ControlsReference:
      return layoutControlsReference();
  }
  return MenuPicture::None;
}

// Story leaves both the scene and the picture as they were, and ControlsReference changes the
// picture alone. Elsewhere the scene shows exactly when there is no picture.
void showPicture(UiState state, MenuPicture picture) {
  if (state == UiState::ControlsReference) {
    setMenuBackground(picture);
  } else if (state != UiState::Story) {
    setSceneVisible(picture == MenuPicture::None);
    setMenuBackground(picture);
  }
}

// Two lit widgets would tell the player that the keys reach the screen: they reach the box.
void holdFocusUnderBox() {
  if (messageBoxKind == MessageBoxKind::None || focusIndex >= static_cast<int>(activeWidgets.size())) return;
  // Only the focus goes; focusIndex stays, so the widget due to get it back is still known.
  if (activeWidgets[focusIndex]->focused()) activeWidgets[focusIndex]->setFocus(FocusMode::Lose);
}

}  // namespace

UiState getUiState() { return currentState; }

void enterUiState(UiState state) {
  // The focus must be taken before the list is cleared, or the old widget, a global object, would
  // still count as focused when its screen returns.
  if (focusIndex < static_cast<int>(activeWidgets.size()) && activeWidgets[focusIndex]->focused()) {
    activeWidgets[focusIndex]->setFocus(FocusMode::Lose);
  }
  focusIndex = 0;
  activeWidgets.clear();
  noteScreenRebuilt();
  if (!listsFilled) {
    listsFilled = true;
    fillChoiceLists();
  }
  const MenuPicture picture = layOut(state);
  focusFirstWidget(activeWidgets, focusIndex);
  holdFocusUnderBox();
  // Set after the layout has run, so getUiState still names the previous screen during it.
  currentState = state;
  showPicture(state, picture);
  // Goes one level deep at most, since NewProfile does not meet this condition; the list just
  // built is discarded by the inner call.
  if (state == UiState::ProfileSelect && profileCount() == 0) enterUiState(UiState::NewProfile);
}

void rebuildUiState() {
  const int keptIndex = focusIndex;
  Widget* const kept = keptIndex < static_cast<int>(activeWidgets.size()) ? activeWidgets[keptIndex] : nullptr;
  activeWidgets.clear();
  noteScreenRebuilt();
  rebuilding = true;
  const MenuPicture picture = layOut(currentState);
  rebuilding = false;
  // With the same widget at the same index the focus is never touched and relayout is enough.
  // Otherwise the old widget gives it up first, so that two are not lit at once.
  if (kept != nullptr && keptIndex < static_cast<int>(activeWidgets.size()) && activeWidgets[keptIndex] == kept) {
    for (Widget* widget : activeWidgets) widget->relayout();
  } else {
    if (kept != nullptr && kept->focused()) kept->setFocus(FocusMode::Lose);
    focusIndex = 0;
    focusFirstWidget(activeWidgets, focusIndex);
    holdFocusUnderBox();
  }
  showPicture(currentState, picture);
}

bool rebuildingUiState() { return rebuilding; }

void addWidgetAt(Widget& widget, const Rect& rect) {
  widget.setRect(rect);
  activeWidgets.push_back(&widget);
}

void focusFirstWidget(std::vector<Widget*>& list, int& index) {
  for (Widget* widget : list) widget->relayout();
  if (list.empty()) return;
  const int size = static_cast<int>(list.size());
  if (index < 0 || index >= size) index = 0;
  if (list[index]->setFocus(FocusMode::Restore)) return;
  const int start = index;
  // Tries the others once each, wrapping round: with four widgets and index 2 the order is 2, 3,
  // 0, 1.
  for (int i = (start + 1) % size; i != start; i = (i + 1) % size) {
    if (list[i]->setFocus(FocusMode::First)) {
      index = i;
      return;
    }
  }
}

uint32_t screenGeneration() { return generation; }

void noteScreenRebuilt() { ++generation; }

}  // namespace karvossa
