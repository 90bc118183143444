// The smallest levels of the glow chain worked on the CPU. On a software rasteriser every dependent step of the
// chain waits for the one before it, whatever its size; the levels below a few thousand pixels cost little
// arithmetic, so one read-back of a level and one upload of its accumulated image replace the steps below it.
// The taps, weights and frames are the chain's own; each step rounds once to 8 bits, as the merged taps do.
#pragma once

#include <cstdint>
#include <vector>

#include "render/glow_buffer.h"

namespace karvossa {

// From level `first`'s image with its black one-pixel frame ((w + 2) by (h + 2) RGB bytes, bottom row first, as
// read from the level row), the levels below it are made and added back up: the result is level `first`
// accumulated, framed, in the same layout. `first` is at least 1 and below levelCount - 1.
std::vector<uint8_t> accumulateGlowTail(const std::vector<uint8_t>& framedFirst, const GlowLayout& chain,
                                        int levelCount, int first);

}  // namespace karvossa
