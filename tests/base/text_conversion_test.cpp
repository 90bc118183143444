/*
 * Checks the conversions between text and numbers or booleans. The readers take the longest usable
 * start of a text and ignore the rest, and they answer 0 or false where nothing usable is found,
 * so callers get a value and no error. The writers produce text that those readers accept, which
 * is why infinities and not-a-number are replaced by ordinary numbers on the way out.
 */
#include "base/text_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace karvossa {
namespace {

// Reading stops at the first character that cannot continue the integer, so "1024.7" gives 1024
// and ".5" gives 0. Values beyond 32 bits stop at the nearest limit instead of wrapping.
TEST(TextConversionTest, LeadingIntegerTakesBlanksSignAndDigits) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  for (const Case& c : std::initializer_list<Case>{{"42", 42},
                                                   {"  -12abc", -12},
                                                   {"\t+7", 7},
                                                   {"1024.7", 1024},
                                                   {".5", 0},
                                                   {"", 0},
                                                   {"-", 0},
                                                   {"x1", 0},
                                                   {"99999999999", std::numeric_limits<std::int32_t>::max()},
                                                   {"-99999999999", std::numeric_limits<std::int32_t>::min()}}) {
    EXPECT_EQ(leadingInteger(c.text), c.expected) << c.text;
  }
}

// An exponent counts only if digits follow it: "1e" reads as 1, while "+2E-1z" reads as 0.2. The
// words "nan" and "inf" are not numbers here and give 0.
TEST(TextConversionTest, LeadingRealTakesFractionAndExponent) {
  struct Case {
    const char* text;
    double expected;
  };
  for (const Case& c : std::initializer_list<Case>{{"1.5e3", 1500},
                                                   {" -0.25", -0.25},
                                                   {".5", 0.5},
                                                   {"3.x", 3},
                                                   {"1e", 1},
                                                   {"+2E-1z", 0.2},
                                                   {"nan", 0},
                                                   {"inf", 0},
                                                   {".", 0},
                                                   {"", 0},
                                                   {"1e-999", 0}}) {
    EXPECT_DOUBLE_EQ(leadingReal(c.text), c.expected) << c.text;
  }
  // A double that overflows becomes infinite and keeps its sign; limiting it to a finite value is
  // left to leadingFloat.
  EXPECT_EQ(leadingReal("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(leadingReal("-1e999"), -std::numeric_limits<double>::infinity());
}

TEST(TextConversionTest, LeadingFloatSaturatesAtTheFloatRange) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  struct Case {
    const char* text;
    float expected;
  };
  // 1e99 fits a double but not a float, while 1e999 is already infinite as a double; both must end
  // at the largest float. 1e-99 is too small for a float and becomes 0.
  for (const Case& c : std::initializer_list<Case>{
           {"1e99", kLargest}, {"-1e99", -kLargest}, {"1e999", kLargest}, {"1e-99", 0}, {"2.5", 2.5f}}) {
    EXPECT_EQ(leadingFloat(c.text), c.expected) << c.text;
  }
}

TEST(TextConversionTest, FloatTextIsAlwaysANumber) {
  const float infinity = std::numeric_limits<float>::infinity();
  // The largest float stands in for infinity, since leadingReal would read "inf" back as 0.
  EXPECT_EQ(floatToText(infinity), "3.40282e+38");
  EXPECT_EQ(floatToText(-infinity), "-3.40282e+38");
  EXPECT_EQ(floatToText(std::numeric_limits<float>::quiet_NaN()), "0");
}

TEST(TextConversionTest, FloatTextHasAtMostSixSignificantDigits) {
  EXPECT_EQ(floatToText(0.05f), "0.05");
  EXPECT_EQ(floatToText(64.0f), "64");
  // Six digits do not identify every float, so a value such as 1/3 reads back slightly changed.
  EXPECT_EQ(floatToText(1.0f / 3.0f), "0.333333");
  EXPECT_EQ(floatToText(1e20f), "1e+20");
  EXPECT_EQ(intToText(-12), "-12");
}

TEST(TextConversionTest, BooleansFromWordsOrNumbers) {
  struct Case {
    const char* text;
    bool expected;
  };
  // Words match in any letter case; other text is read as a number and is true unless that is 0.
  // "0.5" is true, so the fraction must not be cut off first, and "maybe" reads as 0.
  for (const Case& c : std::initializer_list<Case>{{"yes", true},
                                                   {"ON", true},
                                                   {"True", true},
                                                   {"no", false},
                                                   {"Off", false},
                                                   {"false", false},
                                                   {"0", false},
                                                   {"2", true},
                                                   {"0.5", true},
                                                   {"maybe", false}}) {
    EXPECT_EQ(parseBool(c.text), c.expected) << c.text;
  }
  // booleanWord knows words alone; an empty result tells "not a word" apart from false.
  EXPECT_FALSE(booleanWord("1").has_value());
  EXPECT_EQ(boolToText(true), "true");
  EXPECT_EQ(boolToText(false), "false");
}

TEST(TextConversionTest, EscapeCoversTabLineFeedBackslashAndQuote) {
  // The backslashes that escaping adds must not be escaped again: a tab becomes two characters,
  // not three.
  EXPECT_EQ(escapeText("a\tb\nc\\d\"e"), "a\\tb\\nc\\\\d\\\"e");
  EXPECT_EQ(escapeText("plain"), "plain");
}

TEST(TextConversionTest, TruncationSaturatesAndIgnoresNotANumber) {
  // Converting an out-of-range double or a not-a-number straight to an integer is undefined in
  // C++, so those inputs need their own answers. Others drop the fraction toward zero.
  EXPECT_EQ(truncateToInt(1024.7), 1024);
  EXPECT_EQ(truncateToInt(-2.9), -2);
  EXPECT_EQ(truncateToInt(std::nan("")), 0);
  EXPECT_EQ(truncateToInt(1e30), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(truncateToInt(-1e30), std::numeric_limits<std::int32_t>::min());
}

// Written as "-0" it would read back as the integer 0, so a loose value changed kind on every save.
TEST(TextConversionTest, NegativeZeroIsWrittenAsZero) { EXPECT_EQ(floatToText(-0.0f), "0"); }

}  // namespace
}  // namespace karvossa
