#include "ui/screen_layouts.h"

namespace karvossa {

// The settings screens are still empty: nothing is placed, accepted or captured yet.
MenuPicture layoutSettingsMenu() { return MenuPicture::None; }
MenuPicture layoutVideoSettings() { return MenuPicture::None; }
MenuPicture layoutAudioSettings() { return MenuPicture::None; }
MenuPicture layoutControlSettings() { return MenuPicture::None; }
MenuPicture layoutDeviceSettings() { return MenuPicture::None; }

void fillChoiceLists() {}
void applySettingsScreen(UiState) {}
void refreshBindingRows() {}

}  // namespace karvossa
