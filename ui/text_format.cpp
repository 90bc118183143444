#include "ui/text_format.h"

namespace karvossa {

std::string formatMoney(int32_t amount) {
  const std::string digits = std::to_string(amount < 0 ? -static_cast<int64_t>(amount) : amount);
  std::string result = amount < 0 ? "-$" : "$";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) result += ',';
    result += digits[i];
  }
  return result;
}

std::string truncateText(std::string_view text, size_t n, size_t slack) {
  if (text.size() > n + slack) return std::string(text.substr(0, n)) + "...";
  return std::string(text);
}

}  // namespace karvossa
