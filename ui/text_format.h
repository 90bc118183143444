// The two text helpers the menus and the campaign share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace karvossa {

// "$1,234,567", "-$5": digits grouped by three from the right, the sign before the dollar.
std::string formatMoney(int32_t amount);
// The first n characters and "..." when the text is longer than n + slack; else the text unchanged.
std::string truncateText(std::string_view text, size_t n, size_t slack);

}  // namespace karvossa
