/*
 * Keeps the flag that says whether the 3D scene is drawn. Showing the scene first asks the
 * installed starter whether a flight is active and, if none is, starts the attract battle before
 * the flag goes up. Hiding it only clears the flag. The starter has to be installed beforehand,
 * since without isFlightActive no battle is started.
 */
#include "ui/scene_visibility.h"

#include "base/global_order.h"

namespace karvossa {

bool sceneVisible = false;

namespace {
[[gnu::init_priority(global_order::kUi)]] AttractBattleStarter attractStarter;
}

void setAttractBattleStarter(AttractBattleStarter starter) { attractStarter = starter; }

void setSceneVisible(bool visible) {
  if (visible && attractStarter.isFlightActive && !attractStarter.isFlightActive()) {
    attractStarter.startAttractBattle();
  }
  sceneVisible = visible;
}

}  // namespace karvossa
