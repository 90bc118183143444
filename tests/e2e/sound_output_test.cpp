// The running game really plays: OpenAL Soft's wave output records what the game mixes, and the recording of a
// few seconds at the first screen holds the menu music.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "game_session.h"

namespace karvossa::e2e {
namespace {

using namespace std::chrono_literals;

// The RMS of the 32-bit float or 16-bit samples in the data chunk of the recording.
double recordedLevel(const std::string& wav) {
  size_t at = 12;
  uint16_t bits = 0;
  while (at + 8 <= wav.size()) {
    uint32_t size = 0;
    std::memcpy(&size, wav.data() + at + 4, 4);
    const std::string id = wav.substr(at, 4);
    if (id == "fmt ") std::memcpy(&bits, wav.data() + at + 22, 2);
    if (id == "data") {
      const size_t end = std::min<size_t>(wav.size(), at + 8 + size);
      double squares = 0;
      size_t count = 0;
      for (size_t i = at + 8; i + bits / 8 <= end; i += bits / 8, ++count) {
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
      }
      return count ? std::sqrt(squares / static_cast<double>(count)) : 0;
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
    ASSERT_NE(waitForWindow("Karvossa", 60s), 0u) << game.errorOutput();
    std::this_thread::sleep_for(4s);
    game.terminate();
    ASSERT_TRUE(game.waitForExit(30s).has_value());
  }
  const std::string wav = directory.read("output.wav");
  ASSERT_GT(wav.size(), 44100u * 2 * 4) << "at least a second was recorded";
  EXPECT_GT(recordedLevel(wav), 0.01) << "the recording is not silent";
  EXPECT_NE(directory.read("run.log").find("OpenAL device: "), std::string::npos);
}

}  // namespace
}  // namespace karvossa::e2e
