// The data set's media for a few ship types, loaded in the order a battle entry loads them (weapons, races,
// ship types, fonts and shared media, race and ship media, then the batch load and the shapes), and given back.
#pragma once

#include <vector>

#include "core/resource_locator.h"
#include "render/resource_cache.h"
#include "render/shared_media.h"
#include "weapons/weapon_specs.h"
#include "world/race.h"
#include "world/ship_type.h"

namespace karvossa::test {

inline void loadBattleMedia(const std::vector<int>& shipTypeIds) {
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  loadWeaponSpecs();
  loadRaces();
  loadShipTypes();
  for (int id : shipTypeIds) acquireShipType(id);
  loadFonts();
  loadMedia();
  loadRaceMediaInUse();
  loadShipMediaInUse();
  ResourceCache::loadPending();
  buildShipShapesInUse();
  setMineRadii();
}

inline void releaseBattleMedia(const std::vector<int>& shipTypeIds) {
  for (int id : shipTypeIds) releaseShipType(id);
  unloadRaceMedia();
  freeShipTypes();
  releaseMedia();
  resetWeaponSpecs();
}

}  // namespace karvossa::test
