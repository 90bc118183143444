// The campaign's progress measure: floor(x + 0.9) where 500 x^3 + 850 x^2 + 5200 x is the money paid off,
// 500,000,000 - debt. 0 at the start, 1 after the first reward of 5,200, 100 with the debt paid.
#pragma once

#include <cstdint>

namespace karvossa {

float campaignLevel(std::int32_t debt);

}  // namespace karvossa
