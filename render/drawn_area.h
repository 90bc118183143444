// Reading back what the frame has drawn so far. The window layer may draw a multisampled frame into a
// framebuffer of its own and read back from a second one that it fills only when the frame is shown; a copy
// from the frame then finds the last frame shown. Resolving the area first makes it read what was drawn.
#pragma once

namespace karvossa {

// Brings the area (window coordinates) of the framebuffer drawn into over to the one read from, when they
// differ. Leaves the bindings and the scissor test as they were.
void resolveDrawnArea(int x, int y, int width, int height);

}  // namespace karvossa
