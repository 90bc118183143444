// The battles offered on a mission turn: the campaign's fixed battle of the player's stage in its slot, selected,
// and reset offers in the two other slots. The mission screen flies only the selected battle. A won last battle
// ends the campaign: from then on no turn offers anything.
#pragma once

#include <cstdint>

namespace karvossa {

class Profile;

inline constexpr int kOffersPerMissionTurn = 3;
// The campaign battles whose clean wins move the player on.
inline constexpr std::int32_t kFirstCampaignBattle = 0;
inline constexpr std::int32_t kSecondCampaignBattle = 1;
// The advanced fighter the player flies from the last stage on.
inline constexpr std::int32_t kAdvancedFighterClass = 15;

// The stage the completed campaign battles give: 0, 1 or 2.
int campaignStage(const Profile& profile);
// True once the last battle has been won: nothing more is offered, and the weeks go on without battles.
bool campaignOver(const Profile& profile);
// Replaces the profile's offers with those of a mission turn and selects the fixed battle; once the campaign is
// over, with none.
void makeMissionOffers(Profile& profile);

}  // namespace karvossa
