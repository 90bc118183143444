// The real game with a damaged data set: a file the start-up cannot do without gives the fatal box naming the
// file and what is wrong with it, and a non-zero exit, never a crash, whether the player closes the box or a
// SIGTERM ends the game; the player's own files are left as they were; a ship file it can do without is logged,
// and its ship flies unarmed. A named pipe in place of a file the game makes in its folder holds nothing up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "campaign/player_file.h"
#include "game_session.h"

namespace karvossa::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto kLoadErrorStartLimit = 90s;
constexpr auto kLoadErrorExitLimit = 30s;

enum class BoxEnd { Return, Sigterm };

struct DamagedDataFile {
  const char* name;
  const char* file;                  // null: the whole Data folder is missing
  std::optional<std::string> bytes;  // none: the file is missing
  const char* shown;                 // the fatal box's text
  BoxEnd end = BoxEnd::Return;
};

class DamagedDataSet : public ::testing::TestWithParam<DamagedDataFile> {};

std::string playerFile() {
  ProfileData player;
  player.name = "Kept";
  player.prisonerNumber = "00A0-0000-0A";
  const std::vector<std::uint8_t> bytes = encodePlayerFile(player);
  return std::string(bytes.begin(), bytes.end());
}

TEST_P(DamagedDataSet, GivesTheFatalBoxNamingTheFileAndExitsNonZero) {
  GameDirectory directory;
  if (GetParam().file) {
    directory.damageDataFile(GetParam().file, GetParam().bytes);
  } else {
    std::filesystem::remove(directory.file("Data"));
  }
  testing::writeBytes(directory.file("Players/00A0-0000-0A/player.dat"), playerFile());
  const std::string settingsBefore = directory.read("settings.cfg");
  const std::string playerBefore = directory.read("Players/00A0-0000-0A/player.dat");

  GameProcess game(directory);
  const std::string shown = std::string("Fatal error: ") + GetParam().shown;
  ASSERT_TRUE(eventually([&] { return game.errorOutput().find(shown) != std::string::npos; }, kLoadErrorStartLimit))
      << game.errorOutput();
  if (GetParam().end == BoxEnd::Sigterm) {
    ASSERT_NE(waitForWindow("Fatal error", kLoadErrorExitLimit), 0u);
    game.terminate();
  } else {
    ASSERT_TRUE(eventually(
        [&] {
          for (unsigned long window : findWindows("Fatal error")) pressKey(window, "Return");
          return !game.isRunning();
        },
        kLoadErrorExitLimit));
  }
  const std::optional<int> status = game.waitForExit(kLoadErrorExitLimit);
  ASSERT_TRUE(status);
  // A fatal Exception ends in the run-time abort once the box is closed, as a bad model's does.
  EXPECT_EQ(*status, 128 + SIGABRT);
  EXPECT_FALSE(directory.exists("error.log")) << "a crash report: " << directory.read("error.log");
  EXPECT_THAT(directory.read("run.log"), HasSubstr("ERROR: " + shown));
  EXPECT_EQ(directory.read("settings.cfg"), settingsBefore);
  EXPECT_EQ(directory.read("Players/00A0-0000-0A/player.dat"), playerBefore);
}

// Bytes that are no configuration: control characters, a brace, no line end.
const std::string kGarbage("\x01\x7f{\x02\xff\xfe garbage \x03}\x04", 17);
constexpr const char* kFirstTypeUnnamed = "Failed to load ship type Earth.Varorove: ships.cfg names no model for it\n";

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedDataSet,
    ::testing::Values(DamagedDataFile{"DataMissing", nullptr, std::nullopt,
                                      "Failed to load font Fonts/standard.font: the file is missing: there is no "
                                      "Data folder\n"},
                      DamagedDataFile{"ShipsCfgMissing", "ships.cfg", std::nullopt,
                                      "Failed to load ship type Earth.Varorove: ships.cfg is missing\n"},
                      DamagedDataFile{"ShipsCfgEmpty", "ships.cfg", "", kFirstTypeUnnamed},
                      DamagedDataFile{"ShipsCfgGarbage", "ships.cfg", kGarbage, kFirstTypeUnnamed},
                      DamagedDataFile{"ShipsCfgGarbageThenSigterm", "ships.cfg", kGarbage, kFirstTypeUnnamed,
                                      BoxEnd::Sigterm},
                      DamagedDataFile{"SmallFontMissing", "Fonts/standard.font", std::nullopt,
                                      "Failed to load font Fonts/standard.font: the file is missing\n"},
                      DamagedDataFile{"SmallFontGarbage", "Fonts/standard.font", kGarbage,
                                      "Failed to load font Fonts/standard.font: the file is damaged\n"},
                      DamagedDataFile{"BoldFontCut", "Fonts/standard_bold.font", std::string("KVFN\x01\0\0\0", 8),
                                      "Failed to load font Fonts/standard_bold.font: the file is damaged\n"},
                      DamagedDataFile{"ModelGarbage", "Models/Humans/Lurker.model", kGarbage,
                                      "Failed to load model Models/Humans/Lurker.model: the file is damaged\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedShipFile {
  const char* name;
  std::optional<std::string> bytes;  // none: the file is missing
};

class DamagedShipFileTest : public ::testing::TestWithParam<DamagedShipFile> {};

// The Lurker is held in use from start-up, so the attract battle's entry reads its ship file.
TEST_P(DamagedShipFileTest, IsLoggedAndTheGameRunsOn) {
  GameDirectory directory;
  directory.damageDataFile("Models/Humans/Lurker.ship", GetParam().bytes);
  GameProcess game(directory);
  const unsigned long window = waitForWindow("Karvossa", kGameStartLimit);
  ASSERT_NE(window, 0u) << game.errorOutput();
  ASSERT_GT(takeScreenshot(directory, window, kGameStartLimit).width, 0) << game.errorOutput();
  ASSERT_TRUE(game.isRunning()) << game.errorOutput();
  game.terminate();
  EXPECT_EQ(game.waitForExit(kLoadErrorExitLimit), 0) << game.errorOutput();
  EXPECT_THAT(directory.read("run.log"), HasSubstr("ERROR: Loading ship \"Models/Humans/Lurker.ship\""));
  EXPECT_FALSE(directory.exists("error.log")) << "a crash report: " << directory.read("error.log");
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedShipFileTest,
                         ::testing::Values(DamagedShipFile{"Missing", std::nullopt},
                                           DamagedShipFile{"Garbage", kGarbage}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NonRegularGameFile {
  const char* name;
  const char* file;   // a named pipe nobody reads or writes stands there
  const char* named;  // on stderr
  const char* logIn;  // the file that then holds the log
};

class NonRegularGameFileTest : public ::testing::TestWithParam<NonRegularGameFile> {};

// The game starts as usual, names the file on stderr, and keeps its log where it can.
TEST_P(NonRegularGameFileTest, IsNamedAndTheGameStartsAsUsual) {
  GameDirectory directory;
  ASSERT_EQ(mkfifo(directory.file(GetParam().file).c_str(), 0644), 0);
  GameProcess game(directory);
  const unsigned long window = waitForWindow("Karvossa", kGameStartLimit);
  ASSERT_NE(window, 0u) << game.errorOutput();
  ASSERT_GT(takeScreenshot(directory, window, kGameStartLimit).width, 0) << game.errorOutput();
  game.terminate();
  EXPECT_EQ(game.waitForExit(kLoadErrorExitLimit), 0) << game.errorOutput();
  EXPECT_THAT(game.errorOutput(), HasSubstr(GetParam().named));
  EXPECT_THAT(directory.read(GetParam().logIn), HasSubstr("Started Karvossa"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NonRegularGameFileTest,
    ::testing::Values(NonRegularGameFile{"LockFile", "karvossa.lock",
                                         "Karvossa: \"karvossa.lock\" is not a regular file", "run.log"},
                      NonRegularGameFile{"RunLog", "run.log",
                                         "Karvossa: the log cannot be written to \"run.log\": it is not a regular file",
                                         "stderr.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvossa::e2e
