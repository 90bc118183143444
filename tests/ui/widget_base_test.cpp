/*
 * Checks the behaviour all widgets inherit: taking and losing the focus, reporting commands and
 * value changes, hit tests, the Enter test and the click sounds, followed by the cutting of long
 * texts. Reports are read from a RecordingMenus.
 */
#include <gtest/gtest.h>

#include <climits>

#include "audio/audio_system.h"
#include "tests/ui/widget_events.h"
#include "ui/text_format.h"
#include "ui/widget.h"

namespace karvossa {
namespace {

using testing::RecordingMenus;

// Adds nothing, so the tests see the base class alone.
class PlainWidget : public Widget {
 public:
  using Widget::Widget;
};

TEST(WidgetBaseTest, AWidgetWithoutCommandNeverTakesTheFocusNorReports) {
  RecordingMenus menus;
  // Command 0 makes a widget that is disabled from the start.
  PlainWidget label(0, "");
  EXPECT_FALSE(label.enabled());
  for (FocusMode mode : {FocusMode::Restore, FocusMode::First, FocusMode::Step}) EXPECT_FALSE(label.setFocus(mode));
  EXPECT_FALSE(label.focused());
  label.activate();
  label.notifyValueChanged();
  EXPECT_TRUE(menus.commands.empty());
  EXPECT_TRUE(menus.valueChanges.empty());
}

TEST(WidgetBaseTest, CommandsAndValueChangesAreReportedOnlyWhileEnabled) {
  RecordingMenus menus;
  PlainWidget button(12, "Start game.");
  EXPECT_STREQ(button.tooltip(), "Start game.");
  button.activate();
  button.notifyValueChanged();
  button.setEnabled(false);
  button.activate();
  button.notifyValueChanged();
  EXPECT_EQ(menus.commands, std::vector<int32_t>{12});
  EXPECT_EQ(menus.valueChanges, std::vector<int32_t>{12});
}

TEST(WidgetBaseTest, AFocusedWidgetDisabledMeanwhileCanStillLoseTheFocus) {
  PlainWidget button(3, "");
  ASSERT_TRUE(button.setFocus(FocusMode::First));
  button.setEnabled(false);
  // Lose must get through to a disabled widget, or it would keep the focus for good. Taking the
  // focus is refused.
  EXPECT_TRUE(button.setFocus(FocusMode::Lose));
  EXPECT_FALSE(button.focused());
  EXPECT_FALSE(button.setFocus(FocusMode::Restore));
}

TEST(WidgetBaseTest, RectsLeaveOutTheirRightAndBottomEdges) {
  PlainWidget widget(1, "");
  widget.setRect({0, 0, 10, 5});
  EXPECT_TRUE(widget.containsPoint(9, 4));
  EXPECT_FALSE(widget.containsPoint(10, 4));
  EXPECT_FALSE(widget.containsPoint(9, 5));
  EXPECT_FALSE(widget.containsPoint(-1, 0));
}

TEST(WidgetBaseTest, EnterIsToldByTheTranslatedCharacter) {
  EXPECT_TRUE(Widget::isEnterKey(testing::keyPress(SDLK_KP_ENTER, 13)));
  // Character 10 counts as Enter whatever the key, while Return without a character does not. Key
  // events therefore need SDL's translation to characters switched on.
  EXPECT_TRUE(Widget::isEnterKey(testing::keyPress(SDLK_j, 10)));
  EXPECT_FALSE(Widget::isEnterKey(testing::keyPress(SDLK_RETURN, 0)));
}

TEST(WidgetBaseTest, ClickSoundsWithoutLoadedSoundsDoNothing) {
  // Compared with the counts before, since the audio system is shared with other tests.
  const size_t waiting = audioSystem.waitingVoices().size(), active = audioSystem.activeVoices().size();
  Widget::playClickSound();
  Widget::playPadSound();
  EXPECT_EQ(audioSystem.waitingVoices().size(), waiting) << "no voice is made for a sound not loaded";
  EXPECT_EQ(audioSystem.activeVoices().size(), active);
}

TEST(TextFormatTest, OnlyTextsLongerThanTheSlackAreCut) {
  // The limit is 4 + 3 = 7: eight characters are cut to four plus dots, while seven stay whole.
  EXPECT_EQ(truncateText("abcdefgh", 4, 3), "abcd...");
  EXPECT_EQ(truncateText("abcdefg", 4, 3), "abcdefg");
  EXPECT_EQ(truncateText("", 0, 0), "");
}

}  // namespace
}  // namespace karvossa
