// What the menus ask of the flight: ending the battle behind them and starting the battle of the profile's
// selected offer. The game uses the battle entry; tests install recording stand-ins, since a real battle
// needs the window and the whole data set.
#pragma once

namespace karvossa {

struct MenuFlight {
  void (*endBattle)();
  // Sets the battle up from the profile's selected offer, with its briefing stage, and starts it.
  void (*launchBattle)();
};

// The stand-ins, or null members for the battle entry's own.
void setMenuFlight(MenuFlight flight);
MenuFlight menuFlight();

}  // namespace karvossa
