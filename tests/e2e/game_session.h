// Drives the real game binary for end-to-end tests: a private working directory with the data set and a
// windowed settings.cfg, the game process with its environment, and X queries and input through xdotool and
// xwininfo (run directly, never through a shell). Needs the X display the tests run under.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_fixtures.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa::e2e {

// How long the game may take to start on a loaded machine: its window maps early, but the first frame that reads
// input comes only once start-up has loaded the data set.
inline constexpr std::chrono::seconds kGameStartLimit(90);

struct CommandResult {
  int status = -1;
  std::string output;
};

// Runs argv[0] from PATH with the arguments and collects its standard output.
CommandResult runCommand(const std::vector<std::string>& argv);

// A fresh directory under the temporary folder with "Data" linked to the generated data set and a
// settings.cfg holding the given text; removed with everything in it at the end.
class GameDirectory {
 public:
  explicit GameDirectory(const std::string& settings = "Ren.FullScreen = no\n");
  GameDirectory(const GameDirectory&) = delete;
  GameDirectory& operator=(const GameDirectory&) = delete;

  const std::string& path() const { return scratch_.path(); }
  std::string file(const std::string& name) const { return scratch_.at(name); }
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Turns the link to the data set into a folder of links to its files, in which the named file (a path below
  // Data) holds the bytes instead, or is missing when there are none.
  void damageDataFile(const std::string& name, const std::optional<std::string>& bytes);

 private:
  testing::ScratchDirectory scratch_;
};

// One run of the game in a directory, started as a desktop launcher starts it: with the default handling of an
// interrupt and a hang-up, whatever the tests inherited. Leak checking is off in the game binary: the GL libraries
// unload Mesa's driver when the display closes, and its still-referenced blocks are then reported without a module to
// name (the unit and GL tests check our own code for leaks). A leak-checked command (a program that keeps the
// driver loaded, with its arguments) runs instead of the game with leak checking on.
class GameProcess {
 public:
  GameProcess(const GameDirectory& directory, const std::vector<std::string>& extraEnvironment = {},
              const std::vector<std::string>& leakCheckedCommand = {});
  ~GameProcess();  // kills the game if it still runs
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t pid() const { return pid_; }
  void terminate();
  // Sends the signal while the game runs.
  void sendSignal(int signal);
  // The exit status once the process ended within the limit; none when it is still running.
  std::optional<int> waitForExit(std::chrono::seconds limit);
  bool isRunning();
  // What the game wrote to its standard error so far.
  std::string errorOutput() const;

 private:
  pid_t pid_ = -1;
  std::string errorPath_;
  std::optional<int> status_;
};

// Top-level windows whose name is exactly title.
std::vector<unsigned long> findWindows(const std::string& title);
// Waits (up to the limit) until such a window exists; 0 when none appeared.
unsigned long waitForWindow(const std::string& title, std::chrono::seconds limit);

struct WindowInfo {
  int width = 0;
  int height = 0;
  bool viewable = false;
};
WindowInfo windowInfo(unsigned long window);

// Gives the window the input focus and types the key through the XTEST extension, held for a tenth of a second
// as a finger would.
void pressKey(unsigned long window, const std::string& key);
// The same for each key in turn, with a pause between them that lets a slow frame pass.
void pressKeys(unsigned long window, const std::vector<std::string>& keys);
// Holds the keys down together for the time.
void holdKeys(unsigned long window, const std::vector<std::string>& keys, std::chrono::milliseconds time);
// Moves the pointer to the window position, and clicks the left button there.
void movePointer(unsigned long window, int x, int y);
void clickAt(unsigned long window, int x, int y);
// Holds the left button down where the pointer is for a tenth of a second: a click of a few milliseconds can
// fall within one frame of the game, which then sees the release before the press has acted.
void pressButton();

// A 24-bit screenshot file (bottom row first, BGR) as a picture, top row first; empty when the bytes are no
// complete uncompressed 24-bit picture.
Picture screenshotPicture(const std::string& bmp);
void savePicture(const Picture& picture, const std::string& path);
// How many pixels of the block from (x0, y0) up to (x1, y1), the far edges excluded, pass the test.
template <class PixelTest>
int countPixels(Picture& picture, int x0, int y0, int x1, int y1, PixelTest test) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += test(picture.at(x, y)) ? 1 : 0;
  }
  return count;
}
// The sum of a pixel's three channels.
inline int brightness(const uint8_t* p) { return p[0] + p[1] + p[2]; }

// F8 in the game's window: waits for the next "ScreenShot<N>.bmp" in the directory to be complete and returns
// it as a picture (empty when none came within the limit). Entering a battle (the attract battle at start-up
// among them) drops the input queued before it, F8 too, so the key is pressed again each time a press has had
// ample time to act, however slow the frames of a loaded machine.
Picture takeScreenshot(const GameDirectory& directory, unsigned long window, std::chrono::seconds limit);

// Polls condition every 100 ms up to the limit; true as soon as it holds.
template <class Condition>
bool eventually(Condition condition, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return condition();
}

}  // namespace karvossa::e2e
