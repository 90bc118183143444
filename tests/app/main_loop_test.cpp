/*
 * Checks the order of a frame's steps and where the main loop sends each event, by reading the
 * calls that a recorder notes in place of the real subsystems. A test sets the recorder's answers,
 * installs it through ScopedSubsystems, then runs one frame, dispatches hand-made events or runs
 * the whole loop. In a whole run the afterSwap hook feeds in later events, and a quit has to come
 * at some point for the loop to end. Time moves only when a test adds to tickCount. The settings
 * and the scene, screenshot and input flags are globals shared by the tests.
 */
#include "app/main_loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "core/exception.h"
#include "core/settings.h"
#include "recording_subsystems.h"
#include "ui/scene_visibility.h"
#include "ui/ui_state.h"

namespace karvossa {
namespace {

using test::focusEvent;
using test::keyDown;
using test::keyUp;
using test::mouseButtonDown;
using test::mouseButtonUp;
using test::mouseMotion;
using test::plainEvent;
using test::RecordingSubsystems;
using test::ScopedSubsystems;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;

// One frame's conditions and the complete list of calls it must make; a call too many fails the
// case just as a missing one does.
struct FrameCase {
  const char* name;
  UiState state;
  bool sceneShown;
  // Decides whether drawHud runs before drawHudOverlay; the overlay is drawn in flight either way.
  bool fullHud;
  bool screenshot;
  std::vector<std::string> expected;
};

// Menus in fullscreen with the program's own cursor.
class FrameOrder : public ::testing::TestWithParam<FrameCase> {
 protected:
  void SetUp() override {
    // With both settings on, a list without drawSoftwareCursor shows that the screen itself rules
    // the cursor out.
    settings.fullScreen = true;
    settings.softwareCursor = true;
  }
  void TearDown() override { settings.setDefaults(); }
};

TEST_P(FrameOrder, RunsTheStepsInOrder) {
  const FrameCase& c = GetParam();
  RecordingSubsystems recorder;
  recorder.state = c.state;
  recorder.fullHud = c.fullHud;
  ScopedSubsystems scope(recorder);
  // runFrame reads these two flags from globals, so they are set here and not on the recorder.
  sceneVisible = c.sceneShown;
  screenshotRequested = c.screenshot;
  runFrame();
  EXPECT_THAT(recorder.calls, ElementsAreArray(c.expected));
  // A frame that takes the screenshot also clears the request, or the next frame would take
  // another.
  EXPECT_FALSE(screenshotRequested);
}

// The screenshot comes after the menus or the HUD but before the screen messages and the cursor,
// so neither of those is in the picture. The world advances even when the scene is hidden; hiding
// it leaves out renderWorld and drawDebugShapes. In flight, the battle's end is handled after the
// world has moved and before the view is updated. Sound follows the swap, so a failure there finds
// the picture already shown.
INSTANTIATE_TEST_SUITE_P(
    MenuAndFlight, FrameOrder,
    ::testing::Values(FrameCase{"MenuOverTheScene",
                                UiState::MainMenu,
                                true,
                                false,
                                false,
                                {"advanceWorld", "renderWorld", "drawDebugShapes", "drawMenus", "drawScreenMessages",
                                 "drawSoftwareCursor", "swapBuffers", "setAudioListener", "updateAudio"}},
                      FrameCase{"MenuWithoutTheSceneTakesAScreenshot",
                                UiState::ProfileSelect,
                                false,
                                false,
                                true,
                                {"advanceWorld", "drawMenus", "takeScreenshot", "drawScreenMessages",
                                 "drawSoftwareCursor", "swapBuffers", "setAudioListener", "updateAudio"}},
                      FrameCase{"StoryHasNoCursor",
                                UiState::Story,
                                false,
                                false,
                                false,
                                {"advanceWorld", "drawMenus", "drawScreenMessages", "swapBuffers", "setAudioListener",
                                 "updateAudio"}},
                      FrameCase{"FlightWithTheFullHud",
                                UiState::InFlight,
                                true,
                                true,
                                false,
                                {"advanceWorld", "runBattleEndStep", "updatePlayerView", "renderWorld",
                                 "drawDebugShapes", "drawHud", "drawHudOverlay", "drawScreenMessages", "swapBuffers",
                                 "setAudioListener", "updateAudio"}},
                      FrameCase{"FlightInAnOutsideView",
                                UiState::InFlight,
                                true,
                                false,
                                true,
                                {"advanceWorld", "runBattleEndStep", "updatePlayerView", "renderWorld",
                                 "drawDebugShapes", "drawHudOverlay", "takeScreenshot", "drawScreenMessages",
                                 "swapBuffers", "setAudioListener", "updateAudio"}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(Frame, AnExceptionInTheSceneUpdateIsLoggedAndPassedOn) {
  RecordingSubsystems recorder;
  // The recorder notes the call's name before it runs this, which is why the failing step still
  // appears in the list.
  recorder.throwing["advanceWorld"] = [] { throw Exception("broken step"); };
  ScopedSubsystems scope(recorder);
  EXPECT_THROW(runFrame(), Exception);
  // Nothing is drawn or swapped after the failure, so no half-updated scene reaches the screen.
  EXPECT_THAT(recorder.calls, ElementsAre("advanceWorld"));
}

TEST(Frame, AnExceptionInTheAudioUpdateIsDroppedAndTheFrameIsComplete) {
  RecordingSubsystems recorder;
  // This is the first of the two audio steps, so its exception also skips updateAudio. The swap
  // came earlier and stands.
  recorder.throwing["setAudioListener"] = [] { throw Exception("no device"); };
  ScopedSubsystems scope(recorder);
  EXPECT_NO_THROW(runFrame());
  EXPECT_THAT(recorder.calls, Contains("swapBuffers"));
  EXPECT_THAT(recorder.calls, Not(Contains("updateAudio")));
}

TEST(DoubleClick, SecondPressOfTheSameButtonWithinTheLimitsIsADoubleClick) {
  // One press and the answer expected for it; the presses of a sequence go to the same detector in
  // turn.
  struct Press {
    int button;
    uint32_t ticks;
    Vector2i position;
    bool doubleClick;
  };
  constexpr int kLeft = SDL_BUTTON_LEFT;
  constexpr int kMiddle = SDL_BUTTON_MIDDLE;
  constexpr int kRight = SDL_BUTTON_RIGHT;
  constexpr int kWheelUp = SDL_BUTTON_WHEELUP;
  constexpr int kWheelDown = SDL_BUTTON_WHEELDOWN;
  // The limits are exclusive: 499 ms and 3 pixels still make a pair, 500 ms or 4 pixels do not. A
  // completed pair is used up, so the press at 1600 starts anew although it comes 101 ms after the
  // last. A press that came too late becomes the first of the next pair, as 1500 does for 1501.
  const std::vector<std::vector<Press>> sequences = {
      {{kLeft, 1000, {10, 10}, false}, {kLeft, 1499, {13, 13}, true}, {kLeft, 1600, {13, 13}, false}},
      {{kLeft, 1000, {10, 10}, false}, {kLeft, 1500, {10, 10}, false}, {kLeft, 1501, {10, 10}, true}},
      {{kLeft, 1000, {10, 10}, false}, {kLeft, 1100, {14, 10}, false}, {kLeft, 1200, {14, 6}, false}},
      {{kMiddle, 1000, {10, 10}, false}, {kMiddle, 1100, {10, 10}, true}},
      {{kRight, 1000, {10, 10}, false}, {kRight, 1100, {10, 10}, true}},
      // Another button starts a pair of its own.
      {{kLeft, 1000, {10, 10}, false}, {kRight, 1100, {10, 10}, false}, {kRight, 1200, {10, 10}, true}},
      {{kRight, 1000, {10, 10}, false}, {kLeft, 1100, {10, 10}, false}, {kLeft, 1200, {10, 10}, true}},
      // Wheel notches are no clicks: they neither make a pair nor break one.
      {{kWheelUp, 1000, {10, 10}, false},
       {kWheelUp, 1040, {10, 10}, false},
       {kWheelUp, 1080, {10, 10}, false},
       {kWheelUp, 1120, {10, 10}, false}},
      {{kWheelDown, 1000, {10, 10}, false}, {kWheelDown, 1040, {10, 10}, false}},
      {{kLeft, 1000, {10, 10}, false}, {kWheelDown, 1040, {10, 10}, false}, {kLeft, 1080, {10, 10}, true}},
      {{kWheelUp, 1000, {10, 10}, false}, {kLeft, 1040, {10, 10}, false}, {kWheelUp, 1080, {10, 10}, false}},
      // The tick count wrapped between the presses.
      {{kLeft, 0xFFFFFF00u, {5, 5}, false}, {kLeft, 0x00000010u, {5, 5}, true}},
  };
  for (const auto& presses : sequences) {
    // A new detector for each sequence keeps the last press of one from pairing with the first of
    // the next. The arguments are the time limit in milliseconds and the limits across and down in
    // pixels.
    DoubleClickDetector detector(500, 4, 4);
    for (const Press& press : presses) {
      // In the wrapped sequence the unsigned difference 0x00000010 - 0xFFFFFF00 is 0x110, or 272
      // ms, which is under 500. Comparing the two tick counts directly would take the second press
      // for the earlier one.
      EXPECT_EQ(detector.press(press.button, press.ticks, press.position), press.doubleClick)
          << "press of button " << press.button << " at " << press.ticks << " " << press.position;
    }
  }
}

TEST(MainLoop, TwoQuickPressesOfTheSameButtonReachTheMenuAsADoubleClickAndWheelNotchesAsPresses) {
  // The first press is always expected as a plain one, so a case names just the calls of the
  // second. The recorder adds "(double)" to a call whose event carries the double-click mark.
  struct PairCase {
    int first;
    int second;
    const char* secondCapture;
    const char* secondCall;
  };
  for (const PairCase c :
       {PairCase{SDL_BUTTON_LEFT, SDL_BUTTON_LEFT, "captureBindingEvent(double)", "onMenuMouseButton(double)"},
        PairCase{SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, "captureBindingEvent", "onMenuMouseButton"},
        PairCase{SDL_BUTTON_WHEELDOWN, SDL_BUTTON_WHEELDOWN, "captureBindingEvent", "onMenuMouseButton"}}) {
    RecordingSubsystems recorder;
    recorder.state = UiState::MainMenu;
    ScopedSubsystems scope(recorder);
    MainLoop loop;
    SDL_Event first = mouseButtonDown(c.first, 100, 100);
    // One pixel away and 40 ms later, well inside the limits, so the buttons alone decide between
    // the cases.
    SDL_Event second = mouseButtonDown(c.second, 101, 101);
    loop.dispatch(first);
    recorder.tickCount += 40;
    loop.dispatch(second);
    // The capture is asked first and sees the same mark as the menu; the menu gets the press
    // because the capture did not take it.
    EXPECT_THAT(recorder.calls, ElementsAre("captureBindingEvent", "onMenuMouseButton", c.secondCapture, c.secondCall))
        << "buttons " << c.first << " and " << c.second;
  }
}

// Clicks the menus take, or made while the player does not fly, would wait for the flight's next poll.
TEST(MainLoop, AClickReachesTheFlightsControlsOnlyWhileThePlayerFlies) {
  struct ClickCase {
    UiState state;
    bool playerFlying;
    bool recorded;
  };
  // Both conditions are needed: the pause menu is open over a flight of the player's, and the
  // third case is in flight with someone else flying. Wheel notches count as clicks here, unlike
  // in the double-click rule.
  for (const ClickCase c : {ClickCase{UiState::PauseMenu, true, false}, ClickCase{UiState::MainMenu, false, false},
                            ClickCase{UiState::InFlight, false, false}, ClickCase{UiState::InFlight, true, true}}) {
    for (const int button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP}) {
      RecordingSubsystems recorder;
      recorder.state = c.state;
      recorder.playerFlying = c.playerFlying;
      ScopedSubsystems scope(recorder);
      MainLoop loop;
      SDL_Event press = mouseButtonDown(button, 500, 400);
      loop.dispatch(press);
      EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "recordMouseClick"), c.recorded ? 1 : 0)
          << "screen " << static_cast<int>(c.state) << ", player flying " << c.playerFlying << ", button " << button;
    }
  }
}

TEST(MainLoop, TheFlightPassesToThePlayerOnContinueAndAfterItOnlyOnItsNextReturn) {
  RecordingSubsystems recorder;
  recorder.state = UiState::PauseMenu;
  recorder.playerFlying = true;
  // Plays the part of the Continue button: the state changes while the menu is still handling the
  // press, so the loop has to notice the change after that call returns.
  recorder.onMenuPress = [&recorder] { recorder.state = UiState::InFlight; };
  ScopedSubsystems scope(recorder);
  MainLoop loop;
  for (SDL_Event event :
       {mouseButtonDown(SDL_BUTTON_LEFT, 512, 330), mouseButtonUp(SDL_BUTTON_LEFT, 512, 330), mouseMotion(600, 400)}) {
    loop.dispatch(event);
  }
  // handFlightToPlayer appears once for the three events. The release and the motion find the
  // flight already handed over and go straight to it.
  EXPECT_THAT(recorder.callsWithout({"captureBindingEvent"}),
              ElementsAre("onMenuMouseButton", "handFlightToPlayer", "recordMouseClick", "onCameraMouseButton",
                          "onCameraMouseMotion"))
      << "the release of the press on Continue reaches the flight, which counts no release as a click";
}

TEST(MainLoop, TheFlightPassesToThePlayerWhenTheAutopilotHandsItOverAndWhenTheWindowIsBack) {
  RecordingSubsystems recorder;
  recorder.state = UiState::InFlight;
  // The argument is the number of frames swapped so far. After the first the autopilot lets go,
  // after the second the focus goes and comes back, and after the third the loop is told to quit.
  recorder.afterSwap = [&recorder](int swapped) {
    if (swapped == 1) recorder.playerFlying = true;
    if (swapped == 2) recorder.events = {focusEvent(false), focusEvent(true)};
    if (swapped == 3) recorder.events = {plainEvent(SDL_QUIT)};
  };
  ScopedSubsystems scope(recorder);
  runMainLoop();
  // The calls left out are those of every frame and of the focus change. What remains shows each
  // handover between a swap and the next advanceWorld, before the player's first frame of control.
  EXPECT_THAT(recorder.callsWithout({"pollEvent", "waitEvent", "runBattleEndStep", "updatePlayerView", "renderWorld",
                                     "drawDebugShapes", "drawHudOverlay", "drawScreenMessages", "setAudioListener",
                                     "updateAudio", "pauseAllAudio(true)", "pauseAllAudio(false)",
                                     "restoreWindowIfMinimised", "exitChosen"}),
              ElementsAre("advanceWorld", "swapBuffers", "handFlightToPlayer", "advanceWorld", "swapBuffers",
                          "handFlightToPlayer", "advanceWorld", "swapBuffers"));
}

// A case describes what happens around the first press and lists the calls that the second may
// cause; an empty list means the second press is dropped.
struct SecondPressCase {
  const char* name;
  // When set, the capture consumes the first press, so the menu never sees it.
  bool captureTakesTheFirst;
  // Run between the two presses of a double click.
  std::function<void(RecordingSubsystems&)> betweenThePresses;
  std::vector<std::string> secondPressCalls;
};

void PrintTo(const SecondPressCase& c, std::ostream* os) { *os << c.name; }

class SecondPress : public ::testing::TestWithParam<SecondPressCase> {};

TEST_P(SecondPress, ActsOnlyWhereTheFirstPressDid) {
  const SecondPressCase& c = GetParam();
  RecordingSubsystems recorder;
  recorder.state = UiState::SettingsMenu;
  recorder.captureEverything = c.captureTakesTheFirst;
  ScopedSubsystems scope(recorder);
  MainLoop loop;
  SDL_Event first = mouseButtonDown(SDL_BUTTON_LEFT, 300, 380);
  loop.dispatch(first);
  // Switched off before the hook runs, because one case's hook switches it on again for the second
  // press.
  recorder.captureEverything = false;
  c.betweenThePresses(recorder);
  // Clears away the calls of the first press, so that the comparison covers the second alone.
  recorder.calls.clear();
  recorder.tickCount += 100;
  SDL_Event second = mouseButtonDown(SDL_BUTTON_LEFT, 301, 381);
  loop.dispatch(second);
  EXPECT_THAT(recorder.calls, ElementsAreArray(c.secondPressCalls));
}

// A raised generation stands for a newly opened screen. In the last two cases the second press
// does not even reach captureBindingEvent: the loop drops it before offering it to anyone, since
// its first half belonged to another screen or to the capture.
INSTANTIATE_TEST_SUITE_P(
    DoubleClicks, SecondPress,
    ::testing::Values(SecondPressCase{"OnTheSameScreen",
                                      false,
                                      [](RecordingSubsystems&) {},
                                      {"captureBindingEvent(double)", "onMenuMouseButton(double)"}},
                      // The first press started a capture: the second is the capture's, which binds nothing with it.
                      SecondPressCase{"OnTheRowWhoseCaptureTheFirstStarted",
                                      false,
                                      [](RecordingSubsystems& recorder) { recorder.captureEverything = true; },
                                      {"captureBindingEvent(double)"}},
                      SecondPressCase{"OnAScreenOpenedBetweenThePresses",
                                      false,
                                      [](RecordingSubsystems& recorder) { ++recorder.generation; },
                                      {}},
                      SecondPressCase{"AfterTheCaptureTookTheFirst", true, [](RecordingSubsystems&) {}, {}}),
    [](const ::testing::TestParamInfo<SecondPressCase>& info) { return std::string(info.param.name); });

TEST(MainLoop, TheSecondPressOfADoubleClickNeverActsOnAScreenTheFirstOpened) {
  RecordingSubsystems recorder;
  recorder.state = UiState::SettingsMenu;
  // The generation rises while the first press is being handled. The loop must therefore compare
  // with the number from before that handling; one read afterwards would match at the second press
  // and let it through.
  recorder.onMenuPress = [&recorder] { ++recorder.generation; };
  ScopedSubsystems scope(recorder);
  MainLoop loop;
  SDL_Event first = mouseButtonDown(SDL_BUTTON_LEFT, 300, 380);
  loop.dispatch(first);
  recorder.tickCount += 100;
  SDL_Event second = mouseButtonDown(SDL_BUTTON_LEFT, 301, 381);
  loop.dispatch(second);
  EXPECT_THAT(recorder.calls, ElementsAre("captureBindingEvent", "onMenuMouseButton"));
}

// Each frame's events, then a quit after the last frame.
void runFramesOfEvents(RecordingSubsystems& recorder, std::vector<std::vector<SDL_Event>> frames) {
  // Needs at least one list, since front() of an empty vector is undefined. An empty inner list is
  // fine and gives a frame without events.
  recorder.events.assign(frames.front().begin(), frames.front().end());
  // The lists are captured by copy, as the recorder keeps this function after the call that set it
  // has returned.
  recorder.afterSwap = [&recorder, frames](int swapped) {
    // The count is 1 after the first swap, which makes it the index of the next list. With five
    // lists, indices 1 to 4 are fed in after swaps 1 to 4, and the quit follows swap 5.
    if (swapped < static_cast<int>(frames.size())) {
      recorder.events.insert(recorder.events.end(), frames[swapped].begin(), frames[swapped].end());
    } else {
      recorder.events.push_back(plainEvent(SDL_QUIT));
    }
  };
  runMainLoop();
}

// The calls that act on a key.
std::vector<std::string> keyActions(const RecordingSubsystems& recorder) {
  std::vector<std::string> kept;
  for (const std::string& call : recorder.calls) {
    // Names with arguments are matched by their beginning, so "enterUiState(17)" and
    // "onMenuKeyDown(repeat)" are kept as written, while the steps of an ordinary frame are left
    // out.
    if (call == "takeScreenshot" || call == "pauseWorld" || call == "cycleView" || call == "nextMusicTrack" ||
        call.starts_with("enterUiState") || call.starts_with("onMenuKeyDown")) {
      kept.push_back(call);
    }
  }
  return kept;
}

// The expected list holds the calls that keyActions lets through, in order, for the whole time the
// key is held.
struct HeldKeyCase {
  const char* name;
  UiState state;
  SDLKey key;
  std::vector<std::string> expected;
};

void PrintTo(const HeldKeyCase& c, std::ostream* os) { *os << c.name; }

class HeldKey : public ::testing::TestWithParam<HeldKeyCase> {};

// The key goes down, repeats in each of the next three frames, and comes up.
TEST_P(HeldKey, ActsOnceAndHandsTheMenusItsRepeatsAsRepeats) {
  const HeldKeyCase& c = GetParam();
  RecordingSubsystems recorder;
  recorder.state = c.state;
  // With a battle in progress Escape opens the pause menu and not the main menu, which is what the
  // Escape case expects.
  recorder.outcome = BattleOutcome::InProgress;
  ScopedSubsystems scope(recorder);
  // Five frames, with the key coming down in four of them and up in the last. The three later
  // downs have no release before them, which is how the loop can tell them from new presses.
  runFramesOfEvents(recorder, {{keyDown(c.key)}, {keyDown(c.key)}, {keyDown(c.key)}, {keyDown(c.key)}, {keyUp(c.key)}});
  EXPECT_THAT(keyActions(recorder), ElementsAreArray(c.expected));
}

// Keys that act on the whole game do so once, and their repeats are dropped; F8 never shows up as
// a menu key. Escape changes the screen with its first press, so its three repeats arrive at the
// pause menu, marked so that they can be told from a second Escape.
INSTANTIATE_TEST_SUITE_P(
    GlobalAndMenuKeys, HeldKey,
    ::testing::Values(HeldKeyCase{"ScreenshotInAMenu", UiState::MainMenu, SDLK_F8, {"takeScreenshot"}},
                      HeldKeyCase{"ScreenshotInFlight", UiState::InFlight, SDLK_F8, {"takeScreenshot"}},
                      HeldKeyCase{"EscapeInFlight",
                                  UiState::InFlight,
                                  SDLK_ESCAPE,
                                  {"enterUiState(17)", "pauseWorld", "onMenuKeyDown(repeat)", "onMenuKeyDown(repeat)",
                                   "onMenuKeyDown(repeat)"}},
                      HeldKeyCase{"NextViewInFlight", UiState::InFlight, SDLK_F1, {"cycleView"}},
                      HeldKeyCase{"NextTrackInFlight", UiState::InFlight, SDLK_F4, {"nextMusicTrack"}},
                      HeldKeyCase{"ReturnInAMenu",
                                  UiState::MainMenu,
                                  SDLK_RETURN,
                                  {"onMenuKeyDown", "onMenuKeyDown(repeat)", "onMenuKeyDown(repeat)",
                                   "onMenuKeyDown(repeat)"}}),
    [](const ::testing::TestParamInfo<HeldKeyCase>& info) { return std::string(info.param.name); });

TEST(MainLoop, AKeyPressedAgainAfterItsReleaseOrAFocusLossIsAFreshPress) {
  RecordingSubsystems recorder;
  recorder.state = UiState::MainMenu;
  ScopedSubsystems scope(recorder);
  MainLoop loop;
  // The second press follows a release and the third a loss of focus, after which the release may
  // go to another window and never arrive. The loop forgets its held keys at that point, so just
  // the last of the four presses counts as a repeat.
  for (SDL_Event event : {keyDown(SDLK_DOWN), keyUp(SDLK_DOWN), keyDown(SDLK_DOWN), focusEvent(false),
                          keyDown(SDLK_DOWN), keyDown(SDLK_DOWN)}) {
    loop.dispatch(event);
  }
  EXPECT_THAT(keyActions(recorder),
              ElementsAre("onMenuKeyDown", "onMenuKeyDown", "onMenuKeyDown", "onMenuKeyDown(repeat)"));
}

TEST(MainLoop, LosingFocusRunsNoFramesWhileEventsAreStillDispatchedAndQuitStillEndsTheLoop) {
  RecordingSubsystems recorder;
  recorder.state = UiState::MainMenu;
  // All four events are queued before the loop starts, so the three after the focus loss are
  // handled without focus.
  recorder.events = {focusEvent(false), keyDown(SDLK_a), mouseMotion(5, 5), plainEvent(SDL_QUIT)};
  ScopedSubsystems scope(recorder);
  runMainLoop();
  EXPECT_EQ(recorder.framesSwapped, 0);
  // The focus event is read by polling; from then on the loop waits for events, which spares it
  // from spinning while no frames run. The key, the motion and the quit each take one waitEvent.
  // The final pollEvent finds the queue empty, and the loop ends there.
  EXPECT_THAT(recorder.calls, ElementsAre("pollEvent", "pauseAllAudio(true)", "updateAudio", "exitChosen", "waitEvent",
                                          "captureBindingEvent", "onMenuKeyDown", "waitEvent", "onMenuMouseMotion",
                                          "waitEvent", "pollEvent"));
}

TEST(MainLoop, RegainingFocusResumesAudioRestoresTheWindowAndRunsFramesAgain) {
  RecordingSubsystems recorder;
  recorder.state = UiState::MainMenu;
  recorder.events = {focusEvent(false), focusEvent(true)};
  // Runs after the first frame, so the count of one below also proves that frames started again.
  recorder.afterSwap = [&recorder](int) { recorder.events.push_back(plainEvent(SDL_QUIT)); };
  ScopedSubsystems scope(recorder);
  runMainLoop();
  EXPECT_EQ(recorder.framesSwapped, 1);
  // The first ten calls reach from the focus loss to the start of the frame. The frame's remaining
  // calls are checked elsewhere and cut off here.
  const std::vector<std::string> head(recorder.calls.begin(), recorder.calls.begin() + 10);
  EXPECT_THAT(head, ElementsAre("pollEvent", "pauseAllAudio(true)", "updateAudio", "exitChosen", "waitEvent",
                                "pauseAllAudio(false)", "updateAudio", "restoreWindowIfMinimised", "pollEvent",
                                "advanceWorld"));
}

// The player chose Exit and went to another window before its fade was over.
TEST(MainLoop, AnExitStartedEndsTheLoopWithoutFramesWhenTheFocusGoes) {
  RecordingSubsystems recorder;
  recorder.state = UiState::MainMenu;
  // The answer to exitChosen, which the loop asks when the focus goes. Without it the loop would
  // wait for events, and the fade that ends the program needs frames to run.
  recorder.playerChoseExit = true;
  recorder.events = {focusEvent(false)};
  // Not reached when the loop behaves as expected. Should a frame run after all, the quit ends the
  // loop, and the frame count reports the failure.
  recorder.afterSwap = [&recorder](int) { recorder.events.push_back(plainEvent(SDL_QUIT)); };
  ScopedSubsystems scope(recorder);
  runMainLoop();
  EXPECT_EQ(recorder.framesSwapped, 0);
}

TEST(MainLoop, QuitEndsTheLoopOnlyOnceTheQueueIsEmpty) {
  RecordingSubsystems recorder;
  recorder.state = UiState::MainMenu;
  // The quit stands first on purpose: the key behind it must still be dispatched.
  recorder.events = {plainEvent(SDL_QUIT), keyDown(SDLK_F8)};
  ScopedSubsystems scope(recorder);
  runMainLoop();
  EXPECT_EQ(recorder.framesSwapped, 0);
  // No frame runs that would clear the request, so it is still set after the loop.
  EXPECT_TRUE(screenshotRequested);
}

TEST(MainLoop, F8InAMenuRequestsAScreenshotAndDoesNotReachTheMenu) {
  RecordingSubsystems recorder;
  recorder.state = UiState::MainMenu;
  ScopedSubsystems scope(recorder);
  MainLoop loop;
  SDL_Event event = keyDown(SDLK_F8);
  loop.dispatch(event);
  EXPECT_TRUE(screenshotRequested);
  // A capture is offered the key before the loop acts on it itself, so F8 can be intercepted while
  // the player is binding a control.
  EXPECT_THAT(recorder.calls, ElementsAre("captureBindingEvent"));
}

TEST(MainLoop, EscapeOpensTheMainMenuBehindTheAttractBattleAndPausesAPlayerBattle) {
  // The recorder writes screens as numbers: 3 is the main menu and 17 the pause menu. The attract
  // battle goes on behind the main menu, so no pauseWorld follows in that case.
  for (BattleOutcome outcome : {BattleOutcome::NoPlayer, BattleOutcome::InProgress}) {
    RecordingSubsystems recorder;
    recorder.state = UiState::InFlight;
    recorder.outcome = outcome;
    ScopedSubsystems scope(recorder);
    MainLoop loop;
    SDL_Event event = keyDown(SDLK_ESCAPE);
    loop.dispatch(event);
    if (outcome == BattleOutcome::NoPlayer) {
      EXPECT_THAT(recorder.calls, ElementsAre("captureBindingEvent", "enterUiState(3)"));
    } else {
      EXPECT_THAT(recorder.calls, ElementsAre("captureBindingEvent", "enterUiState(17)", "pauseWorld"));
    }
  }
}

TEST(MainLoop, SuppressedInputIsDroppedUntilTheNextFrame) {
  RecordingSubsystems recorder;
  recorder.state = UiState::MainMenu;
  recorder.events = {keyDown(SDLK_F8), mouseButtonDown(1, 3, 3)};
  recorder.afterSwap = [&recorder](int) { recorder.events.push_back(plainEvent(SDL_QUIT)); };
  ScopedSubsystems scope(recorder);
  // Called before the loop, so both queued events meet the block. They are dropped ahead of the
  // binding capture, and the frame that follows lifts the block.
  suppressInputUntilNextFrame();
  runMainLoop();
  EXPECT_THAT(recorder.calls, Not(Contains("captureBindingEvent")));
  EXPECT_THAT(recorder.calls, Not(Contains("takeScreenshot")));
  EXPECT_FALSE(inputSuppressed);
}

TEST(MainLoop, RepeatedMotionAtTheSamePositionIsDropped) {
  RecordingSubsystems recorder;
  recorder.state = UiState::InFlight;
  ScopedSubsystems scope(recorder);
  MainLoop loop;
  // The second event repeats (7, 8) and is dropped. The third differs in x alone, which is enough
  // for it to pass.
  for (SDL_Event event : {mouseMotion(7, 8), mouseMotion(7, 8), mouseMotion(8, 8)}) loop.dispatch(event);
  EXPECT_THAT(recorder.calls, ElementsAre("onCameraMouseMotion", "onCameraMouseMotion"));
}

TEST(MainLoop, ExposeClearsTheWindowOnlyWithoutFocus) {
  RecordingSubsystems recorder;
  ScopedSubsystems scope(recorder);
  MainLoop loop;
  SDL_Event expose = plainEvent(SDL_VIDEOEXPOSE);
  loop.dispatch(expose);
  EXPECT_TRUE(recorder.calls.empty());
  SDL_Event lost = focusEvent(false);
  loop.dispatch(lost);
  loop.dispatch(expose);
  // Contains is used because losing the focus records calls of its own, such as pausing the audio.
  EXPECT_THAT(recorder.calls, Contains("clearWindow"));
}

TEST(MainLoop, ASecondStartBringsTheWindowToTheFront) {
  RecordingSubsystems recorder;
  // Makes the recorder report the system event as a message from another start of the game; the
  // loop leaves it to the subsystems to recognise one.
  recorder.instanceMessages = true;
  ScopedSubsystems scope(recorder);
  MainLoop loop;
  SDL_Event event = plainEvent(SDL_SYSWMEVENT);
  loop.dispatch(event);
  EXPECT_THAT(recorder.calls, ElementsAre("bringWindowToFront"));
}

TEST(MainLoop, AStormOfResizesEndsAtTheLastSizeBeforeTheNextFrame) {
  RecordingSubsystems recorder;
  recorder.state = UiState::MainMenu;
  // A motion follows every resize, as happens when a window edge is dragged, so the sizes must be
  // merged even with other events between them.
  for (const Vector2i size : {Vector2i(200, 150), Vector2i(1, 1), Vector2i(4000, 3000), Vector2i(1024, 768)}) {
    recorder.events.push_back(test::resizeEvent(size.x, size.y));
    recorder.events.push_back(mouseMotion(size.x / 2, size.y / 2));
  }
  recorder.afterSwap = [&recorder](int) { recorder.events.push_back(plainEvent(SDL_QUIT)); };
  ScopedSubsystems scope(recorder);
  runMainLoop();
  const auto resize = std::find(recorder.calls.begin(), recorder.calls.end(), "resizeWindow(1024x768)");
  // Dispatching a resize just notes its size, so the first three are overwritten and 1024 x 768
  // alone reaches the subsystems.
  EXPECT_EQ(std::count_if(recorder.calls.begin(), recorder.calls.end(),
                          [](const std::string& call) { return call.starts_with("resizeWindow"); }),
            1);
  // Compares positions in the list of calls. Had the resize not been recorded, its position would
  // be the end and this would fail as well.
  EXPECT_LT(resize, std::find(recorder.calls.begin(), recorder.calls.end(), "advanceWorld"));
}

// SDL keeps the pointer where it was, scaled by the change of size: a resize in flight hands the flight to the
// player again (pointer centred, motion dropped), so mouse flight starts level. Elsewhere the way back does it.
TEST(MainLoop, AResizeInTheFlightHandsItToThePlayerBeforeTheNextFrame) {
  struct Case {
    const char* what;
    UiState state;
    bool playerFlying;
    // What must be recorded from the resize onwards, up to the start of the next frame's update.
    std::vector<std::string> fromTheResize;
  };
  const Case cases[] = {
      {"the player flies", UiState::InFlight, true, {"resizeWindow(800x600)", "handFlightToPlayer", "advanceWorld"}},
      {"the launch autopilot flies", UiState::InFlight, false, {"resizeWindow(800x600)", "advanceWorld"}},
      {"the pause menu is shown", UiState::PauseMenu, true, {"resizeWindow(800x600)", "advanceWorld"}},
  };
  for (const Case& c : cases) {
    RecordingSubsystems recorder;
    recorder.state = c.state;
    recorder.playerFlying = c.playerFlying;
    recorder.afterSwap = [&recorder](int swapped) {
      // The resize comes after a complete frame, so the flight is already under way, and the quit
      // comes after the second.
      recorder.events = {swapped == 1 ? test::resizeEvent(800, 600) : plainEvent(SDL_QUIT)};
    };
    ScopedSubsystems scope(recorder);
    runMainLoop();
    const auto resize = std::find(recorder.calls.begin(), recorder.calls.end(), "resizeWindow(800x600)");
    std::vector<std::string> seen;
    // Copying starts at the resize, so a handover or an update recorded during the first frame is
    // not counted.
    std::copy_if(resize, recorder.calls.end(), std::back_inserter(seen), [](const std::string& call) {
      return call == "handFlightToPlayer" || call == "advanceWorld" || call.starts_with("resizeWindow");
    });
    EXPECT_THAT(seen, ElementsAreArray(c.fromTheResize)) << c.what;
  }
}

// Quitting ends the loop before a resize still waiting: one that failed there would skip the exit saves.
TEST(MainLoop, AResizeStillPendingAtQuitIsNotApplied) {
  RecordingSubsystems recorder;
  // Makes an attempt visible: a resize that was tried would fail and throw out of the loop, as the
  // next test shows.
  recorder.resizeSucceeds = false;
  recorder.events = {test::resizeEvent(800, 600), plainEvent(SDL_QUIT)};
  ScopedSubsystems scope(recorder);
  EXPECT_NO_THROW(runMainLoop());
  EXPECT_EQ(std::count_if(recorder.calls.begin(), recorder.calls.end(),
                          [](const std::string& call) { return call.starts_with("resizeWindow"); }),
            0);
}

TEST(MainLoop, AFailedResizeIsFatal) {
  RecordingSubsystems recorder;
  recorder.resizeSucceeds = false;
  recorder.events = {test::resizeEvent(800, 600)};
  ScopedSubsystems scope(recorder);
  EXPECT_THROW(runMainLoop(), SDLException);
  // The exception leaves the loop before a frame is drawn, so nothing is rendered into a window
  // whose size could not be set.
  EXPECT_EQ(recorder.framesSwapped, 0);
}

TEST(Frame, TheSoftwareCursorIsDrawnOnlyOverFullscreenMenus) {
  for (bool fullScreen : {false, true}) {
    RecordingSubsystems recorder;
    recorder.state = UiState::MainMenu;
    ScopedSubsystems scope(recorder);
    settings.softwareCursor = true;
    settings.fullScreen = fullScreen;
    runFrame();
    // Settings are global, so the defaults are put back in each round, once the frame that needed
    // the changed ones has run.
    settings.setDefaults();
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "drawSoftwareCursor"), fullScreen ? 1 : 0);
  }
}

TEST(SceneVisible, EnteringAMenuScreenShowsTheSceneAndTheStoryDoesNot) {
  RecordingSubsystems recorder;
  recorder.flightActive = false;
  ScopedSubsystems scope(recorder);
  sceneVisible = false;
  enterUiState(UiState::Story);
  EXPECT_FALSE(sceneVisible);
  // Although no flight is active, the story starts none, since it does not show the scene.
  EXPECT_TRUE(recorder.calls.empty());
  enterUiState(UiState::MainMenu);
  EXPECT_TRUE(sceneVisible);
  // Showing the scene needs something to show: with no flight active the menu starts the attract
  // battle behind itself.
  EXPECT_THAT(recorder.calls, ElementsAre("startAttractBattle"));
  EXPECT_EQ(getUiState(), UiState::MainMenu);
  // The current screen outlives the test, so it is moved off the main menu at the end.
  enterUiState(UiState::InFlight);
}

TEST(SceneVisible, ShowingTheSceneWithoutAFlightStartsTheAttractBattle) {
  RecordingSubsystems recorder;
  ScopedSubsystems scope(recorder);
  recorder.flightActive = false;
  setSceneVisible(true);
  // From here on a flight is reported as running, so showing the scene again must not start a
  // second battle over it.
  recorder.flightActive = true;
  setSceneVisible(true);
  setSceneVisible(false);
  EXPECT_THAT(recorder.calls, ElementsAre("startAttractBattle"));
  EXPECT_FALSE(sceneVisible);
}

}  // namespace
}  // namespace karvossa
