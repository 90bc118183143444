// The settings screens' choice lists that hold what the machine offers: the fullscreen OpenGL modes, the
// texture filters the card can do and the input devices. Filled once a run (the audio devices, refilled at
// every visit, are the audio screen's). The modes come from SDL unless a test hands in its own list.
#pragma once

#include <functional>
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

}  // namespace karvossa
