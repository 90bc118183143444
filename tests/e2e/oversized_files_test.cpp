// The real game with a file of the player's far larger than its kind can be: the window opens as soon as usual,
// run.log names the file, and the game plays on as if the file were damaged. The files are sparse: they take no
// room on the disk.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "game_session.h"

namespace karvossa::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

struct OversizedFile {
  const char* name;
  const char* file;
  off_t size;
  const char* logged;
};

class OversizedPlayersFile : public ::testing::TestWithParam<OversizedFile> {};

TEST_P(OversizedPlayersFile, IsRefusedByNameAndTheGameStarts) {
  GameDirectory directory;
  const std::string path = directory.file(GetParam().file);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, GetParam().size), 0);
  ::close(fd);

  GameProcess game(directory);
  const unsigned long window = waitForWindow("Karvossa", kGameStartLimit);
  ASSERT_NE(window, 0u) << game.errorOutput();
  ASSERT_GT(takeScreenshot(directory, window, kGameStartLimit).width, 0) << game.errorOutput();
  game.terminate();
  EXPECT_EQ(game.waitForExit(30s), 0) << game.errorOutput();
  EXPECT_THAT(directory.read("run.log"), HasSubstr(GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OversizedPlayersFile,
    ::testing::Values(OversizedFile{"SettingsOf1500MB", "settings.cfg", off_t{1500} << 20,
                                    "WARNING: Could not read the settings from \"settings.cfg\": File too large"},
                      OversizedFile{"StrayPlayerFileOf1GB", "Players/stray/player.dat", off_t{1} << 30,
                                    "Skipping profile \"Players/stray\": its player file is too large"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvossa::e2e
