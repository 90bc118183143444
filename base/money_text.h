// Money amounts as the game shows them: "$1,234,567", "-$5".
#pragma once

#include <cstdint>
#include <string>

namespace karvossa {

std::string formatMoney(std::int32_t amount);

}  // namespace karvossa
