/*
 * Pins down the numbers that the menu layout and the shared widget set are built from: rectangles,
 * row spacing, command ids, tooltips and slot phases. Nothing is drawn here. The tests read the
 * global widgets and fonts directly, so a test that alters one has to put it back.
 */
#include "ui/widget_set.h"

#include <gtest/gtest.h>

#include <set>

#include "render/shared_media.h"
#include "ui/menu_layout.h"

namespace karvossa {
namespace {

TEST(MenuLayoutTest, TheConstantsFollowFromTheUiSpace) {
  EXPECT_EQ(barHeight, 96);
  // The rectangles hang together: 116 is the bar height of 96 plus 20, and 652 is 768 less the
  // same 116.
  EXPECT_EQ(menuColumn, Vector2i(250, 196));
  EXPECT_EQ(menuArea, (Rect{20, 116, 1004, 652}));
  EXPECT_EQ(padRect, (Rect{100, 70, 924, 668}));
  EXPECT_EQ(padTextRect, (Rect{114, 81, 910, 657}));
  EXPECT_EQ(cornerRect, (Rect{0, 0, 984, 728}));
}

TEST(MenuLayoutTest, RowsOfMenuButtonsAreOnePointThreeLargeLinesApart) {
  std::array<uint16_t, kGlyphCount> widths;
  widths.fill(12);
  largeFont.buildFromGrid(nullptr, widths, 27, 0, 1);
  // 1.3 times the 27 given to the font is 35.1, and the step is the whole number 35.
  EXPECT_EQ(rowStep(), 35);
  // The font is a shared global, so the made-up one must not stay for other tests.
  largeFont.clear();
}

TEST(WidgetSetTest, TheWidgetsCarryTheirCommandsAndTooltips) {
  struct Case {
    const Widget& widget;
    int32_t id;
    const char* tooltip;
  };
  const Case cases[] = {
      {letterboxBar, 0, ""},
      {profileList, 8, ""},
      {startButton, 12, "Start game."},
      {continueButton, 12, "Continue game."},
      {manualButton, 10, "View manual.  Requires minimising the game."},
      {quitButton, 92, "Return to main menu."},
      {acceptButton, 21, "Accept changes."},
      {detailSlider, 29,
       "Effects bump mapping and object detail distances.  Higher improves quality at the cost of performance."},
      {noDefaultMusicCheck, 36,
       "If custom music is found in the Music folder, this will prevent the default battle music from being played."},
      {sensitivitySlider, 39, "Influences how sharp the ship turns when the mouse or joystick is moved."},
      {bindingRows[7], 54,
       "Increase or descreases the speed of the ship by the position of an axis.  Only for joystick axes."},
      {bindingRows[22], 63,
       "Lock current target.  The object will remain targeted until it is destroyed or this is pressed again."},
      {emailsEntry, 66, ""},
      {replyOptions, 69, ""},
      {missionButtons[2], 77, ""},
      {shipSlots[9], 89, ""},
      {resultsOkButton, 93, ""},
      {textView, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.widget.commandId(), c.id);
    EXPECT_STREQ(c.widget.tooltip(), c.tooltip) << c.id;
  }
  EXPECT_TRUE(textView.enabled()) << "views are enabled though they carry no command";
  EXPECT_FALSE(padFrame.enabled());
}

TEST(WidgetSetTest, TheBindingRowsUseEveryIdFromFortyToSixtyThreeButFiftySeven) {
  std::set<int32_t> ids;
  for (const BindingRow& row : bindingRows) ids.insert(row.commandId());
  // 40 to 63 are 24 numbers. With 57 absent, 23 distinct ids between these ends leave no other
  // gap.
  EXPECT_EQ(ids.size(), 23u);
  EXPECT_EQ(*ids.begin(), 40);
  EXPECT_EQ(*ids.rbegin(), 63);
  EXPECT_FALSE(ids.contains(57));
}

TEST(WidgetSetTest, ShipSlotsTurnEachAlittleBehindTheOneBefore) {
  // Slot 9, for example, stands at -1.35.
  for (int k = 0; k < kShipSlotCount; ++k) EXPECT_FLOAT_EQ(shipSlots[static_cast<size_t>(k)].phase(), -0.15f * k);
}

}  // namespace
}  // namespace karvossa
