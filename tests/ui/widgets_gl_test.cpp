// Every kind of widget drawn at its place in the 1024 x 768 UI space with the data set's fonts and pictures,
// and the picture widgets.png of the whole set in its states.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>

#include "render/model.h"
#include "render/resource_cache.h"
#include "render/shared_media.h"
#include "render/tiled_image.h"
#include "tests/ui/menu_screen_fixture.h"
#include "tests/ui/widget_events.h"
#include "ui/label.h"
#include "ui/menu_layout.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"

namespace karvossa {
namespace {

using testing::UiFrame;

// Holds one model and one picture for the whole suite, so they are loaded once and not for each
// test. The widgets themselves are globals: what a test sets on them is still there for the next
// one.
class WidgetsDrawTest : public testing::MenuScreenTest {
 protected:
  static void SetUpTestSuite() {
    // This function hides the base class's one of the same name, so that has to be called by hand,
    // and before anything is loaded.
    MenuScreenTest::SetUpTestSuite();
    ship.reset(ResourceCache::acquireModel("Models/Humans/Barracuda.model"));
    ResourceCache::loadPending();
    picture.load("Images/Environment/Planet3.jpg");
  }
  static void TearDownTestSuite() {
    // Gives things back in the reverse order, before the base class takes down what it set up.
    picture.release();
    ship.release();
    MenuScreenTest::TearDownTestSuite();
  }

  // Draws the widget twice, so that a text revealed from the first draw is whole at the second.
  UiFrame drawAlone(Widget& widget) {
    beginScreen();
    widget.draw(0);
    // Wipes the pixels of the first draw, so the returned frame shows only the second one, 30
    // seconds on.
    glClear(GL_COLOR_BUFFER_BIT);
    widget.draw(30);
    return endScreen();
  }

  static inline ModelHandle ship;
  static inline TiledImage picture;
  testing::RecordingMenus menus;
};

Rect grown(const Rect& r, int by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

// Shared edges count as within.
bool within(const Rect& inner, const Rect& outer) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

constexpr Rect kSettingsRow{270, 216, 754, 248};
constexpr Rect kPadContent{114, 130, 910, 600};

// Gives the content widgets something to show. The lists and the view that are filled by adding
// are cleared first, so calling this again does not pile up entries; the others are assigned
// whole.
void fillContents() {
  resolutionList.clear();
  for (const char* mode : {"640x480", "800x600", "1024x768", "1280x1024"}) resolutionList.addItem(mode, 0);
  resolutionList.select(2);
  nameEntry.setText("Harlan Voss");
  mailList.setRows({{"Your account, week 3", "Debt Office", true},
                    {"We miss you", "Mother", false},
                    {"Heard something", "Kell 41D", false}});
  archiveList.titles = {"Prison regulations", "Fighter classes", "The RizoRar", "War report 12"};
  profileList.entries = {{"Harlan Voss", "Players/a"}, {"Dax Ormond", "Players/b"}};
  replyOptions.clear();
  replyOptions.addItem("Pay the fine and keep quiet.");
  replyOptions.addItem("Refuse. They can add it to the debt.");
  textView.clear();
  textView.addParagraph("Squad seven flies cover for the carrier. Keep the bombers off the hangar.", 0, 1, 1, 1);
  textView.addText("Reward: $2,500,000", 20, 60, 1, 0.9f, 0.65f);
}

struct PlaceCase {
  const char* name;
  Widget& widget;
  Rect rect;
  int slack;  // how far drawing may reach outside the rect
};

// Two checks for each widget: more than 30 lit pixels inside its own rectangle, so it drew at all,
// and no lit pixel beyond the slack. The slider, with slack 2 on {270, 216, 754, 248}, must stay
// within {268, 214, 756, 250}.
TEST_F(WidgetsDrawTest, EachKindOfWidgetDrawsAtItsPlace) {
  fillContents();
  shipSlots[0].setModel(ship.get());
  shipView.setModel(ship.get(), 0);
  missionButtons[0].picture = &picture;
  debtLabel.setText("Debt: $499,120,000");
  padFrame.setTitle("PAD Version 3.0 / Inbox");
  const PlaceCase cases[] = {
      {"menu panel", menuPanel, {250, 196, 774, 460}, 2},
      {"menu button", startButton, cornerRect, 3},
      {"check box", fullscreenCheck, kSettingsRow, 2},
      {"slider", detailSlider, kSettingsRow, 2},
      {"drop-down list", resolutionList, kSettingsRow, 3},
      {"binding row", bindingRows[0], {220, 136, 804, 156}, 2},
      {"text entry", nameEntry, {300, 400, 724, 430}, 2},
      {"profile list", profileList, {300, 200, 724, 380}, 2},
      {"option list", replyOptions, {200, 300, 824, 300}, 2},
      {"pad frame", padFrame, padRect, 2},
      {"pad entry", emailsEntry, {150, 150, 600, 170}, 2},
      {"text button", padBackButton, {114, 620, 300, 650}, 2},
      {"label", debtLabel, padTextRect, 2},
      {"mail list", mailList, {100, 160, 924, 160}, 2},
      {"archive list", archiveList, {114, 130, 380, 600}, 2},
      {"text view", textView, kPadContent, 2},
      {"image button", missionButtons[0], {114, 130, 434, 370}, 3},
      {"model button", shipSlots[0], {114, 130, 274, 250}, 2},
      {"model view", shipView, {500, 200, 900, 500}, 2},
  };
  for (const PlaceCase& c : cases) {
    c.widget.setRect(c.rect);
    c.widget.relayout();
    if (&c.widget == &shipView) shipView.moveTo(c.rect);
    // Read back after the layout, because the rectangle given may not be the final one: the option
    // list and the mail list start with no height, and an empty rectangle could hold no lit
    // pixels.
    const Rect placed = c.widget.getRect();
    const UiFrame frame = drawAlone(c.widget);
    const Rect lit = frame.litExtent(20);
    EXPECT_GT(frame.litCount(placed, 20), 30) << c.name;
    EXPECT_TRUE(within(lit, grown(placed, c.slack)))
        << c.name << " drew " << lit.x0 << "," << lit.y0 << " to " << lit.x1 << "," << lit.y1;
  }
}

TEST_F(WidgetsDrawTest, TheLetterboxBarsFrameTheMenuArea) {
  letterboxBar.setRect(menuArea);
  beginScreen();
  // A grey background tells the black bars apart from places that were never painted.
  glClearColor(0.5f, 0.5f, 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  enterUiState(UiState::MainMenu);
  setStatusTextSource([] { return "Start game."; });
  letterboxBar.draw(0);
  // The text source and the UI state are global, so both are changed back once the bars are drawn.
  setStatusTextSource(nullptr);
  enterUiState(UiState::InFlight);
  const UiFrame frame = endScreen();
  // Rows 115 and 652 are the bar rows next to the menu area; 116 and 651 below are its first and
  // last rows and keep the grey. Column 5 lies left of the menu area, so this also shows that
  // there are no bars at the sides.
  for (int y : {0, 20, 115, 652, 700, 767}) EXPECT_LT(frame.brightness(5, y), 10) << y;
  EXPECT_NEAR(frame.brightness(5, 116), 128, 2);
  EXPECT_NEAR(frame.brightness(5, 651), 128, 2);
  // These three rectangles lie wholly within the bars, so the grey of 128 cannot add to the
  // counts.
  EXPECT_GT(frame.litCount({0, 28, 1024, 116}, 90), 1000) << "the title";
  EXPECT_GT(frame.litCount({20, 652, 300, 768}, 90), 20) << "the tooltip";
  EXPECT_GT(frame.litCount({900, 0, 1024, 20}, 30), 10) << "the version";
}

TEST_F(WidgetsDrawTest, FocusTintsAndDisabledWidgetsAreGrey) {
  MenuButton& button = settingsButton;
  button.setRect({400, 300, 624, 340});
  // Sums blue minus red over the button and 10 pixels around it. White and grey pixels add
  // nothing, so only a tint moves the sum, and brightness alone does not.
  const auto blueOverRed = [](const UiFrame& frame) {
    long sum = 0;
    for (int y = 290; y < 350; ++y)
      for (int x = 390; x < 634; ++x) sum += frame.at(x, y)[2] - frame.at(x, y)[0];
    return sum;
  };
  const UiFrame plain = drawAlone(button);
  button.setFocus(FocusMode::Restore);
  const UiFrame focused = drawAlone(button);
  button.setFocus(FocusMode::Lose);
  button.setEnabled(false);
  const UiFrame disabled = drawAlone(button);
  // The button is shared with other tests, so it must not stay disabled.
  button.setEnabled(true);
  EXPECT_GT(blueOverRed(focused), blueOverRed(plain) + 2000);
  int brightest = 0;
  for (int y = 290; y < 350; ++y)
    for (int x = 390; x < 634; ++x) brightest = std::max(brightest, disabled.brightness(x, y));
  // The lower bound shows that the disabled button is still drawn, the upper one that nothing in
  // it comes near full white.
  EXPECT_GT(brightest, 100);
  EXPECT_LT(brightest, 140);
}

TEST_F(WidgetsDrawTest, TheGlowBandRunsWithTheRevealFrontAndThenGoesOut) {
  Label label("Debt: $499,120,000", 0, true);
  label.setRect({200, 300, 800, 340});
  const auto glowAt = [&](float t) {
    beginScreen();
    label.drawGlow(t);
    return endScreen().litExtent(20);
  };
  // The first draw starts the reveal, so its frame is thrown away. The next two look 0.08 and 0.3
  // seconds into it.
  glowAt(5);
  const Rect early = glowAt(5.08f);
  const Rect later = glowAt(5.3f);
  EXPECT_GT(early.x1, early.x0);
  EXPECT_GT(later.x1, early.x1) << "the band moves along the text";
  // The left edge has to move too; otherwise a glow that merely grew longer would pass.
  EXPECT_GT(later.x0, early.x0);
  EXPECT_EQ(glowAt(10000006), Rect{}) << "nothing once the reveal is over";
}

TEST_F(WidgetsDrawTest, ACheckedBoxShowsItsMark) {
  fullscreenCheck.setRect(kSettingsRow);
  // A 14 by 14 square, from (473, 225) to (487, 239), where the mark goes. It has to be fully dark
  // while the box is unchecked, so the box's outline must lie outside it.
  const Rect inside{kSettingsRow.x0 + 203, kSettingsRow.y0 + 9, kSettingsRow.x0 + 217, kSettingsRow.y0 + 23};
  fullscreenCheck.checked = false;
  EXPECT_EQ(drawAlone(fullscreenCheck).litCount(inside), 0);
  fullscreenCheck.checked = true;
  EXPECT_GT(drawAlone(fullscreenCheck).litCount(inside), 20);
  fullscreenCheck.checked = false;
}

}  // namespace
}  // namespace karvossa
