#include <gtest/gtest.h>

#include <string>

#include "core/input_action.h"
#include "tests/ui/widget_events.h"
#include "ui/binding_row.h"
#include "ui/check_box.h"
#include "ui/drop_down_list.h"
#include "ui/option_list.h"
#include "ui/slider.h"
#include "ui/text_entry.h"

namespace karvossa {
namespace {

using testing::buttonPress;
using testing::buttonRelease;
using testing::doubleClick;
using testing::enterKey;
using testing::keyPress;
using testing::kStandInAdvance;
using testing::kStandInLine;
using testing::motion;
using testing::RecordingMenus;

class ValueControlsTest : public ::testing::Test {
 protected:
  // Has to come before any relayout, which measures text with these fonts.
  void SetUp() override { testing::useStandInFonts(); }
  RecordingMenus menus;
};

TEST_F(ValueControlsTest, EnterTogglesACheckBoxAndReportsItAClickOnlyToggles) {
  CheckBox box(24, "Fullscreen", "");
  box.setRect({270, 216, 754, 248});
  EXPECT_TRUE(box.onKey(enterKey()));
  EXPECT_TRUE(box.checked);
  // The box begins 200 right of the row's left edge and is 32 wide, so 470 + 31 is its last column
  // and 470 + 32 the first one outside.
  EXPECT_TRUE(box.onMouseButton(buttonPress(470 + 31, 216 + 31)));
  EXPECT_FALSE(box.checked);
  EXPECT_FALSE(box.onMouseButton(buttonPress(470 + 32, 220))) << "right of the box";
  EXPECT_FALSE(box.onMouseButton(buttonPress(300, 220))) << "on the caption";
  // Two toggles but a single entry: Enter reports the change, the click does not.
  EXPECT_EQ(menus.valueChanges, std::vector<int32_t>{24});
}

TEST_F(ValueControlsTest, SliderKeysStepBySixteenthsAndStopAtTheQuarters) {
  struct Case {
    float from;
    SDLKey key;
    float to;
  };
  // A step is 1/16 = 0.0625, but a quarter lying in the way stops it: 0.2 + 0.0625 = 0.2625 would
  // pass 0.25, so the result is 0.25. From 0.25 itself nothing lies in the way and the full step
  // gives 0.3125. The ends 0 and 1 hold in the same way.
  const Case cases[] = {
      {0.2f, SDLK_RIGHT, 0.25f}, {0.25f, SDLK_RIGHT, 0.3125f}, {0.25f, SDLK_LEFT, 0.1875f}, {0.3f, SDLK_LEFT, 0.25f},
      {0.97f, SDLK_RIGHT, 1},    {0.03f, SDLK_LEFT, 0},        {0.7f, SDLK_RIGHT, 0.75f},   {0.55f, SDLK_LEFT, 0.5f},
  };
  Slider slider(33, "Music volume", "");
  slider.setRect({270, 216, 754, 248});
  for (const Case& c : cases) {
    slider.setValue(c.from);
    EXPECT_TRUE(slider.onKey(keyPress(c.key)));
    EXPECT_FLOAT_EQ(slider.value(), c.to) << c.from;
  }
  EXPECT_FALSE(slider.onKey(keyPress(SDLK_UP)));
  // One command for each arrow key. Neither setValue nor the refused Up key adds one.
  EXPECT_EQ(menus.commands.size(), std::size(cases));
}

TEST_F(ValueControlsTest, APressSetsTheSliderExactlyAndADragSnaps) {
  Slider slider(33, "Music volume", "");
  slider.setRect({270, 216, 780, 248});
  // The track starts 205 right of the row's left edge and ends 5 before its right edge: from 475
  // to 775, a span of 300. The point at 24 percent is 475 + 72 = 547.
  const int a = 270 + 205;
  const int span = 780 - 5 - a;
  const int at24 = a + span * 24 / 100;
  EXPECT_TRUE(slider.onMouseButton(buttonPress(at24, 230)));
  EXPECT_NEAR(slider.value(), 0.24f, 0.001f);
  const uint8_t held = SDL_BUTTON(SDL_BUTTON_LEFT);
  // The pointer is still on the pressed pixel, yet the value changes from 0.24 to 0.25: a press
  // takes the exact place, while a drag snaps to a nearby quarter.
  EXPECT_TRUE(slider.onMouseMotion(motion(at24, 230, held)));
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  slider.onMouseMotion(motion(a + span * 99 / 100, 230, held));
  EXPECT_FLOAT_EQ(slider.value(), 1);
  // Left of the track, so the value is held at 0.
  slider.onMouseMotion(motion(a - 50, 230, held));
  EXPECT_FLOAT_EQ(slider.value(), 0);
  EXPECT_FALSE(slider.onKey(keyPress(SDLK_RIGHT))) << "keys wait while dragging";
  // The release ends the drag although it is not consumed. The motion after it still carries a
  // held button and must be ignored, so the slider has to remember its own drag and cannot go by
  // the button mask.
  EXPECT_FALSE(slider.onMouseButton(buttonRelease(a, 230)));
  EXPECT_FALSE(slider.onMouseMotion(motion(a + span / 2, 230, held)));
  EXPECT_FALSE(slider.onMouseButton(buttonPress(300, 230))) << "on the caption";
}

class TextEntryTest : public ValueControlsTest {
 protected:
  void SetUp() override {
    // The fonts come first, because relayout takes the entry's height from the line height.
    ValueControlsTest::SetUp();
    entry.setRect({300, 400, 724, 430});
    entry.relayout();
  }
  void type(const std::string& text) {
    // Sent without a known key symbol, so only the translated character can make the entry accept
    // it.
    for (char c : text) entry.onKey(keyPress(SDLK_UNKNOWN, static_cast<uint16_t>(c)));
  }
  TextEntry entry{5, ""};
};

TEST_F(TextEntryTest, RelayoutFitsOneLineAroundTheOldCentre) {
  EXPECT_EQ(entry.getRect().y1 - entry.getRect().y0, kStandInLine + 10);
  // The old rect from 400 to 430 has its centre at 415. The new height is 16 + 10 = 26, so the
  // bottom lies at 415 + 13 = 428.
  EXPECT_EQ(entry.getRect().y1, 415 + (kStandInLine + 10) / 2);
}

TEST_F(TextEntryTest, EditingKeysWorkOnTheCaretOrTheSelection) {
  struct Case {
    const char* text;
    int selectionStart, caret;
    SDLKey key;
    uint16_t unicode;
    const char* result;
    int resultCaret;
  };
  // With a selection, Backspace, Delete and typing act on all of it, while Left and Right only
  // drop it and go to its start or end. Without one, a key that has nothing to remove or nowhere
  // to go leaves text and caret as they were.
  const Case cases[] = {
      {"abc", 3, 3, SDLK_BACKSPACE, 8, "ab", 2},  {"abc", 0, 3, SDLK_x, 'x', "x", 1},
      {"abc", 0, 0, SDLK_BACKSPACE, 8, "abc", 0}, {"abc", 1, 1, SDLK_DELETE, 127, "ac", 1},
      {"abc", 3, 3, SDLK_DELETE, 127, "abc", 3},  {"abcd", 1, 3, SDLK_DELETE, 127, "ad", 1},
      {"abcd", 3, 1, SDLK_BACKSPACE, 8, "ad", 1}, {"abc", 1, 1, SDLK_LEFT, 0, "abc", 0},
      {"abc", 0, 0, SDLK_LEFT, 0, "abc", 0},      {"abc", 3, 3, SDLK_RIGHT, 0, "abc", 3},
      {"abcd", 1, 3, SDLK_LEFT, 0, "abcd", 1},    {"abcd", 1, 3, SDLK_RIGHT, 0, "abcd", 3},
      {"abc", 2, 2, SDLK_HOME, 0, "abc", 0},      {"abc", 0, 0, SDLK_END, 0, "abc", 3},
      {"ab", 1, 1, SDLK_SPACE, ' ', "a b", 2},
  };
  for (const Case& c : cases) {
    entry.setText(c.text);
    // A drag from one end to the other makes the selection.
    const auto xOf = [&](int index) { return 305 + index * kStandInAdvance; };
    // Text begins 5 inside the entry, so the place before character 3 is 305 + 24 = 329. Equal
    // start and caret make the drag a plain click, which leaves no selection.
    entry.onMouseButton(buttonPress(xOf(c.selectionStart), 415));
    // The motion names no held button, so the entry must know from the press that a drag is going
    // on.
    entry.onMouseMotion(motion(xOf(c.caret), 415));
    entry.onMouseButton(buttonRelease(xOf(c.caret), 415));
    // A drag to the left has its caret at the lower end, and the selection must still start there.
    if (c.selectionStart > c.caret) {
      ASSERT_EQ(entry.selectionStart(), c.caret);
    }
    // Consumed even when nothing changes, such as Left at the start of the text.
    EXPECT_TRUE(entry.onKey(keyPress(c.key, c.unicode)));
    EXPECT_EQ(entry.text(), c.result) << c.text << " key " << c.key;
    EXPECT_EQ(entry.caret(), c.resultCaret) << c.text << " key " << c.key;
  }
}

TEST_F(TextEntryTest, OnlyCharactersFromSpaceToTheClosingBraceAreTyped) {
  type("Joe {7} / x");
  EXPECT_EQ(entry.text(), "Joe {7} / x");
  // 126 is the first character above the closing brace. 0x263A would turn into 0x3A, a colon, if
  // it were cut to one byte, so the whole 16 bits must be compared.
  for (uint16_t refused : {126, 127, 31, 9, 200, 0x263A}) {
    EXPECT_FALSE(entry.onKey(keyPress(SDLK_UNKNOWN, refused))) << refused;
  }
  EXPECT_EQ(entry.text(), "Joe {7} / x");
  EXPECT_TRUE(entry.onKey(keyPress(SDLK_RETURN, 13)));
  // The only command is the one from Return. Typing sends none.
  EXPECT_EQ(menus.commands, std::vector<int32_t>{5});
}

TEST_F(TextEntryTest, TheEntryScrollsToKeepTheCaretInView) {
  const int width = 724 - 300;
  type(std::string(100, 'w'));
  // The text is 800 wide and the entry 424. With a margin of 5 on both sides the scroll is 800 -
  // 424 + 10 = 386, which keeps the caret at the end in view.
  EXPECT_EQ(entry.scroll(), 100 * kStandInAdvance - width + 10);
  entry.onKey(keyPress(SDLK_HOME));
  EXPECT_EQ(entry.scroll(), 0);
}

TEST_F(TextEntryTest, ADoubleClickSelectsEverything) {
  type("Prisoner");
  EXPECT_TRUE(entry.onMouseButton(doubleClick(320, 415)));
  EXPECT_EQ(entry.selectionStart(), 0);
  EXPECT_EQ(entry.caret(), 8);
  // The whole text is selected, so the first typed character replaces it.
  type("Z");
  EXPECT_EQ(entry.text(), "Z");
  EXPECT_FALSE(entry.onMouseButton(buttonPress(100, 100))) << "outside";
}

class DropDownTest : public ValueControlsTest {
 protected:
  // Gives each item a value that differs from its index, and lays the list out only once the items
  // and the rect are there.
  void fill(int count) {
    for (int i = 0; i < count; ++i) list.addItem("Mode " + std::to_string(i), i * 10);
    list.setRect({270, 216, 754, 248});
    list.relayout();
  }
  DropDownList list{23, "Resolution", ""};
};

TEST_F(DropDownTest, AnOpenListIsAtMostTenLinesTall) {
  fill(25);
  list.onKey(enterKey());
  ASSERT_TRUE(list.isOpen());
  // 25 lines would need 400 pixels, so the height is held at 160 and a scroll bar 10 wide appears.
  // The short list below gets its 48 pixels of lines plus 12 of margin, and no bar.
  EXPECT_EQ(list.listRect().y1 - list.listRect().y0, 10 * kStandInLine);
  EXPECT_EQ(list.scrollBar().width(), 10);
  DropDownList shortList(26, "Texture filter", "");
  for (const char* item : {"Nearest", "Linear", "Trilinear"}) shortList.addItem(item, 0);
  shortList.setRect({270, 216, 754, 248});
  shortList.onMouseButton(buttonPress(600, 230));
  ASSERT_TRUE(shortList.isOpen());
  EXPECT_EQ(shortList.listRect().y1 - shortList.listRect().y0, 3 * kStandInLine + 12);
  EXPECT_EQ(shortList.scrollBar().width(), 0);
}

TEST_F(DropDownTest, EscapeAndTheLossOfFocusBringBackTheChoiceAtOpening) {
  fill(5);
  list.select(2);
  for (int way = 0; way < 3; ++way) {
    // The second way out takes the focus away, so it is given back at the start of each round.
    list.setFocus(FocusMode::Restore);
    list.onKey(enterKey());
    list.onKey(keyPress(SDLK_DOWN));
    list.onKey(keyPress(SDLK_RIGHT));
    // Right moves the choice down just as Down does: from 2 to 3 to 4.
    EXPECT_EQ(list.selectedIndex(), 4);
    EXPECT_EQ(list.choiceAtOpening(), 2);
    if (way == 0) {
      EXPECT_TRUE(list.onKey(keyPress(SDLK_ESCAPE)));
    } else if (way == 1) {
      list.setFocus(FocusMode::Lose);
    } else {
      EXPECT_TRUE(list.onMouseButton(buttonPress(300, 230))) << "on the caption";
    }
    EXPECT_FALSE(list.isOpen());
    // Back at 2, so the next round opens from the same choice.
    EXPECT_EQ(list.selectedIndex(), 2);
  }
}

TEST_F(DropDownTest, EnterClosesTheListAndReportsAChangedChoice) {
  fill(5);
  list.onKey(enterKey());
  // Drops whatever opening the list reported, so that the count below covers only Up, Down and the
  // closing Enter.
  menus.valueChanges.clear();
  list.onKey(keyPress(SDLK_UP));
  EXPECT_EQ(list.selectedIndex(), 0) << "held at the first item";
  list.onKey(keyPress(SDLK_DOWN));
  EXPECT_TRUE(list.onKey(enterKey()));
  EXPECT_FALSE(list.isOpen());
  EXPECT_EQ(list.selectedIndex(), 1);
  EXPECT_EQ(menus.valueChanges, (std::vector<int32_t>{23, 23, 23}));
  EXPECT_FALSE(list.onKey(keyPress(SDLK_DOWN))) << "closed";
}

TEST_F(DropDownTest, AClickOnARowChoosesItAndAClickOutsideCloses) {
  fill(5);
  list.onMouseButton(buttonPress(600, 230));
  const Rect rows = list.listRect();
  // The rows begin 6 below the top of the list. Three rows of 16 and 2 pixels more lead into the
  // fourth, which has index 3.
  EXPECT_TRUE(list.onMouseButton(buttonPress(rows.x0 + 20, rows.y0 + 6 + 3 * kStandInLine + 2)));
  EXPECT_EQ(list.selectedIndex(), 3);
  EXPECT_FALSE(list.isOpen());
  list.onMouseButton(buttonPress(600, 230));
  // The click closes the list but is not consumed, so whatever lies under the pointer can still
  // have it.
  EXPECT_FALSE(list.onMouseButton(buttonPress(10, 10)));
  EXPECT_FALSE(list.isOpen());
  EXPECT_EQ(list.selectedIndex(), 3);
}

TEST_F(DropDownTest, SelectingInAnEmptyListStaysAtTheFirstPlace) {
  // With no items neither a high nor a negative index may stick. The choice stays at 0, ready for
  // the items added later.
  list.select(3);
  list.select(-2);
  EXPECT_EQ(list.selectedIndex(), 0);
  fill(3);
  list.selectByText("Mode 2");
  EXPECT_EQ(list.selectedIndex(), 2);
  // A text that matches no item leaves the choice alone.
  list.selectByText("Mode 9");
  EXPECT_EQ(list.selectedIndex(), 2);
  list.select(7);
  EXPECT_EQ(list.selectedIndex(), 2);
}

TEST_F(ValueControlsTest, OptionListsSelectByArrowsAndPointer) {
  OptionList options(69);
  options.setRect({200, 300, 824, 300});
  EXPECT_FALSE(options.setFocus(FocusMode::First)) << "no items";
  options.addItem("Yes, I will pay.");
  std::string longReply;
  // 300 characters of 8 make 2400 pixels in a list 624 wide, which forces several lines.
  for (int i = 0; i < 100; ++i) longReply += "no ";
  options.addItem(longReply);
  options.relayout();
  const int wrapped = options.items()[1].height;
  EXPECT_EQ(options.items()[0].height, kStandInLine + 8);
  EXPECT_GT(wrapped, 2 * kStandInLine);
  // Each item takes its height plus a gap of 12, and the last gap is taken off again: 300 + 24 +
  // 12 + the wrapped height.
  EXPECT_EQ(options.getRect().y1, 300 - 12 + (kStandInLine + 20) + (wrapped + 12));
  // Entering by a step lands on the last item, so a following Down has nowhere to go and is left
  // to others, as is Up at the first.
  EXPECT_TRUE(options.setFocus(FocusMode::Step));
  EXPECT_EQ(options.selected, 1);
  EXPECT_FALSE(options.onKey(keyPress(SDLK_DOWN)));
  EXPECT_TRUE(options.onKey(keyPress(SDLK_UP)));
  EXPECT_FALSE(options.onKey(keyPress(SDLK_UP)));
  // The first item ends at 324 and the second begins at 336. This point, 330, is the middle of the
  // gap and already counts for the second.
  EXPECT_TRUE(options.onMouseMotion(motion(400, 300 - 6 + kStandInLine + 8 + 12)));
  EXPECT_EQ(options.selected, 1);
  EXPECT_FALSE(options.onMouseButton(buttonPress(400, 320))) << "reported, not consumed";
  // Moving the selection by key or pointer sends no command. Only the press does.
  EXPECT_EQ(menus.commands, std::vector<int32_t>{69});
}

TEST_F(ValueControlsTest, BindingRowsCaptureOnEnterAndDeleteTheirFirstMatch) {
  InputAction fire("Fire");
  fire.addBinding(DeviceType::Key, 0, SDLK_LCTRL, PositiveAxis);
  fire.addBinding(DeviceType::MouseButton, 0, 1, PositiveAxis);
  BindingRow row(40, "Fire", "Fire primary weapon.", PositiveAxis, false);
  row.setRect({220, 136, 804, 156});
  row.setBinding(&fire);
  const std::string both = row.bindingText();
  EXPECT_NE(both, "none");
  // Delete removes a binding and yet returns false, so the return value does not tell whether
  // anything was removed.
  EXPECT_FALSE(row.onKey(keyPress(SDLK_DELETE)));
  // The key was added first and goes first, which leaves the mouse button.
  EXPECT_EQ(fire.bindings.size(), 1u);
  EXPECT_EQ(fire.bindings[0].device, DeviceType::MouseButton);
  row.onKey(keyPress(SDLK_DELETE));
  EXPECT_EQ(row.bindingText(), "none");
  // A further Delete on an action with no bindings must do nothing.
  row.onKey(keyPress(SDLK_DELETE));
  EXPECT_TRUE(fire.bindings.empty());

  EXPECT_TRUE(row.onKey(enterKey()));
  // While the row waits for input its text is empty, which sets it apart from an unbound row that
  // reads none.
  EXPECT_TRUE(row.bindingText().empty());
  // The recorder only notes a capture and never completes it, so the row is still waiting when
  // this press asks for a second one.
  EXPECT_TRUE(row.onMouseButton(buttonPress(300, 140)));
  ASSERT_EQ(menus.captures.size(), 2u);
  EXPECT_EQ(menus.captures[0].partMask, PositiveAxis);
  EXPECT_FALSE(menus.captures[0].axisOnly);
}

TEST_F(ValueControlsTest, AnAxisRowLeavesTheDigitalBindingsAlone) {
  InputAction yaw("Yaw");
  yaw.addBinding(DeviceType::Key, 0, SDLK_d, PositiveAxis);
  BindingRow axisRow(44, "Yaw axis", "", PositiveAxis, true);
  axisRow.setBinding(&yaw);
  // The key is bound to the same part of the action, but this row takes axes only, so it neither
  // shows the binding nor deletes it.
  EXPECT_EQ(axisRow.bindingText(), "none");
  axisRow.onKey(keyPress(SDLK_DELETE));
  EXPECT_EQ(yaw.bindings.size(), 1u);
}

}  // namespace
}  // namespace karvossa
