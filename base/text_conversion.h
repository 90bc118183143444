// Conversions between texts and numbers for the configuration files. All of them ignore the C and
// C++ locales, so a decimal comma never reaches a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace karvossa {

// Blanks at the start skipped, an optional sign, then the longest decimal integer; 0 without digits.
// Values beyond the int32 range saturate.
std::int32_t leadingInteger(std::string_view text);
// The same with a fraction and an exponent; 0 without digits; too large a magnitude gives infinity.
double leadingReal(std::string_view text);
// The leading real as a float; a magnitude beyond the float range saturates at the largest float.
float leadingFloat(std::string_view text);

std::string intToText(std::int32_t value);
// At most six significant digits, no trailing zeros, exponent form only for very large or small values;
// -0 is written as 0. Never a text that reads back as no number: infinity is written as the largest float,
// not-a-number as 0.
std::string floatToText(float value);
// true for "true", "yes" or "on", false for "false", "no" or "off" (any letter case), else nothing.
std::optional<bool> booleanWord(std::string_view text);
// The boolean word, otherwise true when the leading real is not 0. So "2" and "0.5" are true.
bool parseBool(std::string_view text);
// "true" or "false".
std::string boolToText(bool value);
// A tab becomes \t, a line feed \n, a backslash \\ and a double quote \" so that the text survives
// the configuration grammar's string rule.
std::string escapeText(std::string_view text);
// Truncates toward zero; not-a-number gives 0 and values beyond the int32 range saturate.
std::int32_t truncateToInt(double value);

}  // namespace karvossa
