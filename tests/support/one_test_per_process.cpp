// A drawing test program runs each test in a process of its own, as ctest runs them: SDL allows a process one
// window, most tests draw on one kept for the whole program, others open and close the game's own, and the
// libraries keep state across SDL_Quit that a later window trips over. Run whole in one process, such a program
// stops at once and says so; tests picked with --gtest_filter still run together.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class OneTestPerProcess : public ::testing::Environment {
 public:
  void SetUp() override {
    if (GTEST_FLAG_GET(filter) != "*" || ::testing::UnitTest::GetInstance()->test_to_run_count() < 2) return;
    std::fprintf(stderr,
                 "Each test of this program needs a process of its own: run it with ctest, or pick the tests with "
                 "--gtest_filter.\n");
    std::exit(1);
  }
};

[[maybe_unused]] const ::testing::Environment* const oneTestPerProcess =
    ::testing::AddGlobalTestEnvironment(new OneTestPerProcess);

}  // namespace
