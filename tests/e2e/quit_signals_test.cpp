// The real game ended by a signal in play: an interrupt and a hang-up (the terminal it was started from closed,
// a logout) end it as SIGTERM does, through the shutdown that saves, with status 0.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "game_session.h"

namespace karvossa::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto kSignalExitLimit = 30s;

struct QuitSignal {
  const char* name;
  int number;
};

class QuitSignalTest : public ::testing::TestWithParam<QuitSignal> {};

TEST_P(QuitSignalTest, EndsThroughTheShutdownWithStatusZero) {
  GameDirectory directory;
  GameProcess game(directory);
  const unsigned long window = waitForWindow("Karvossa", kGameStartLimit);
  ASSERT_NE(window, 0u) << game.errorOutput();
  // The screenshot shows the loop running: from now on it takes the quit.
  ASSERT_GT(takeScreenshot(directory, window, kGameStartLimit).width, 0) << game.errorOutput();

  game.sendSignal(GetParam().number);
  EXPECT_EQ(game.waitForExit(kSignalExitLimit), 0) << game.errorOutput();
  const std::string log = directory.read("run.log");
  EXPECT_THAT(log, HasSubstr("] Exiting...\n"));
  EXPECT_THAT(log, HasSubstr("] Exit\n"));
  // Written at the end of the shutdown: the settings the directory began with hold only one line.
  EXPECT_THAT(directory.read("settings.cfg"), HasSubstr("Ren.WindowedSize.x = 640\n"));
}

INSTANTIATE_TEST_SUITE_P(Table, QuitSignalTest,
                         ::testing::Values(QuitSignal{"Interrupt", SIGINT}, QuitSignal{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvossa::e2e
