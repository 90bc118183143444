// Everything player.dat holds of a prisoner profile, as one value: a load fills a fresh ProfileData and takes it
// over only when the whole file read well, so a damaged file never leaves a half-loaded profile.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/random.h"
#include "campaign/battle_offer.h"
#include "campaign/pilot_record.h"

namespace karvossa {

enum ProfileFlags : std::uint32_t {
  IntroStoryShown = 0x1,
  BriefingStage0Shown = 0x4,
  BriefingStage1Shown = 0x8,
  BriefingStage2Shown = 0x10,
  CampaignWon = 0x20,  // the Final battle has been won
};

struct InboxEntry {
  std::uint32_t templateId = 0;
  bool read = false;
  std::vector<std::uint32_t> offeredReplies;  // indices into the template's replies; empty once answered

  bool operator==(const InboxEntry&) const = default;
};

struct ScheduledEmail {
  std::uint32_t templateId = 0;
  std::int32_t dueTurn = 0;

  bool operator==(const ScheduledEmail&) const = default;
};

struct ProfileData {
  static constexpr int kSquadPilots = 99;

  std::string name;  // empty: no profile is active
  std::string prisonerNumber;
  Random random{kRandomSeedConstant};
  std::int32_t debt = 0;
  std::int32_t turn = 0;
  std::int32_t chosenShipClass = 0;
  std::uint32_t flags = 0;
  PilotRecord ownRecord;
  // The pilot in slot s of squad q has the record q * 10 + s - 1; slot 0 of squad 0 is the player.
  std::array<SquadPilotRecord, kSquadPilots> squadPilots{};
  std::map<std::uint32_t, std::int32_t> lastSent;  // template id to the turn it was last scheduled for
  std::vector<InboxEntry> inbox;
  std::vector<ScheduledEmail> schedule;  // in insertion order
  std::int32_t selectedOffer = -1;       // index into offers, -1 for none
  std::vector<BattleOffer> offers;
  std::set<std::int32_t> completedBattles;
};

}  // namespace karvossa
