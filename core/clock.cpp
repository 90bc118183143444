#include "core/clock.h"

#include <SDL.h>

namespace karvossa {

double secondsSinceStart() { return static_cast<double>(SDL_GetTicks()) * 0.001; }

}  // namespace karvossa
