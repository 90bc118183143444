// Text and number conversions: no reading gives not-a-number, numbers written read back, and any bytes
// survive escaping, both on their own and through the grammar's string rule.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "base/text_compare.h"
#include "base/text_conversion.h"
#include "core/config_tokenizer.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

template <typename T>
T leadingValue(const std::uint8_t* data, std::size_t size) {
  T value{};
  std::memcpy(&value, data, std::min(size, sizeof value));
  return value;
}

void checkNumbers(const std::uint8_t* data, std::size_t size) {
  const std::int32_t integer = leadingValue<std::int32_t>(data, size);
  check(leadingInteger(intToText(integer)) == integer, "an integer reads back");
  truncateToInt(leadingValue<double>(data, size));
  const float real = leadingValue<float>(data, size);
  if (std::isfinite(real)) {
    const double back = leadingReal(floatToText(real));
    check(std::fabs(back - real) <= 1e-5 * std::fabs(real) + 1e-37, "a finite float reads back");
  }
}

void checkText(const std::string& text) {
  check(!std::isnan(leadingReal(text)), "no text reads as not-a-number");
  leadingInteger(text);
  parseBool(text);
  check(compareNoCase(text, text) == 0, "a text equals itself");
  const std::size_t half = text.size() / 2;
  const std::string_view a = std::string_view(text).substr(0, half);
  const std::string_view b = std::string_view(text).substr(half);
  check((compareNoCase(a, b) < 0) == (compareNoCase(b, a) > 0), "comparing is antisymmetric");

  check(unescapeText(escapeText(text)) == text, "escaped text unescapes to itself");
  std::istringstream in("key = \"" + escapeText(text) + "\"");
  ConfigTokenizer tokenizer(in);
  ConfigToken key;
  tokenizer.next(key);
  check(tokenizer.readString() == text, "escaped text reads back through the grammar");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkNumbers(data, size);
  checkText(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
