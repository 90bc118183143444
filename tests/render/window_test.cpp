/*
 * Feeds chooseFullscreenMode hand-built FullscreenModes values and checks the three ways it can
 * answer: the mode it returns, the warning it logs when that mode is not the one asked for, and
 * the Exception it throws when there is nothing to choose from.
 */
#include "render/window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/exception.h"
#include "core/log.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

using ::testing::HasSubstr;

// Leaves requestBits and anySize at their defaults, so the choice has to come from the list; the
// expected depth is then 0.
FullscreenModes listed(std::vector<Vector2i> modes) {
  FullscreenModes display;
  display.modes = std::move(modes);
  return display;
}

TEST(ChooseFullscreenMode, OverGivenModeLists) {
  const std::vector<Vector2i> xvfb = {{1024, 768}, {864, 486}, {800, 600}, {720, 480}, {640, 480}};
  struct Case {
    const char* what;
    Vector2i request;
    FullscreenModes display;
    VideoMode expected;
  };
  // Same list as the next case, but with requestBits set: the answer takes its depth from there,
  // 24, although 32 is asked.
  FullscreenModes possible = listed(xvfb);
  possible.requestBits = 24;
  FullscreenModes any;
  any.anySize = true;
  // The tiny-mode case sets the two rules against each other: 320 x 240 is exactly 4:3, yet 1280 x
  // 720 wins because the other is below 640 x 480.
  const Case cases[] = {
      {"the request is possible", {1024, 768}, possible, {1024, 768, 24}},
      {"listed exactly", {1024, 768}, listed(xvfb), {1024, 768, 0}},
      {"below 640 x 480 is never used", {320, 240}, listed({{320, 240}, {800, 600}}), {800, 600, 0}},
      {"800 x 600 when the size is not listed", {1280, 1024}, listed(xvfb), {800, 600, 0}},
      {"nearest to 4:3", {1280, 1024}, listed({{1280, 720}, {1152, 864}, {640, 400}}), {1152, 864, 0}},
      {"smaller width among equal aspects", {1280, 1024}, listed({{1600, 1200}, {1024, 768}}), {1024, 768, 0}},
      {"a tiny mode never wins", {1280, 1024}, listed({{1280, 720}, {320, 240}}), {1280, 720, 0}},
      {"nothing qualifies: the first listed", {1280, 1024}, listed({{320, 240}, {400, 300}}), {320, 240, 0}},
      {"any size keeps the request", {1280, 1024}, any, {1280, 1024, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseFullscreenMode(c.request.x, c.request.y, 32, c.display), c.expected) << c.what;
  }
}

// One capture spans both calls, so the missing "1024x768" shows that the exact match logged
// nothing.
TEST(ChooseFullscreenMode, WarnsWhenTheResultDiffersFromTheRequest) {
  testing::LogCapture capture;
  chooseFullscreenMode(1280, 1024, 32, listed({{800, 600}}));
  FullscreenModes exact;
  exact.requestBits = 32;
  chooseFullscreenMode(1024, 768, 32, exact);
  EXPECT_THAT(capture.text(), HasSubstr("WARNING: Fullscreen format 1280x1024x32 is not available.\n"));
  EXPECT_EQ(capture.text().find("1024x768"), std::string::npos);
}

TEST(ChooseFullscreenMode, NoModeListIsFatal) {
  try {
    chooseFullscreenMode(800, 600, 32, FullscreenModes{});
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Fullscreen OpenGL is not available.");
  }
}

}  // namespace
}  // namespace karvossa
