/*
 * Lays out the two screens that follow a battle, both as a paragraph in the shared text view on
 * the menu panel with an Ok button. The success screen lays a rating table over its paragraph,
 * with rows from squadRatingRows; the failure screen tells the remaining debt and starts the
 * revival fade. Both clear the text view before writing and place it last, through
 * placeResultText.
 */
#include "ui/result_screens.h"

#include <algorithm>

#include "base/money_text.h"
#include "campaign/battle.h"
#include "campaign/profile.h"
#include "render/shared_media.h"
#include "ui/font_metrics.h"
#include "ui/menu_hooks.h"
#include "ui/menu_layout.h"
#include "ui/screen_layouts.h"
#include "ui/widget_set.h"

namespace karvossa {

namespace {

// With the player this makes ten rows, the number the success screen's spacing allows for;
// squadPilots must hold at least this many.
constexpr int kSquadMates = 9;

// The text view inside the panel leaves the bottom line to the Ok button.
void placeResultText(const Rect& panel) {
  const Rect inner{panel.x0 + textMargin.x, panel.y0 + textMargin.y, panel.x1 - textMargin.x, panel.y1 - textMargin.y};
  addWidgetAt(textView, {inner.x0, inner.y0, inner.x1, inner.y1 - fontLineHeight(largeFont)});
  addWidgetAt(resultsOkButton, inner);
}

}  // namespace

// Sorts by ascending rank and then drops the rank. The player is entered first and the sort is
// stable, so the player comes before squad mates of equal rank: player 3 with mates 1 and 3 gives
// mate, player, mate.
std::vector<RatingRow> squadRatingRows() {
  struct Ranked {
    int rank;
    RatingRow row;
  };
  std::vector<Ranked> ranked;
  const PilotRecord& own = profile.ownRecord;
  ranked.push_back({own.rank, {profile.prisonerNumber, static_cast<int>(own.lastScore), true}});
  for (int mate = 0; mate < kSquadMates; ++mate) {
    const SquadPilotRecord& pilot = profile.squadPilots[static_cast<size_t>(mate)];
    ranked.push_back(
        {pilot.record.rank, {formatPrisonerNumber(pilot.number), static_cast<int>(pilot.record.lastScore), false}});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
  std::vector<RatingRow> rows;
  for (Ranked& r : ranked) rows.push_back(std::move(r.row));
  return rows;
}

MenuPicture layoutMissionComplete() {
  const int e = fontLineHeight(textView.getFont());
  addWidgetAt(letterboxBar, menuArea);
  // Room for 18 text lines: at 20 pixels a line the height is 382, and in a space 768 high the
  // panel runs from 193 to 580, the last 5 pixels being added below.
  const int height = 18 * e + 22;
  const Rect panel{200, (uiSpace.y - height) / 2, 824, (uiSpace.y + height) / 2 + 5};
  addWidgetAt(menuPanel, panel);
  std::string text = "Mission complete.  Your squadron's ratings are:";
  // The Final battle takes nothing off the debt, so its screen claims no reward.
  if (battle.offer.kind != BattleKind::Final)
    text += std::string(14, '\n') + "You have been rewarded " + formatMoney(battle.offer.reward) + ".";
  textView.clear();
  textView.addParagraph(std::move(text), 0, 1, 1, 1);
  textView.addText("Rank", 80, 2 * e, 1, 1, 1);
  textView.addText("Prisoner", 160, 2 * e, 1, 1, 1);
  textView.addText("Score", 360, 2 * e, 1, 1, 1);
  const std::vector<RatingRow> rows = squadRatingRows();
  // There is a first row even without squad mates, as the player's own is put in unconditionally.
  const bool playerLeads = rows.front().player;
  // Counts from 1 because k is both the rank shown and the line below the heads. The number is the
  // place in the sorted list, so equal stored ranks still show different numbers.
  for (int k = 1; k <= static_cast<int>(rows.size()); ++k) {
    const RatingRow& row = rows[static_cast<size_t>(k - 1)];
    // The leader's colour is for the player alone; a squad mate in first place stays white.
    const Vector3 colour = row.player && playerLeads ? leaderColour : Vector3{1, 1, 1};
    const int y = 2 * e + k * e;
    textView.addText(std::to_string(k), 80, y, colour.x, colour.y, colour.z);
    textView.addText(row.prisonerNumber, 160, y, colour.x, colour.y, colour.z);
    textView.addText(std::to_string(row.score), 360, y, colour.x, colour.y, colour.z);
  }
  placeResultText(panel);
  return MenuPicture::None;
}

MenuPicture layoutMissionFailed() {
  const Rect panel{menuArea.x0 + 200, menuArea.y0 + 140, menuArea.x1 - 200, menuArea.y1 - 140};
  addWidgetAt(menuPanel, panel);
  std::string text =
      "Mission failed.\n\nYour escape pod has been recovered, and you have been revived.  The UED requires that you "
      "repay the remaining " +
      formatMoney(profile.debt) + " in debt for your crimes.";
  const std::uint32_t revived = profile.ownRecord.timesDowned;
  // The total is told from the second revival on: a count of 1 adds nothing, 2 gives "a total of 2
  // times".
  if (revived > 1) text += "\n\nYou have been revived a total of " + std::to_string(revived) + " times.";
  textView.clear();
  textView.addParagraph(std::move(text), 0, 1, 1, 1);
  placeResultText(panel);
  // The fade is timed from the moment of this layout, so laying the screen out again starts the
  // phase anew.
  startFlowPhase(FlowPhase::ReviveFade, menuNow());
  return MenuPicture::Revive;
}

}  // namespace karvossa
