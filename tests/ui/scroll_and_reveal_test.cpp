/*
 * Checks the timing of a text reveal and the geometry and mouse handling of a scroll bar, on plain
 * objects without a window. A reveal is driven by passing draw times in seconds to elapsedMs,
 * whose first call after construction or restart sets the zero point that later calls measure
 * from. Scroll bars come mostly from barOver100, then get synthetic SDL events. A press on the
 * thumb starts a drag, and later motions and the release act on that state, so the order of events
 * matters.
 */
#include <gtest/gtest.h>

#include <climits>

#include "tests/ui/widget_events.h"
#include "ui/scroll_bar.h"
#include "ui/text_reveal.h"

namespace karvossa {
namespace {

using testing::buttonPress;
using testing::buttonRelease;
using testing::motion;

TEST(TextRevealTest, TheRevealTimesFromTheFirstDrawAfterEachRestart) {
  TextReveal reveal;
  EXPECT_FALSE(reveal.shown());
  EXPECT_EQ(reveal.elapsedMs(10), 0);
  EXPECT_TRUE(reveal.shown());
  EXPECT_EQ(reveal.elapsedMs(10.25f), 250);
  reveal.restart();
  EXPECT_EQ(reveal.elapsedMs(20), 0);
  EXPECT_EQ(reveal.elapsedMs(20.5f), 500);
}

// 3000000 s is 3000000000 ms, above INT_MAX (2147483647), so the result is clamped instead of
// wrapping negative.
TEST(TextRevealTest, MillisecondsPastTheIntegerRangeStayAtItsTop) {
  TextReveal reveal;
  reveal.elapsedMs(0);
  EXPECT_EQ(reveal.elapsedMs(3000000), INT_MAX);
  EXPECT_TRUE(reveal.shown());
}

TEST(TextRevealTest, AFinishedOrDisabledRevealIsDrawnPlainly) {
  TextReveal reveal;
  reveal.elapsedMs(0);
  reveal.elapsedMs(10000001);
  EXPECT_FALSE(reveal.shown());
  TextReveal disabled;
  disabled.setEnabled(false);
  disabled.elapsedMs(0);
  EXPECT_FALSE(disabled.shown());
}

// The bar is 100 high, so 1000 of content with 100 visible gives positions 0 to 900.
ScrollBar barOver100(int content, int visible) {
  ScrollBar bar;
  bar.setup(true, content, visible, 0, 0, 200, 100);
  return bar;
}

// Two of the 100 pixels are not used, leaving 98. For 1000 of content the share is 98 * 100 / 1000
// = 9, raised to 10, which leaves a track of 88.
TEST(ScrollBarTest, TheThumbIsProportionalButAtLeastTenPixels) {
  const ThumbMetrics small = barOver100(1000, 100).thumbMetrics();
  EXPECT_EQ(small.thumb, 10);
  EXPECT_EQ(small.track, 88);
  const ThumbMetrics half = barOver100(200, 100).thumbMetrics();
  EXPECT_EQ(half.thumb, 49);
  EXPECT_EQ(half.track, 49);
}

TEST(ScrollBarTest, WithNothingToScrollTheBarIsInert) {
  ScrollBar bar = barOver100(100, 200);
  EXPECT_EQ(bar.maximum(), -100);
  EXPECT_EQ(bar.width(), 0);
  EXPECT_FALSE(bar.onMouseButton(buttonPress(195, 50, SDL_BUTTON_WHEELDOWN)));
  EXPECT_FALSE(bar.onMouseButton(buttonPress(195, 50)));
  EXPECT_EQ(bar.position(), 0);
}

TEST(ScrollBarTest, TheWheelStepsAndStopsAtTheEnds) {
  ScrollBar bar = barOver100(1000, 100);
  EXPECT_EQ(bar.width(), 10);
  bar.setPosition(bar.maximum() - 10);
  // The wheel works at (5, 5), away from the bar. From 890 a step of 48 stops at 900, and back up
  // gives 852.
  EXPECT_FALSE(bar.onMouseButton(buttonPress(5, 5, SDL_BUTTON_WHEELDOWN)));
  EXPECT_EQ(bar.position(), 900);
  bar.onMouseButton(buttonPress(5, 5, SDL_BUTTON_WHEELUP));
  EXPECT_EQ(bar.position(), 852);
}

TEST(ScrollBarTest, ClicksAboveAndBelowTheThumbTurnPages) {
  ScrollBar bar = barOver100(1000, 100);
  bar.setPosition(400);
  const int top = bar.thumbTop();
  EXPECT_TRUE(bar.onMouseButton(buttonPress(195, top + 20)));
  EXPECT_EQ(bar.position(), 500);
  EXPECT_TRUE(bar.onMouseButton(buttonPress(195, bar.thumbTop() - 5)));
  EXPECT_EQ(bar.position(), 400);
  EXPECT_FALSE(bar.onMouseButton(buttonPress(150, 50))) << "left of the bar";
}

TEST(ScrollBarTest, DraggingTheThumbToTheBottomReachesTheMaximum) {
  ScrollBar bar = barOver100(1000, 100);
  ASSERT_TRUE(bar.onMouseButton(buttonPress(195, bar.thumbTop() + 2)));
  EXPECT_TRUE(bar.dragging());
  const uint8_t held = SDL_BUTTON(SDL_BUTTON_LEFT);
  EXPECT_TRUE(bar.onMouseMotion(motion(195, 60, held)));
  EXPECT_GT(bar.position(), 0);
  EXPECT_TRUE(bar.onMouseMotion(motion(195, 400, held)));
  EXPECT_EQ(bar.position(), bar.maximum());
  EXPECT_TRUE(bar.onMouseButton(buttonRelease(195, 400)));
  EXPECT_FALSE(bar.dragging());
  EXPECT_FALSE(bar.onMouseMotion(motion(195, 0, held)));
}

// The release went to another widget (a key moved the focus, Escape left the screen): the thumb follows no
// pointer without a button.
TEST(ScrollBarTest, ADragEndsAtAMoveWithoutTheButton) {
  ScrollBar bar = barOver100(1000, 100);
  ASSERT_TRUE(bar.onMouseButton(buttonPress(195, bar.thumbTop() + 2)));
  const int position = bar.position();
  EXPECT_FALSE(bar.onMouseMotion(motion(195, 400)));
  EXPECT_FALSE(bar.dragging());
  EXPECT_EQ(bar.position(), position);
}

// Of 8 pixels 6 are usable, fewer than the minimum thumb of 10, so no distance is left to turn
// into a position.
TEST(ScrollBarTest, AShortBarHasNoTrackToDragAlong) {
  ScrollBar bar;
  bar.setup(true, 100, 5, 0, 0, 20, 8);
  EXPECT_LE(bar.thumbMetrics().track, 0);
  bar.onMouseButton(buttonPress(15, 3));
  EXPECT_FALSE(bar.dragging());
}

TEST(ScrollBarTest, ScrollingIntoViewShowsATallRangeFromItsTop) {
  ScrollBar bar = barOver100(1000, 100);
  // The visible part is 100 high: the end at 320 needs 320 - 100 = 220. The next range already
  // fits in 220 to 320, so nothing moves.
  EXPECT_EQ(bar.scrollIntoView(300, 320), 220);
  EXPECT_EQ(bar.scrollIntoView(230, 260), 220);
  EXPECT_EQ(bar.scrollIntoView(500, 800), 500);
  EXPECT_EQ(bar.scrollIntoView(-20, 0), 0);
}

}  // namespace
}  // namespace karvossa
