// The screens after a battle: the squad's ratings in their places with the player's row marked when he leads,
// the reward paid, and the revive text that counts the revivals from the second on.
#include "ui/result_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/battle.h"
#include "campaign/profile.h"
#include "tests/ui/screen_fixtures.h"
#include "tests/ui/widget_events.h"
#include "ui/menu_layout.h"
#include "ui/screen_layouts.h"
#include "ui/widget_set.h"

namespace karvossa {
namespace {

using testing::kStandInLine;

class ResultScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::useStandInFonts(); }
  // The offer and the flow phase are globals that outlive the fixture. Left alone, the reward of
  // the win test or the ReviveFade begun by the loss screen would carry over into the next test.
  void TearDown() override {
    battle.offer.reward = 0;
    battle.offer.kind = BattleKind::Standard;
    startFlowPhase(FlowPhase::Idle, 0);
  }

  // The player in place playerRank; the mates fill the other places in order, scores falling with the place.
  static void rateSquad(int playerRank) {
    profile.ownRecord.rank = playerRank;
    // The fraction tells truncation from rounding: in place 2 the player holds 800.75, which must
    // show as 800, where rounding would give 801.
    profile.ownRecord.lastScore = 1000.0f - 100 * playerRank + 0.75f;
    int place = 0;
    for (int mate = 0; mate < 9; ++mate, ++place) {
      // Steps over the player's place. With playerRank 2, mates 0 and 1 take places 0 and 1, mate
      // 2 moves on to 3, and mate 8 ends in 9. One step is enough because the player fills a
      // single place, and with playerRank 9 it is not taken at all.
      if (place == playerRank) ++place;
      PilotRecord& record = profile.squadPilots[static_cast<size_t>(mate)].record;
      record.rank = place;
      record.lastScore = 1000.0f - 100 * place;
    }
  }

  // The placed texts of the ratings table's row k (1 to 10).
  static std::vector<TextParagraph> tableRow(int k) {
    std::vector<TextParagraph> row;
    for (const TextParagraph& p : textView.paragraphs()) {
      // Row k lies k lines below a start of two lines, so row 1 is at three line heights and row
      // 10 at twelve. Paragraphs at x 0, such as the running text, are left out.
      if (p.x != 0 && p.y == 2 * kStandInLine + k * kStandInLine) row.push_back(p);
    }
    return row;
  }

  testing::RecordingMenus menus;
  testing::ScreenProfile screenProfile;
};

struct RatingCase {
  int playerRank;
  bool highlighted;
};

class RatingRowsTest : public ResultScreenTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingRowsTest, ListTheSquadFromTheBestPlaceDown) {
  const RatingCase c = GetParam();
  rateSquad(c.playerRank);
  const std::vector<RatingRow> rows = squadRatingRows();
  // An assertion, not an expectation, because the loop below indexes ten rows.
  ASSERT_EQ(rows.size(), 10u);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(rows[static_cast<size_t>(k)].player, k == c.playerRank) << k;
    EXPECT_EQ(rows[static_cast<size_t>(k)].score, 1000 - 100 * k) << "truncated";
  }
  EXPECT_EQ(rows[static_cast<size_t>(c.playerRank)].prisonerNumber, "12A3-4567-8B");

  // The layout fills textView, which tableRow reads, so it has to run before the rows are looked
  // at.
  EXPECT_EQ(layoutMissionComplete(), MenuPicture::None);
  for (int k = 1; k <= 10; ++k) {
    const std::vector<TextParagraph> row = tableRow(k);
    ASSERT_EQ(row.size(), 3u) << k;
    EXPECT_EQ(row[0].text, std::to_string(k));
    EXPECT_EQ(row[2].text, std::to_string(1000 - 100 * (k - 1)));
    // The colour marks the player only when he leads: in places 2 and 9 even his own row must stay
    // white.
    const bool marked = c.highlighted && k == 1;
    EXPECT_EQ(row[1].colour, marked ? leaderColour : (Vector3{1, 1, 1})) << k;
  }
}

// First, middle and last place: the player's place is skipped at the first mate, at the third, or
// never.
INSTANTIATE_TEST_SUITE_P(Places, RatingRowsTest,
                         ::testing::Values(RatingCase{0, true}, RatingCase{2, false}, RatingCase{9, false}));

// The Final battle takes nothing off the debt, so its win screen claims no reward.
TEST_F(ResultScreenTest, TheWinScreenTellsTheRewardPaid) {
  struct Case {
    BattleKind kind;
    const char* rewardLine;  // below the ratings table
  };
  for (const Case c :
       {Case{BattleKind::Standard, "You have been rewarded $250,000."},
        Case{BattleKind::Asteroids, "You have been rewarded $250,000."}, Case{BattleKind::Final, nullptr}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    rateSquad(0);
    battle.offer.reward = 250000;
    battle.offer.kind = c.kind;
    // runLayout first moves the four widgets to an unplaced rectangle, so a count of four proves
    // that this pass placed them and not an earlier turn of the loop.
    const auto placement =
        testing::runLayout(layoutMissionComplete, {&letterboxBar, &menuPanel, &textView, &resultsOkButton});
    EXPECT_EQ(placement.placed.size(), 4u);
    // Fourteen line breaks carry the reward below the table, whose last row is at line height
    // twelve.
    const std::string below = c.rewardLine ? std::string(14, '\n') + c.rewardLine : "";
    EXPECT_EQ(textView.paragraphs().front().text, "Mission complete.  Your squadron's ratings are:" + below);
    const Rect panel = menuPanel.getRect();
    EXPECT_EQ(panel.x0, 200);
    // The same height is expected in all three cases, so the panel does not shrink when the Final
    // battle drops the reward line.
    EXPECT_EQ(panel.y1 - panel.y0, 18 * kStandInLine + 22 + 5);
    EXPECT_EQ(resultsOkButton.getRect(), (Rect{214, panel.y0 + 11, 810, panel.y1 - 11}));
    EXPECT_EQ(textView.getRect().y1, panel.y1 - 11 - kStandInLine);
  }
}

TEST_F(ResultScreenTest, TheLossScreenCountsRevivalsFromTheSecond) {
  struct Case {
    std::uint32_t downed;
    const char* count;
  };
  for (const Case c : {Case{1, nullptr}, Case{2, "You have been revived a total of 2 times."}}) {
    profile.ownRecord.timesDowned = c.downed;
    menus.now = 40;
    EXPECT_EQ(layoutMissionFailed(), MenuPicture::Revive);
    EXPECT_EQ(getFlowPhase(), FlowPhase::ReviveFade);
    const std::string& text = textView.paragraphs().front().text;
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this passage. The debt in it is the one ScreenProfile sets.
    EXPECT_EQ(text.rfind("Mission failed.\n\nYour escape pod has been recovered, and you have been revived.  The UED "
                         "requires that you repay the remaining $499,000,000 in debt for your crimes.",
                         0),
              0u);
    // With one revival the sentence must be missing altogether, not merely show another number.
    EXPECT_EQ(text.find("revived a total") != std::string::npos, c.count != nullptr) << c.downed;
    if (c.count) {
      EXPECT_NE(text.find(c.count), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace karvossa
