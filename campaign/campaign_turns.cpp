#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "base/money_text.h"
#include "campaign/campaign_ending.h"
#include "campaign/email_templates.h"
#include "campaign/mission_offers.h"
#include "campaign/profile.h"
#include "world/race.h"
#include "world/ship_type.h"

namespace karvossa {

namespace {

enum BriefingGroup : int { Fighters, SmallCruisers, MediumStarships, LargeBattleships, UniqueDestroyer };

const ShipTypeRow* tableRow(std::int32_t id) {
  for (const ShipTypeRow& row : shipTypeTable) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

BriefingGroup groupOf(std::uint32_t flags) {
  if (flags & ShipFighter) return Fighters;
  if (flags & ShipSmallCruiser) return SmallCruisers;
  if (flags & ShipMediumStarship) return MediumStarships;
  if (flags & ShipUniqueDestroyer) return UniqueDestroyer;
  return LargeBattleships;
}

struct ShipNames {
  std::string race;
  std::string ship;
  std::string section;
};

ShipNames namesOf(std::int32_t id) {
  ShipNames names;
  const ShipTypeRow* row = tableRow(id);
  if (row == nullptr) return names;
  names.section = row->name;
  if (row->race >= 0 && row->race < kRaceCount) names.race = races[static_cast<std::size_t>(row->race)].name;
  if (const ShipType* type = shipType(id)) names.ship = type->displayName;
  return names;
}

constexpr std::array<ProfileFlags, 3> kBriefingFlags = {BriefingStage0Shown, BriefingStage1Shown, BriefingStage2Shown};

}  // namespace

void Profile::enterNextTurn() {
  ++turn;
  scheduleEmails();
  selectedOffer = -1;
  offers.clear();
  if (isMissionTurn()) makeMissionOffers(*this);
}

bool Profile::advanceTurn() {
  // Kept whole rather than through the file's encoding: what player.dat does not hold (the squad's scores that
  // the result screen is about to show) comes back too.
  const ProfileData before = *this;
  enterNextTurn();
  // A week is two turns, and until the campaign is won a battle's end takes the second. Once no battle is left the
  // week's second turn passes with it: a press is one week, whichever turn the win (or an earlier game) left.
  if (campaignOver(*this) && !isMissionTurn()) passIntoNextWeek();
  if (save()) return true;
  static_cast<ProfileData&>(*this) = before;
  return false;
}

void Profile::passIntoNextWeek() {
  // The turn passed keeps its mail: it waits in the week's inbox, a letter that both turns bring only once.
  std::vector<InboxEntry> mail = std::move(inbox);
  enterNextTurn();
  for (InboxEntry& entry : inbox) {
    const auto same = [&entry](const InboxEntry& kept) { return kept.templateId == entry.templateId; };
    if (std::none_of(mail.begin(), mail.end(), same)) mail.push_back(std::move(entry));
  }
  inbox = std::move(mail);
}

void Profile::applyBattleResult(const BattleOffer& offer, bool won, bool enemiesLeft) {
  if (!won) return;
  if (!enemiesLeft && offer.battleId != -1) completedBattles.insert(offer.battleId);
  if (offer.kind != BattleKind::Final) {
    const std::int64_t lowered = static_cast<std::int64_t>(debt) - offer.reward;
    debt = static_cast<std::int32_t>(std::clamp<std::int64_t>(lowered, INT32_MIN, INT32_MAX));
    return;
  }
  if ((flags & CampaignWon) == 0) deliverCampaignEnding();
  flags |= CampaignWon;
  // The turn stays, but the battle that ended the campaign is not there to be flown again.
  offers.clear();
  selectedOffer = -1;
}

void Profile::deliverCampaignEnding() {
  const auto found = emailTemplates.find(kCampaignEndingMailId);
  if (found == emailTemplates.end()) return;
  InboxEntry letter{kCampaignEndingMailId, false, {}};
  for (std::uint32_t i = 0; i < found->second.replies.size(); ++i) letter.offeredReplies.push_back(i);
  inbox.push_back(std::move(letter));
}

int Profile::nextBriefingStage() {
  const int stage = campaignStage(*this);
  const ProfileFlags flag = kBriefingFlags[static_cast<std::size_t>(stage)];
  if (flags & flag) return -1;
  flags |= flag;
  return stage;
}

std::string Profile::briefingText(int index) const {
  const BattleOffer& offer = offers.at(static_cast<std::size_t>(index));
  std::array<std::map<std::int32_t, int>, 5> groups;
  for (std::int32_t id : offer.enemyClasses) {
    const ShipTypeRow* row = tableRow(id);
    ++groups[groupOf(row ? row->flags : 0)][id];
  }
  // The last battle takes nothing off the debt, so its orders promise nothing.
  const std::string rewardLine = offer.kind == BattleKind::Final
                                     ? std::string("No reward is paid for this battle.")
                                     : "Reward for each surviving pilot: " + formatMoney(offer.reward);
  if (!groups[UniqueDestroyer].empty()) {
    const ShipNames names = namesOf(offer.enemyClasses.front());
    return names.race + " \"" + names.ship + "\"\n\n" + rewardLine +
           "\n\nPilots will continue to launch against this unique destroyer until it is defeated.";
  }
  std::string text = rewardLine + "\nSquads launching: " + std::to_string(offer.squads.size()) + "\n";
  constexpr std::array<const char*, 4> kHeadings = {"Fighters", "Small cruisers", "Medium starships",
                                                    "Large battleships"};
  for (int group = Fighters; group <= LargeBattleships; ++group) {
    if (groups[static_cast<std::size_t>(group)].empty()) continue;
    text += std::string("\n") + kHeadings[static_cast<std::size_t>(group)] + ":";
    for (const auto& [id, count] : groups[static_cast<std::size_t>(group)]) {
      const ShipNames names = namesOf(id);
      text += "\n    ";
      if (!names.race.empty()) text += names.race + " ";
      text += names.ship.empty() ? names.section : "\"" + names.ship + "\"";
      if (count > 1) text += " x" + std::to_string(count);
    }
  }
  return text;
}

}  // namespace karvossa
