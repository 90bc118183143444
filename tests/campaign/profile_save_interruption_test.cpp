// A process killed while it saves leaves player.dat as the old profile or the new one, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "campaign/player_file.h"
#include "campaign/profile.h"
#include "core/file_replacement.h"
#include "tests/campaign/campaign_scratch.h"

namespace karvossa {
namespace {

ReplacementStep killAt;

void killSelfAt(ReplacementStep step) {
  if (step == killAt) raise(SIGKILL);
}

// Forks a child that saves the profile one turn on and is killed at the step; the turn the file then holds.
std::int32_t turnOnDiskAfterKillAt(Profile& profile, ReplacementStep step) {
  const pid_t child = fork();
  if (child == 0) {
    killAt = step;
    replacementStepHook = killSelfAt;
    ++profile.turn;
    profile.save();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  Profile onDisk;
  EXPECT_TRUE(onDisk.load(profile.folder));
  return onDisk.turn;
}

TEST(ProfileSaveInterruption, LeavesTheOldOrTheNewFileWhole) {
  testing::CampaignScratch scratch;
  auto profile = testing::createdProfile();
  const std::int32_t oldTurn = profile->turn;
  EXPECT_EQ(turnOnDiskAfterKillAt(*profile, ReplacementStep::TemporaryOpened), oldTurn);
  EXPECT_EQ(turnOnDiskAfterKillAt(*profile, ReplacementStep::HalfWritten), oldTurn);
  EXPECT_EQ(turnOnDiskAfterKillAt(*profile, ReplacementStep::Written), oldTurn);
  ++profile->turn;
  ASSERT_TRUE(profile->save());
  Profile onDisk;
  ASSERT_TRUE(onDisk.load(profile->folder));
  EXPECT_EQ(onDisk.turn, oldTurn + 1);
}

}  // namespace
}  // namespace karvossa
