// The layouts of the settings, PAD and result screens, run by enterUiState, and what the menu commands ask of
// those screens. A layout places its widgets with addWidgetAt in focus order, fills them, may choose the music
// and the world's pause, and returns the picture to show behind them.
#pragma once

#include <array>

#include "ui/menu_picture.h"
#include "ui/ui_state.h"

namespace karvossa {

MenuPicture layoutSettingsMenu();
MenuPicture layoutVideoSettings();
MenuPicture layoutAudioSettings();
MenuPicture layoutControlSettings();
MenuPicture layoutDeviceSettings();

MenuPicture layoutPadHome();
MenuPicture layoutPadInbox();
MenuPicture layoutPadMessage();
MenuPicture layoutPadArchive();
MenuPicture layoutPadMission();
MenuPicture layoutPadShip();
MenuPicture layoutMissionComplete();
MenuPicture layoutMissionFailed();

// Fills the settings screens' choice lists once (resolutions, colour depths, devices, ...).
void fillChoiceLists();
// Applies the settings screen being accepted (video, audio, controls or devices).
void applySettingsScreen(UiState screen);
// Shows the current bindings in the binding rows.
void refreshBindingRows();

// The ShipType id shown in each ship slot of the ship screen; -1 for a slot without a ship.
extern std::array<int, 10> shipSlotShips;
// Fills the ship screen's stats and description for a slot, or clears them for -1.
void showShipInfo(int slot);

}  // namespace karvossa
