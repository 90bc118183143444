// A save of the profile that fails is never silent: a notice names the file and the reason, the screen shows
// no week that was not stored, and the files on the disk are left as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "campaign/profile.h"
#include "tests/support/file_fixtures.h"
#include "tests/ui/menu_flow_fixture.h"
#include "ui/menu_commands.h"
#include "ui/menu_message_box.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"

namespace karvossa::testing {
namespace {

struct SaveFailureCase {
  const char* name;
  // The file that cannot be written.
  const char* file;
  UiState screen;
  // Runs what saves the profile.
  void (*save)(double now);
  UiState after;
};

// The first reply of the first letter of the turn that has two to choose from (the Warden's welcome).
void answerTheFirstAnswerableLetter() {
  for (int index = 0; index < static_cast<int>(profile.inbox.size()); ++index) {
    if (profile.replyCount(index) != 2) continue;
    mailList.selected = index;
    replyOptions.selected = 0;
    runMenuCommand(static_cast<int32_t>(UiCommand::ChooseReply));
    return;
  }
  ADD_FAILURE() << "no letter with two replies";
}

class SaveFailure : public MenuFlowTest, public ::testing::WithParamInterface<SaveFailureCase> {};

// Everything under Players/, in name order, each regular file with its bytes.
std::map<std::string, std::string> playersFiles() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("Players")) {
    files[entry.path().string()] = entry.is_regular_file() ? readBytes(entry.path().string()) : "(folder)";
  }
  return files;
}

// A folder that is not empty where the scratch file of the save should go: the save cannot write it, even as
// root, nor remove it.
TEST_P(SaveFailure, ShowsTheFileAndTheReasonAndKeepsTheStoredWeek) {
  const std::string folder = makeProfile("Wes");
  ASSERT_TRUE(profile.load(folder));
  enterUiState(GetParam().screen);
  writeBytes(folder + GetParam().file + ".tmp/in the way", "");
  const int turn = profile.turn;
  const std::map<std::string, std::string> before = playersFiles();
  GetParam().save(now);
  EXPECT_EQ(messageBoxKind, MessageBoxKind::SaveFailed);
  EXPECT_EQ(messageLabel.text(), "Could not save " + folder + GetParam().file + ":\nIs a directory");
  EXPECT_EQ(getUiState(), GetParam().after);
  EXPECT_TRUE(profile.isLoaded());
  EXPECT_EQ(profile.turn, turn);
  EXPECT_EQ(getFlowPhase(), FlowPhase::Idle) << "no week title over the PAD";
  EXPECT_TRUE(playersFiles() == before) << "the files under Players/ changed";
  pressReturn();
  EXPECT_EQ(messageBoxKind, MessageBoxKind::None);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveFailure,
    ::testing::Values(SaveFailureCase{"NextWeek", "player.dat", UiState::PadHome,
                                      [](double now) {
                                        startFlowPhase(FlowPhase::NextWeekFade, now);
                                        stepFlowPhase();
                                      },
                                      UiState::PadHome},
                      SaveFailureCase{"ChangeProfile", "player.dat", UiState::MainMenu,
                                      [](double) { runMenuCommand(static_cast<int32_t>(UiCommand::ChangeProfile)); },
                                      UiState::MainMenu},
                      // The reply is taken back: the inbox shows only what the disk holds.
                      SaveFailureCase{"ChooseReply", "player.dat", UiState::PadMessage,
                                      [](double) {
                                        answerTheFirstAnswerableLetter();
                                        EXPECT_EQ(profile.replyCount(mailList.selected), 2)
                                            << "the letter can still be answered";
                                      },
                                      UiState::PadInbox},
                      // The Accept of the control screen writes its file whatever it held.
                      SaveFailureCase{"AcceptControls", "controls.dat", UiState::ControlSettings,
                                      [](double) { runMenuCommand(static_cast<int32_t>(UiCommand::AcceptSettings)); },
                                      UiState::SettingsMenu}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnmakeableFolder {
  const char* name;
  // Puts something at Players/ in which no folder can be made, even by root.
  void (*arrange)();
};

class NewPrisonerFolder : public MenuFlowTest, public ::testing::WithParamInterface<UnmakeableFolder> {};

// The reason shown is the one the folder failed with, not what a write into the missing folder would say.
TEST_P(NewPrisonerFolder, ThatCannotBeMadeSaysWhyOnTheNameScreen) {
  GetParam().arrange();
  const int probe = mkdir("Players/probe", 0755);
  const std::string reason = std::strerror(errno);
  if (probe == 0) GTEST_SKIP() << "a folder could be made there";
  enterUiState(UiState::NewProfile);
  type("Vic");
  pressReturn();
  EXPECT_EQ(getUiState(), UiState::NewProfile);
  EXPECT_FALSE(profile.isLoaded());
  ASSERT_EQ(messageBoxKind, MessageBoxKind::SaveFailed);
  EXPECT_TRUE(messageLabel.text().starts_with("Could not save Players/")) << messageLabel.text();
  EXPECT_TRUE(messageLabel.text().ends_with("/player.dat:\nCannot make its folder: " + reason)) << messageLabel.text();
}

INSTANTIATE_TEST_SUITE_P(
    Table, NewPrisonerFolder,
    ::testing::Values(UnmakeableFolder{"PlayersIsAPlainFile",
                                       [] { writeBytes("Players", "a file where the folder should be"); }},
                      // sysfs takes no folders from anyone (and is often mounted read-only).
                      UnmakeableFolder{"PlayersIsASystemFolder", [] { ASSERT_EQ(symlink("/sys", "Players"), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnloadableFile {
  const char* name;
  std::string (*damage)(const std::string& bytes);
};

class ListedProfile : public MenuFlowTest, public ::testing::WithParamInterface<UnloadableFile> {};

// Its name reads, so the list shows it; Select then tells the player, on the list, that it did not load.
TEST_P(ListedProfile, ThatDoesNotLoadSaysSoOnTheProfileScreen) {
  const std::string folder = makeProfile("Una");
  const std::string damaged = GetParam().damage(readBytes(folder + "player.dat"));
  writeBytes(folder + "player.dat", damaged);
  enterUiState(UiState::ProfileSelect);
  ASSERT_EQ(profileList.count(), 1);
  command(UiCommand::SelectProfile);
  EXPECT_EQ(getUiState(), UiState::ProfileSelect);
  EXPECT_FALSE(profile.isLoaded());
  ASSERT_EQ(messageBoxKind, MessageBoxKind::LoadFailed);
  EXPECT_EQ(messageLabel.text(), "Could not load the profile \"Una\":\nits player file is unreadable or damaged.");
  EXPECT_EQ(readBytes(folder + "player.dat"), damaged);
  pressReturn();
  EXPECT_EQ(messageBoxKind, MessageBoxKind::None);
}

std::string cutAfterTheName(const std::string& bytes) { return bytes.substr(0, 40); }

// The class follows the name, the number, the generator state, the debt and the turn.
std::string withNoSuchShipClass(const std::string& bytes) {
  std::string changed = bytes;
  changed.replace(4 + 4 + 3 + 4 + 12 + 4 + 4 + 4, 4, std::string("\x63\0\0\0", 4));
  return changed;
}

INSTANTIATE_TEST_SUITE_P(Table, ListedProfile,
                         ::testing::Values(UnloadableFile{"CutAfterTheName", cutAfterTheName},
                                           UnloadableFile{"NoSuchShipClass", withNoSuchShipClass}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvossa::testing
