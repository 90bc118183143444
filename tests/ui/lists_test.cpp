#include <gtest/gtest.h>

#include "tests/ui/widget_events.h"
#include "ui/archive_list.h"
#include "ui/mail_list.h"
#include "ui/model_view.h"
#include "ui/profile_list.h"
#include "ui/text_view.h"

namespace karvossa {
namespace {

using testing::buttonPress;
using testing::doubleClick;
using testing::enterKey;
using testing::keyPress;
using testing::kStandInLine;
using testing::motion;
using testing::RecordingMenus;

class ListsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::useStandInFonts(); }
  RecordingMenus menus;
};

TEST_F(ListsTest, AnEmptyArchiveHasNoBarAndIgnoresEnter) {
  ArchiveList archive(72);
  archive.setRect({114, 130, 380, 600});
  archive.relayout();
  EXPECT_EQ(archive.scrollBar().width(), 0);
  EXPECT_TRUE(archive.onKey(enterKey()));
  EXPECT_TRUE(archive.onKey(keyPress(SDLK_DOWN)));
  EXPECT_TRUE(archive.onMouseButton(buttonPress(200, 140)));
  EXPECT_EQ(archive.selected(), ArchiveList::kNoSelection);
  EXPECT_TRUE(menus.commands.empty());
}

TEST_F(ListsTest, TheArchiveCursorMovesAndEnterOrAClickChoosesOnce) {
  ArchiveList archive(72);
  for (int i = 0; i < 60; ++i) archive.titles.push_back("Dossier " + std::to_string(i));
  archive.setRect({114, 130, 380, 130 + 10 * kStandInLine});
  archive.relayout();
  EXPECT_EQ(archive.scrollBar().maximum(), 50 * kStandInLine);
  for (int i = 0; i < 12; ++i) archive.onKey(keyPress(SDLK_DOWN));
  EXPECT_EQ(archive.cursor(), 12);
  EXPECT_EQ(archive.scrollBar().position(), 3 * kStandInLine);
  archive.onKey(enterKey());
  archive.onKey(enterKey());
  EXPECT_EQ(archive.selected(), 12);
  for (int i = 0; i < 20; ++i) archive.onKey(keyPress(SDLK_UP));
  EXPECT_EQ(archive.cursor(), 0);
  EXPECT_EQ(archive.scrollBar().position(), 0);
  archive.onMouseMotion(motion(200, 130 + 2 * kStandInLine + 1));
  EXPECT_EQ(archive.cursor(), 2);
  EXPECT_TRUE(archive.onMouseButton(buttonPress(200, 130 + 4 * kStandInLine)));
  EXPECT_EQ(archive.selected(), 4);
  EXPECT_EQ(menus.commands, (std::vector<int32_t>{72, 72}));
  archive.relayout();
  EXPECT_EQ(archive.selected(), ArchiveList::kNoSelection);
}

// The wheel and the bar scroll without moving the cursor, so the first row can be out of view under it.
TEST_F(ListsTest, UpOnTheFirstArchiveRowScrollsTheListFullyUp) {
  ArchiveList archive(72);
  for (int i = 0; i < 60; ++i) archive.titles.push_back("Dossier " + std::to_string(i));
  archive.setRect({114, 130, 380, 130 + 10 * kStandInLine});
  archive.relayout();
  for (int i = 0; i < 3; ++i) archive.onMouseButton(buttonPress(200, 200, SDL_BUTTON_WHEELDOWN));
  ASSERT_EQ(archive.scrollBar().position(), 3 * 48);
  ASSERT_EQ(archive.cursor(), 0);
  EXPECT_TRUE(archive.onKey(keyPress(SDLK_UP)));
  EXPECT_EQ(archive.cursor(), 0);
  EXPECT_EQ(archive.scrollBar().position(), 0);
}

TEST_F(ListsTest, TheInboxGivesTheFocusAwayAtItsEnds) {
  MailList inbox(67, "");
  EXPECT_FALSE(inbox.setFocus(FocusMode::First)) << "no mail";
  inbox.setRows({{"Your debt", "Bank", true}, {"Hello", "Mum", false}, {"Rumour", "Kell", false}});
  inbox.setRect({100, 150, 924, 150});
  inbox.relayout();
  EXPECT_EQ(inbox.getRect().y1, 150 + 3 * kStandInLine);
  EXPECT_TRUE(inbox.setFocus(FocusMode::Step));
  EXPECT_EQ(inbox.selected, 2);
  EXPECT_FALSE(inbox.onKey(keyPress(SDLK_DOWN)));
  EXPECT_TRUE(inbox.onKey(keyPress(SDLK_UP)));
  EXPECT_TRUE(inbox.setFocus(FocusMode::First));
  EXPECT_EQ(inbox.selected, 0);
  EXPECT_FALSE(inbox.onKey(keyPress(SDLK_UP)));
  EXPECT_TRUE(inbox.onMouseMotion(motion(300, 150 + kStandInLine)));
  EXPECT_EQ(inbox.selected, 1);
  EXPECT_TRUE(inbox.onMouseButton(buttonPress(300, 150 + 2 * kStandInLine + 3)));
  EXPECT_EQ(inbox.selected, 2);
  EXPECT_TRUE(inbox.onKey(enterKey()));
  EXPECT_EQ(menus.commands, (std::vector<int32_t>{67, 67}));
}

TEST_F(ListsTest, ADoubleClickOnTheHighlightedProfileAlsoActivatesTheList) {
  ProfileList profiles(8, "");
  profiles.entries = {{"Ana", "Players/a"}, {"Bo", "Players/b"}, {"Cy", "Players/c"}};
  profiles.setRect({300, 200, 724, 400});
  const int rowOne = 205 + kStandInLine + 2;
  EXPECT_FALSE(profiles.onMouseMotion(motion(400, rowOne)));
  EXPECT_EQ(profiles.cursor, 1);
  EXPECT_FALSE(profiles.onMouseButton(buttonPress(400, rowOne)));
  EXPECT_EQ(profiles.selected, 1);
  EXPECT_TRUE(menus.commands.empty());
  EXPECT_FALSE(profiles.onMouseButton(doubleClick(400, rowOne)));
  EXPECT_EQ(menus.commands, std::vector<int32_t>{8});
  EXPECT_EQ(menus.valueChanges, std::vector<int32_t>{8});
  profiles.onKey(keyPress(SDLK_DOWN));
  profiles.onKey(keyPress(SDLK_DOWN));
  EXPECT_EQ(profiles.cursor, 2);
  EXPECT_TRUE(profiles.onKey(enterKey()));
  EXPECT_EQ(profiles.selected, 2);
}

TEST_F(ListsTest, ATextViewThatFitsRefusesTheFocus) {
  TextView view;
  view.setRect({114, 130, 910, 330});
  view.addParagraph("Short.", 0, 1, 1, 1);
  view.relayout();
  EXPECT_FALSE(view.setFocus(FocusMode::Restore));
  view.addText("Far below", 20, 500, 1, 1, 1);
  view.relayout();
  EXPECT_EQ(view.scrollBar().maximum(), 500 + kStandInLine - 200);
  EXPECT_TRUE(view.setFocus(FocusMode::Restore));
  EXPECT_TRUE(view.onKey(keyPress(SDLK_SPACE)));
  EXPECT_EQ(view.scrollBar().position(), 200);
  EXPECT_TRUE(view.onKey(keyPress(SDLK_UP)));
  EXPECT_EQ(view.scrollBar().position(), 200 - kStandInLine);
  EXPECT_FALSE(view.onKey(keyPress(SDLK_a)));
}

TEST_F(ListsTest, ACentredParagraphSitsMidwayByItsWrappedHeightAndNeverAboveTheTop) {
  // A 200 pixel high view wraps at 786 pixels: 98 stand-in characters to a line.
  const struct {
    int characters;
    int y;
  } rows[] = {{5, (200 - kStandInLine) / 2}, {250, (200 - 3 * kStandInLine) / 2}, {98 * 14, 0}};
  for (const auto& row : rows) {
    TextView view;
    view.setRect({114, 130, 910, 330});
    std::string text;
    for (int i = 0; i < row.characters; ++i) text += i % 7 == 6 ? ' ' : 'x';
    view.addCentredParagraph(text, 0.5f, 1, 1);
    ASSERT_EQ(view.paragraphs().size(), 1u);
    EXPECT_EQ(view.paragraphs()[0].x, 0) << row.characters << " characters";
    EXPECT_EQ(view.paragraphs()[0].y, row.y) << row.characters << " characters";
    EXPECT_FALSE(view.paragraphs()[0].pulsing);
  }
}

TEST_F(ListsTest, TextRevealsDownwardsAtSevenHundredPixelsASecond) {
  TextView view;
  EXPECT_EQ(view.revealedDepth(3), 0);
  EXPECT_EQ(view.revealedDepth(3.5f), 350);
  EXPECT_EQ(view.revealedDepth(10004), TextView::kEverything);
  view.clear();
  EXPECT_EQ(view.revealedDepth(20), 0);
  view.showAll();
  EXPECT_EQ(view.revealedDepth(20.1f), TextView::kEverything);
}

TEST_F(ListsTest, IconsFadeInAtTheRevealFront) {
  const int normal = -TextView::kEverything;
  EXPECT_FLOAT_EQ(TextView::iconAlpha(5, normal), 0) << "not reached yet";
  EXPECT_FLOAT_EQ(TextView::iconAlpha(-5, normal), 0.5f);
  EXPECT_FLOAT_EQ(TextView::iconAlpha(-300, normal), 1);
  EXPECT_FLOAT_EQ(TextView::iconAlpha(-25, -20), 0.95f) << "the glow pass's tail";
  EXPECT_FLOAT_EQ(TextView::iconAlpha(-200, -20), 0);
}

TEST_F(ListsTest, AMovedModelViewGlidesToItsOwnRectInHalfASecond) {
  ModelView view;
  view.setRect({500, 200, 900, 500});
  view.moveTo({100, 100, 200, 200});
  EXPECT_EQ(view.currentRect(), (Rect{100, 100, 200, 200}));
  menus.now += 0.25;
  EXPECT_EQ(view.currentRect(), (Rect{300, 150, 550, 350}));
  menus.now += 0.25;
  EXPECT_EQ(view.currentRect(), view.getRect());
  menus.now += 5;
  EXPECT_EQ(view.currentRect(), view.getRect());
}

}  // namespace
}  // namespace karvossa
