/*
 * Carries the steering device, inversion and sensitivity between the profile's controls and the
 * widgets. The layout fills the widgets, and edits stay in them until applyDeviceSettings writes
 * them back and saves. The list's index stands for the device, so index 3 is joystick 1.
 */
#include "campaign/profile.h"
#include "ui/screen_layouts.h"
#include "ui/settings_screens.h"
#include "ui/widget_set.h"

namespace karvossa {

namespace {

// The device list's items: "Keyboard only", "Mouse", then the joysticks.
constexpr int kKeyboardOnly = 0;
constexpr int kMouse = 1;
constexpr int kFirstJoystick = 2;

void showDeviceSettings() {
  const Controls& controls = profile.controls();
  if (controls.joystickEnabled()) {
    inputDeviceList.select(controls.joystickIndex() + kFirstJoystick);
  } else {
    inputDeviceList.select(controls.mouseFlight ? kMouse : kKeyboardOnly);
  }
  invertYCheck.checked = controls.invert;
  sensitivitySlider.setValue(controls.response);
  // Read back from the list, so the two widgets follow the item really selected.
  const bool steered = inputDeviceList.selectedIndex() != kKeyboardOnly;
  invertYCheck.setEnabled(steered);
  sensitivitySlider.setEnabled(steered);
}

}  // namespace

MenuPicture layoutDeviceSettings() {
  placeSettingsPanel(kOptionsBand);
  // On a rebuild the widgets may hold choices not yet applied, and reading the profile again would
  // lose them.
  if (!rebuildingUiState()) showDeviceSettings();
  addSettingsRow(inputDeviceList, 0);
  addSettingsRow(invertYCheck, 1);
  addSettingsRow(sensitivitySlider, 2);
  placeCancelButton();
  placeAcceptButton();
  return MenuPicture::None;
}

void applyDeviceSettings() {
  Controls& controls = profile.controls();
  const int device = inputDeviceList.selectedIndex();
  controls.setJoystickEnabled(device >= kFirstJoystick);
  controls.mouseFlight = device == kMouse;
  if (device >= kFirstJoystick) controls.selectJoystick(device - kFirstJoystick);
  controls.invert = invertYCheck.checked;
  controls.response = sensitivitySlider.value();
  profile.saveControls();
}

}  // namespace karvossa
