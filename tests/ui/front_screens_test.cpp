/*
 * Walks the profile screens, the main menu and the manual command by keys and menu commands, then
 * checks the resulting screen, widgets and files. Each profile is a folder under Players holding a
 * player.dat, and entering the profile screen lists the readable ones, so tests put files in place
 * before they enter it. The current screen, its widgets, the message box and the loaded profile
 * are global and carry over from step to step.
 */
#include "ui/front_screens.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "campaign/profile.h"
#include "core/log.h"
#include "core/settings.h"
#include "tests/support/file_fixtures.h"
#include "tests/ui/menu_flow_fixture.h"
#include "ui/menu_commands.h"
#include "ui/menu_message_box.h"
#include "ui/open_document.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"

namespace karvossa::testing {
namespace {

using FrontScreens = MenuFlowTest;

// The first scan runs with no Players folder at all and must give an empty list. The second meets
// a folder without player.dat, one whose player.dat is no profile, and a loose file, and keeps
// none of them. Entries hold their folder without the trailing slash that makeProfile returns,
// hence the one added in the comparison.
TEST_F(FrontScreens, TheScanListsOnlyFoldersWithAReadableProfile) {
  scanProfiles();
  EXPECT_EQ(profileCount(), 0);
  const std::string kept = makeProfile("Nia");
  std::filesystem::create_directories("Players/empty");
  std::filesystem::create_directories("Players/broken");
  std::ofstream("Players/broken/player.dat") << "not a profile";
  std::ofstream("Players/stray.dat") << "x";
  scanProfiles();
  ASSERT_EQ(profileCount(), 1);
  EXPECT_EQ(profileList.entries[0].shownName, "Nia");
  EXPECT_EQ(profileList.entries[0].folder + "/", kept);
}

// A profile folder whose player file cannot be read is skipped and logged, never read as a profile or allowed to
// stop the scan; neither it nor the good profile beside it is touched.
struct UnreadableProfileCase {
  const char* name;
  // Creates the bad player file at the first path. The good file's path is passed too, so that a
  // case can build on its bytes, as CutInTheName does.
  void (*damage)(const std::string& playerFile, const std::string& goodPlayerFile);
};

class UnreadableProfile : public MenuFlowTest, public ::testing::WithParamInterface<UnreadableProfileCase> {};

// A snapshot to compare before and after. symlink_status does not follow links, so a link is
// recorded as a link and not as its target. Only regular files are read: a folder has no bytes to
// give, and opening a pipe that has no writer would block.
std::string kindAndBytes(const std::string& path) {
  const std::filesystem::file_status status = std::filesystem::symlink_status(path);
  std::string text = std::to_string(static_cast<int>(status.type())) + ":";
  if (status.type() == std::filesystem::file_type::regular) text += readBytes(path);
  return text;
}

// The snapshots come after the damage and before the scan, so they catch a scan or load that
// repairs, replaces or removes either file. Loading the folder directly must fail as well, not
// only the listing.
TEST_P(UnreadableProfile, IsSkippedAndLoggedWithItsFolder) {
  const std::string good = makeProfile("Kept") + "player.dat";
  std::filesystem::create_directories("Players/damaged");
  const std::string damaged = "Players/damaged/player.dat";
  GetParam().damage(damaged, good);
  const std::string goodBefore = kindAndBytes(good);
  const std::string damagedBefore = kindAndBytes(damaged);
  LogCapture log;
  scanProfiles();
  ASSERT_EQ(profileCount(), 1);
  EXPECT_EQ(profileList.entries[0].shownName, "Kept");
  EXPECT_NE(log.text().find("Skipping profile \"Players/damaged\""), std::string::npos) << log.text();
  Profile other;
  EXPECT_FALSE(other.load("Players/damaged"));
  EXPECT_EQ(kindAndBytes(good), goodBefore);
  EXPECT_EQ(kindAndBytes(damaged), damagedBefore);
}

// The link to "." leads back to the damaged folder itself, so following it finds a directory. The
// pipe has no writer, so a plain blocking open would hang the scan instead of failing.
// CutInTheName keeps the first 10 bytes of a good file, which makes the start valid and the end
// missing.
INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableProfile,
    ::testing::Values(
        UnreadableProfileCase{
            "AFolder", [](const std::string& file, const std::string&) { std::filesystem::create_directory(file); }},
        UnreadableProfileCase{
            "ALinkToAFolder",
            [](const std::string& file, const std::string&) { std::filesystem::create_directory_symlink(".", file); }},
        UnreadableProfileCase{"APipe", [](const std::string& file, const std::string&) { mkfifo(file.c_str(), 0644); }},
        UnreadableProfileCase{"Empty", [](const std::string& file, const std::string&) { writeBytes(file, ""); }},
        UnreadableProfileCase{"ThreeBytes",
                              [](const std::string& file, const std::string&) { writeBytes(file, "\x05\x00\x01"); }},
        UnreadableProfileCase{
            "CutInTheName",
            [](const std::string& file, const std::string& good) { writeBytes(file, readBytes(good).substr(0, 10)); }},
        UnreadableProfileCase{
            "ADanglingLink",
            [](const std::string& file, const std::string&) { std::filesystem::create_symlink("nowhere", file); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Three spaces trim to nothing and are refused, and the second Return closes that message. "  Bob
// " is then stored as "Bob", and a later "bob" counts as taken, so names are compared without
// regard to case.
TEST_F(FrontScreens, NamesAreTrimmedAndRefusedWhenBlankOrTaken) {
  enterUiState(UiState::NewProfile);
  type("   ");
  pressReturn();
  EXPECT_EQ(messageBoxKind, MessageBoxKind::NameRequired);
  EXPECT_EQ(messageLabel.text(), "Please enter a profile name.");
  pressReturn();
  nameEntry.setText("  Bob  ");
  pressReturn();
  ASSERT_EQ(getUiState(), UiState::MainMenu);
  EXPECT_EQ(profile.name, "Bob");

  command(UiCommand::ChangeProfile);
  command(UiCommand::CreateProfile);
  nameEntry.setText("bob");
  pressReturn();
  EXPECT_EQ(messageBoxKind, MessageBoxKind::ProfileExists);
  EXPECT_EQ(messageLabel.text(), "That profile already exists.");
}

// A plain file named Players makes it impossible to create a folder below it, even for root, whom
// a read-only folder would not stop.
TEST_F(FrontScreens, AProfileThatCannotBeWrittenIsNotMade) {
  std::ofstream("Players") << "a file where the folder should be";
  enterUiState(UiState::NewProfile);
  type("Vic");
  pressReturn();
  EXPECT_EQ(getUiState(), UiState::NewProfile);
  EXPECT_FALSE(profile.isLoaded());
}

// The name entry is one global widget, so its text outlives the screen: neither Cancel nor opening
// the screen again may clear it.
TEST_F(FrontScreens, TheTypedNameSurvivesCancel) {
  makeProfile("Ola");
  enterUiState(UiState::ProfileSelect);
  command(UiCommand::CreateProfile);
  type("Pat");
  command(UiCommand::Cancel);
  ASSERT_EQ(getUiState(), UiState::ProfileSelect);
  command(UiCommand::CreateProfile);
  EXPECT_EQ(nameEntry.text(), "Pat");
}

// The second widget is Start or Continue depending on the profile. The main menu is entered again
// after the story is marked as shown, so that its widgets are chosen anew, and the loop makes sure
// Start is not left anywhere else in the list.
TEST_F(FrontScreens, TheMainMenuShowsStartUntilTheStoryWasSeen) {
  makeProfile("Quin");
  enterUiState(UiState::ProfileSelect);
  command(UiCommand::SelectProfile);
  EXPECT_EQ(activeWidgets[1], &startButton);
  profile.markIntroStoryShown();
  enterUiState(UiState::MainMenu);
  EXPECT_EQ(activeWidgets[1], &continueButton);
  for (Widget* widget : activeWidgets) EXPECT_NE(widget, &startButton);
}

// Delete only opens the question; Ok removes the folder. The path is copied first, because the
// list is filled again afterwards and its first entry is then the other profile.
TEST_F(FrontScreens, DeletingTheSelectedProfileRemovesItsFolder) {
  const std::string first = makeProfile("Rae");
  const std::string second = makeProfile("Sol");
  enterUiState(UiState::ProfileSelect);
  ASSERT_EQ(profileCount(), 2);
  const std::string doomed = profileList.entries[0].folder;
  command(UiCommand::DeleteProfile);
  command(UiCommand::Ok);
  EXPECT_FALSE(std::filesystem::exists(doomed));
  EXPECT_EQ(getUiState(), UiState::ProfileSelect);
  EXPECT_EQ(profileCount(), 1);
}

// The second of three prisoners, chosen by the keys, then Select, or Delete and Ok with something done to the
// screen while the question is open: the one chosen is loaded or removed, and only that one.
struct SecondRowCase {
  const char* name;
  UiCommand command;
  // Run between Delete and Ok, while the question is open; null when nothing happens there.
  void (*whileAsked)();
};

class SecondRow : public MenuFlowTest, public ::testing::WithParamInterface<SecondRowCase> {};

// The list is copied before anything is chosen, since a deletion or a new scan changes
// profileList. Down moves from row 0 to row 1 and Return selects it. At the end all three folders
// must exist after Select, and all but row 1 after Delete.
TEST_P(SecondRow, IsTheOneActedOn) {
  const SecondRowCase& c = GetParam();
  for (const char* name : {"Carl", "Anna", "Bert"}) makeProfile(name);
  enterUiState(UiState::ProfileSelect);
  ASSERT_EQ(profileCount(), 3);
  const std::vector<ProfileEntry> listed = profileList.entries;
  ASSERT_EQ(focusedWidget(), &profileList);
  press(SDLK_DOWN);
  pressReturn();
  ASSERT_EQ(profileList.selected, 1);
  command(c.command);
  if (c.command == UiCommand::DeleteProfile) {
    ASSERT_EQ(messageLabel.text(), "Delete profile \"" + listed[1].shownName + "\"?");
    if (c.whileAsked) c.whileAsked();
    command(UiCommand::Ok);
    EXPECT_FALSE(profile.isLoaded());
  } else {
    EXPECT_EQ(profile.name, listed[1].shownName);
  }
  for (int row = 0; row < 3; ++row) {
    const bool removed = row == 1 && c.command == UiCommand::DeleteProfile;
    EXPECT_EQ(std::filesystem::exists(listed[row].folder), !removed) << listed[row].shownName;
  }
}

// The last two cases refill the list or rebuild the screen under the open question. Ok must still
// delete the profile the question named, not whatever row the new list has selected.
INSTANTIATE_TEST_SUITE_P(Table, SecondRow,
                         ::testing::Values(SecondRowCase{"Select", UiCommand::SelectProfile, nullptr},
                                           SecondRowCase{"Delete", UiCommand::DeleteProfile, nullptr},
                                           SecondRowCase{"DeleteWithTheListScannedAgain", UiCommand::DeleteProfile,
                                                         [] { enterUiState(UiState::ProfileSelect); }},
                                           SecondRowCase{"DeleteWithTheScreenRebuilt", UiCommand::DeleteProfile,
                                                         rebuildUiState}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first frame rebuilds the screen the start built; the player may also come back to it.
TEST_F(FrontScreens, AStrayFolderIsToldOfOnceInTheRunLogOnly) {
  makeProfile("Vic");
  std::filesystem::create_directories("Players/stray");
  LogCapture runLog;
  std::ostringstream screen;
  // A second target at error level beside the captured run log: a report of the stray folder sent
  // out as an error would land in this stream, which has to stay empty.
  log.buffer().addTarget(&screen, LogError, LogError);
  enterUiState(UiState::ProfileSelect);
  rebuildUiState();
  command(UiCommand::CreateProfile);
  command(UiCommand::Cancel);
  ASSERT_EQ(getUiState(), UiState::ProfileSelect);
  log.buffer().removeTarget(&screen);
  const std::string text = runLog.text();
  // The profile screen is built three times: on entry, by the rebuild and after Cancel. Searching
  // on from just past the first message proves that the later builds did not repeat it.
  const size_t first = text.find("Skipping profile \"Players/stray\"");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find("Skipping profile", first + 1), std::string::npos) << text;
  EXPECT_EQ(screen.str(), "");
}

// The list still shows both profiles when the first one's file is overwritten, so the load itself
// has to notice. The failed selection stays on the profile screen and leaves one entry, which
// shows that the list was brought up to date.
TEST_F(FrontScreens, AProfileThatWentBadAfterTheScanIsNotEntered) {
  makeProfile("Tam");
  makeProfile("Uma");
  enterUiState(UiState::ProfileSelect);
  std::ofstream(profileList.entries[0].folder + "/player.dat") << "damaged";
  command(UiCommand::SelectProfile);
  EXPECT_EQ(getUiState(), UiState::ProfileSelect);
  EXPECT_FALSE(profile.isLoaded());
  EXPECT_EQ(profileCount(), 1);
}

// Outside the fixture so that the minimiser's lambda can count without a capture; SetUp sets it
// back to 0 for each test.
int minimised = 0;

// A recording xdg-open first on PATH (its arguments file appears whole, by rename), and the manual in the working
// directory.
class ManualTest : public MenuFlowTest {
 protected:
  void SetUp() override {
    MenuFlowTest::SetUp();
    std::filesystem::create_directories("bin");
    std::ofstream("bin/xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.partial\"\n"
                                     "mv \"$0.partial\" \"$0.args\"\n";
    // A file written through ofstream is not executable, and the script could not be started
    // without this.
    chmod("bin/xdg-open", 0700);
    argumentsFile_ = std::filesystem::absolute("bin/xdg-open.args");
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    // With bin in front, a lookup of xdg-open finds the script before an installed one. The path
    // is absolute, so it holds whatever directory the child runs in.
    setenv("PATH", (std::filesystem::absolute("bin").string() + ":" + savedPath_).c_str(), 1);
    minimised = 0;
    setWindowMinimiser([] { ++minimised; });
  }
  // The minimiser and PATH belong to the whole process, so both are put back before the base
  // fixture cleans up.
  void TearDown() override {
    setWindowMinimiser(nullptr);
    setenv("PATH", savedPath_.c_str(), 1);
    MenuFlowTest::TearDown();
  }
  void writeManual() {
    std::filesystem::create_directories("Manual");
    std::ofstream("Manual/manual.html") << "<html></html>";
  }
  // The viewer runs as a process of its own, so its arguments may appear late. This waits up to
  // 500 times 10 ms, about five seconds, and then returns an empty list, so the caller's count
  // fails instead of the test hanging.
  std::vector<std::string> viewerArguments() const {
    for (int i = 0; i < 500 && !std::filesystem::exists(argumentsFile_); ++i) usleep(10000);
    std::vector<std::string> lines;
    std::ifstream in(argumentsFile_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path argumentsFile_;
  std::string savedPath_;
};

// One argument means that the path reached the viewer unsplit, and canonical() shows that it is
// absolute with links resolved.
TEST_F(ManualTest, InAWindowTheManualOpensAtOnceAndTheGameMinimises) {
  writeManual();
  enterUiState(UiState::MainMenu);
  command(UiCommand::OpenManual);
  EXPECT_EQ(messageBoxKind, MessageBoxKind::None);
  EXPECT_EQ(minimised, 1);
  const std::vector<std::string> arguments = viewerArguments();
  ASSERT_EQ(arguments.size(), 1u);
  EXPECT_EQ(arguments[0], std::filesystem::canonical("Manual/manual.html").string());
}

// The count of 0 before Ok and 1 after it shows that the game minimises on the answer, not on the
// question.
TEST_F(ManualTest, InFullscreenItAsksFirst) {
  writeManual();
  settings.fullScreen = true;
  enterUiState(UiState::MainMenu);
  command(UiCommand::OpenManual);
  EXPECT_EQ(messageBoxKind, MessageBoxKind::ConfirmManual);
  EXPECT_EQ(minimised, 0);
  command(UiCommand::Ok);
  EXPECT_EQ(minimised, 1);
  EXPECT_EQ(viewerArguments().size(), 1u);
}

// No manual is written here, so the command must leave the window alone and name the path it
// looked for in the log.
TEST_F(ManualTest, AMissingManualIsLoggedAndTheGameStays) {
  LogCapture log;
  enterUiState(UiState::MainMenu);
  command(UiCommand::OpenManual);
  EXPECT_EQ(minimised, 0);
  EXPECT_NE(log.text().find("Manual/manual.html"), std::string::npos);
}

}  // namespace
}  // namespace karvossa::testing
