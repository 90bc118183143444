/*
 * Runs the fixed sequences that bring a flight up and take it down. enterBattle counts the needed
 * ship classes, loads what is in use, resets the world and only then lets battle.start fill it;
 * endBattle empties the battle before the world and gives the resources back after both.
 */
#include "campaign/battle_entry.h"

#include "audio/audio_system.h"
#include "audio/music_tracks.h"
#include "campaign/battle.h"
#include "campaign/hud.h"
#include "core/clock.h"
#include "render/loading_screen.h"
#include "render/resource_cache.h"
#include "world/asteroid_type.h"
#include "world/race.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {
void (*queuedInputDropper)() = nullptr;
}

void setQueuedInputDropper(void (*dropQueuedInput)()) { queuedInputDropper = dropQueuedInput; }

void enterBattle(bool attract) {
  showLoadingScreen();
  battle.acquireResources();
  loadRaceMediaInUse();
  loadShipMediaInUse();
  audioSystem.update();
  world.buildEnvironment();
  ResourceCache::loadPending();
  setMineRadii();
  buildShipShapesInUse();
  prepareAsteroidTypes();
  world.reset();
  battle.start(world, attract);
  if (!attract) setMusicMode(MusicMode::BattlePlaylist);
  const double now = secondsSinceStart();
  world.stepOnce();
  if (queuedInputDropper) queuedInputDropper();
  // The attract battle runs at once; a player battle waits for the menus to hand over.
  if (battle.outcome == BattleOutcome::NoPlayer) world.setPaused(false, now);
}

void endBattle() {
  hud.reset();
  battle.clear();
  world.endFlight();
  world.clearEnvironment();
  // Ships refer to their types, so the counts drop only after the flight is removed.
  battle.releaseResources();
  audioSystem.stopGroup(FlightSounds);
}

}  // namespace karvossa
