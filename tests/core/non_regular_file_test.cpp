// Whatever else than a regular file stands at the name of a file the game opens in its folder (a named pipe that
// nobody reads or writes, a folder, a link to a device) is refused at once and named, and the game goes on: the
// log goes to stderr, the file's reader takes its defaults, a save leaves what stands at its scratch name alone.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/controls.h"
#include "core/file_replacement.h"
#include "core/log.h"
#include "core/resource_locator.h"
#include "core/settings.h"
#include "core/stdio_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/recorded_input_devices.h"

namespace karvossa {
namespace {

using ::testing::HasSubstr;

// What the game does with the file in its folder (the working directory), and what it says meanwhile.
struct Opener {
  const char* what;
  const char* file;  // where the stand-in goes
  std::function<std::string()> open;
  std::string said;           // in what the opener said, or on stderr
  bool mayReplaceIt = false;  // a reader that writes its defaults in the file's place
};

// Runs the opener in a child process in the folder, which ends it when it waits; what it said and wrote on
// stderr, or nothing when it did not come back of itself.
std::optional<std::string> openInAChild(const testing::ScratchDirectory& folder, const Opener& opener) {
  const testing::ScratchDirectory output;
  const std::string saidPath = output.at("said");
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);
    const int said = open(saidPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (said < 0 || dup2(said, STDERR_FILENO) < 0 || chdir(folder.path().c_str()) != 0) _exit(2);
    resourceLocator.clear();
    resourceLocator.addSearchRoot(".");
    std::string text;
    {
      const testing::LogCapture log;
      text = opener.open();
      text += log.text();
    }
    if (write(STDERR_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(2);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return testing::readBytes(saidPath);
}

std::string controlsLoaded() {
  testing::RecordedInputDevices devices;
  Controls controls;
  controls.setInputDevices(devices);
  controls.loadForProfile("");
  return {};
}

std::string controlsSaved() {
  testing::RecordedInputDevices devices;
  Controls controls;
  controls.setInputDevices(devices);
  controls.loadDefaults();
  controls.saveForProfile("", Controls::Always);
  return {};
}

std::string playerFileRead() {
  StdioFile file;
  std::vector<std::uint8_t> bytes;
  if (file.open("player.dat") && file.readWhole(bytes, 1000)) return "read";
  return "player.dat: " + readFailure(errno, 1000);
}

std::string playerFileSaved() {
  if (replaceFile("player.dat", std::vector<std::uint8_t>{5, 0, 1, 0})) return "saved";
  return std::string("player.dat: ") + std::strerror(errno);
}

TEST(NonRegularFile, InTheGameFolderIsRefusedAtOnceByNameAndTheGameGoesOn) {
  const Opener openers[] = {
      {"the log", "run.log",
       [] {
         Log runLog;
         runLog.openRunLog();
         runLog.status() << "Started" << std::endl;
         return std::string();
       },
       "the log cannot be written to \"run.log\""},
      {"the settings read", "settings.cfg",
       [] {
         loadSettings("settings.cfg");
         return std::string();
       },
       "Could not read the settings from \"settings.cfg\"", true},
      {"the settings saved", "settings.cfg.tmp",
       [] {
         saveSettings("settings.cfg");
         return std::string();
       },
       "Could not write the settings to \"settings.cfg\""},
      {"the controls read", "controls.dat", controlsLoaded, "Could not open \"controls.dat\" for reading controls"},
      {"the controls saved", "controls.dat.tmp", controlsSaved, "Could not write controls to \"controls.dat\""},
      {"the player file read", "player.dat", playerFileRead, "player.dat: "},
      {"the player file saved", "player.dat.tmp", playerFileSaved, "player.dat: "},
  };
  for (const Opener& opener : openers) {
    for (const testing::NonRegularFile& standIn : testing::kNonRegularFiles) {
      SCOPED_TRACE(std::string(opener.what) + " with " + standIn.name + " at " + opener.file);
      const testing::ScratchDirectory folder;
      ASSERT_EQ(standIn.make(folder.at(opener.file).c_str()), 0);
      const std::optional<std::string> said = openInAChild(folder, opener);
      if (!said) {
        ADD_FAILURE() << "waited on it";
        continue;
      }
      EXPECT_THAT(*said, HasSubstr(opener.said));
      if (opener.mayReplaceIt) continue;
      struct stat info {};
      ASSERT_EQ(lstat(folder.at(opener.file).c_str(), &info), 0) << "removed";
      EXPECT_EQ(info.st_mode & S_IFMT, standIn.kind) << "replaced";
    }
  }
  // The log that cannot have its file goes on on stderr.
  const testing::ScratchDirectory folder;
  ASSERT_EQ(mkfifo(folder.at("run.log").c_str(), 0666), 0);
  EXPECT_THAT(openInAChild(folder, openers[0]).value_or(""), HasSubstr("] Started\n"));
}

}  // namespace
}  // namespace karvossa
