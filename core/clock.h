// The program's wall clock: SDL's millisecond tick count as seconds since SDL started, in double so that the
// milliseconds stay exact for the whole run (a float would be off by 2 ms after four and a half hours).
#pragma once

#include <functional>

namespace karvossa {

double secondsSinceStart();

// A wall clock handed to those that keep time on it, such as the World.
using WallClock = std::function<double()>;

}  // namespace karvossa
