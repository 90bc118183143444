// The real game with a profile whose folder takes no file (as root too: a folder stands where the save's scratch
// file goes): the last save fails, and the exit still ends soon. Only an Exit the player chose shows a box for it,
// and a SIGTERM ends that box too; the status tells that the profile was not stored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "campaign/player_file.h"
#include "game_session.h"

namespace karvossa::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

// A logout or a shutdown waits only so long before it kills what is left.
constexpr auto kLogoutLimit = 5s;
constexpr int kUnsavedStatus = 2;
constexpr const char* kUnsavedFolder = "Players/00A0-0000-0A/";
constexpr const char* kUnsavedBoxLine = "Karvossa: Could not save Players/00A0-0000-0A/player.dat:";

struct UnsavedExit {
  const char* name;
  std::vector<std::string> keys;  // after the profile is chosen, before the SIGTERM
  bool box;
};

class UnsavedProfile : public ::testing::TestWithParam<UnsavedExit> {};

TEST_P(UnsavedProfile, EndsWithinTheExitLimit) {
  GameDirectory directory;
  ProfileData player;
  player.name = "Kept";
  player.prisonerNumber = "00A0-0000-0A";
  const std::vector<std::uint8_t> bytes = encodePlayerFile(player);
  const std::string stored(bytes.begin(), bytes.end());
  testing::writeBytes(directory.file(std::string(kUnsavedFolder) + "player.dat"), stored);
  testing::writeBytes(directory.file(std::string(kUnsavedFolder) + "player.dat.tmp/in the way"), "");

  GameProcess game(directory);
  const unsigned long window = waitForWindow("Karvossa", kGameStartLimit);
  ASSERT_NE(window, 0u) << game.errorOutput();
  // The screenshot shows the loop running: from now on it takes the keys and the quit.
  ASSERT_GT(takeScreenshot(directory, window, kGameStartLimit).width, 0) << game.errorOutput();
  pressKeys(window, {"Right", "Return"});  // from the list, focused first, to Select
  pressKeys(window, GetParam().keys);
  if (GetParam().box) {
    ASSERT_TRUE(eventually([&] { return game.errorOutput().find(kUnsavedBoxLine) != std::string::npos; }, 60s))
        << game.errorOutput();
    EXPECT_TRUE(game.isRunning()) << "the box waits for the player";
  }

  game.terminate();
  const std::optional<int> status = game.waitForExit(kLogoutLimit);
  ASSERT_TRUE(status) << "still running " << kLogoutLimit.count() << " s after the SIGTERM";
  EXPECT_EQ(*status, kUnsavedStatus);
  const std::string log = directory.read("run.log");
  EXPECT_THAT(log, HasSubstr("ERROR: Could not write player file \"Players/00A0-0000-0A/player.dat\": Is a directory"));
  if (!GetParam().box) {
    EXPECT_THAT(game.errorOutput(), Not(HasSubstr(kUnsavedBoxLine)));
  }
  EXPECT_EQ(directory.read(std::string(kUnsavedFolder) + "player.dat"), stored);
}

INSTANTIATE_TEST_SUITE_P(Table, UnsavedProfile,
                         ::testing::Values(UnsavedExit{"SigtermAtTheMainMenu", {}, false},
                                           // Exit asks first; Cancel is focused, the arrow moves to Ok.
                                           UnsavedExit{"ChosenExitThenSigterm", {"Escape", "Left", "Return"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvossa::e2e
