// How the game takes a size the window system gave its window. The window's size can change again while the game
// reads it (a tool or a window manager sending many sizes), and SDL's mode setting asks the window for the size
// it is given: asking for a reading that a newer size has already replaced would undo the player's last request.
#pragma once

#include <optional>

#include "base/vector.h"

namespace karvossa {

// The window system's side of a resize, so that the rule below can be tried on a stand-in.
class ResizableWindow {
 public:
  virtual ~ResizableWindow() = default;
  // The size of the drawing area as the window system has it now; none when it cannot tell.
  virtual std::optional<Vector2i> clientSize() = 0;
  // Makes the drawing surface this size (asking the window for it); false when the mode cannot be set.
  virtual bool setSurfaceSize(Vector2i size) = 0;
};

// Sets the surface to the window's own size (the event's when the window cannot tell), then reads the size
// again, and follows a newer one until two readings agree. Only the newest reading is ever set. Returns the size
// set last, or none when the mode cannot be set.
std::optional<Vector2i> followWindowSize(ResizableWindow& window, Vector2i eventSize);

}  // namespace karvossa
