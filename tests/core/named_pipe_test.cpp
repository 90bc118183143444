// A named pipe in place of a file the player can change: nobody writes to it, so opening it as a file would wait
// for ever, before the window opens or in a frozen frame. Each reader refuses it at once with its reason.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "core/controls.h"
#include "core/resource_file.h"
#include "core/resource_locator.h"
#include "core/settings.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/recorded_input_devices.h"

namespace karvossa {
namespace {

using ::testing::HasSubstr;

// Runs the reader with a pipe at the path. A reader that waits on the pipe is let go after a long while, by a
// writer that opens and closes it, so that the test ends; true when the reader came back on its own.
bool comesBackWithoutAWriter(const std::string& pipe, const std::function<void()>& reader) {
  std::mutex mutex;
  std::condition_variable readerDone;
  bool finished = false;
  bool released = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (readerDone.wait_for(lock, std::chrono::seconds(30), [&] { return finished; })) return;
    released = true;
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  reader();
  {
    const std::lock_guard lock(mutex);
    finished = true;
  }
  readerDone.notify_one();
  watchdog.join();
  return !released;
}

TEST(NamedPipe, InPlaceOfAPlayersFileIsRefusedAtOnceWithItsReason) {
  testing::ScratchDirectory scratch;
  struct Case {
    const char* pipe;  // in a folder of its own, which is the search root
    std::function<void(const std::string& root)> read;
    const char* logged;
  };
  const Case cases[] = {
      {"settings.cfg", [](const std::string& root) { loadSettings(root + "settings.cfg"); },
       "settings.cfg\": No such device or address"},
      {"Players/00A0-0000-0A/controls.dat",
       [](const std::string&) {
         testing::RecordedInputDevices devices;
         Controls controls;
         controls.setInputDevices(devices);
         controls.loadForProfile("Players/00A0-0000-0A/");
       },
       "controls.dat\" for reading controls:\nNo such device or address.\nThe default controls are used"},
      // Music tracks and loose data files are read through the search roots.
      {"Music/track.ogg",
       [](const std::string&) {
         ResourceFile file;
         EXPECT_FALSE(file.open("Music/track.ogg"));
         EXPECT_EQ(errno, ENXIO);
       },
       ""},
      {"Music.box",
       [](const std::string&) {
         ResourceFile file;
         EXPECT_FALSE(file.open("Music/track.ogg"));
       },
       "Cannot read resource file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pipe);
    const std::filesystem::path folder = scratch.at(std::string("case") + std::to_string(&c - cases));
    const std::filesystem::path pipe = folder / c.pipe;
    std::filesystem::create_directories(pipe.parent_path());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    resourceLocator.clear();
    resourceLocator.addSearchRoot(folder.string());
    settings.setDefaults();
    testing::LogCapture log;
    EXPECT_TRUE(comesBackWithoutAWriter(pipe.string(), [&] { c.read(folder.string() + "/"); }));
    EXPECT_THAT(log.text(), HasSubstr(c.logged));
  }
  resourceLocator.clear();
  settings.setDefaults();
}

}  // namespace
}  // namespace karvossa
