#include "ui/ui_state.h"

#include <vector>

#include "audio/music_tracks.h"
#include "ui/scene_visibility.h"
#include "ui/widget.h"

namespace karvossa {

namespace {
UiState currentState = UiState::InFlight;
std::vector<Widget*> activeWidgets;
FlowPhase flowPhase = FlowPhase::Idle;
double phaseEnd = 0;
}  // namespace

UiState getUiState() { return currentState; }

// Only switches the state today: no screen is laid out yet.
void enterUiState(UiState state) {
  activeWidgets.clear();
  currentState = state;
  if (state != UiState::InFlight && state != UiState::Story) setSceneVisible(true);
  if (state == UiState::ProfileSelect || state == UiState::MainMenu) setMusicMode(MusicMode::Menu);
}

void addWidgetAt(Widget& widget, const Rect& rect) {
  widget.setRect(rect);
  activeWidgets.push_back(&widget);
}

FlowPhase getFlowPhase() { return flowPhase; }

void startFlowPhase(FlowPhase phase, double phaseEndTime) {
  flowPhase = phase;
  phaseEnd = phaseEndTime;
}

}  // namespace karvossa
