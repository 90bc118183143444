/*
 * Checks the path and directory helpers: first the functions that only rework strings, then those
 * that touch the disk, each in fresh scratch folders. Several tests turn on symbolic links, which
 * listing and removal treat as entries of their own while pathKind looks through them to the
 * target. Others pin down what a failure leaves behind, such as the errno of a refused create or a
 * folder emptied only in part. Both kinds of slash are accepted as separators.
 */
#include "core/file_paths.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "core/directory_iterator.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

using testing::readBytes;
using testing::ScratchDirectory;
using testing::writeBytes;

// A separator is added only if the first part is neither empty nor already ends in one. An
// extension starts at the last dot after the last separator, so "Data.v2/readme" has none, and it
// is returned in lower case. Replacing reuses a trailing dot, so "Laser." becomes "Laser.sound"
// and not "Laser..sound".
TEST(FilePathsTest, JoinExtensionAndReplaceFollowTheSeparatorRules) {
  struct Case {
    std::string path, second, expected;
  };
  for (const Case& c : std::initializer_list<Case>{{"Players", "player.dat", "Players/player.dat"},
                                                   {"Players/", "player.dat", "Players/player.dat"},
                                                   {"Players\\", "player.dat", "Players\\player.dat"},
                                                   {"", "player.dat", "player.dat"}}) {
    EXPECT_EQ(joinPath(c.path, c.second), c.expected) << c.path;
  }
  // The second field is unused in this table and stays empty.
  for (const Case& c : std::initializer_list<Case>{{"Music/Default/menu1.OGG", "", "ogg"},
                                                   {"Data.v2/readme", "", ""},
                                                   {"Data.v2\\readme", "", ""},
                                                   {"noextension", "", ""},
                                                   {"a.b.Wav", "", "wav"}}) {
    EXPECT_EQ(fileExtension(c.path), c.expected) << c.path;
  }
  for (const Case& c : std::initializer_list<Case>{{"Sounds/Laser.wav", "sound", "Sounds/Laser.sound"},
                                                   {"Sounds/Laser", "sound", "Sounds/Laser.sound"},
                                                   {"Data.v2/Laser", "sound", "Data.v2/Laser.sound"},
                                                   {"Laser.", "sound", "Laser.sound"}}) {
    EXPECT_EQ(replaceExtension(c.path, c.second), c.expected) << c.path;
  }
  EXPECT_EQ(toSlashes("Models\\Effects\\a.model"), "Models/Effects/a.model");
}

class DirectoryTest : public ::testing::Test {
 protected:
  // Every entry of the listing with its kind.
  static std::map<std::string, EntryKind> list(const std::string& directory) {
    // A map makes the comparison independent of the order in which the file system lists entries.
    // A folder that cannot be opened gives an empty map.
    std::map<std::string, EntryKind> entries;
    DirectoryIterator listing;
    if (!listing.open(directory)) return entries;
    while (listing.next()) entries[listing.name()] = listing.kind();
    // An exhausted iterator has to report NoEntry and stay at its end when asked again.
    EXPECT_EQ(listing.kind(), NoEntry);
    EXPECT_FALSE(listing.next());
    return entries;
  }

  ScratchDirectory scratch_;
  // Stands for files beyond the tree under test: links in scratch_ point here, and a removal must
  // not reach it.
  ScratchDirectory outside_;
};

TEST_F(DirectoryTest, IteratorGivesEveryKindWithOrWithoutTrailingSeparator) {
  writeBytes(scratch_.at("file.txt"), "x");
  ASSERT_TRUE(createDirectory(scratch_.at("sub"), false));
  ASSERT_EQ(symlink(outside_.path().c_str(), scratch_.at("link").c_str()), 0);
  // The link leads to a directory yet is listed as a file, because the iterator does not follow
  // it.
  const std::map<std::string, EntryKind> expected = {
      {".", DotEntry}, {"..", DotDotEntry}, {"file.txt", FileEntry}, {"sub", DirectoryEntry}, {"link", FileEntry}};
  EXPECT_EQ(list(scratch_.path()), expected);
  EXPECT_EQ(list(scratch_.path() + "/"), expected);
  DirectoryIterator listing;
  EXPECT_FALSE(listing.open(scratch_.at("missing")));
  EXPECT_FALSE(listing.next());
  EXPECT_EQ(listing.kind(), NoEntry);
}

TEST_F(DirectoryTest, CreateMakesEveryLevelWhenRecursive) {
  // Without recursion the missing parent "a" makes this fail. Further down, a directory that
  // already exists counts as success, but a file of that name does not.
  EXPECT_FALSE(createDirectory(scratch_.at("a/b"), false));
  EXPECT_TRUE(createDirectory(scratch_.at("a/b"), true));
  EXPECT_EQ(pathKind(scratch_.at("a")), DirectoryEntry);
  EXPECT_EQ(pathKind(scratch_.at("a/b")), DirectoryEntry);
  EXPECT_TRUE(createDirectory(scratch_.at("a/b"), false));
  EXPECT_TRUE(createDirectory(scratch_.at("c\\d/e/"), true));
  EXPECT_EQ(pathKind(scratch_.at("c/d/e")), DirectoryEntry);
  writeBytes(scratch_.at("f"), "file");
  EXPECT_FALSE(createDirectory(scratch_.at("f"), true));
  EXPECT_FALSE(createDirectory("", true));
}

// Permission checks as an ordinary user while it lives, also when the tests run as root (whom a read-only folder
// does not stop): the file system user id of the thread, with root's powers over files, is given up meanwhile.
class OrdinaryUser {
 public:
  // The folder changes owner first, while root's powers are still there to do it. The ordinary
  // user can then create entries in it, and mode 0555 binds that user as the owner.
  explicit OrdinaryUser(const ScratchDirectory& home) {
    if (geteuid() != 0) return;
    EXPECT_EQ(chown(home.path().c_str(), kUser, kUser), 0);
    setfsuid(kUser);
  }
  // The effective id was never changed, so it still tells whether the constructor switched users.
  ~OrdinaryUser() {
    if (geteuid() == 0) setfsuid(0);
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

 private:
  static constexpr uid_t kUser = 65534;
};

// A folder that cannot be made is blamed on the level that refused it, not on a later level left missing by it.
TEST_F(DirectoryTest, ARecursiveCreateThatFailsKeepsTheReasonOfTheLevelThatRefused) {
  struct Case {
    const char* name;
    void (*prepare)(const ScratchDirectory& scratch);
    int expectedErrno;  // 0: made
  };
  // In the read-only case creating "Players" gives EACCES. Going on to "Players/1234" would give
  // ENOENT, which hides the real cause.
  const Case cases[] = {
      {"read-only parent", [](const ScratchDirectory& scratch) { ASSERT_EQ(chmod(scratch.path().c_str(), 0555), 0); },
       EACCES},
      {"a file in the way", [](const ScratchDirectory& scratch) { writeBytes(scratch.at("Players"), "x"); }, ENOTDIR},
      {"fine", [](const ScratchDirectory&) {}, 0},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    c.prepare(scratch);
    bool made = false;
    int reason = 0;
    {
      const OrdinaryUser user(scratch);
      // Cleared after the user switch, whose own calls may set errno, and saved below before the
      // destructor can overwrite it.
      errno = 0;
      made = createDirectory(scratch.at("Players/1234/"), true);
      reason = errno;
    }
    EXPECT_EQ(made, c.expectedErrno == 0) << c.name;
    if (made) {
      EXPECT_EQ(pathKind(scratch.at("Players/1234")), DirectoryEntry) << c.name;
    } else {
      EXPECT_EQ(reason, c.expectedErrno) << c.name << ": " << std::strerror(reason);
    }
  }
}

TEST_F(DirectoryTest, PathKindTellsNothingFileAndDirectory) {
  writeBytes(scratch_.at("file"), "x");
  ASSERT_EQ(symlink(outside_.path().c_str(), scratch_.at("dirlink").c_str()), 0);
  ASSERT_EQ(symlink(scratch_.at("gone").c_str(), scratch_.at("dangling").c_str()), 0);
  EXPECT_EQ(pathKind(scratch_.at("nothing")), NoEntry);
  EXPECT_EQ(pathKind(scratch_.at("file")), FileEntry);
  EXPECT_EQ(pathKind(scratch_.path()), DirectoryEntry);
  EXPECT_EQ(pathKind(scratch_.at("dirlink")), DirectoryEntry);
  // A link whose target is gone still occupies its name, so it counts as a file and not as
  // nothing.
  EXPECT_EQ(pathKind(scratch_.at("dangling")), FileEntry);
}

TEST_F(DirectoryTest, RemoveWithFileMaskKeepsADirectoryThatHasSubdirectories) {
  const std::string profile = scratch_.at("Players/123");
  writeBytes(profile + "/player.dat", "p");
  writeBytes(profile + "/controls.dat", "c");
  writeBytes(profile + "/Old/notes.txt", "n");
  // The mask says which kinds may be deleted. With files alone, the two in the profile go, but
  // "Old" keeps the folder from being removed, so the result is false although part of the work is
  // done.
  EXPECT_FALSE(removeDirectory(profile, FileEntry));
  EXPECT_EQ(pathKind(profile + "/player.dat"), NoEntry);
  EXPECT_EQ(pathKind(profile + "/Old/notes.txt"), FileEntry);
  EXPECT_TRUE(removeDirectory(profile, FileEntry | DirectoryEntry));
  EXPECT_EQ(pathKind(profile), NoEntry);
  EXPECT_EQ(pathKind(scratch_.at("Players")), DirectoryEntry);
  EXPECT_FALSE(removeDirectory(scratch_.at("missing"), FileEntry));
}

TEST_F(DirectoryTest, RemoveNeverFollowsSymbolicLinks) {
  writeBytes(outside_.at("precious.txt"), "keep");
  writeBytes(scratch_.at("victim/own.txt"), "own");
  ASSERT_EQ(symlink(outside_.path().c_str(), scratch_.at("victim/escape").c_str()), 0);
  ASSERT_EQ(symlink(outside_.at("precious.txt").c_str(), scratch_.at("victim/file-link").c_str()), 0);
  ASSERT_EQ(symlink(outside_.path().c_str(), scratch_.at("top-link").c_str()), 0);

  // A link given as the directory itself is refused outright. Links inside "victim" are removed as
  // entries, and what they point to stays.
  EXPECT_FALSE(removeDirectory(scratch_.at("top-link"), FileEntry | DirectoryEntry));
  EXPECT_TRUE(removeDirectory(scratch_.at("victim"), FileEntry | DirectoryEntry));
  EXPECT_EQ(pathKind(scratch_.at("victim")), NoEntry);
  EXPECT_EQ(readBytes(outside_.at("precious.txt")), "keep");
  EXPECT_EQ(pathKind(outside_.path()), DirectoryEntry);
}

TEST_F(DirectoryTest, DeleteFileRemovesFilesOnly) {
  writeBytes(scratch_.at("a"), "x");
  EXPECT_TRUE(deleteFile(scratch_.at("a")));
  EXPECT_FALSE(deleteFile(scratch_.at("a")));
  ASSERT_TRUE(createDirectory(scratch_.at("d"), false));
  EXPECT_FALSE(deleteFile(scratch_.at("d")));
}

TEST_F(DirectoryTest, PathIgnoringCasePrefersTheExactSpelling) {
  writeBytes(scratch_.at("Data/Models/Ship.model"), "s");
  writeBytes(scratch_.at("Data/Models/SHIP.model"), "S");
  const std::string base = scratch_.path() + "/";
  // Neither spelling matches exactly, so the one first in byte order is expected: "H" is 0x48 and
  // "h" is 0x68. The answer then does not hang on the listing order. Having both files needs a
  // file system that tells case apart.
  EXPECT_EQ(findPathIgnoringCase(base + "data/models/ship.MODEL"), base + "Data/Models/SHIP.model");
  EXPECT_EQ(findPathIgnoringCase(base + "Data/Models/Ship.model"), base + "Data/Models/Ship.model");
  // The ".." is kept as a step of the path and not folded away. A path without a match gives an
  // empty string.
  EXPECT_EQ(findPathIgnoringCase(base + "data\\models/../Models/ship.model"),
            base + "Data/Models/../Models/SHIP.model");
  EXPECT_EQ(findPathIgnoringCase(base + "Data/none"), "");
}

TEST_F(DirectoryTest, FullPathJoinsTheWorkingDirectoryWithoutResolving) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The ".." has to survive here too, and an absolute path gets no prefix, only its backslashes
  // turned.
  EXPECT_EQ(fullPath("Data/../x"), std::string(cwd) + "/Data/../x");
  EXPECT_EQ(fullPath("/abs\\x"), "/abs/x");
}

}  // namespace
}  // namespace karvossa
