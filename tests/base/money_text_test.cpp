/*
 * Checks that formatMoney puts the minus sign before the dollar sign and groups digits in threes
 * from the right.
 */
#include "base/money_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace karvossa {
namespace {

// The smallest 32-bit amount has no positive counterpart of that width, so it cannot simply be
// negated before its digits are written.
TEST(MoneyText, GroupsThousandsAfterTheSign) {
  const struct {
    std::int32_t amount;
    const char* text;
  } cases[] = {{0, "$0"},
               {950, "$950"},
               {1234, "$1,234"},
               {100000, "$100,000"},
               {1234567, "$1,234,567"},
               {-5, "-$5"},
               {-1234, "-$1,234"},
               {std::numeric_limits<std::int32_t>::min(), "-$2,147,483,648"}};
  for (const auto& c : cases) EXPECT_EQ(formatMoney(c.amount), c.text) << c.amount;
}

}  // namespace
}  // namespace karvossa
