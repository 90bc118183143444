/*
 * Checks, from a table of cases, whether a frame runs another step, waits or drops its backlog,
 * given the simulated time, the current time and the steps already run.
 */
#include "world/fixed_step.h"

#include <gtest/gtest.h>

#include <ostream>

namespace karvossa {
namespace {

struct StepCase {
  const char* name;
  float simTime;
  float now;
  int stepsRun;
  StepDecision expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

constexpr float kFixedStep = kFixedStepLength;

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, DecidesTheNextMoveOfTheFrame) {
  const StepCase& c = GetParam();
  EXPECT_EQ(nextStepDecision(c.simTime, c.now, c.stepsRun), c.expected);
}

// After eight steps, a full step still due drops the backlog, while half a step (8.5 - 8) waits.
// At 3600 floats lie about 0.00024 apart, so 0.02 is still resolved.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedStepTest,
    ::testing::Values(StepCase{"PartOfAStepWaits", 0, 0.02f, 0, StepDecision::Wait},
                      StepCase{"AWholeStepIsDue", 0, kFixedStep, 0, StepDecision::Step},
                      StepCase{"LateFrameKeepsStepping", 2 * kFixedStep, 0.5f, 2, StepDecision::Step},
                      StepCase{"EighthStepStillRuns", 7 * kFixedStep, 0.5f, 7, StepDecision::Step},
                      StepCase{"BehindAfterEightDropsTheBacklog", 8 * kFixedStep, 0.5f, 8, StepDecision::DropBacklog},
                      StepCase{"CaughtUpOnTheEighthWaits", 8 * kFixedStep, 8.5f * kFixedStep, 8, StepDecision::Wait},
                      StepCase{"LateInAFlightStillWaits", 3600, 3600 + 0.02f, 0, StepDecision::Wait}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

}  // namespace
}  // namespace karvossa
