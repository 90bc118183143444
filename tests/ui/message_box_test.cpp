/*
 * Opens message boxes over the menu screens and checks their text, their layout, the widget that
 * has the focus and what is left when they close. Input goes through the fixture's key presses,
 * clicks and commands, and the results are read from the menus' global widgets and state. Tests
 * that need a mail load a profile first, put a template into the global table under an id of their
 * own and erase it at the end.
 */
#include <gtest/gtest.h>

#include "campaign/email_templates.h"
#include "campaign/profile.h"
#include "render/shared_media.h"
#include "tests/ui/menu_flow_fixture.h"
#include "ui/menu_commands.h"
#include "ui/menu_message_box.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"

namespace karvossa::testing {
namespace {

using MessageBox = MenuFlowTest;

TEST_F(MessageBox, AConfirmationOpensOnCancelSoEnterAtOnceCancels) {
  enterUiState(UiState::MainMenu);
  pressEscape();
  ASSERT_EQ(messageBoxKind, MessageBoxKind::ConfirmExit);
  EXPECT_EQ(focusedWidget(), &boxCancelButton);
  pressReturn();
  EXPECT_EQ(messageBoxKind, MessageBoxKind::None);
  // An idle phase shows that Return did not start the way out of the game.
  EXPECT_EQ(getFlowPhase(), FlowPhase::Idle);
}

TEST_F(MessageBox, TheArrowsMoveBetweenCancelAndOk) {
  enterUiState(UiState::MainMenu);
  showMessageBox(MessageBoxKind::ConfirmExit);
  press(SDLK_LEFT);
  EXPECT_EQ(focusedWidget(), &boxOkButton);
  // The second Left comes back to Cancel, so the movement wraps around the two buttons.
  press(SDLK_LEFT);
  EXPECT_EQ(focusedWidget(), &boxCancelButton);
  EXPECT_FALSE(startButton.focused());
}

TEST_F(MessageBox, ClosingGivesTheScreenItsFocusBack) {
  enterUiState(UiState::MainMenu);
  // Exit is reached by a key, so the last check shows the focus handed back and not merely set to
  // the screen's opening widget.
  press(SDLK_UP);
  ASSERT_EQ(focusedWidget(), &exitButton);
  showMessageBox(MessageBoxKind::ConfirmExit);
  // While the box is open the screen's widget is not lit, though its place is remembered.
  EXPECT_FALSE(exitButton.focused());
  pressEscape();
  EXPECT_EQ(messageBoxKind, MessageBoxKind::None);
  EXPECT_EQ(focusedWidget(), &exitButton);
}

// The first start, with no profile: the exit question over the new-profile screen, asked and then refused.
TEST_F(MessageBox, TheExitQuestionLeavesTheNewProfileButtonsWhereTheyWere) {
  enterUiState(UiState::ProfileSelect);
  // With no profile saved, asking for the selection screen leads to the one for a new profile.
  ASSERT_EQ(getUiState(), UiState::NewProfile);
  const Rect screenOk = nameOkButton.getRect();
  const Rect screenCancel = nameCancelButton.getRect();
  pressEscape();
  ASSERT_EQ(messageBoxKind, MessageBoxKind::ConfirmExit);
  const Rect boxOk = boxOkButton.getRect();
  const Rect boxCancel = boxCancelButton.getRect();
  // Builds the screen again with the box still open, which must move neither of the box's buttons.
  enterUiState(UiState::NewProfile);
  EXPECT_EQ(boxOkButton.getRect(), boxOk) << "the screen built again under the box";
  EXPECT_EQ(boxCancelButton.getRect(), boxCancel);
  pressReturn();
  ASSERT_EQ(messageBoxKind, MessageBoxKind::None);
  ASSERT_EQ(getUiState(), UiState::NewProfile);
  EXPECT_EQ(nameOkButton.getRect(), screenOk);
  EXPECT_EQ(nameCancelButton.getRect(), screenCancel);
  // OK lies wholly to the left of Cancel, without overlap.
  EXPECT_LT(screenOk.x1, screenCancel.x0);
}

TEST_F(MessageBox, TheExitQuestionDependsOnTheScreenUnderIt) {
  const std::pair<UiState, const char*> cases[] = {
      {UiState::NewProfile, "You have no profile.  Are you\nsure you want to exit the game?"},
      {UiState::ProfileSelect, "Are you sure you want to exit\nthe game without choosing a profile?"},
      {UiState::MainMenu, "Are you sure you want to exit?"},
  };
  // Without a saved profile the ProfileSelect case would land on NewProfile and get the other
  // text.
  makeProfile("Kim");
  for (const auto& [screen, text] : cases) {
    enterUiState(screen);
    // From the second case on, the earlier box is still open; showing it again must choose the
    // text anew for the current screen.
    showMessageBox(MessageBoxKind::ConfirmExit);
    EXPECT_EQ(messageLabel.text(), text);
  }
}

// A name of 21 letters is kept whole. One of 22 is cut to its first 17 with three dots after them,
// 20 characters in all.
TEST_F(MessageBox, TheDeleteQuestionCutsNamesLongerThanTwentyOne) {
  const std::pair<std::string, std::string> cases[] = {
      {"abcdefghijklmnopqrstu", "Delete profile \"abcdefghijklmnopqrstu\"?"},
      {"abcdefghijklmnopqrstuv", "Delete profile \"abcdefghijklmnopq...\"?"},
  };
  for (const auto& [name, text] : cases) {
    // Filled in by hand: the question needs only the name of the selected entry, so no profile is
    // saved for it.
    profileList.entries = {{name, "Players/x"}};
    profileList.selected = 0;
    showMessageBox(MessageBoxKind::ConfirmDelete);
    EXPECT_EQ(messageLabel.text(), text);
  }
}

TEST_F(MessageBox, TheReplyBoxGrowsAroundItsListWithCancelBelow) {
  makeProfile("Lou");
  enterUiState(UiState::ProfileSelect);
  // Right and then Return open the selected profile; the assertion that follows makes sure of it
  // before the inbox is used.
  press(SDLK_RIGHT);
  pressReturn();
  ASSERT_TRUE(profile.isLoaded());
  EmailTemplate letter;
  letter.subject = "Offer";
  // One reply of 300 letters makes the list tall, so the layout is tested with more than two short
  // lines.
  letter.replies = {{std::string(300, 'a'), false, 0}, {"No.", false, 0}};
  emailTemplates[9999] = letter;
  // The last member lists the offered replies by their index in the template: 0 is the long one, 1
  // is "No.".
  profile.inbox = {{9999, true, {0, 1}}};
  mailList.selected = 0;
  enterUiState(UiState::PadMessage);
  showMessageBox(MessageBoxKind::ReplyOptions);
  EXPECT_EQ(focusedWidget(), &replyOptions);
  const Rect list = replyOptions.getRect();
  const Rect panel = boxPanel.getRect();
  const Rect cancel = boxCancelCentreButton.getRect();
  EXPECT_EQ(replyOptions.items().size(), 2u);
  EXPECT_EQ(cancel.y1, list.y1 + largeFont.lineHeight() + 16);
  // Top and bottom adding up to 768 means the panel is centred in the height: 200 and 568 would
  // do.
  EXPECT_EQ(panel.y0 + panel.y1, 768);
  EXPECT_LT(panel.y0, list.y0);
  EXPECT_GT(panel.y1, cancel.y1);
  emailTemplates.erase(9999);
}

// The loaded profile's one mail, made from a template of two replies under the id, open on its screen.
void openMailOfTwoReplies(uint32_t templateId) {
  EmailTemplate letter;
  letter.replies = {{"Yes.", false, 0}, {"No.", false, 0}};
  emailTemplates[templateId] = letter;
  profile.inbox = {{templateId, true, {0, 1}}};
  mailList.selected = 0;
  enterUiState(UiState::PadMessage);
}

TEST_F(MessageBox, ClickingAReplyAnswersTheMailAndGoesNoFurther) {
  makeProfile("Ned");
  enterUiState(UiState::ProfileSelect);
  press(SDLK_RIGHT);
  pressReturn();
  openMailOfTwoReplies(9998);
  showMessageBox(MessageBoxKind::ReplyOptions);
  const Rect option = replyOptions.getRect();
  // A point just inside the top left corner of the list, on the first reply. A click is a press
  // and a release, and whichever half answers, the other must not act on the inbox that is then
  // under the pointer.
  click(option.x0 + 10, option.y0 + 2);
  EXPECT_EQ(messageBoxKind, MessageBoxKind::None);
  EXPECT_EQ(getUiState(), UiState::PadInbox);
  // No replies left on offer is how an answered mail shows itself.
  EXPECT_TRUE(profile.inbox[0].offeredReplies.empty());
  emailTemplates.erase(9998);
}

// The screen beneath the reply box built again, for a new window size or by a command: only the box is lit,
// and the screen's focus comes back where it was when the box closes.
struct UnderTheBoxCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  void (*build)();
};

class ScreenBuiltUnderTheBox : public MenuFlowTest, public ::testing::WithParamInterface<UnderTheBoxCase> {};

TEST_P(ScreenBuiltUnderTheBox, GetsNoFocusUntilItCloses) {
  makeProfile("Oda");
  enterUiState(UiState::ProfileSelect);
  command(UiCommand::SelectProfile);
  openMailOfTwoReplies(9997);
  // Taken before the box opens, as the widget that must be lit again at the end.
  const Widget* screenFocus = focusedWidget();
  command(UiCommand::Reply);
  ASSERT_EQ(messageBoxKind, MessageBoxKind::ReplyOptions);
  GetParam().build();
  // Looks at every widget of the new screen, because focusedWidget sees only the box while one is
  // open.
  for (const Widget* widget : activeWidgets) EXPECT_FALSE(widget->focused());
  EXPECT_EQ(focusedWidget(), &replyOptions);
  pressEscape();
  EXPECT_EQ(messageBoxKind, MessageBoxKind::None);
  EXPECT_EQ(focusedWidget(), screenFocus);
  emailTemplates.erase(9997);
}

// Two ways to the same result: rebuilding the current screen, and entering PadMessage again from
// within itself.
INSTANTIATE_TEST_SUITE_P(Table, ScreenBuiltUnderTheBox,
                         ::testing::Values(UnderTheBoxCase{"Rebuilt", rebuildUiState},
                                           UnderTheBoxCase{"Entered", [] { enterUiState(UiState::PadMessage); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBox, ABoxOverAnyScreenTakesTheKeysAndLeavesTheScreen) {
  makeProfile("Max");
  enterUiState(UiState::ProfileSelect);
  press(SDLK_RIGHT);
  pressReturn();
  // ProfileSelect and NewProfile are separate cases here because "Max" is saved; with no profile
  // the first would turn into the second.
  const UiState screens[] = {UiState::ProfileSelect, UiState::NewProfile,        UiState::MainMenu,
                             UiState::SettingsMenu,  UiState::PadHome,           UiState::PadInbox,
                             UiState::PauseMenu,     UiState::ControlsReference, UiState::MissionComplete};
  for (UiState screen : screens) {
    enterUiState(screen);
    const Widget* screenFocus = focusedWidget();
    showMessageBox(MessageBoxKind::NoShipChosen);
    EXPECT_EQ(focusedWidget(), &boxOkCentreButton) << static_cast<int>(screen);
    // The centre OK button is the one place the focus can be, so Down must leave it there and not
    // reach the screen below.
    press(SDLK_DOWN);
    EXPECT_EQ(focusedWidget(), &boxOkCentreButton) << static_cast<int>(screen);
    pressReturn();
    EXPECT_EQ(messageBoxKind, MessageBoxKind::None) << static_cast<int>(screen);
    EXPECT_EQ(getUiState(), screen);
    // A screen with nothing lit is covered too: null before the box must be null after it.
    EXPECT_EQ(focusedWidget(), screenFocus) << static_cast<int>(screen);
  }
}

}  // namespace
}  // namespace karvossa::testing
