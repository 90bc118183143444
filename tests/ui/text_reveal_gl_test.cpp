// The reveal's clock seen in the pixels of the data set's standard font: one character some 100 pixels of
// advance into its line, and the rows of the lists, each drawn once at a chosen millisecond of the reveal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "render/shared_media.h"
#include "tests/ui/menu_screen_fixture.h"
#include "ui/archive_list.h"
#include "ui/font_metrics.h"
#include "ui/mail_list.h"
#include "ui/text_reveal.h"

namespace karvossa {
namespace {

using testing::UiFrame;

// A time the reveal, started at 0, truncates to exactly ms milliseconds.
float atMs(int ms) { return (static_cast<float>(ms) + 0.5f) / 1000; }

int brightestIn(const UiFrame& frame, const Rect& r) {
  int brightest = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) brightest = std::max(brightest, frame.brightness(x, y));
  return brightest;
}

class TextRevealDrawTest : public testing::MenuScreenTest {
 protected:
  // The brightest pixel of the line after one draw of a reveal started at 0.
  int brightestAfter(const std::function<void(TextReveal&)>& draw) {
    TextReveal reveal;
    reveal.elapsedMs(0);
    beginScreen();
    draw(reveal);
    return brightestIn(endScreen(), kLine);
  }

  static constexpr Rect kLine{100, 300, 900, 340};
};

TEST_F(TextRevealDrawTest, ACharacterFadesInOverThirtyMillisecondsAndTheGlowBandPassesItInTwoHundred) {
  // Spaces up to the character, so that it is the only thing drawn.
  const int space = charAdvance(standardFont, ' ');
  ASSERT_GT(space, 0);
  const int count = (100 + space - 1) / space;
  const int start = count * space;
  const std::string text = std::string(static_cast<size_t>(count), ' ') + "M";
  const auto plainAt = [&](int ms) {
    return brightestAfter([&](TextReveal& reveal) {
      reveal.drawText(atMs(ms), standardFont, text, {kLine.x0, kLine.y0}, {kLine.x1, kLine.y1}, 0);
    });
  };
  const auto glowAt = [&](int ms) {
    return brightestAfter([&](TextReveal& reveal) {
      reveal.drawGlow(atMs(ms), standardFont, text, {kLine.x0, kLine.y0}, {kLine.x1, kLine.y1}, 0);
    });
  };
  const int full = plainAt(5000);
  ASSERT_GT(full, 240);
  EXPECT_EQ(plainAt(start), 0) << "not reached yet";
  EXPECT_NEAR(plainAt(start + 15), full / 2, 12) << "half way through its fade";
  EXPECT_EQ(plainAt(start + 30), full);

  // The band: its front fades in over 30 pixels, full from 30 to 100 behind the front, then a 100-pixel tail.
  EXPECT_EQ(glowAt(start), 0);
  const int glowFull = glowAt(start + 60);
  EXPECT_GT(glowFull, 180);
  EXPECT_NEAR(glowAt(start + 15), glowFull / 2, 12);
  EXPECT_EQ(glowAt(start + 100), glowFull);
  EXPECT_NEAR(glowAt(start + 150), glowFull / 2, 12) << "the band's tail";
  EXPECT_EQ(glowAt(start + 200), 0) << "the band has passed";
  EXPECT_EQ(glowAt(start + 201), 0);
}

// Row k of a list appears k line heights of milliseconds after row 0 and fades in over 10 of them.
TEST_F(TextRevealDrawTest, EachListRowStartsOneLineHeightOfMillisecondsAfterTheOneAbove) {
  const int l = fontLineHeight(standardFont);
  MailList inbox(67, "");
  inbox.setRows({{"Your account", "Debt Office", false},
                 {"We miss you", "Mother", false},
                 {"Heard something", "Kell 41D", false},
                 {"Cell inspection", "Warden", false}});
  inbox.setRect({114, 200, 910, 200});
  ArchiveList archive(72);
  archive.titles = {"Prison regulations", "Fighter classes", "The RizoRar", "War report 12"};
  archive.setRect({114, 200, 380, 200 + 10 * l});
  const struct {
    const char* name;
    Widget& list;
  } lists[] = {{"inbox", inbox}, {"archive", archive}};
  for (const auto& c : lists) {
    SCOPED_TRACE(c.name);
    const auto rowsAt = [&](int ms) {
      c.list.relayout();
      c.list.draw(0);
      beginScreen();
      c.list.draw(atMs(ms));
      const UiFrame frame = endScreen();
      std::vector<int> rows;
      for (int k = 0; k < 4; ++k) rows.push_back(brightestIn(frame, {114, 200 + k * l, 910, 200 + (k + 1) * l}));
      return rows;
    };
    const std::vector<int> whole = rowsAt(5000);
    for (int k = 0; k < 4; ++k) ASSERT_GT(whole[k], 240) << k;
    const std::vector<int> rows = rowsAt(2 * l + 5);
    EXPECT_EQ(rows[0], whole[0]);
    EXPECT_EQ(rows[1], whole[1]);
    EXPECT_NEAR(rows[2], whole[2] / 2, 12) << "half way into its fade";
    EXPECT_EQ(rows[3], 0);
    EXPECT_EQ(rowsAt(2 * l)[2], 0) << "row 2 starts at " << 2 * l << " ms";
    EXPECT_EQ(rowsAt(2 * l + 10)[2], whole[2]);
  }
}

}  // namespace
}  // namespace karvossa
