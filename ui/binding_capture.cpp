#include "ui/menus.h"

namespace karvossa {

// No binding capture exists yet: every event goes on to the menus.
bool onBindingCaptureEvent(const SDL_Event&) { return false; }

}  // namespace karvossa
