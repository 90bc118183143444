// A key held down on the menus: its first key-down acts, its repeats only move through lists and text and type.
#include <gtest/gtest.h>

#include <functional>

#include "campaign/email_templates.h"
#include "campaign/profile.h"
#include "platform/held_keys.h"
#include "tests/ui/menu_flow_fixture.h"
#include "tests/ui/widget_events.h"
#include "ui/menu_commands.h"
#include "ui/menu_message_box.h"
#include "ui/menus.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"

namespace karvossa::testing {
namespace {

constexpr std::uint32_t kWagerMail = 9201;
// An odd count: a check box flipped by every repeat too would end as it began.
constexpr int kRepeats = 3;

class HeldKeyOnTheMenus : public MenuFlowTest {
 protected:
  void SetUp() override {
    MenuFlowTest::SetUp();
    makeProfile("Kim");
    enterUiState(UiState::ProfileSelect);
    command(UiCommand::SelectProfile);
    freshProfile = false;
    EmailTemplate wager;
    wager.subject = "A small wager";
    wager.sender = "Cell 14";
    wager.body = "Fancy a bet on the next launch?";
    wager.replies = {{"Yes.", false, 0}, {"No.", false, 0}};
    emailTemplates[kWagerMail] = wager;
    profile.inbox = {{kWagerMail, false, {0, 1}}, {kWagerMail, false, {0, 1}}};
  }
  void TearDown() override {
    emailTemplates.erase(kWagerMail);
    MenuFlowTest::TearDown();
  }
};

// The key's press, then its repeats as the main loop hands them on.
void holdKey(SDLKey sym, uint16_t unicode) {
  SDL_Event event{};
  event.key = keyPress(sym, unicode);
  onMenuKeyDown(event);
  event.type = kKeyRepeat;
  for (int i = 0; i < kRepeats; ++i) onMenuKeyDown(event);
}

void focusOn(Widget& widget) {
  for (int i = 0; i < static_cast<int>(activeWidgets.size()); ++i) {
    if (activeWidgets[i] != &widget) continue;
    if (const Widget* old = focusedMenuWidget()) const_cast<Widget*>(old)->setFocus(FocusMode::Lose);
    focusIndex = i;
    ASSERT_TRUE(widget.setFocus(FocusMode::Restore));
    return;
  }
  FAIL() << "not on the screen";
}

struct HeldKeyRow {
  const char* name;
  std::function<void()> setUp;
  SDLKey sym;
  uint16_t unicode;
  std::function<void()> check;
};

class HeldKeyRows : public HeldKeyOnTheMenus, public ::testing::WithParamInterface<HeldKeyRow> {};

TEST_P(HeldKeyRows, ActsOnItsPressOnly) {
  const HeldKeyRow& row = GetParam();
  row.setUp();
  holdKey(row.sym, row.unicode);
  row.check();
}

void PrintTo(const HeldKeyRow& row, std::ostream* os) { *os << row.name; }

const HeldKeyRow kHeldKeyRows[] = {
    {"ReturnOnTheInboxOpensOneMailAndAnswersNone",
     [] {
       enterUiState(UiState::PadInbox);
       focusOn(mailList);
     },
     SDLK_RETURN, 13,
     [] {
       EXPECT_EQ(getUiState(), UiState::PadMessage);
       EXPECT_EQ(messageBoxKind, MessageBoxKind::None);
       EXPECT_EQ(profile.inbox[0].offeredReplies.size(), 2u);
       EXPECT_FALSE(profile.inbox[1].read);
     }},
    {"ReturnOnACheckBoxFlipsItOnce",
     [] {
       enterUiState(UiState::VideoSettings);
       smokeCheck.checked = false;
       focusOn(smokeCheck);
     },
     SDLK_RETURN, 13, [] { EXPECT_TRUE(smokeCheck.checked); }},
    {"ReturnOnTheNameStartsNoGame",
     [] {
       enterUiState(UiState::NewProfile);
       nameEntry.setText("Lou");
       focusOn(nameEntry);
     },
     SDLK_RETURN, 13,
     [] {
       EXPECT_EQ(getUiState(), UiState::MainMenu);
       EXPECT_EQ(getFlowPhase(), FlowPhase::Idle);
     }},
    {"EscapeGoesBackOneScreen", [] { enterUiState(UiState::PadMessage); }, SDLK_ESCAPE, 27,
     [] {
       EXPECT_EQ(getUiState(), UiState::PadInbox);
       EXPECT_EQ(messageBoxKind, MessageBoxKind::None);
     }},
    {"DeleteOnABindingRowRemovesOneBinding",
     [] {
       enterUiState(UiState::ControlSettings);
       ASSERT_EQ(profile.controls().fire.bindings.size(), 2u);
       focusOn(bindingRows[0]);
     },
     SDLK_DELETE, 127, [] { EXPECT_EQ(profile.controls().fire.bindings.size(), 1u); }},
    {"ArrowsStillMoveTheCaret",
     [] {
       enterUiState(UiState::NewProfile);
       nameEntry.setText("abcdefgh");
       focusOn(nameEntry);
     },
     SDLK_LEFT, 0, [] { EXPECT_EQ(nameEntry.caret(), 8 - (kRepeats + 1)); }},
    {"LettersStillType",
     [] {
       enterUiState(UiState::NewProfile);
       nameEntry.setText("");
       focusOn(nameEntry);
     },
     SDLK_a, 'a', [] { EXPECT_EQ(nameEntry.text(), std::string(kRepeats + 1, 'a')); }},
};

INSTANTIATE_TEST_SUITE_P(Table, HeldKeyRows, ::testing::ValuesIn(kHeldKeyRows),
                         [](const ::testing::TestParamInfo<HeldKeyRow>& info) { return info.param.name; });

}  // namespace
}  // namespace karvossa::testing
