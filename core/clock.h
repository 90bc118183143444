// The frame's wall clock: SDL milliseconds * 0.001 as float seconds. Tests replace the source.
#pragma once

#include <functional>

namespace karvossa {

float secondsSinceStart();
// An empty function restores the SDL clock.
void setClockSource(std::function<float()> source);

}  // namespace karvossa
