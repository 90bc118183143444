// What the end of a battle writes into the pilots' records besides their statistics: which record belongs to each
// friendly pilot of the flown offer, and the places of the player's squad in its rating.
#pragma once

#include <span>

#include "campaign/battle_offer.h"
#include "campaign/pilot_record.h"

namespace karvossa {

class Profile;

// The record of the battle's friendly AI pilot `pilot` (0 for the player's first squad mate): squad
// offer.squads[(pilot + 1) / 10], slot (pilot + 1) % 10. Null when the offer has no such squad.
PilotRecord* friendlyPilotRecord(Profile& profile, const BattleOffer& offer, int pilot);
// After a won battle: the player (with his rating score) and his squad mates (records 0 to 8, with their scores
// in that order) sorted by score, highest first; on equal scores the higher record first and the player after
// them. Each gets his place as rank and his score as lastScore.
void rateSquadAfterWin(Profile& profile, float playerScore, std::span<const float> mateScores);
// After a lost battle: the player drops to place 9 and the mates who were placed behind him move up one.
void rateSquadAfterLoss(Profile& profile);

}  // namespace karvossa
