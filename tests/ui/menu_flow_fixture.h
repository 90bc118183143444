// Drives the menus in-process without a window: a scratch working directory (for Players/), it and the data set
// as the search roots (for a profile's controls and the mail), stand-in fonts, the real command dispatcher, a hand-run
// menu clock, and the flight replaced by call counters. Events are pushed as the loop would hand them on, with
// keysym.unicode set.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/file_fixtures.h"
#include "ui/menu_commands.h"
#include "ui/widget.h"

namespace karvossa::testing {

// The widget with the focus on the open message box, else on the screen; null when none.
const Widget* focusedMenuWidget();

class MenuFlowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  void press(SDLKey sym, uint16_t unicode = 0);
  void pressReturn() { press(SDLK_RETURN, 13); }
  void pressEscape() { press(SDLK_ESCAPE, 27); }
  void type(const std::string& text);
  // A left press and release at a point of the UI space (the window is 1024 x 768).
  void click(int x, int y);
  void pressMouse(int x, int y);
  void releaseMouse(int x, int y);
  // A move with no button held.
  void hover(int x, int y);
  // Reports the command as an activated widget does.
  static void command(UiCommand id);
  // Runs the menu clock on and draws nothing: only what the phases do when their time is up.
  void advanceClock(double seconds) { now += seconds; }

  // Makes a saved profile in the scratch directory and returns its folder.
  std::string makeProfile(const std::string& name);
  static const Widget* focusedWidget() { return focusedMenuWidget(); }

  double now = 100;
  static int battlesEnded;
  static int battlesLaunched;

 private:
  ScratchDirectory directory_;
  std::filesystem::path previousDirectory_;
};

}  // namespace karvossa::testing
