#include "ui/scene_visibility.h"

namespace karvossa {

bool sceneVisible = false;

namespace {
AttractBattleStarter attractStarter;
}

void setAttractBattleStarter(AttractBattleStarter starter) { attractStarter = starter; }

void setSceneVisible(bool visible) {
  if (visible && attractStarter.isFlightActive && !attractStarter.isFlightActive()) {
    attractStarter.startAttractBattle();
  }
  sceneVisible = visible;
}

}  // namespace karvossa
