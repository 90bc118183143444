// The running game really plays: OpenAL Soft's wave output records what the game mixes, and at the first screen
// the recording comes to hold the menu music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "game_session.h"

namespace karvossa::e2e {
namespace {

using namespace std::chrono_literals;

// The RMS of the loudest second of the 32-bit float or 16-bit stereo samples in the data chunk of the recording:
// how long the game took to start, silent in the recording, does not count. A recording still being written
// declares no data size yet and is read to its end.
double recordedLevel(const std::string& wav) {
  constexpr size_t kSecond = 44100 * 2;
  size_t at = 12;
  uint16_t bits = 0;
  while (at + 8 <= wav.size()) {
    uint32_t size = 0;
    std::memcpy(&size, wav.data() + at + 4, 4);
    const std::string id = wav.substr(at, 4);
    if (id == "fmt ") std::memcpy(&bits, wav.data() + at + 22, 2);
    if (id == "data") {
      const size_t end = size == 0 ? wav.size() : std::min<size_t>(wav.size(), at + 8 + size);
      double squares = 0;
      double loudest = 0;
      size_t count = 0;
      for (size_t i = at + 8; i + bits / 8 <= end; i += bits / 8) {
        double v = 0;
        if (bits == 32) {
          float f = 0;
          std::memcpy(&f, wav.data() + i, 4);
          v = f;
        } else {
          int16_t s = 0;
          std::memcpy(&s, wav.data() + i, 2);
          v = s / 32768.0;
        }
        squares += v * v;
        if (++count == kSecond) {
          loudest = std::max(loudest, squares / kSecond);
          squares = 0;
          count = 0;
        }
      }
      return std::sqrt(loudest);
    }
    at += 8 + size + (size & 1);
  }
  return 0;
}

TEST(SoundOutput, TheRunningGamePlaysItsMenuMusic) {
  GameDirectory directory;
  const std::string recording = directory.file("output.wav");
  std::ofstream(directory.file("alsoft.conf")) << "[general]\ndrivers = wave\n[wave]\nfile = " << recording << "\n";
  {
    GameProcess game(directory, {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + directory.file("alsoft.conf")});
    const unsigned long window = waitForWindow("Karvossa", kGameStartLimit);
    ASSERT_NE(window, 0u) << game.errorOutput();
    // The output mixes in real time from the device's opening, so the time the game takes to start the music
    // shows as silence before it.
    EXPECT_TRUE(eventually([&] { return recordedLevel(directory.read("output.wav")) > 0.01; }, 60s))
        << "the recording is not silent";
    // The music starts during start-up; SIGTERM's quit waits for the loop, which the screenshot shows running.
    ASSERT_GT(takeScreenshot(directory, window, kGameStartLimit).width, 0) << game.errorOutput();
    game.terminate();
    ASSERT_TRUE(game.waitForExit(60s).has_value());
  }
  EXPECT_NE(directory.read("run.log").find("OpenAL device: "), std::string::npos);
}

}  // namespace
}  // namespace karvossa::e2e
