#include <SDL.h>

#include "audio/music_tracks.h"
#include "campaign/profile.h"
#include "ui/menu_flight.h"
#include "ui/menu_hooks.h"
#include "ui/menu_message_box.h"
#include "ui/ui_state.h"
#include "world/world.h"

namespace karvossa {

namespace {

constexpr double kTitleSeconds = 2.5;
constexpr double kMenuFadeSeconds = 0.5;

FlowPhase flowPhase = FlowPhase::Idle;
double phaseEnd = 0;

// Start and Results: the intro story the first time, else the cell.
void enterGame() {
  flowPhase = FlowPhase::Idle;
  if (profile.markIntroStoryShown()) {
    enterUiState(UiState::Story);
    return;
  }
  enterUiState(UiState::PadHome);
  showWeekTitle("Your cell, week ");
}

// The battle is set up and started before the flight screen is entered: entering it first would start an
// attract battle behind it only to tear it down again.
void launch() {
  flowPhase = FlowPhase::Idle;
  menuFlight().endBattle();
  menuFlight().launchBattle();
  enterUiState(UiState::InFlight);
  world.setPaused(false, menuNow());
}

}  // namespace

void showWeekTitle(const char* lead) {
  titleText = lead + std::to_string(profile.week());
  startFlowPhase(FlowPhase::Title, menuNow() + kTitleSeconds);
  freshProfile = false;
}

FlowPhase getFlowPhase() { return flowPhase; }

double phaseEndTime() { return phaseEnd; }

void startFlowPhase(FlowPhase phase, double phaseEndTime) {
  flowPhase = phase;
  phaseEnd = phaseEndTime;
}

void stepFlowPhase() {
  switch (flowPhase) {
    case FlowPhase::Title:
    case FlowPhase::BackgroundFadeIn:
    case FlowPhase::BackgroundHold:
    case FlowPhase::BackgroundDim:
    case FlowPhase::MenuFadeIn:
    case FlowPhase::ReviveFade:
      flowPhase = FlowPhase::Idle;
      break;
    case FlowPhase::LaunchFade:
      launch();
      break;
    case FlowPhase::NextWeekFade: {
      // A week that could not be stored is not shown: the failed save's notice is laid over the PAD instead.
      const bool stored = profile.advanceTurn();
      enterUiState(UiState::PadHome);
      if (stored) {
        showWeekTitle("One week later, week ");
      } else {
        flowPhase = FlowPhase::Idle;
        showMessageBox(MessageBoxKind::SaveFailed);
      }
      break;
    }
    case FlowPhase::StartFade:
      enterGame();
      break;
    case FlowPhase::ResultsFade:
      menuFlight().endBattle();
      enterGame();
      break;
    case FlowPhase::QuitFade:
      menuFlight().endBattle();
      enterUiState(UiState::MainMenu);
      startFlowPhase(FlowPhase::MenuFadeIn, menuNow() + kMenuFadeSeconds);
      break;
    case FlowPhase::ExitFade: {
      // The phase stays: the screen stays black until the loop has taken the quit.
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      break;
    }
    case FlowPhase::Idle:
      break;
  }
}

}  // namespace karvossa
