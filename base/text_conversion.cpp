/*
 * Reads numbers and booleans from the start of a text and writes them back in a form the readers
 * accept. The readers share unsignedPart, which strips blanks and one sign, and they ignore
 * whatever follows the number. Unusable input gives 0 and excessive values are limited, so callers
 * get a value rather than an error.
 */
#include "base/text_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "base/text_compare.h"

namespace karvossa {

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text after leading blanks and an optional sign; negative tells the sign.
std::string_view unsignedPart(std::string_view text, bool& negative) {
  std::size_t at = 0;
  while (at < text.size() && isBlank(text[at])) ++at;
  // Only one sign is taken: "+-5" leaves "-5", which does not start with a digit and so reads as
  // 0.
  negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  return text.substr(at);
}

// Narrowing a double beyond the float range is undefined, and an infinity written to a file does not read
// back as a number: both saturate. Not-a-number counts as 0, as it does for the integer fields.
float finiteFloat(double value) {
  // Tested first because clamp would let not-a-number through.
  if (std::isnan(value)) return 0;
  constexpr double kLargest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

}  // namespace

std::int32_t leadingInteger(std::string_view text) {
  bool negative = false;
  const std::string_view digits = unsignedPart(text, negative);
  std::int64_t value = 0;
  for (std::size_t at = 0; at < digits.size() && isDigit(digits[at]); ++at) {
    // The cap at 2^32 keeps value * 10 + 9 well inside 64 bits however many digits follow, yet
    // lies beyond the int32 range for both signs, so the final clamp still saturates.
    value = std::min<std::int64_t>(value * 10 + (digits[at] - '0'), std::int64_t{1} << 32);
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

double leadingReal(std::string_view text) {
  bool negative = false;
  const std::string_view number = unsignedPart(text, negative);
  // from_chars would also accept "inf", "nan" and a second minus sign. Requiring a digit, or a
  // point followed by a digit, rules these out: ".5" passes, "." gives 0.
  const bool startsNumber =
      !number.empty() && (isDigit(number[0]) || (number[0] == '.' && number.size() > 1 && isDigit(number[1])));
  if (!startsNumber) return 0;
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars leaves value untouched here, but end still marks the whole number, so its exponent
  // can be inspected: "1e-400" becomes 0 and "1e400" infinity.
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: decide by the exponent's sign.
    const std::string_view taken(number.data(), static_cast<std::size_t>(end - number.data()));
    const std::size_t marker = taken.find_first_of("eE");
    const bool tiny = marker != std::string_view::npos && marker + 1 < taken.size() && taken[marker + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

float leadingFloat(std::string_view text) { return finiteFloat(leadingReal(text)); }

std::string intToText(std::int32_t value) { return std::to_string(value); }

std::string floatToText(float value) {
  std::ostringstream out;
  // A new stream copies the global C++ locale, which could bring a decimal comma or digit
  // grouping.
  out.imbue(std::locale::classic());
  // Adding +0 turns -0 into 0: "-0" would read back as the integer 0, changing the value's kind.
  out << finiteFloat(value) + 0.0f;
  return out.str();
}

std::optional<bool> booleanWord(std::string_view text) {
  for (const char* word : {"true", "yes", "on"}) {
    if (equalsNoCase(text, word)) return true;
  }
  for (const char* word : {"false", "no", "off"}) {
    if (equalsNoCase(text, word)) return false;
  }
  return std::nullopt;
}

bool parseBool(std::string_view text) {
  // Words go first, because "on" and "yes" hold no digits and would count as 0, hence false.
  if (const std::optional<bool> word = booleanWord(text)) return *word;
  return leadingReal(text) != 0;
}

std::string boolToText(bool value) { return value ? "true" : "false"; }

std::string escapeText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\t':
        escaped += "\\t";
        break;
      case '\n':
        escaped += "\\n";
        break;
      // The backslash itself must be doubled, or the two characters \t in a path such as C:\temp
      // would read back as a tab.
      case '\\':
        escaped += "\\\\";
        break;
      case '"':
        escaped += "\\\"";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::int32_t truncateToInt(double value) {
  // Not-a-number fails both range comparisons below and would reach the cast, which is undefined
  // for it.
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  // The limits are checked while the value is still a double, since casting one outside the int32
  // range is undefined. Infinities are caught here too.
  if (truncated <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (truncated >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(truncated);
}

}  // namespace karvossa
