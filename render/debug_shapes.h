// Debug shapes queued during a frame (lines, spheres) and drawn over the scene.
#pragma once

namespace karvossa {

// Draws the queued shapes and empties the queue.
void drawDebugShapes();

}  // namespace karvossa
