#include "core/clock.h"

#include <SDL.h>

namespace karvossa {

namespace {
std::function<float()>& clockSource() {
  static std::function<float()> source;
  return source;
}
}  // namespace

float secondsSinceStart() {
  if (const auto& source = clockSource()) return source();
  return static_cast<float>(SDL_GetTicks()) * 0.001f;
}

void setClockSource(std::function<float()> source) { clockSource() = std::move(source); }

}  // namespace karvossa
