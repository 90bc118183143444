// Opening a document (the manual) with the system's default program, minimising the game first when asked.
// A document that does not exist or a viewer that cannot start is logged as an error and the game stays as it
// is; the window is minimised only once the viewer has started.
#pragma once

#include <string>

namespace karvossa {

void openDocument(const std::string& path, bool minimise);

// What minimises the game window; the game's iconifies it through SDL.
using WindowMinimiser = void (*)();
// Null restores the game's.
void setWindowMinimiser(WindowMinimiser minimiser);

}  // namespace karvossa
