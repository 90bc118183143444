/*
 * Stacks the rows of the settings screens in a shared panel, places their buttons and sends Accept
 * to the function of the right screen. A layout calls placeSettingsPanel() first and then adds its
 * rows, because each row is measured from the panel's current rect and stretches it. The widgets
 * are shared globals, so a layout only gives them places.
 */
#include "ui/settings_screens.h"

#include <algorithm>

#include "campaign/profile.h"
#include "ui/menu_layout.h"
#include "ui/screen_layouts.h"
#include "ui/widget_set.h"

namespace karvossa {

namespace {

// Row 2 at a height of 32 begins 64 pixels below the panel's top inset and ends at 96. Rows may
// leave gaps, since the place depends on the row number alone.
void addRow(Widget& widget, int row, int height) {
  Rect panel = menuPanel.getRect();
  const Rect rect{panel.x0 + rowInset.x, panel.y0 + rowInset.y + row * height, panel.x1 - rowInset.x,
                  panel.y0 + rowInset.y + (row + 1) * height};
  addWidgetAt(widget, rect);
  // Taking the larger value lets rows be added in any order: an earlier row never shrinks the
  // panel again. The top stays fixed, so rows already placed remain right.
  panel.y1 = std::max(panel.y1, rect.y1 + rowInset.y);
  menuPanel.setRect(panel);
}

// Shifts the whole area without changing its size; negative counts move it up, so -2 is two row
// steps higher.
Rect menuAreaMovedBy(int rows) {
  const int dy = rows * rowStep();
  return {menuArea.x0, menuArea.y0 + dy, menuArea.x1, menuArea.y1 + dy};
}

}  // namespace

void placeSettingsPanel(const Rect& band) {
  addWidgetAt(letterboxBar, menuArea);
  addWidgetAt(menuPanel, band);
}

void addSettingsRow(Widget& widget, int row) { addRow(widget, row, 32); }

void addBindingRow(Widget& widget, int row) { addRow(widget, row, 20); }

void placeCancelButton() { addWidgetAt(discardButton, menuArea); }

void placeAcceptButton() { addWidgetAt(acceptButton, menuArea); }

// The four entries take the offsets -2 to 1, one row step apart, while Back gets the unshifted
// area. A new entry needs an offset of its own as well as its turn in the focus order.
MenuPicture layoutSettingsMenu() {
  addWidgetAt(letterboxBar, menuArea);
  addWidgetAt(videoButton, menuAreaMovedBy(-2));
  addWidgetAt(audioButton, menuAreaMovedBy(-1));
  addWidgetAt(controlsButton, menuAreaMovedBy(0));
  addWidgetAt(devicesButton, menuAreaMovedBy(1));
  addWidgetAt(backButton, menuArea);
  return MenuPicture::None;
}

void dropUnacceptedSettings() {
  // Goes by the screen that is open now, so it has to be called before the UI state changes.
  if (getUiState() == UiState::ControlSettings) profile.loadControls();
}

// Goes by the screen passed in, not by the current UI state. Any state that is not one of the four
// option screens does nothing.
void applySettingsScreen(UiState screen) {
  switch (screen) {
    case UiState::VideoSettings:
      applyVideoSettings();
      break;
    case UiState::AudioSettings:
      applyAudioSettings();
      break;
    case UiState::ControlSettings:
      applyControlSettings();
      break;
    case UiState::DeviceSettings:
      applyDeviceSettings();
      break;
    default:
      break;
  }
}

}  // namespace karvossa
