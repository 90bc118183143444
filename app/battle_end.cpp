#include "app/battle_end.h"

#include "app/subsystems.h"
#include "campaign/battle.h"
#include "campaign/battle_results.h"
#include "campaign/profile.h"
#include "campaign/squad_rating.h"

namespace karvossa {

void showBattleResults(UiState screen) {
  recordBattleResults();
  subsystems().enterUiState(screen);
}

void rankBattleResults() {
  rankSquadResults();
  showBattleResults(UiState::MissionComplete);
}

void runBattleEndStep() {
  switch (battle.outcome) {
    case BattleOutcome::Won:
      rankBattleResults();
      break;
    case BattleOutcome::Lost:
      playLossExplosions();
      showBattleResults(UiState::MissionFailed);
      // After the screen: the save made by the turn's advance still holds the earlier ranks.
      rateSquadAfterLoss(profile);
      break;
    default:
      break;
  }
}

}  // namespace karvossa
