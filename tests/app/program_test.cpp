/*
 * Runs startUp, shutDown, run and showWarningBox against a recorder in place of the real
 * subsystems, then checks which calls arrived, in what order, and what was logged. A test sets the
 * recorder's answers, queued events or throwers first, installs it through ScopedSubsystems, and
 * then calls the program. The expected lists hold the exact strings that the recorder builds,
 * arguments included, so a changed step or format must be changed in both places. The lists for
 * start-up and shutdown are shared: the full run is checked against the same sequences as the two
 * functions alone.
 */
#include "app/program.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <stdexcept>

#include "app/main_loop.h"
#include "core/exception.h"
#include "core/log.h"
#include "recording_subsystems.h"
#include "tests/support/file_fixtures.h"
#include "ui/scene_visibility.h"

namespace karvossa {
namespace {

using test::RecordingSubsystems;
using test::ScopedSubsystems;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

using karvossa::testing::LogCapture;

// ElementsAreArray compares this list by length and position, so an added, dropped or moved
// start-up step fails both the StartUp test and the normal run. The ids in acquireShipType are
// part of the strings, so their order counts too: 5 comes before 4, and 0 and 15 come last.
const std::vector<std::string> kStartUpOrder = {
    "createHud",          "loadSettings",        "setEffectsVolume",   "setMusicVolume",       "createSharedColliders",
    "openWindow",         "selectAudioDevice",   "loadFonts",          "loadPendingResources", "showLoadingScreen",
    "loadMedia",          "loadRaces",           "loadShipTypes",      "loadWeaponSpecs",      "loadAsteroidTypes",
    "acquireShipType(1)", "acquireShipType(2)",  "acquireShipType(3)", "acquireShipType(5)",   "acquireShipType(4)",
    "acquireShipType(0)", "acquireShipType(15)", "enterUiState(1)",
};

const std::vector<std::string> kBattleTeardown = {
    "endBattle",
};

// Without a loaded profile the list has 17 entries, and isProfileLoaded is followed directly by
// disableJoystick. With one it has 19, as exitChosen and saveProfile come in between. The bare
// "saveProfile" is the form recorded when the player is not told of a failure, so this list does
// not fit a chosen exit.
std::vector<std::string> shutDownOrder(bool profileLoaded) {
  std::vector<std::string> order = kBattleTeardown;
  order.push_back("dropUnacceptedSettings");
  order.push_back("isProfileLoaded");
  if (profileLoaded) order.insert(order.end(), {"exitChosen", "saveProfile"});
  for (const char* step : {"disableJoystick", "stopMusic", "stopAllSounds", "releaseMenus", "clearAsteroidTypes",
                           "freeShipTypes", "unloadRaceMedia", "releaseMedia", "shutdownAudio", "releaseMusicFile",
                           "destroySharedColliders", "releaseArchive", "saveSettings", "destroyHud"}) {
    order.push_back(step);
  }
  return order;
}

TEST(StartUp, BringsTheSubsystemsUpInOrderAndShowsTheScene) {
  RecordingSubsystems recorder;
  ScopedSubsystems scope(recorder);
  LogCapture capture;
  startUp();
  EXPECT_THAT(recorder.calls, ElementsAreArray(kStartUpOrder));
  // ScopedSubsystems has set the flag to false, so a true value here must come from startUp.
  EXPECT_TRUE(sceneVisible);
  EXPECT_THAT(capture.text(), HasSubstr("] Startup complete\n"));
}

TEST(ShutDown, TakesTheSubsystemsDownInOrderAndSavesALoadedProfile) {
  for (bool loaded : {false, true}) {
    RecordingSubsystems recorder;
    recorder.profileLoaded = loaded;
    ScopedSubsystems scope(recorder);
    LogCapture capture;
    shutDown();
    EXPECT_THAT(recorder.calls, ElementsAreArray(shutDownOrder(loaded))) << "profile loaded " << loaded;
    EXPECT_THAT(capture.text(), HasSubstr("] Exiting...\n"));
  }
}

// Only an Exit the player chose may wait on a box for a failed last save; a SIGTERM or the window's close ends
// without one. Either way the status tells that the profile was not stored.
TEST(Run, AFailedLastSaveEndsWithAFailureStatusAndABoxOnlyForAChosenExit) {
  // The save column is the whole recorded string, which shows whether the player was to be told.
  // The status depends on the result of the save alone: 0 when it is stored and 2 when not,
  // whichever way the program was ended.
  const struct {
    bool chosen;
    bool saves;
    const char* save;
    int status;
  } cases[] = {
      {false, true, "saveProfile", 0},
      {true, true, "saveProfile(telling the player)", 0},
      {false, false, "saveProfile", 2},
      {true, false, "saveProfile(telling the player)", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chosen ? "a chosen Exit" : "a SIGTERM") + (c.saves ? ", saved" : ", not saved"));
    RecordingSubsystems recorder;
    recorder.profileLoaded = true;
    recorder.playerChoseExit = c.chosen;
    recorder.profileSaves = c.saves;
    recorder.events.push_back(test::plainEvent(SDL_QUIT));
    ScopedSubsystems scope(recorder);
    LogCapture capture;
    EXPECT_EQ(run(), c.status);
    // Whole strings are compared, so counting "saveProfile" does not count "saveProfile(telling
    // the player)". One match therefore proves both the argument and that the save was tried once.
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), c.save), 1);
    EXPECT_THAT(capture.text(), HasSubstr("] Exit\n"));
  }
}

TEST(Run, ASecondCopyReturnsAtOnceWithoutOpeningTheLog) {
  RecordingSubsystems recorder;
  recorder.anotherInstance = true;
  ScopedSubsystems scope(recorder);
  EXPECT_EQ(run(), 0);
  EXPECT_THAT(recorder.calls, ElementsAre("isAnotherInstanceRunning"));
}

TEST(Run, ANormalRunLogsItsStatusLinesInOrderAroundStartUpLoopAndShutDown) {
  RecordingSubsystems recorder;
  recorder.events.push_back(test::plainEvent(SDL_QUIT));
  ScopedSubsystems scope(recorder);
  LogCapture capture;
  EXPECT_EQ(run(), 0);

  std::vector<std::string> expected = {"isAnotherInstanceRunning", "openRunLog", "addSearchRoots", "startSdl",
                                       "enableKeyInput"};
  expected.insert(expected.end(), kStartUpOrder.begin(), kStartUpOrder.end());
  // The first poll hands out the queued SDL_QUIT and the second finds the queue empty. No drawing
  // call follows, so the quit ends the loop before a frame is shown.
  expected.insert(expected.end(), {"pollEvent", "pollEvent"});
  const std::vector<std::string> down = shutDownOrder(false);
  expected.insert(expected.end(), down.begin(), down.end());
  expected.push_back("quitVideo");
  EXPECT_THAT(recorder.calls, ElementsAreArray(expected));

  const std::string text = capture.text();
  const size_t started = text.find("] Started Karvossa 2.1\n");
  const size_t complete = text.find("] Startup complete\n");
  const size_t exiting = text.find("] Exiting...\n");
  const size_t exit = text.find("] Exit\n");
  ASSERT_NE(started, std::string::npos);
  // npos is the largest size_t, so a missing "Exit" line would let the last comparison below pass.
  // A missing middle line needs no such check, since npos is not less than any position.
  ASSERT_NE(exit, std::string::npos);
  EXPECT_LT(started, complete);
  EXPECT_LT(complete, exiting);
  EXPECT_LT(exiting, exit);
}

TEST(Run, OutOfMemoryAndSDLFailuresShowTheFatalBoxAndReturnAFailureStatus) {
  struct Case {
    std::function<void()> thrower;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {[] { throw std::bad_alloc(); },
       "showMessageBox(Fatal error: Out of memory.  The application is unable to continue.)"},
      {[] {
         // The expected box joins the exception's own text and this SDL error with a colon, so the
         // error is set before the throw.
         SDL_SetError("No available video device");
         throw SDLException("Failed SDL initialization");
       },
       "showMessageBox(Fatal error: Failed SDL initialization: No available video device)"},
  };
  for (const Case& c : cases) {
    RecordingSubsystems recorder;
    // The key is the recorded call's string, and the recorder runs the thrower when that call
    // arrives.
    recorder.throwing["startSdl"] = c.thrower;
    ScopedSubsystems scope(recorder);
    LogCapture capture;
    EXPECT_NE(run(), 0);
    // Stops the test here on an empty list, because back() on an empty vector is undefined.
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_THAT(recorder.calls.back(), HasSubstr(c.shown));
    EXPECT_THAT(capture.text(), HasSubstr("ERROR: Fatal error: "));
    // No shutdown, no "Exit", no quitVideo after a fatal error.
    EXPECT_THAT(capture.text(), ::testing::Not(HasSubstr("Exit")));
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "quitVideo"), 0);
  }
}

// Shows the boxes on stderr, where the death test can see them.
class PrintingSubsystems : public RecordingSubsystems {
 public:
  // EXPECT_DEATH runs its statement in a child process, whose recorded calls the parent cannot
  // read. It matches the child's stderr instead, so the box is printed there as "box caption:
  // text".
  void showMessageBox(const std::string& text, const std::string& caption) override {
    std::fprintf(stderr, "box %s: %s\n", caption.c_str(), text.c_str());
  }
};

TEST(RunDeathTest, AnExceptionDuringStartUpShowsItsTextAndAborts) {
  // In this style the child runs the test binary afresh up to the death statement, instead of
  // going on from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The recorder and its scope are built inside the death statement, so they exist in the child
  // that aborts. The exception leaves from loadMedia, in the middle of startUp.
  const auto runThrowing = [](std::function<void()> thrower) {
    PrintingSubsystems recorder;
    recorder.throwing["loadMedia"] = std::move(thrower);
    ScopedSubsystems scope(recorder);
    run();
  };
  EXPECT_DEATH(runThrowing([] { throw Exception("Failed to load model Models/x.model"); }),
               "box Fatal error: Failed to load model Models/x.model");
  EXPECT_DEATH(runThrowing([] { throw std::runtime_error("bad thing"); }), "box Fatal error: bad thing");
}

TEST(ShowWarningBox, LogsCaptionAndTextOnceThenShowsTheBox) {
  RecordingSubsystems recorder;
  ScopedSubsystems scope(recorder);
  LogCapture capture;
  showWarningBox("text here", "Karvossa");
  EXPECT_THAT(recorder.calls, ElementsAre("showMessageBox(Karvossa: text here)"));
  const std::string text = capture.text();
  EXPECT_THAT(text, HasSubstr("ERROR: Karvossa: text here\n"));
  // Equal first and last positions mean that the text occurs once. Both would also be npos if it
  // were absent, which the check above rules out.
  EXPECT_EQ(text.find("Karvossa: text here"), text.rfind("Karvossa: text here"));
}

}  // namespace
}  // namespace karvossa
