// A save that cannot go through leaves what stands at "<path>.tmp" alone unless the save made it; the settings and
// the controls are saved the same way as the profile.
#include "core/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/input_bindings.h"
#include "core/settings.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/recorded_input_devices.h"

namespace karvossa {
namespace {

struct FailedSave {
  const char* what;
  std::function<void(const testing::ScratchDirectory&)> arrange;
  bool temporaryStays;  // what the save found at player.dat.tmp is still there afterwards
};

TEST(FileReplacementTest, AFailedSaveRemovesOnlyTheTemporaryFileItMade) {
  const std::vector<FailedSave> cases = {
      {"an empty folder stands at the temporary path",
       [](const auto& scratch) { ASSERT_EQ(mkdir(scratch.at("player.dat.tmp").c_str(), 0755), 0); }, true},
      {"a link to another file stands at the temporary path",
       [](const auto& scratch) {
         testing::writeBytes(scratch.at("other.dat"), "other");
         ASSERT_EQ(symlink(scratch.at("other.dat").c_str(), scratch.at("player.dat.tmp").c_str()), 0);
       },
       true},
      {"a folder with a file stands at the path, so the rename fails",
       [](const auto& scratch) { testing::writeBytes(scratch.at("player.dat/inside"), "x"); }, false},
  };
  for (const FailedSave& save : cases) {
    SCOPED_TRACE(save.what);
    const testing::ScratchDirectory scratch;
    save.arrange(scratch);
    const std::vector<std::uint8_t> bytes = {5, 0, 1, 0};
    EXPECT_FALSE(replaceFile(scratch.at("player.dat"), bytes));
    struct stat status;
    EXPECT_EQ(lstat(scratch.at("player.dat.tmp").c_str(), &status) == 0, save.temporaryStays);
    if (access(scratch.at("other.dat").c_str(), F_OK) == 0) {
      EXPECT_EQ(testing::readBytes(scratch.at("other.dat")), "other");
    }
  }
}

struct Saver {
  const char* file;
  std::function<void(const std::string& path)> save;
};

// What stands in the way of the scratch file (a folder, a link planted there) is neither written through nor
// removed, and the old file stays as it was, whichever file is saved.
TEST(FileReplacementTest, EverySaverLeavesWhatStandsAtTheScratchPathAlone) {
  const std::vector<Saver> savers = {
      {"player.dat",
       [](const std::string& path) {
         EXPECT_FALSE(replaceFile(path, std::vector<std::uint8_t>{5, 0, 1, 0}));
       }},
      {"settings.cfg", [](const std::string& path) { saveSettings(path); }},
      {"controls.dat",
       [](const std::string& path) {
         testing::RecordedInputDevices devices;
         InputBindings bindings;
         bindings.setInputDevices(devices);
         bindings.save(path);
       }},
  };
  const std::vector<FailedSave> obstacles = {
      {"an empty folder", [](const auto& scratch) { ASSERT_EQ(mkdir(scratch.at("saved.tmp").c_str(), 0755), 0); },
       true},
      {"a link to another file",
       [](const auto& scratch) {
         ASSERT_EQ(symlink(scratch.at("other.dat").c_str(), scratch.at("saved.tmp").c_str()), 0);
       },
       true},
      {"a second name of another file",
       [](const auto& scratch) {
         ASSERT_EQ(link(scratch.at("other.dat").c_str(), scratch.at("saved.tmp").c_str()), 0);
       },
       true},
  };
  for (const Saver& saver : savers) {
    for (const FailedSave& obstacle : obstacles) {
      SCOPED_TRACE(std::string(saver.file) + " with " + obstacle.what + " at its scratch path");
      const testing::ScratchDirectory scratch;
      testing::writeBytes(scratch.at("saved"), "old");
      testing::writeBytes(scratch.at("other.dat"), "other");
      obstacle.arrange(scratch);
      saver.save(scratch.at("saved"));
      EXPECT_EQ(testing::readBytes(scratch.at("saved")), "old");
      EXPECT_EQ(testing::readBytes(scratch.at("other.dat")), "other");
      struct stat status;
      EXPECT_EQ(lstat(scratch.at("saved.tmp").c_str(), &status) == 0, obstacle.temporaryStays);
    }
  }
}

}  // namespace
}  // namespace karvossa
