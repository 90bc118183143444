#include "tests/fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace karvossa::fuzz {

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "Invariant broken: %s\n", what);
  std::abort();
}

}  // namespace karvossa::fuzz
