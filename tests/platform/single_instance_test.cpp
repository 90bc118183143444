#include "platform/single_instance.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

TEST(InstanceName, GuidThenBothLogonHalvesInLowerCaseHex) {
  EXPECT_EQ(std::string(kInstanceGuid).size(), 38u);
  EXPECT_EQ(makeInstanceName(0x1234, 0xabcdef), std::string(kInstanceGuid) + "-0000123400abcdef");
  EXPECT_EQ(makeInstanceName(0xFFFFFFFF, 1), std::string(kInstanceGuid) + "-ffffffff00000001");
  EXPECT_EQ(makeInstanceName(0, 0), std::string(kInstanceGuid) + "-0000000000000000");
}

TEST(LogonId, UidAndDisplayServer) {
  EXPECT_EQ(logonIdFor(1000, ":0").high, 1000u);
  EXPECT_EQ(logonIdFor(1000, nullptr).low, 0u);
  EXPECT_EQ(logonIdFor(1000, "").low, 0u);
  // The screen and the local "unix" host name the same server.
  EXPECT_EQ(logonIdFor(1000, ":0").low, logonIdFor(1000, ":0.1").low);
  EXPECT_EQ(logonIdFor(1000, ":0").low, logonIdFor(1000, "unix:0").low);
  EXPECT_NE(logonIdFor(1000, ":0").low, logonIdFor(1000, ":1").low);
  EXPECT_NE(logonIdFor(1000, ":0").low, logonIdFor(1000, "otherhost:0").low);
  EXPECT_NE(logonIdFor(1000, ":0").low, 0u);
  // Two users on one display get two names.
  const LogonId first = logonIdFor(1000, ":0");
  const LogonId second = logonIdFor(1001, ":0");
  EXPECT_NE(makeInstanceName(first.high, first.low), makeInstanceName(second.high, second.low));
}

class PrivateDirectoryTest : public ::testing::Test {
 protected:
  std::string expectedFallback() const { return root_.at("karvossa-" + std::to_string(geteuid())); }
  testing::ScratchDirectory root_;
};

TEST_F(PrivateDirectoryTest, UsesAPrivateRuntimeDirectory) {
  const std::string runtime = root_.at("runtime");
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  EXPECT_EQ(privateRuntimeDirectory(runtime.c_str(), root_.path()), runtime);
}

TEST_F(PrivateDirectoryTest, FallsBackFromAnUnsuitableRuntimeDirectory) {
  const std::string open = root_.at("open");
  ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
  ASSERT_EQ(chmod(open.c_str(), 0755), 0);
  const std::string link = root_.at("link");
  ASSERT_EQ(symlink(open.c_str(), link.c_str()), 0);
  for (const char* runtime :
       {static_cast<const char*>(nullptr), "", "relative/dir", open.c_str(), link.c_str(), "/nonexistent/karvossa"}) {
    const std::string result = privateRuntimeDirectory(runtime, root_.path());
    EXPECT_EQ(result, expectedFallback()) << (runtime != nullptr ? runtime : "(null)");
  }
  struct stat info;
  ASSERT_EQ(lstat(expectedFallback().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, geteuid());
}

TEST_F(PrivateDirectoryTest, RefusesAPlantedFallback) {
  const std::string fallback = expectedFallback();
  const std::string target = root_.at("target");
  ASSERT_EQ(mkdir(target.c_str(), 0700), 0);

  ASSERT_EQ(symlink(target.c_str(), fallback.c_str()), 0);
  EXPECT_EQ(privateRuntimeDirectory(nullptr, root_.path()), "") << "a link";
  ASSERT_EQ(unlink(fallback.c_str()), 0);

  ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
  ASSERT_EQ(chmod(fallback.c_str(), 0777), 0);
  EXPECT_EQ(privateRuntimeDirectory(nullptr, root_.path()), "") << "open to others";
  ASSERT_EQ(rmdir(fallback.c_str()), 0);

  std::ofstream(fallback) << "x";
  EXPECT_EQ(privateRuntimeDirectory(nullptr, root_.path()), "") << "a file";
  ASSERT_EQ(unlink(fallback.c_str()), 0);

  if (geteuid() == 0) {
    ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
    ASSERT_EQ(chown(fallback.c_str(), 4242, 4242), 0);
    EXPECT_EQ(privateRuntimeDirectory(nullptr, root_.path()), "") << "another owner";
  }
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  testing::ScratchDirectory directory_;
  const std::string name_ = makeInstanceName(0x1234, 0x5678);
};

TEST_F(SingleInstanceTest, OnlyTheFirstCopyRunsUntilItEnds) {
  auto first = std::make_unique<SingleInstance>(directory_.path(), name_);
  EXPECT_FALSE(first->isAnotherInstanceRunning());
  EXPECT_EQ(first->lockPath(), directory_.at(name_ + ".lock"));

  SingleInstance second(directory_.path(), name_);
  EXPECT_TRUE(second.isAnotherInstanceRunning());
  SingleInstance otherLogon(directory_.path(), makeInstanceName(0x1235, 0x5678));
  EXPECT_FALSE(otherLogon.isAnotherInstanceRunning());

  first.reset();
  SingleInstance third(directory_.path(), name_);
  EXPECT_FALSE(third.isAnotherInstanceRunning());
}

TEST_F(SingleInstanceTest, TheRunningCopyPublishesItsWindowAndAStaleIdIsHarmless) {
  SingleInstance first(directory_.path(), name_);
  ASSERT_FALSE(first.isAnotherInstanceRunning());
  EXPECT_EQ(testing::readBytes(first.lockPath()), "0x0\n");
  // No such window exists: the later copy's message meets BadWindow, which must not end it.
  ASSERT_TRUE(first.publishWindow(0x7ffff0));
  EXPECT_EQ(testing::readBytes(first.lockPath()), "0x7ffff0\n");
  SingleInstance second(directory_.path(), name_);
  EXPECT_TRUE(second.isAnotherInstanceRunning());
  EXPECT_FALSE(second.publishWindow(1)) << "a copy without the lock publishes nothing";
  EXPECT_EQ(testing::readBytes(first.lockPath()), "0x7ffff0\n");
}

TEST_F(SingleInstanceTest, AStaleWindowLeftByACrashedCopyIsCleared) {
  const std::string lock = directory_.at(name_ + ".lock");
  std::ofstream(lock) << "0x1234\n";
  SingleInstance copy(directory_.path(), name_);
  EXPECT_FALSE(copy.isAnotherInstanceRunning());
  EXPECT_EQ(testing::readBytes(lock), "0x0\n");
}

TEST_F(SingleInstanceTest, APlantedLockLinkIsNeverFollowed) {
  const std::string target = directory_.at("victim");
  ASSERT_EQ(symlink(target.c_str(), directory_.at(name_ + ".lock").c_str()), 0);
  SingleInstance copy(directory_.path(), name_);
  EXPECT_FALSE(copy.isAnotherInstanceRunning()) << "runs unguarded";
  EXPECT_NE(access(target.c_str(), F_OK), 0) << "the link target was created";
  EXPECT_FALSE(copy.publishWindow(5));
}

// Copies whose private directories differ (a start from su, sudo or ssh) or whose names differ (another display)
// still share the game folder's lock.
class FolderLockTest : public ::testing::Test {
 protected:
  std::unique_ptr<SingleInstance> copy(const testing::ScratchDirectory& runtime, const std::string& name) const {
    return std::make_unique<SingleInstance>(runtime.path(), name, folder_.at(kFolderLockName));
  }
  // Whether the copy is refused, and what it wrote on stderr meanwhile (no display here: the box's text goes
  // only there).
  static std::pair<bool, std::string> check(SingleInstance& copy) {
    ::testing::internal::CaptureStderr();
    const bool refused = copy.isAnotherInstanceRunning();
    return {refused, ::testing::internal::GetCapturedStderr()};
  }

  testing::ScratchDirectory folder_;
  testing::ScratchDirectory firstRuntime_;
  testing::ScratchDirectory secondRuntime_;
  const std::string name_ = makeInstanceName(0x1234, 0x5678);
};

TEST_F(FolderLockTest, ASecondCopyInTheFolderIsRefusedWhateverItsRuntimeDirectory) {
  struct Case {
    const char* name;
    std::string secondName;
  };
  // The first copy has no window for the same user and display to be shown instead, so each is told why.
  for (const Case& c :
       {Case{"another runtime directory", name_}, Case{"another display", makeInstanceName(0x1234, 0x9999)}}) {
    auto first = copy(firstRuntime_, name_);
    ASSERT_FALSE(first->isAnotherInstanceRunning()) << c.name;
    auto second = copy(secondRuntime_, c.secondName);
    const auto [refused, said] = check(*second);
    EXPECT_TRUE(refused) << c.name;
    EXPECT_NE(said.find(kRunningInThisFolderText), std::string::npos) << c.name << ": " << said;
    first.reset();
    // The refused copy, still there, keeps no lock of its own that would refuse the next.
    auto later = copy(secondRuntime_, c.secondName);
    EXPECT_FALSE(later->isAnotherInstanceRunning()) << c.name;
  }
}

TEST_F(FolderLockTest, TheLockRecordsTheWindowAndTheNameForAnyoneToRead) {
  auto first = copy(firstRuntime_, name_);
  ASSERT_FALSE(first->isAnotherInstanceRunning());
  const std::string lock = folder_.at(kFolderLockName);
  EXPECT_EQ(testing::readBytes(lock), "0x0\n" + name_ + "\n");
  ASSERT_TRUE(first->publishWindow(0x7ffff0));
  EXPECT_EQ(testing::readBytes(lock), "0x7ffff0\n" + name_ + "\n");
  EXPECT_EQ(testing::readBytes(first->lockPath()), "0x7ffff0\n");
  struct stat info;
  ASSERT_EQ(lstat(lock.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// The folder is anyone's to write in: whatever its lock file holds reads as a record, or as none.
TEST(PublishedRecordText, ReadsTheWindowAndTheNameAndNothingFromDamagedText) {
  struct Row {
    const char* name;
    std::string text;
    unsigned long window;
    const char* recordName;
  };
  const Row rows[] = {
      {"window alone", "0x2a\n", 0x2a, ""},
      {"window and name", "0x2a\n{GUID}-0000\n", 0x2a, "{GUID}-0000"},
      {"name cut short", "0x2a\n{GUID}-00", 0x2a, ""},
      {"no line end", "0x2a", 0x2a, ""},
      {"empty", "", 0, ""},
      {"cut in the number", "0x", 0, ""},
      {"not a number", "window\nname\n", 0, ""},
      {"number then junk", "0x2aZ\nname\n", 0, ""},
      {"too large a number", "0xffffffffffffffffff\nname\n", 0, ""},
      {"a zero byte in the name", std::string("0x2a\nna\0me\n", 12), 0x2a, ""},
      {"past the longest record", "0x2a\n" + std::string(200, 'n') + "\n", 0x2a, ""},
  };
  for (const Row& row : rows) {
    const PublishedRecord record = parsePublishedRecord(row.text);
    EXPECT_EQ(record.window, row.window) << row.name;
    EXPECT_EQ(record.name, row.recordName) << row.name;
  }
  const PublishedRecord back = parsePublishedRecord(formatPublishedRecord(0x7ffff0, "{GUID}-0001"));
  EXPECT_EQ(back.window, 0x7ffff0u);
  EXPECT_EQ(back.name, "{GUID}-0001");
}

TEST_F(FolderLockTest, APlantedLockIsNeverWrittenThrough) {
  const std::string lock = folder_.at(kFolderLockName);
  const std::string target = folder_.at("precious");
  std::ofstream(target) << "keep";
  for (const bool hardLink : {false, true}) {
    ASSERT_EQ(hardLink ? link(target.c_str(), lock.c_str()) : symlink(target.c_str(), lock.c_str()), 0);
    auto copy = this->copy(firstRuntime_, name_);
    EXPECT_FALSE(copy->isAnotherInstanceRunning()) << "runs unguarded by the folder";
    ASSERT_TRUE(copy->publishWindow(5)) << "the private directory's lock still holds";
    EXPECT_EQ(testing::readBytes(target), "keep") << (hardLink ? "a hard link" : "a symbolic link");
    ASSERT_EQ(unlink(lock.c_str()), 0);
  }
}

// A copy of the guard in a child process of its own, run by the user: it checks the folder's lock as that user,
// with a umask that keeps all it makes private, and holds what it took until it is ended. A copy that waits on
// the lock file is ended after a while and gives no verdict.
class CopyOfUser {
 public:
  CopyOfUser(uid_t uid, const std::string& folderLock, const std::string& name, const std::string& stderrPath) {
    int verdict[2];
    if (pipe(verdict) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(verdict[0]);
      unsetenv("DISPLAY");  // the box's text then goes only to stderr
      const int said = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (said < 0 || dup2(said, STDERR_FILENO) < 0) _exit(2);
      umask(077);
      alarm(20);
      if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(2);
      SingleInstance copy("", name, folderLock);
      const char answer = copy.isAnotherInstanceRunning() ? 'r' : 's';
      alarm(0);
      if (write(verdict[1], &answer, 1) != 1) _exit(2);
      for (;;) pause();
    }
    close(verdict[1]);
    verdict_ = verdict[0];
  }
  ~CopyOfUser() {
    close(verdict_);
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  CopyOfUser(const CopyOfUser&) = delete;
  CopyOfUser& operator=(const CopyOfUser&) = delete;

  // 's' when it starts, 'r' when it is refused, 0 when it gave no verdict.
  char verdict() {
    if (answer_ == 0 && read(verdict_, &answer_, 1) != 1) answer_ = 0;
    return answer_;
  }

 private:
  pid_t pid_ = -1;
  int verdict_ = -1;
  char answer_ = 0;
};

constexpr uid_t kRoot = 0;
constexpr uid_t kFolderOwner = 4243;
constexpr uid_t kAnotherUser = 4244;

// Copies of real users in a folder of the owner's, each on a display of its own.
class UsersFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "only root can start copies of other users";
    ASSERT_EQ(chown(folder_.path().c_str(), kFolderOwner, kFolderOwner), 0);
    ASSERT_EQ(chmod(folder_.path().c_str(), 0755), 0);
  }
  std::unique_ptr<CopyOfUser> start(uid_t uid, std::uint32_t display) {
    const std::string said = saidPath(uid, display);
    return std::make_unique<CopyOfUser>(uid, lock(), makeInstanceName(uid, display), said);
  }
  std::string said(uid_t uid, std::uint32_t display) const { return testing::readBytes(saidPath(uid, display)); }
  std::string lock() const { return folder_.at(kFolderLockName); }

  testing::ScratchDirectory folder_;

 private:
  std::string saidPath(uid_t uid, std::uint32_t display) const {
    return said_.at(std::to_string(uid) + "-" + std::to_string(display));
  }
  testing::ScratchDirectory said_;
};

TEST_F(UsersFolderLockTest, ACopyOfAnotherUserOrOfRootIsRefusedWhicheverStartsFirst) {
  struct Case {
    const char* name;
    mode_t folderMode;
    uid_t first;
    uid_t second;
  };
  const Case cases[] = {
      {"the owner, then another user", 0755, kFolderOwner, kAnotherUser},
      {"another user in a shared folder, then the owner", 0777, kAnotherUser, kFolderOwner},
      {"root, then the owner", 0755, kRoot, kFolderOwner},
      {"the owner, then root", 0755, kFolderOwner, kRoot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(chmod(folder_.path().c_str(), c.folderMode), 0);
    auto first = start(c.first, 1);
    ASSERT_EQ(first->verdict(), 's') << said(c.first, 1);
    auto second = start(c.second, 2);
    EXPECT_EQ(second->verdict(), 'r');
    EXPECT_NE(said(c.second, 2).find(kRunningInThisFolderText), std::string::npos) << said(c.second, 2);
    first.reset();
    EXPECT_EQ(start(c.second, 2)->verdict(), 's') << "once the first copy ends";
    ASSERT_EQ(unlink(lock().c_str()), 0);
  }
}

TEST_F(UsersFolderLockTest, ALockFileLeftByAnotherUserNeverTurnsTheGuardOff) {
  // A copy started once with sudo leaves a file of root's.
  EXPECT_EQ(start(kRoot, 1)->verdict(), 's');
  auto onOneDisplay = start(kFolderOwner, 1);
  ASSERT_EQ(onOneDisplay->verdict(), 's') << said(kFolderOwner, 1);
  EXPECT_EQ(start(kFolderOwner, 2)->verdict(), 'r');
  EXPECT_NE(said(kFolderOwner, 2).find(kRunningInThisFolderText), std::string::npos) << said(kFolderOwner, 2);
  onOneDisplay.reset();

  // The owner's own, with his record in it, while another user's copy that may only read it holds it: the
  // owner on that display, who has no window to raise, is told why.
  ASSERT_EQ(chown(lock().c_str(), kFolderOwner, kFolderOwner), 0);
  testing::writeBytes(lock(), formatPublishedRecord(0x7ffff0, makeInstanceName(kFolderOwner, 1)));
  auto others = start(kAnotherUser, 1);
  ASSERT_EQ(others->verdict(), 's') << said(kAnotherUser, 1);
  EXPECT_EQ(start(kFolderOwner, 1)->verdict(), 'r');
  EXPECT_NE(said(kFolderOwner, 1).find(kRunningInThisFolderText), std::string::npos) << said(kFolderOwner, 1);
  others.reset();

  // The owner's own, made private by an older build: his copy opens it to the others again.
  ASSERT_EQ(chmod(lock().c_str(), 0600), 0);
  ASSERT_EQ(chown(lock().c_str(), kFolderOwner, kFolderOwner), 0);
  auto owners = start(kFolderOwner, 1);
  ASSERT_EQ(owners->verdict(), 's') << said(kFolderOwner, 1);
  EXPECT_EQ(start(kAnotherUser, 1)->verdict(), 'r') << said(kAnotherUser, 1);
  owners.reset();

  // One that nobody else may open, as an older build made it: whoever may hold it, the owner is told why.
  ASSERT_EQ(chmod(lock().c_str(), 0600), 0);
  ASSERT_EQ(chown(lock().c_str(), kAnotherUser, kAnotherUser), 0);
  EXPECT_EQ(start(kFolderOwner, 1)->verdict(), 'r');
  const std::string told = said(kFolderOwner, 1);
  EXPECT_NE(told.find("Karvossa cannot open the lock file \"" + lock() + "\" in this folder: Permission denied."),
            std::string::npos)
      << told;
}

// Whatever else stands at the lock's name is named on stderr, never waited on, and the copy runs unguarded by the
// folder, as in a folder where it may make no file.
TEST_F(UsersFolderLockTest, SomethingElseThanARegularFileIsNamedAndTheCopyRunsUnguarded) {
  std::vector<testing::NonRegularFile> standIns(std::begin(testing::kNonRegularFiles),
                                                std::end(testing::kNonRegularFiles));
  // The copy may not open it for writing, and opening it for reading would wait for a writer.
  standIns.push_back(
      {"a named pipe the owner may only read", [](const char* path) { return mkfifo(path, 0444); }, S_IFIFO});
  for (const testing::NonRegularFile& standIn : standIns) {
    SCOPED_TRACE(standIn.name);
    ASSERT_EQ(standIn.make(lock().c_str()), 0);
    ASSERT_EQ(lchown(lock().c_str(), kFolderOwner, kFolderOwner), 0);
    EXPECT_EQ(start(kFolderOwner, 1)->verdict(), 's');
    EXPECT_NE(said(kFolderOwner, 1).find("\"" + lock() + "\" is not a regular file"), std::string::npos)
        << said(kFolderOwner, 1);
    ASSERT_EQ(remove(lock().c_str()), 0);
  }
}

TEST(GameInstance, TheGameLocksInItsRuntimeDirectoryUnderItsUserAndDisplay) {
  testing::ScratchDirectory runtime;  // made 0700, as a session's runtime directory is
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedValue = saved != nullptr ? saved : "";
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  const std::string lockPath = gameInstance().lockPath();
  if (saved != nullptr) {
    setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
  const LogonId logon = currentLogonId();
  EXPECT_EQ(logon.high, getuid());
  EXPECT_EQ(logon.low, logonIdFor(getuid(), std::getenv("DISPLAY")).low);
  EXPECT_EQ(lockPath, runtime.at(makeInstanceName(logon.high, logon.low) + ".lock"));
}

TEST(SingleInstance, NoLockDirectoryRunsUnguarded) {
  SingleInstance copy("", makeInstanceName(1, 2));
  EXPECT_FALSE(copy.isAnotherInstanceRunning());
  EXPECT_EQ(copy.lockPath(), "");
}

}  // namespace
}  // namespace karvossa
