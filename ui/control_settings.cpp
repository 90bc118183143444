/*
 * Ties the rows of the control-binding screen to the actions of the profile's controls. The rows
 * work on those actions directly through pointers, so applying the screen has nothing to copy and
 * just saves. refreshBindingRows hands the actions out again and so rebuilds the rows' texts.
 */
#include <array>

#include "campaign/profile.h"
#include "ui/binding_capture.h"
#include "ui/menu_hooks.h"
#include "ui/menu_layout.h"
#include "ui/screen_layouts.h"
#include "ui/settings_screens.h"
#include "ui/widget_set.h"

namespace karvossa {

namespace {

// The action each binding row edits, in the rows' order.
std::array<InputAction*, kBindingRowCount> bindingRowActions(Controls& c) {
  // Paired with bindingRows by index, so both must keep the same order: row 2 edits boost. An
  // action stands here once for each row that edits a part of it, throttle four times.
  return {&c.fire, &c.special,  &c.boost,    &c.throttle,  &c.throttle,  &c.stop,       &c.throttle,  &c.throttle,
          &c.yaw,  &c.yaw,      &c.yaw,      &c.pitch,     &c.pitch,     &c.pitch,      &c.roll,      &c.roll,
          &c.roll, &c.lookVert, &c.lookVert, &c.lookHoriz, &c.lookHoriz, &c.lookBehind, &c.lockTarget};
}

}  // namespace

void refreshBindingRows() {
  const auto actions = bindingRowActions(profile.controls());
  for (int row = 0; row < kBindingRowCount; ++row) bindingRows[row].setBinding(actions[row]);
}

MenuPicture layoutControlSettings() {
  // The rows of this screen start their captures here.
  setBindingCaptureStarter(startBindingCapture);
  placeSettingsPanel({200, barHeight + 20, uiSpace.x - 200, barHeight + 100});
  refreshBindingRows();
  for (int row = 0; row < kBindingRowCount; ++row) addBindingRow(bindingRows[row], row);
  placeCancelButton();
  addWidgetAt(defaultsButton, menuArea);
  placeAcceptButton();
  return MenuPicture::None;
}

void applyControlSettings() { profile.saveControls(); }

}  // namespace karvossa
