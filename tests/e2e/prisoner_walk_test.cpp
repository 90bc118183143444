// A player's first evening with the real game, driven through the X server from a fresh working directory: a
// new prisoner, the intro story skipped, the mail read, a week passed, a ship and the mission chosen, a few
// seconds of flight with keys and the mouse, the pause menu's Quit and the main menu's Exit. A screenshot of
// every screen is kept as walk_<NN>_<screen>.png beside the data set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "campaign/player_file.h"
#include "campaign/profile.h"
#include "game_session.h"

namespace karvossa::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr auto kShotLimit = 30s;
constexpr auto kExitLimit = 60s;
// A week's title card and the cell's fade-in take 4.5 s, and each of their steps waits for a frame.
constexpr auto kPadLimit = 60s;
// The launch flies out of the carrier's bay in game time, which a loaded machine slows.
constexpr auto kLaunchLimit = 240s;
constexpr const char* kPrisonerName = "Ada Varn";

// The menus' letterbox: below the picture band the screen is black but for the tooltip at the left.
bool showsTheLetterbox(Picture& shot) {
  return countPixels(shot, 300, 660, 724, 760, [](const uint8_t* p) { return brightness(p) > 24; }) == 0;
}

// The PAD's heading, "PAD Version 3.0", white at its top left: the PAD is drawn only once the title card and the
// background's fades have ended, which drop every key but Escape while they last.
bool showsThePad(Picture& shot) {
  return countPixels(shot, 110, 80, 235, 98, [](const uint8_t* p) { return brightness(p) > 600; }) > 200;
}

// "Autopilot active" stands in grey under the crosshair while the launch flies the ship.
bool showsTheAutopilotLine(Picture& shot) {
  return countPixels(shot, 455, 530, 570, 548, [](const uint8_t* p) { return brightness(p) > 240; }) > 20;
}

class PrisonerWalk : public ::testing::Test {
 protected:
  PrisonerWalk()
      : directory_("Ren.FullScreen = no\nRen.WindowedSize.x = 1024\nRen.WindowedSize.y = 768\n"), game_(directory_) {}

  void SetUp() override {
    window_ = waitForWindow("Karvossa", kGameStartLimit);
    ASSERT_NE(window_, 0u) << game_.errorOutput();
    // The first screenshot only comes once start-up is over and the loop reads input.
    std::this_thread::sleep_for(1500ms);
    shoot("new_profile", kGameStartLimit);
  }

  // F8 on the screen now shown; the picture goes beside the data set under the screen's name.
  Picture shoot(const std::string& screen, std::chrono::seconds limit = kShotLimit) {
    return keep(takeScreenshot(directory_, window_, limit), screen);
  }

  Picture keep(Picture shot, const std::string& screen) {
    EXPECT_EQ(shot.width, 1024) << "no screenshot of " << screen << "\n" << game_.errorOutput();
    char number[8];
    std::snprintf(number, sizeof(number), "%02d", ++shots_);
    if (shot.width > 0) savePicture(shot, std::string(KARVOSSA_GAME_DIR "/walk_") + number + "_" + screen + ".png");
    return shot;
  }

  void keys(const std::vector<std::string>& names) { pressKeys(window_, names); }

  // The game writes a screenshot only after the input that came before the key: once the picture is there, the
  // game has taken the keys sent so far, however far a loaded machine let it fall behind them.
  void waitUntilTaken() { EXPECT_GT(takeScreenshot(directory_, window_, kShotLimit).width, 0) << "the game hangs"; }

  // The keys, then time from when the game took them for the screen they lead to to settle, then its screenshot.
  Picture visit(const std::vector<std::string>& names, std::chrono::milliseconds settle, const std::string& screen) {
    keys(names);
    waitUntilTaken();
    std::this_thread::sleep_for(settle);
    return shoot(screen);
  }

  // The PAD once it is drawn again after a title card, which is the first moment it takes keys.
  Picture shootThePad(const std::string& screen) {
    Picture shot;
    EXPECT_TRUE(eventually(
        [&] {
          shot = takeScreenshot(directory_, window_, kShotLimit);
          return shot.width > 0 && showsThePad(shot);
        },
        kPadLimit))
        << "the PAD did not come back";
    return keep(shot, screen);
  }

  // The inbox from the PAD's home screen: every message of the saved inbox opened, then back home. A week may
  // bring no mail; the count is returned.
  int readAllMail(const std::string& week) {
    Profile saved;
    readSavedProfile(saved);
    const int messages = static_cast<int>(saved.inbox.size());
    keys({"Return"});
    shoot("inbox_" + week);
    for (int message = 0; message < messages; ++message) {
      std::vector<std::string> toRow(static_cast<size_t>(message), "Down");
      toRow.push_back("Return");
      keys(toRow);
      std::this_thread::sleep_for(500ms);
      if (message == 0) shoot("message_" + week);
      keys({"Escape"});
    }
    keys({"Escape"});
    return messages;
  }

  // The prisoner's file as the game left it.
  void readSavedProfile(Profile& saved) const {
    const std::string bytes = profileFolderFile("player.dat");
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    EXPECT_TRUE(decodePlayerFile(data, saved));
  }

  // Empty until the game has made the prisoner's folder.
  std::string profileFolderFile(const std::string& name) const {
    std::error_code noFolderYet;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.file("Players"), noFolderYet))
      return directory_.read("Players/" + entry.path().filename().string() + "/" + name);
    return {};
  }

  GameDirectory directory_;
  GameProcess game_;
  unsigned long window_ = 0;
  int shots_ = 0;
};

TEST_F(PrisonerWalk, FromANewPrisonerThroughTheCellAndABattleToExit) {
  // The first screen on a fresh machine asks for the prisoner's name.
  std::vector<std::string> typing;
  for (const char letter : std::string(kPrisonerName))
    typing.push_back(letter == ' ' ? "space" : std::string(1, letter));
  typing.push_back("Return");
  keys(typing);
  ASSERT_TRUE(eventually([&] { return !profileFolderFile("player.dat").empty(); }, kShotLimit))
      << "no profile was written";
  EXPECT_FALSE(profileFolderFile("controls.dat").empty());
  Picture mainMenu = shoot("main_menu");
  EXPECT_TRUE(showsTheLetterbox(mainMenu));

  // Start: the intro story, skipped; the cell's title card, then the PAD.
  visit({"Return"}, 2s, "story");
  visit({"Escape"}, 1s, "week_1_title");
  shootThePad("pad_home_week_1");
  // The warden's letter is always there.
  EXPECT_GT(readAllMail("week_1"), 0);

  // Next Week sits in the corner: Up from the first row wraps to it.
  visit({"Up", "Return"}, 1s, "week_2_title");
  // The new week's mail is saved with it.
  EXPECT_TRUE(eventually(
      [&] {
        Profile saved;
        readSavedProfile(saved);
        return saved.week() == 2;
      },
      kShotLimit));
  shootThePad("pad_home_week_2");
  readAllMail("week_2");

  visit({"Down", "Return"}, 1s, "mission");
  visit({"Escape", "Down", "Down", "Return"}, 1s, "ship_choice");
  visit({"Return"}, 1s, "ship_chosen");
  keys({"Escape"});

  // Fly Mission: the launch from the carrier's bay, the briefing, then the player's own flying.
  visit({"Up", "Return"}, 3s, "launch");
  const bool flying = eventually(
      [&] {
        std::this_thread::sleep_for(2s);
        Picture shot = takeScreenshot(directory_, window_, kShotLimit);
        return shot.width > 0 && !showsTheAutopilotLine(shot);
      },
      kLaunchLimit);
  EXPECT_TRUE(flying) << "the launch's autopilot never ended";
  holdKeys(window_, {"Up", "Left"}, 1500ms);
  holdKeys(window_, {"w"}, 500ms);
  movePointer(window_, 700, 300);
  std::this_thread::sleep_for(500ms);
  movePointer(window_, 380, 480);
  std::this_thread::sleep_for(500ms);
  movePointer(window_, 512, 384);
  holdKeys(window_, {"space"}, 1s);
  shoot("flight");

  // Escape pauses the battle; Quit, the fourth entry, goes back to the main menu, which now says Continue.
  Picture pause = visit({"Escape"}, 1s, "pause_menu");
  EXPECT_TRUE(showsTheLetterbox(pause));
  Picture afterQuit = visit({"Down", "Down", "Down", "Return"}, 2s, "main_menu_continue");
  EXPECT_TRUE(showsTheLetterbox(afterQuit));

  // Exit asks first; its Ok is the left button of the box.
  clickAt(window_, 60, 638);
  std::this_thread::sleep_for(1s);
  shoot("exit_box");
  clickAt(window_, 386, 440);
  EXPECT_EQ(game_.waitForExit(kExitLimit), 0) << game_.errorOutput();

  Profile saved;
  readSavedProfile(saved);
  EXPECT_EQ(saved.name, kPrisonerName);
  EXPECT_EQ(saved.week(), 2);
  EXPECT_TRUE(saved.introStoryShown());
  EXPECT_EQ(saved.shipClass(), 1);
  EXPECT_TRUE(std::all_of(saved.inbox.begin(), saved.inbox.end(), [](const InboxEntry& e) { return e.read; }));

  // Start-up, the battle's load and the attract battle's after it, then a clean stop with nothing reported.
  const std::string log = directory_.read("run.log");
  const size_t started = log.find("] Startup complete\n");
  ASSERT_NE(started, std::string::npos) << log;
  const size_t battle = log.find("] Load complete\n", started);
  ASSERT_NE(battle, std::string::npos) << log;
  EXPECT_NE(log.find("] Load complete\n", battle + 1), std::string::npos) << log;
  EXPECT_THAT(log, HasSubstr("] Exiting...\n"));
  EXPECT_THAT(log, EndsWith("] Exit\n"));
  EXPECT_THAT(log, Not(HasSubstr("ERROR")));

  const std::string settings = directory_.read("settings.cfg");
  EXPECT_THAT(settings, StartsWith("# Game configuation.  Edit at your own peril.\n"));
  EXPECT_THAT(settings, HasSubstr("Ren.WindowedSize.x = 1024\n"));
  EXPECT_THAT(settings, HasSubstr("Ren.FullScreen = no\n"));
}

}  // namespace
}  // namespace karvossa::e2e
