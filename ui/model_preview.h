// A model turning in a rectangle of the menu overlay: a 4:3 box as wide as the rect and centred on it, with
// its own viewport, scissor, depth and light. Called between beginOverlay2D and endOverlay2D in UI space; it
// leaves the overlay for the world's 3D projection and comes back to it. The glow pass draws into the current
// viewport (the glow buffer's capture area), the normal pass into the window.
#pragma once

#include "ui/rect.h"

namespace karvossa {

class Model;

void drawModelPreview(Model& model, const Rect& rect, float seconds, bool glow);

}  // namespace karvossa
