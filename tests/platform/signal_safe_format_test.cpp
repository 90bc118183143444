/*
 * Checks formatSignalSafe against snprintf, which supplies the expected text and length for a
 * range of conversions, and then checks output cut short by small buffers.
 */
#include "platform/signal_safe_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace karvossa {
namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <typename... Args>
void expectLikeSnprintf(const char* format, Args... arguments) {
  char expected[128];
  char actual[128];
  const int expectedLength = std::snprintf(expected, sizeof expected, format, arguments...);
  const std::size_t length = formatSignalSafe(actual, sizeof actual, format, arguments...);
  EXPECT_STREQ(actual, expected) << format;
  EXPECT_EQ(length, static_cast<std::size_t>(expectedLength)) << format;
}
#pragma GCC diagnostic pop

TEST(SignalSafeFormat, MatchesSnprintfForTheConversionsItKnows) {
  expectLikeSnprintf("plain text");
  expectLikeSnprintf("%d|%d|%d", 0, -5, 42);
  // INT_MIN has no positive counterpart in int, so negating it as an int to print its digits would
  // overflow.
  expectLikeSnprintf("%d", INT_MIN);
  expectLikeSnprintf("%ld|%ld", LONG_MIN, LONG_MAX);
  expectLikeSnprintf("%lld", -1234567890123LL);
  expectLikeSnprintf("%u|%lu", 4000000000u, ULONG_MAX);
  // A width is a minimum: 7 with %02x gives 07, while 0xabc keeps its three digits.
  expectLikeSnprintf("%x|%X|%08x|%02x|%02x", 0xbeefu, 0xbeefu, 0xc0000005u, 7u, 0xabcu);
  expectLikeSnprintf("%016lx|%04x", 0x7ffe1234UL, 0x33u);
  expectLikeSnprintf("[%-10d][%10d][%-10ld]", 123, -123, 987654321L);
  expectLikeSnprintf("[%s][%5s][%-5s][%05d]", "abc", "ab", "ab", -42);
  expectLikeSnprintf("%zu|%c|100%%", static_cast<std::size_t>(77), 'Q');
}

TEST(SignalSafeFormat, TruncatesAndReportsTheWholeLength) {
  char out[4] = {'x', 'x', 'x', 'x'};
  // Four bytes hold three characters and the terminating null, so abcdef is cut to abc while the
  // result is still 6.
  EXPECT_EQ(formatSignalSafe(out, sizeof out, "ab%s", "cdef"), 6u);
  EXPECT_STREQ(out, "abc");
  // A size of 1 leaves room for the terminating null alone.
  EXPECT_EQ(formatSignalSafe(out, 1, "%d", 12345), 5u);
  EXPECT_STREQ(out, "");
}

}  // namespace
}  // namespace karvossa
