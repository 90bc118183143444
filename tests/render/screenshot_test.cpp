/*
 * Checks how the next screenshot name follows from the file names already present, using a table
 * of name lists and expected results.
 */
#include "render/screenshot.h"

#include <gtest/gtest.h>

namespace karvossa {
namespace {

TEST(NextScreenshotName, OneMoreThanTheHighestExistingNumber) {
  struct Case {
    std::vector<std::string> names;
    const char* expected;
  };
  // Letter case is ignored, and digits count up to the first other character, so "04x" reads as 4
  // and gives 5. A number too large for 64 bits gives 2^64 - 1.
  const Case cases[] = {
      {{}, "ScreenShot1.bmp"},
      {{"settings.cfg", "run.log", "Data"}, "ScreenShot1.bmp"},
      {{"screenshot7.BMP", "ScreenShot12.bmp"}, "ScreenShot13.bmp"},
      {{"ScreenShot3.bmp", "screenshotabc.bmp"}, "ScreenShot4.bmp"},
      {{"screenshotabc.bmp"}, "ScreenShot1.bmp"},
      {{"ScreenShot9.png", "ScreenShot5.bmp.txt", "myScreenShot8.bmp"}, "ScreenShot1.bmp"},
      {{"SCREENSHOT2.Bmp"}, "ScreenShot3.bmp"},
      {{"ScreenShot04x.bmp"}, "ScreenShot5.bmp"},
      {{"screenshot 7.bmp", "screenshot+3.bmp"}, "ScreenShot1.bmp"},
      {{"ScreenShot0.bmp", "screenshot-1.bmp"}, "ScreenShot1.bmp"},
      {{"ScreenShot4.bmp", "screenshot99999999999999999999.bmp"}, "ScreenShot18446744073709551615.bmp"},
  };
  for (const Case& c : cases) EXPECT_EQ(nextScreenshotName(c.names), c.expected);
}

}  // namespace
}  // namespace karvossa
