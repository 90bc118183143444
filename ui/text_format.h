// Text helpers of the menus; money amounts are formatted as the campaign formats them.
#pragma once

#include <string>
#include <string_view>

#include "base/money_text.h"

namespace karvossa {

// The first n characters and "..." when the text is longer than n + slack; else the text unchanged.
std::string truncateText(std::string_view text, size_t n, size_t slack);

}  // namespace karvossa
