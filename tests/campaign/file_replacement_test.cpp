// A save that cannot go through leaves what stands at "<path>.tmp" alone unless the save made it.
#include "campaign/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

struct FailedSave {
  const char* what;
  // Returns void because an ASSERT_ macro leaves the function it stands in with a plain return.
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
    // Built anew for each case, so what the last one left at the temporary path does not decide
    // this one.
    const testing::ScratchDirectory scratch;
    save.arrange(scratch);
    const std::vector<std::uint8_t> bytes = {5, 0, 1, 0};
    EXPECT_FALSE(replaceFile(scratch.at("player.dat"), bytes));
    struct stat status;
    // lstat looks at the link itself, so it counts as standing whatever it points to. In the last
    // case nothing stood here before the save, so anything found would be the save's own leftover.
    EXPECT_EQ(lstat(scratch.at("player.dat.tmp").c_str(), &status) == 0, save.temporaryStays);
    // Made only by the link case: a save that wrote through the link would have changed these five
    // characters.
    if (access(scratch.at("other.dat").c_str(), F_OK) == 0) {
      EXPECT_EQ(testing::readBytes(scratch.at("other.dat")), "other");
    }
  }
}

}  // namespace
}  // namespace karvossa
