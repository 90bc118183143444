// What the game window is opened with, and what is given up, in turn, when the display refuses it: settings.cfg
// can ask for a depth buffer or a sample count that no driver offers, and must not lock the player out.
#pragma once

#include <vector>

#include "base/vector.h"

namespace karvossa {

struct WindowRequest {
  Vector2i size;
  int depthBits = 16;  // at least 16
  int samples = 0;     // 0: no multisampling
  bool operator==(const WindowRequest&) const = default;
};

// The requests to try in turn: at the asked size, first as asked, then without multisampling, then with a
// 16-bit depth buffer with the samples, then without them; then the same at the default size. A request equal to
// an earlier one is left out, so the first is always the one asked.
std::vector<WindowRequest> windowRequests(const WindowRequest& asked, Vector2i defaultSize);

}  // namespace karvossa
