#include "ui/menu_flight.h"

#include "campaign/battle_entry.h"

namespace karvossa {

namespace {

void launchSelectedOffer() { enterBattle(false); }

MenuFlight installed{nullptr, nullptr};

}  // namespace

void setMenuFlight(MenuFlight flight) { installed = flight; }

MenuFlight menuFlight() {
  return {installed.endBattle ? installed.endBattle : &endBattle,
          installed.launchBattle ? installed.launchBattle : &launchSelectedOffer};
}

}  // namespace karvossa
