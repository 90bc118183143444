// A save of the profile that fails is never silent: a notice names the file and the reason, the screen shows
// no week that was not stored, and the files on the disk are left as they were.
#include <gtest/gtest.h>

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
  UiState screen;
  // Runs what saves the profile.
  void (*save)(double now);
  UiState after;
};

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
  writeBytes(folder + "player.dat.tmp/in the way", "");
  const int turn = profile.turn;
  const std::map<std::string, std::string> before = playersFiles();
  GetParam().save(now);
  EXPECT_EQ(messageBoxKind, MessageBoxKind::SaveFailed);
  EXPECT_EQ(messageLabel.text(), "Could not save " + folder + "player.dat:\nIs a directory");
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
    ::testing::Values(SaveFailureCase{"NextWeek", UiState::PadHome,
                                      [](double now) {
                                        startFlowPhase(FlowPhase::NextWeekFade, now);
                                        stepFlowPhase();
                                      },
                                      UiState::PadHome},
                      SaveFailureCase{"ChangeProfile", UiState::MainMenu,
                                      [](double) { runMenuCommand(static_cast<int32_t>(UiCommand::ChangeProfile)); },
                                      UiState::MainMenu}),
    [](const auto& info) { return std::string(info.param.name); });

// Players/ is a plain file, so no prisoner folder can be made in it.
TEST_F(MenuFlowTest, ANewPrisonerThatCannotBeStoredSaysSoOnTheNameScreen) {
  writeBytes("Players", "a file where the folder should be");
  enterUiState(UiState::NewProfile);
  type("Vic");
  pressReturn();
  EXPECT_EQ(getUiState(), UiState::NewProfile);
  EXPECT_FALSE(profile.isLoaded());
  ASSERT_EQ(messageBoxKind, MessageBoxKind::SaveFailed);
  EXPECT_TRUE(messageLabel.text().starts_with("Could not save Players/")) << messageLabel.text();
  EXPECT_TRUE(messageLabel.text().ends_with("/player.dat:\nNot a directory")) << messageLabel.text();
  EXPECT_EQ(readBytes("Players"), "a file where the folder should be");
}

}  // namespace
}  // namespace karvossa::testing
