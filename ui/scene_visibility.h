// Whether the 3D scene (world and backdrop) is drawn behind what the screen shows: the menus switch it per
// screen, and the frame reads it. Showing the scene while no flight exists starts the attract battle, through
// the starter the program installs.
#pragma once

namespace karvossa {

extern bool sceneVisible;

// What showing the scene asks of the flight; both must be set before the scene is shown.
struct AttractBattleStarter {
  bool (*isFlightActive)() = nullptr;
  void (*startAttractBattle)() = nullptr;
};
void setAttractBattleStarter(AttractBattleStarter starter);

void setSceneVisible(bool visible);

}  // namespace karvossa
