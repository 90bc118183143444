/*
 * Drives the menus with typed names, keys, clicks and hovers, or by entering a state or flow phase
 * directly, and checks the screen, focus, title and game state that follow. A flow phase stands
 * between a command and its effect: Escape or stepFlowPhase completes it, and the next screen or
 * phase is then in place. The profile, battle, world and widgets are globals shared by the tests,
 * so each test first enters the state it needs, and some put back what they changed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/music_tracks.h"
#include "campaign/battle.h"
#include "campaign/profile.h"
#include "render/gl_caps.h"
#include "tests/ui/menu_flow_fixture.h"
#include "tests/ui/widget_events.h"
#include "ui/choice_lists.h"
#include "ui/front_screens.h"
#include "ui/menu_background.h"
#include "ui/menu_message_box.h"
#include "ui/menus.h"
#include "ui/scene_visibility.h"
#include "ui/screen_layouts.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"
#include "world/world.h"

namespace karvossa::testing {
namespace {

using ScreenFlow = MenuFlowTest;

TEST_F(ScreenFlow, AFreshStartTypesANameAndReachesTheMainMenu) {
  // With no profile stored, the selection screen gives way at once to the name screen.
  enterUiState(UiState::ProfileSelect);
  ASSERT_EQ(getUiState(), UiState::NewProfile);
  EXPECT_EQ(musicMode, MusicMode::Menu);
  EXPECT_EQ(focusedWidget(), &nameEntry);

  // The blanks around the name are dropped before it is stored, as the check for "Bob" shows.
  type("  Bob  ");
  pressReturn();

  ASSERT_EQ(getUiState(), UiState::MainMenu);
  EXPECT_EQ(profile.name, "Bob");
  EXPECT_TRUE(std::filesystem::exists(profile.folder + "player.dat"));
  EXPECT_TRUE(std::filesystem::exists(profile.folder + "controls.dat"));
  EXPECT_EQ(focusedWidget(), &startButton);
  EXPECT_TRUE(freshProfile);
}

TEST_F(ScreenFlow, StartRunsItsFadeThenTheStoryWhichEscapeSkipsToTheWeekTitle) {
  enterUiState(UiState::ProfileSelect);
  type("Ann");
  pressReturn();
  // The first Return accepted the name and left the focus on Start, so this one presses Start.
  pressReturn();
  EXPECT_EQ(getFlowPhase(), FlowPhase::StartFade);
  EXPECT_DOUBLE_EQ(phaseEndTime(), now + 0.5);
  EXPECT_EQ(getUiState(), UiState::MainMenu);

  // Escape cuts the fade short but not what it leads to: the story still opens and is recorded as
  // shown. The next Escape leaves the story for the PAD, and a third ends the title.
  pressEscape();
  ASSERT_EQ(getUiState(), UiState::Story);
  EXPECT_TRUE(profile.introStoryShown());
  EXPECT_EQ(getFlowPhase(), FlowPhase::Idle);

  pressEscape();
  EXPECT_EQ(getUiState(), UiState::PadHome);
  EXPECT_EQ(getFlowPhase(), FlowPhase::Title);
  EXPECT_EQ(titleText, "Your cell, week 1");
  EXPECT_EQ(musicMode, MusicMode::Cell);
  EXPECT_FALSE(freshProfile);

  pressEscape();
  EXPECT_EQ(getFlowPhase(), FlowPhase::Idle);
  EXPECT_EQ(getUiState(), UiState::PadHome);
}

TEST_F(ScreenFlow, OtherKeysDuringAPhaseAreIgnoredAndAPressSkipsIt) {
  enterUiState(UiState::MainMenu);
  startFlowPhase(FlowPhase::Title, now + 2.5);
  // Return would press the focused Start button and Down would move the focus if the phase let
  // them through.
  pressReturn();
  press(SDLK_DOWN);
  EXPECT_EQ(getFlowPhase(), FlowPhase::Title);
  EXPECT_EQ(focusedWidget(), &startButton);
  click(5, 5);
  EXPECT_EQ(getFlowPhase(), FlowPhase::Idle);
}

TEST_F(ScreenFlow, EscapeDuringTheLaunchFadeLaunchesAtOnce) {
  enterUiState(UiState::PadHome);
  // Paused beforehand, so that the later check proves the launch itself sets the world running.
  world.setPaused(true, now);
  startFlowPhase(FlowPhase::LaunchFade, now + 0.5);
  pressEscape();
  EXPECT_EQ(getUiState(), UiState::InFlight);
  EXPECT_EQ(battlesEnded, 1);
  EXPECT_EQ(battlesLaunched, 1);
  EXPECT_FALSE(world.isPaused());
  EXPECT_EQ(getFlowPhase(), FlowPhase::Idle);
}

TEST_F(ScreenFlow, NextWeekFadeAdvancesTheTurnAndShowsTheWeekTitle) {
  makeProfile("Cy");
  enterUiState(UiState::ProfileSelect);
  // Right moves the focus from the list to the Select button, which Return then presses.
  press(SDLK_RIGHT);
  pressReturn();
  ASSERT_EQ(getUiState(), UiState::MainMenu);
  EXPECT_EQ(profile.name, "Cy");
  const int turn = profile.turn;
  startFlowPhase(FlowPhase::NextWeekFade, now + 0.5);
  // A single step carries out the whole fade, so the turn has already advanced at the next line.
  stepFlowPhase();
  EXPECT_EQ(profile.turn, turn + 1);
  EXPECT_EQ(getUiState(), UiState::PadHome);
  EXPECT_EQ(getFlowPhase(), FlowPhase::Title);
  EXPECT_EQ(titleText, "One week later, week " + std::to_string(profile.week()));
}

// Once the campaign is won no battle takes a week's second turn: each Next Week is still one week, and the title
// and the PAD say the same one, from either turn of the week the game was left on.
TEST_F(ScreenFlow, AfterTheWonCampaignEachNextWeekIsOneWeekLater) {
  // Turns 6 and 7 are the two halves of week 4, so both must start with the same label and reach
  // week 5 with one Next Week.
  for (const std::int32_t turn : {6, 7}) {
    SCOPED_TRACE(turn);
    ASSERT_TRUE(profile.create("Di", 4321));
    profile.completedBattles = {0, 1};
    profile.flags |= CampaignWon;
    profile.turn = turn;
    ASSERT_TRUE(profile.save());
    const std::string folder = profile.folder;
    // Closing and loading again makes the test start from what the file holds, as when a saved
    // game is resumed.
    profile.close();
    ASSERT_TRUE(profile.load(folder));
    enterUiState(UiState::PadHome);
    ASSERT_EQ(weekLabel.text(), "Week: 4");

    for (int week = 5; week <= 7; ++week) {
      // Done anew for each week, so that unread mail plays no part in the command.
      for (InboxEntry& letter : profile.inbox) letter.read = true;
      command(UiCommand::NextWeek);
      ASSERT_EQ(getFlowPhase(), FlowPhase::NextWeekFade);
      // This Escape completes the fade and brings up the title; the one at the end of the loop
      // ends the title, so that the next command starts from Idle.
      pressEscape();
      EXPECT_EQ(getUiState(), UiState::PadHome);
      EXPECT_EQ(titleText, "One week later, week " + std::to_string(week));
      EXPECT_EQ(weekLabel.text(), "Week: " + std::to_string(week));
      pressEscape();
      ASSERT_EQ(getFlowPhase(), FlowPhase::Idle);
    }
    // A second Profile read from the folder shows that the weeks reached the disk and not only the
    // global one.
    Profile stored;
    ASSERT_TRUE(stored.load(folder));
    EXPECT_EQ(stored.week(), 7);
    profile.close();
  }
}

TEST_F(ScreenFlow, QuitEndsTheBattleAndFadesTheMainMenuIn) {
  enterUiState(UiState::PauseMenu);
  startFlowPhase(FlowPhase::QuitFade, now + 0.5);
  // One step ends the battle, opens the main menu and begins a new phase, the half-second fade in.
  stepFlowPhase();
  EXPECT_EQ(battlesEnded, 1);
  EXPECT_EQ(getUiState(), UiState::MainMenu);
  EXPECT_EQ(getFlowPhase(), FlowPhase::MenuFadeIn);
  EXPECT_DOUBLE_EQ(phaseEndTime(), now + 0.5);
}

TEST_F(ScreenFlow, ArrowsOnASingleFocusableWidgetKeepTheFocus) {
  enterUiState(UiState::ControlsReference);
  ASSERT_EQ(focusedWidget(), &backButton);
  for (SDLKey key : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}) {
    press(key);
    EXPECT_EQ(focusedWidget(), &backButton);
  }
}

TEST_F(ScreenFlow, ArrowsStepThroughTheMainMenuAndWrap) {
  enterUiState(UiState::MainMenu);
  press(SDLK_DOWN);
  EXPECT_EQ(focusedWidget(), &profileButton);
  press(SDLK_UP);
  // The first Up returns from Profile to Start, the second wraps from the top to Exit.
  press(SDLK_UP);
  EXPECT_EQ(focusedWidget(), &exitButton);
  // The focus flag of the button left behind is checked too, as two widgets could otherwise both
  // look focused.
  EXPECT_FALSE(startButton.focused());
}

TEST_F(ScreenFlow, TypingWhileOkHasTheFocusGoesToTheName) {
  enterUiState(UiState::NewProfile);
  press(SDLK_DOWN);
  ASSERT_EQ(focusedWidget(), &nameOkButton);
  // The letter must do both: move the focus back to the entry and arrive there as its first
  // character.
  type("Q");
  EXPECT_EQ(focusedWidget(), &nameEntry);
  EXPECT_FALSE(nameOkButton.focused());
  EXPECT_EQ(nameEntry.text(), "Q");
}

TEST_F(ScreenFlow, TheProfileScreenKeepsTheFocusInsideItsColumns) {
  makeProfile("Di");
  enterUiState(UiState::ProfileSelect);
  ASSERT_EQ(focusedWidget(), &profileList);
  // Unlike the main menu, this screen does not wrap: Left from the list, Up from Select, and Down
  // or Right from New leave the focus where it is.
  press(SDLK_LEFT);
  EXPECT_EQ(focusedWidget(), &profileList);
  press(SDLK_RIGHT);
  ASSERT_EQ(focusedWidget(), &selectProfileButton);
  press(SDLK_UP);
  EXPECT_EQ(focusedWidget(), &selectProfileButton);
  press(SDLK_DOWN);
  press(SDLK_DOWN);
  ASSERT_EQ(focusedWidget(), &newProfileButton);
  press(SDLK_DOWN);
  press(SDLK_RIGHT);
  EXPECT_EQ(focusedWidget(), &newProfileButton);
}

TEST_F(ScreenFlow, HoverFocusesAnEnabledWidgetOnly) {
  enterUiState(UiState::MainMenu);
  const Rect exit = exitButton.getRect();
  hover(exit.x0 + 1, exit.y0 + 1);
  EXPECT_EQ(focusedWidget(), &exitButton);
  const Rect settingsRect = settingsButton.getRect();
  // Exit has the focus by now, so a hover wrongly accepted by the disabled button would show. The
  // button is a global and is enabled again at the end.
  settingsButton.setEnabled(false);
  hover(settingsRect.x0 + 1, settingsRect.y0 + 1);
  EXPECT_EQ(focusedWidget(), &exitButton);
  settingsButton.setEnabled(true);
}

TEST_F(ScreenFlow, APressFocusesAndActivatesTheButtonUnderIt) {
  enterUiState(UiState::MainMenu);
  const Rect rect = settingsButton.getRect();
  click(rect.x0 + 1, rect.y0 + 1);
  EXPECT_EQ(getUiState(), UiState::SettingsMenu);
}

// The open list hangs over the rows below its own; a wheel notch there is the list's all the same.
TEST_F(ScreenFlow, TheWheelScrollsAnOpenListAndNeverClosesIt) {
  std::vector<Vector2i> modes;
  // Twenty modes, from 640 by 480 up to 1856 by 1088, make the list long enough to scroll.
  for (int i = 0; i < 20; ++i) modes.push_back({640 + 64 * i, 480 + 32 * i});
  setDisplayModeSource([&modes] { return modes; });
  fillChoiceLists();
  enterUiState(UiState::VideoSettings);
  resolutionList.select(0);
  const Rect row = resolutionList.getRect();
  click(row.x1 - 100, (row.y0 + row.y1) / 2);
  ASSERT_TRUE(resolutionList.isOpen());
  const Rect list = resolutionList.listRect();
  const Rect below = fullscreenCheck.getRect();
  // The point lies in the open list and also in the fullscreen row beneath it, so the notch has
  // two possible takers; the assertion below confirms the overlap.
  const int x = list.x0 + 20, y = (below.y0 + below.y1) / 2;
  ASSERT_TRUE(list.contains(x, y) && below.contains(x, y));
  // A wheel notch arrives as a press and a release of a wheel button. Both are sent, since neither
  // may close the list.
  const auto wheel = [x, y](uint8_t button) {
    SDL_Event event{};
    event.button = buttonPress(x, y, button);
    onMenuMouseButton(event);
    event.button = buttonRelease(x, y, button);
    onMenuMouseButton(event);
  };
  // Each notch moves the list by 48: from 0 to 48, on to 96, and back to 48.
  for (const auto& [button, position] :
       {std::pair{SDL_BUTTON_WHEELDOWN, 48}, {SDL_BUTTON_WHEELDOWN, 96}, {SDL_BUTTON_WHEELUP, 48}}) {
    wheel(button);
    EXPECT_TRUE(resolutionList.isOpen());
    EXPECT_EQ(focusedWidget(), &resolutionList);
    EXPECT_EQ(resolutionList.scrollBar().position(), position);
  }
  // The source holds a reference to the local modes, so it must be removed before they go out of
  // scope; the lists are then filled again without it.
  setDisplayModeSource(nullptr);
  fillChoiceLists();
}

TEST_F(ScreenFlow, PositionsAreScaledFromTheWindowToTheUiSpace) {
  // The window is twice the size of the UI space in each direction, so the click is given at
  // doubled coordinates and must still hit the button.
  windowSize = Vector2i(2048, 1536);
  enterUiState(UiState::MainMenu);
  const Rect rect = settingsButton.getRect();
  click((rect.x0 + 1) * 2, (rect.y0 + 1) * 2);
  EXPECT_EQ(getUiState(), UiState::SettingsMenu);
}

// A screen with a picture behind it hides the scene.
struct StateEffects {
  UiState state;
  bool sceneShown;
};

TEST_F(ScreenFlow, EachScreenChoosesItsPictureAndTheScene) {
  const StateEffects table[] = {
      {UiState::MainMenu, true},       {UiState::PauseMenu, true},    {UiState::PadHome, false},
      {UiState::MissionFailed, false}, {UiState::SettingsMenu, true},
  };
  for (const StateEffects& row : table) {
    enterUiState(row.state);
    // Picture and scene exclude each other: a row that shows the scene must have no picture, and
    // the reverse.
    EXPECT_EQ(menuBackgroundPicture() == MenuPicture::None, row.sceneShown) << static_cast<int>(row.state);
    EXPECT_EQ(sceneVisible, row.sceneShown) << static_cast<int>(row.state);
  }
  enterUiState(UiState::PadHome);
  enterUiState(UiState::ControlsReference);
  EXPECT_EQ(menuBackgroundPicture(), MenuPicture::ControlsReference);
  EXPECT_FALSE(sceneVisible);
  enterUiState(UiState::Story);
  EXPECT_FALSE(sceneVisible);
}

TEST_F(ScreenFlow, TheMainMenuResumesTheAttractBattleOnly) {
  world.setPaused(true, now);
  // A battle still being fought stays paused behind the main menu; only the one with outcome
  // NoPlayer is set running again.
  battle.outcome = BattleOutcome::InProgress;
  enterUiState(UiState::MainMenu);
  EXPECT_TRUE(world.isPaused());
  battle.outcome = BattleOutcome::NoPlayer;
  enterUiState(UiState::MainMenu);
  EXPECT_FALSE(world.isPaused());
}

}  // namespace
}  // namespace karvossa::testing
