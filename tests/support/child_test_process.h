// Runs tests of this test program in a fresh process of its own: the determinism tests fly the same flight there,
// where the heap and every static start anew, and compare what it wrote back.
#pragma once

#include <string>

namespace karvossa::testing {

// Runs the tests matching `filter` in a child copy of this program with `variable` naming a scratch file, and
// gives what the child wrote there. Fails the calling test (and gives "") when the child does not exit 0.
std::string runChildTest(const std::string& filter, const std::string& variable);

}  // namespace karvossa::testing
