/*
 * Checks the decision between reopening the window and only applying the swap interval again, on
 * plain Settings values. Two helpers build the settings in use, and one table of requests runs
 * through videoModeStep against them.
 */
#include <gtest/gtest.h>

#include "app/video_mode_change.h"
#include "core/settings.h"

namespace karvossa {
namespace {

// Settings in use: a 640 x 480 window, 1024 x 768 kept for fullscreen at 32 bits.
Settings windowed() {
  Settings s;
  s.fullScreen = false;
  s.windowedSize = {640, 480};
  s.fullScreenSize = {1024, 768};
  s.bitsColor = 32;
  return s;
}

// Differs from windowed() in the flag alone, so both sizes and the 32 bits stay the same.
Settings fullscreen() {
  Settings s = windowed();
  s.fullScreen = true;
  return s;
}

// A request for 16 bits against the stored 32 reopens only in fullscreen. The two toggle rows ask
// for exactly the size stored for the mode they switch to, so the changed flag alone must reopen
// the window.
TEST(VideoModeStep, OnlyAChangedModeReopensTheWindow) {
  struct Case {
    const char* name;
    Settings current;
    int width, height, bits;
    bool fullscreen;
    VideoModeStep step;
  };
  const Case cases[] = {
      {"same window", windowed(), 640, 480, 32, false, VideoModeStep::ReapplySwapInterval},
      {"same window, other depth", windowed(), 640, 480, 16, false, VideoModeStep::ReapplySwapInterval},
      {"window resized", windowed(), 800, 600, 32, false, VideoModeStep::ReopenWindow},
      {"window to its fullscreen size", windowed(), 1024, 768, 32, true, VideoModeStep::ReopenWindow},
      {"same fullscreen", fullscreen(), 1024, 768, 32, true, VideoModeStep::ReapplySwapInterval},
      {"fullscreen, other depth", fullscreen(), 1024, 768, 16, true, VideoModeStep::ReopenWindow},
      {"fullscreen, other size", fullscreen(), 800, 600, 32, true, VideoModeStep::ReopenWindow},
      {"fullscreen to its window size", fullscreen(), 640, 480, 32, false, VideoModeStep::ReopenWindow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(videoModeStep(c.current, c.width, c.height, c.bits, c.fullscreen), c.step) << c.name;
  }
}

}  // namespace
}  // namespace karvossa
