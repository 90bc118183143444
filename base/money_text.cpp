#include "base/money_text.h"

namespace karvossa {

std::string formatMoney(std::int32_t amount) {
  const bool negative = amount < 0;
  // In 64 bits, so the smallest 32-bit amount negates.
  const std::string digits = std::to_string(negative ? -static_cast<std::int64_t>(amount) : amount);
  std::string text = negative ? "-$" : "$";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace karvossa
