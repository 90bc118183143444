#include "campaign/battle_results.h"

#include <algorithm>
#include <vector>

#include "audio/audio_system.h"
#include "campaign/battle.h"
#include "campaign/profile.h"
#include "campaign/squad_rating.h"
#include "render/shared_media.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"

namespace karvossa {

namespace {

constexpr int kRatedMates = 9;

void addPilotBattle(PilotRecord& record, Controller& pilot) {
  if (const PilotStats* stats = pilot.pilotStats()) record.addStats(*stats);
  ++record.battles;
  if (!pilot.ship) ++record.timesDowned;
}

float scoreOf(Controller* pilot) {
  const PilotStats* stats = pilot ? pilot->pilotStats() : nullptr;
  return stats ? stats->enemyDamage : 0;
}

}  // namespace

void recordBattleResults() {
  if (battle.playerController) addPilotBattle(profile.ownRecord, *battle.playerController);
  const int pilots = static_cast<int>(battle.friendlyPilots.size());
  for (int pilot = 0; pilot < pilots; ++pilot) {
    PilotRecord* record = friendlyPilotRecord(profile, battle.offer, pilot);
    if (!record) break;
    addPilotBattle(*record, *battle.friendlyPilot(pilot));
  }
  profile.applyBattleResult(battle.offer, battle.outcome == BattleOutcome::Won, !battle.enemyTeam.members().empty());
  // The Final battle keeps its turn, but what it added must not wait for the shutdown save. A turn that cannot be
  // stored is kept all the same: going back to the battle's turn would offer it again, to be flown and paid again.
  if (battle.offer.kind != BattleKind::Final) profile.enterNextTurn();
  profile.save("The battle counts all the same: the next save tries again.");
}

void rankSquadResults() {
  std::vector<float> mateScores;
  const int mates = std::min(kRatedMates, static_cast<int>(battle.friendlyPilots.size()));
  for (int pilot = 0; pilot < mates; ++pilot) mateScores.push_back(scoreOf(battle.friendlyPilot(pilot)));
  rateSquadAfterWin(profile, battle.playerScore(scoreOf(battle.playerController.get())), mateScores);
}

void playLossExplosions() { playLossExplosions(audioSystem, smallExplosionSound.get()); }

void playLossExplosions(AudioSystem& audio, SoundBuffer* sound) {
  if (!sound) return;
  for (int i = 0; i < 2; ++i) {
    Voice* voice = audio.createVoice(sound, 100, InterfaceSounds);
    voice->setRelative(true);
    audio.releaseVoice(voice);
  }
}

}  // namespace karvossa
