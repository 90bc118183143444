// The settings screens' choice lists that hold what the machine offers: the fullscreen OpenGL modes, the
// texture filters the card can do and the input devices. Filled once a run (the audio devices, refilled at
// every visit, are the audio screen's). The modes come from SDL unless a test hands in its own list.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/vector.h"

namespace karvossa {

// The fullscreen OpenGL modes in SDL's order; empty when SDL lists none or accepts any size.
using DisplayModeSource = std::function<std::vector<Vector2i>()>;
void setDisplayModeSource(DisplayModeSource source);
std::vector<Vector2i> fullscreenModes();

// The resolution list: one item "WxH" per size of at least 640 x 480, ascending by width then height, its
// value the mode's index in fullscreenModes.
void fillResolutionList();

// The value of the item that stands for a size the display does not list.
inline constexpr int kUnlistedResolution = -1;
// Selects the item of the size. A size the display does not list (one set by hand in settings.cfg, or a window
// a window manager resized) gets an item of its own among the listed ones, so that the list shows the size in
// use and Accept keeps it; it goes again when a listed size is shown.
void showResolution(Vector2i size);
// The size of the item that is not listed; none while there is no such item.
std::optional<Vector2i> unlistedResolution();

}  // namespace karvossa
