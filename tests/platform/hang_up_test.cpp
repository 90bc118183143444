/*
 * Checks that after treatHangUpAsTermination a hang-up runs the SIGTERM handler, unless hang-ups
 * were being ignored beforehand. The fixture installs a counting SIGTERM handler; each test then
 * sets what SIGHUP does, calls the function and raises the signal, in that order.
 */
#include "platform/hang_up.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace karvossa {
namespace {

volatile sig_atomic_t terminationsSeen = 0;

void countTermination(int) { terminationsSeen = terminationsSeen + 1; }

// Sets the two handlers for the test and gives back the ones found.
class HangUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    terminationsSeen = 0;
    sigaction(SIGHUP, nullptr, &savedHangUp_);
    sigaction(SIGTERM, nullptr, &savedTermination_);
    signal(SIGTERM, countTermination);
  }
  void TearDown() override {
    sigaction(SIGHUP, &savedHangUp_, nullptr);
    sigaction(SIGTERM, &savedTermination_, nullptr);
  }

  struct sigaction savedHangUp_ = {};
  struct sigaction savedTermination_ = {};
};

TEST_F(HangUpTest, AHangUpReachesTheTerminationHandler) {
  signal(SIGHUP, SIG_DFL);
  treatHangUpAsTermination();
  // raise returns after the handler it triggers has returned, so the count can be read at once.
  raise(SIGHUP);
  EXPECT_EQ(terminationsSeen, 1);
}

TEST_F(HangUpTest, AHangUpIgnoredAtTheStartStaysIgnored) {
  signal(SIGHUP, SIG_IGN);
  treatHangUpAsTermination();
  raise(SIGHUP);
  EXPECT_EQ(terminationsSeen, 0);
}

}  // namespace
}  // namespace karvossa
