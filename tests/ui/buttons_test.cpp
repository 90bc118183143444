/*
 * Drives single menu widgets without a screen around them: each test builds one, gives it a
 * rectangle or text, and feeds it presses, keys or draw times. The commands the widgets send
 * collect in the fixture's RecordingMenus, and fixed-width fonts make caption sizes exact numbers.
 */
#include <gtest/gtest.h>

#include "tests/ui/widget_events.h"
#include "ui/image_button.h"
#include "ui/label.h"
#include "ui/menu_button.h"
#include "ui/model_button.h"
#include "ui/pad_frame.h"
#include "ui/text_button.h"

namespace karvossa {
namespace {

using testing::buttonPress;
using testing::enterKey;
using testing::RecordingMenus;

class ButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::useStandInFonts(); }
  RecordingMenus menus;
};

// The final list shows that the refused wheel press sent nothing: 11 comes from the wheel, and 75
// only from the ordinary press after it.
TEST_F(ButtonsTest, TheWheelActivatesAMenuButtonButNotAPictureButton) {
  MenuButton menuButton(11, "Settings", 0, "");
  menuButton.setRect({100, 100, 300, 140});
  ImageButton picture(75);
  picture.setRect({100, 100, 300, 140});
  EXPECT_TRUE(menuButton.onMouseButton(buttonPress(150, 120, SDL_BUTTON_WHEELDOWN)));
  EXPECT_FALSE(picture.onMouseButton(buttonPress(150, 120, SDL_BUTTON_WHEELDOWN)));
  EXPECT_FALSE(picture.chosen);
  EXPECT_TRUE(picture.onMouseButton(buttonPress(150, 120)));
  EXPECT_TRUE(picture.chosen);
  EXPECT_EQ(menus.commands, (std::vector<int32_t>{11, 75}));
}

// The right and bottom edges stay at 984 and 728 while the other two close in on five characters
// by one line. The press at (10, 10) lies in the rectangle first set but outside the shrunk one.
TEST_F(ButtonsTest, AMenuButtonShrinksToItsCaption) {
  MenuButton button(12, "Start", 16 | 4, "");
  button.setRect({0, 0, 984, 728});
  button.relayout();
  const int width = 5 * testing::kStandInAdvance;
  EXPECT_EQ(button.getRect(), (Rect{984 - width, 728 - testing::kStandInLine, 984, 728}));
  EXPECT_FALSE(button.onMouseButton(buttonPress(10, 10)));
  EXPECT_TRUE(button.onKey(enterKey()));
}

TEST_F(ButtonsTest, AShipSlotWithoutItsModelIsInert) {
  ModelButton slot(80, 0);
  slot.setRect({0, 0, 100, 100});
  slot.setShowModel(false);
  EXPECT_FALSE(slot.setFocus(FocusMode::Restore));
  EXPECT_FALSE(slot.onKey(enterKey()));
  EXPECT_FALSE(slot.onMouseButton(buttonPress(50, 50)));
  slot.draw(1);
  slot.setShowModel(true);
  EXPECT_TRUE(slot.setFocus(FocusMode::Restore));
  EXPECT_TRUE(slot.onKey(enterKey()));
  EXPECT_EQ(menus.commands, std::vector<int32_t>{80});
}

// The draw at 0 starts the reveal and the one at 20000000 is late enough to have ended it. Only a
// text that differs may start it again.
TEST_F(ButtonsTest, SettingTheSameTextLeavesTheRevealAlone) {
  Label label("Week 3", 0, true);
  label.draw(0);
  label.draw(20000000);
  ASSERT_FALSE(label.reveal().shown());
  label.setText("Week 3");
  label.draw(20000001);
  EXPECT_FALSE(label.reveal().shown());
  label.setText("Week 4");
  label.draw(20000002);
  EXPECT_TRUE(label.reveal().shown());
}

// The title keeps what the new text shares with the whole previous one, and the subtitle gets the
// rest. From "/ Inbox / Message" to "/ Archive" the shared part ends just after the slash and
// space.
TEST_F(ButtonsTest, ANewPadTitleTypesInOnlyItsChangedEnd) {
  PadFrame frame;
  frame.setTitle("PAD Version 3.0 / Inbox");
  EXPECT_EQ(frame.title(), "");
  EXPECT_EQ(frame.subTitle(), "PAD Version 3.0 / Inbox");
  frame.setTitle("PAD Version 3.0 / Inbox / Message");
  EXPECT_EQ(frame.title(), "PAD Version 3.0 / Inbox");
  EXPECT_EQ(frame.subTitle(), " / Message");
  frame.setTitle("PAD Version 3.0 / Archive");
  EXPECT_EQ(frame.title(), "PAD Version 3.0 / ");
  EXPECT_EQ(frame.subTitle(), "Archive");
}

// The first greyAt call after arming fixes the start, so asking at 10 gives 10 + 2 = 12. The calls
// must therefore stay in this order.
TEST_F(ButtonsTest, AnArmedPulseStartsTwoSecondsAfterTheNextDraw) {
  TextButton reply(68, "Reply", 0);
  reply.armPulse();
  EXPECT_FLOAT_EQ(reply.greyAt(10), 1);
  EXPECT_FLOAT_EQ(reply.pulseStart(), 12);
  EXPECT_FLOAT_EQ(reply.greyAt(12.25f), 0.8f) << "the first dip";
  EXPECT_FLOAT_EQ(reply.greyAt(13.5f), 1) << "the quiet second";
  reply.stopPulse();
  EXPECT_FLOAT_EQ(reply.greyAt(12.25f), 1);
}

TEST_F(ButtonsTest, ADisabledButtonDoesNotPulseButItsPulseIsStillTimed) {
  TextButton reply(68, "Reply", 0);
  reply.setEnabled(false);
  reply.armPulse();
  EXPECT_FLOAT_EQ(reply.greyAt(5), 0.5f);
  EXPECT_FLOAT_EQ(reply.pulseStart(), 7);
  // Here 7.25 is a quarter second into the pulse, where an enabled button dips to 0.8; the
  // disabled grey stays at 0.5.
  EXPECT_FLOAT_EQ(reply.greyAt(7.25f), 0.5f);
  EXPECT_TRUE(reply.onKey(enterKey()));
  EXPECT_TRUE(menus.commands.empty());
}

}  // namespace
}  // namespace karvossa
