#include "ui/ui_state.h"

#include "base/global_order.h"
#include "ui/front_screens.h"
#include "ui/menu_background.h"
#include "ui/scene_visibility.h"
#include "ui/screen_layouts.h"
#include "ui/widget.h"

namespace karvossa {

[[gnu::init_priority(global_order::kUi)]] std::vector<Widget*> activeWidgets;
int focusIndex = 0;
bool freshProfile = false;
[[gnu::init_priority(global_order::kUi)]] std::string titleText;

namespace {

UiState currentState = UiState::InFlight;
bool listsFilled = false;
uint32_t generation = 0;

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

}  // namespace

UiState getUiState() { return currentState; }

void enterUiState(UiState state) {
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
  currentState = state;
  if (state == UiState::ControlsReference) {
    setMenuBackground(picture);
  } else if (state != UiState::Story) {
    setSceneVisible(picture == MenuPicture::None);
    setMenuBackground(picture);
  }
  if (state == UiState::ProfileSelect && profileCount() == 0) enterUiState(UiState::NewProfile);
}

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
