// What the settings screens share: their panel, rows stacked in it, and the Accept of each screen. A row is
// 32 pixels high on the option screens and 20 on the binding screen; the panel grows to end 20 pixels below
// the last row.
#pragma once

#include "ui/menu_layout.h"
#include "ui/rect.h"

namespace karvossa {

class Widget;

// The band of the video, audio and device screens: the menu column and its mirror.
inline constexpr Rect kOptionsBand{menuColumn.x, menuColumn.y, uiSpace.x - menuColumn.x, menuColumn.y};

// The panel as a band at the top of its place: the rows make it grow.
void placeSettingsPanel(const Rect& band);
void addSettingsRow(Widget& widget, int row);
void addBindingRow(Widget& widget, int row);

// Cancel and Accept at the bottom corners of the menu area (Defaults between them on the binding screen).
void placeCancelButton();
void placeAcceptButton();

void applyVideoSettings();
void applyAudioSettings();
void applyControlSettings();
void applyDeviceSettings();

// Leaves what the open settings screen shows unaccepted, as its Cancel does; a quit does it before the profile is
// saved. The control screen edits the profile's bindings themselves: they are read back from its file. The other
// screens hold their changes in their widgets until Accept.
void dropUnacceptedSettings();

}  // namespace karvossa
