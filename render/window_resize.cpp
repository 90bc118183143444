#include "render/window_resize.h"

namespace karvossa {

namespace {

// A window still changing after this many readings sends another resize event, which picks the newer size up.
constexpr int kMostReadings = 8;

}  // namespace

std::optional<Vector2i> followWindowSize(ResizableWindow& window, Vector2i eventSize) {
  Vector2i size = window.clientSize().value_or(eventSize);
  for (int reading = 1;; ++reading) {
    if (!window.setSurfaceSize(size)) return std::nullopt;
    const std::optional<Vector2i> now = window.clientSize();
    if (!now || *now == size || reading == kMostReadings) return size;
    size = *now;
  }
}

}  // namespace karvossa
