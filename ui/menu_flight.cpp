#include "ui/menu_flight.h"

#include "campaign/battle.h"
#include "campaign/battle_entry.h"
#include "campaign/profile.h"

namespace karvossa {

namespace {

// The offer the profile selected, flown by the player, with the next stage of the briefing.
void launchSelectedOffer() {
  battle.setupFromOffer(profile.offers[profile.selectedOffer], true);
  battle.briefingStage = profile.nextBriefingStage();
  enterBattle(false);
}

MenuFlight installed{nullptr, nullptr};

}  // namespace

void setMenuFlight(MenuFlight flight) { installed = flight; }

MenuFlight menuFlight() {
  return {installed.endBattle ? installed.endBattle : &endBattle,
          installed.launchBattle ? installed.launchBattle : &launchSelectedOffer};
}

}  // namespace karvossa
