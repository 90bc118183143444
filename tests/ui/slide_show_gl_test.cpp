// The story slide-show drawn with the data set's pictures and fonts, and the pictures slide_show.png (a
// narration over a framed slide, waiting for a click) and slide_caption.png (the verdict).
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/ui/menu_screen_fixture.h"
#include "tests/ui/widget_events.h"
#include "ui/slide_show.h"

namespace karvossa {
namespace {

using testing::UiFrame;

class SlideShowDrawTest : public testing::MenuScreenTest {
 protected:
  // Sets the menus' clock and the show's time to the same t, then returns the pixels drawn between
  // beginScreen and endScreen.
  UiFrame drawAt(float t) {
    menus_.now = t;
    beginScreen();
    show_.draw(t);
    return endScreen();
  }

  testing::RecordingMenus menus_;
  SlideShow show_{94};
};

// Slides are 600 x 450, framed centred from y 316: x 212 to 812.
constexpr Rect kSlide{212, 316, 812, 766};

TEST_F(SlideShowDrawTest, ANarrationStandsAboveTheFramedSlideAndTheHintAtTheBottomRight) {
  show_.addImage("Images/Intro/01.jpg", 0);
  addNarration(show_, "Ah, good.  You're awake.");
  show_.start(0);
  show_.advance(0);
  show_.advance(1.5f);
  const UiFrame frame = drawAt(13);
  frame.savePng("slide_show.png");
  EXPECT_GT(frame.litCount({0, 250, 1024, 300}), 100) << "the narration, bottom-aligned above the slide";
  // Together with the band above, this shows that the text grows upwards from the slide and not
  // down from the top.
  EXPECT_EQ(frame.litCount({0, 0, 1024, 240}), 0);
  EXPECT_GT(frame.litCount({700, 640, 924, 668}, 40), 30) << "Click to continue";
  // The two-pixel inset keeps the frame's edge out of the count.
  EXPECT_GT(frame.litCount({kSlide.x0 + 2, kSlide.y0 + 2, kSlide.x1 - 2, kSlide.y1 - 2}, 20), 20000);
  EXPECT_EQ(frame.litCount({0, 316, kSlide.x0 - 2, 650}, 20), 0);
}

TEST_F(SlideShowDrawTest, HalfWayThroughACrossFadeEachPictureWeighsHalf) {
  show_.addImage("Images/Intro/04.jpg", 0);
  // The fade takes two seconds, so 1 s is its middle, and at 2.5 s the second picture stands
  // alone.
  show_.addImage("Images/Intro/03.jpg", 2);
  show_.addPause(10);
  show_.start(0);
  const UiFrame earth = drawAt(0);
  const UiFrame half = drawAt(1);
  const UiFrame carrier = drawAt(2.5f);
  int compared = 0;
  // Samples 12 rows by 15 columns in three channels, 540 comparisons, staying 10 pixels clear of
  // the frame.
  for (int y = kSlide.y0 + 10; y < kSlide.y1 - 10; y += 37) {
    for (int x = kSlide.x0 + 10; x < kSlide.x1 - 10; x += 41) {
      for (int c = 0; c < 3; ++c) {
        const int expected = (earth.at(x, y)[c] + carrier.at(x, y)[c]) / 2;
        // The tolerance of 3 leaves room for rounding in the blend and in the integer division.
        ASSERT_LE(std::abs(half.at(x, y)[c] - expected), 3) << x << "," << y;
        ++compared;
      }
    }
  }
  // Fails if the loops ever stop covering the slide.
  EXPECT_GT(compared, 300);
}

TEST_F(SlideShowDrawTest, TheVerdictIsACentredCaption) {
  show_.addCaption(
      "You have been found guilty of crimes against the United Earth.\n\nYou will repay your debt to society by "
      "fighting.\n\nJudge of the Supreme High Court of the United Earth",
      0.5f);
  show_.addWaitForClick();
  show_.start(0);
  show_.advance(1);
  const UiFrame frame = drawAt(3);
  frame.savePng("slide_caption.png");
  const Rect text = frame.litExtent(110);
  // 512 and 384 are the middle of the 1024 x 768 screen.
  EXPECT_NEAR((text.x0 + text.x1) / 2, 512, 12);
  EXPECT_NEAR((text.y0 + text.y1) / 2, 384, 40);
}

}  // namespace
}  // namespace karvossa
