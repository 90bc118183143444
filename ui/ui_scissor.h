// Clipping a UI-space rectangle in the menu frame's two passes: the window (normal pass) and the glow buffer's
// capture area (glow pass). Both only set the scissor box; the caller enables and disables the test.
#pragma once

#include "ui/rect.h"

namespace karvossa {

void scissorToWindow(const Rect& r, int uiWidth = 1024, int uiHeight = 768);
void scissorToGlow(const Rect& r, int uiWidth = 1024, int uiHeight = 768);

}  // namespace karvossa
