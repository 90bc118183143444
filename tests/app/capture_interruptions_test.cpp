// The control-binding capture driven through the main loop, with the real menus behind it, while the player
// double-clicks, holds a key or resizes the window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "campaign/profile.h"
#include "core/input_action.h"
#include "recording_subsystems.h"
#include "tests/ui/menu_flow_fixture.h"
#include "ui/binding_capture.h"
#include "ui/menu_message_box.h"
#include "ui/menus.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"

namespace karvossa {
namespace {

constexpr int kBoostRow = 2;

// The loop's calls into the menus go to the real ones; a resize rebuilds the screen as the menus do for a new
// window size.
class MenuSubsystems : public test::RecordingSubsystems {
 public:
  bool captureBindingEvent(const SDL_Event& event) override { return onBindingCaptureEvent(event); }
  // The qualified name is needed: inside the class a plain onMenuKeyDown would find this override
  // and call itself without end. The same holds for the other forwards written this way.
  void onMenuKeyDown(const SDL_Event& event) override { karvossa::onMenuKeyDown(event); }
  void onMenuMouseMotion(const SDL_Event& event) override { karvossa::onMenuMouseMotion(event); }
  void onMenuMouseButton(const SDL_Event& event) override { karvossa::onMenuMouseButton(event); }
  uint32_t screenGeneration() override { return karvossa::screenGeneration(); }
  UiState uiState() override { return getUiState(); }
  bool resizeWindow(int, int) override {
    // The size is ignored, because re-entering the current screen is the part that could disturb a
    // capture. The result must be true, as the loop treats a failed resize as fatal.
    karvossa::enterUiState(getUiState());
    return true;
  }
};

// Every input of the action, in order.
std::string inputsOf(const InputAction& action) {
  std::string text;
  for (const InputBinding& b : action.bindings) {
    // A binding with device 1, subIndex 0, index 13 and usage 0 becomes "1/0/13/0 ", so a binding
    // added, lost, changed or moved makes the text differ.
    text += std::to_string(static_cast<int>(b.device)) + "/" + std::to_string(b.subIndex) + "/" +
            std::to_string(b.index) + "/" + std::to_string(b.usage) + " ";
  }
  return text;
}

Vector2i centreOf(const Widget& widget) {
  const Rect r = widget.getRect();
  return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
}

SDL_Event returnKey() {
  SDL_Event event = test::keyDown(SDLK_RETURN);
  // SDL 1.2 delivers the typed character beside the key symbol; 13 is the carriage return that a
  // real Return key gives.
  event.key.keysym.unicode = 13;
  return event;
}

// Two presses and releases of the left button 100 ms apart at the widget's centre.
std::vector<SDL_Event> doubleClickOn(const Widget& widget) {
  // The position is worked out once, so the second click lands on the same spot even when the
  // first has replaced the screen under it.
  const Vector2i at = centreOf(widget);
  return {test::mouseButtonDown(SDL_BUTTON_LEFT, at.x, at.y), test::mouseButtonUp(SDL_BUTTON_LEFT, at.x, at.y),
          test::mouseButtonDown(SDL_BUTTON_LEFT, at.x, at.y), test::mouseButtonUp(SDL_BUTTON_LEFT, at.x, at.y)};
}

// The events come from a function because the table is built before any test runs, while the
// widgets have their places only after the test has entered the screen.
struct CaptureInterruption {
  const char* name;
  UiState screen;
  // The events, dispatched one by one with 100 ms between them; then one frame runs.
  std::function<std::vector<SDL_Event>()> events;
  UiState screenAfter;
  bool capturingAfter;
};

// GoogleTest finds this by its name and shows it for the parameter, instead of the bytes of the
// struct.
void PrintTo(const CaptureInterruption& c, std::ostream* os) { *os << c.name; }

class CaptureInterruptions : public testing::MenuFlowTest, public ::testing::WithParamInterface<CaptureInterruption> {
 protected:
  void TearDown() override {
    // Cases that end with a capture open would otherwise hand it on to the next test; it is closed
    // before the fixture takes down what lies behind it.
    if (isCapturingBinding()) onBindingCaptureEvent(test::keyDown(SDLK_ESCAPE));
    MenuFlowTest::TearDown();
  }

  // Installed for the whole test: the menus' screens ask it whether a flight runs behind them.
  MenuSubsystems loopSide_;
  // Must follow loopSide_, which it refers to: members are built in this order and destroyed in
  // reverse.
  test::ScopedSubsystems scope_{loopSide_};
};

TEST_P(CaptureInterruptions, BindNothingAndLeaveTheCaptureShownAsItIs) {
  const CaptureInterruption& c = GetParam();
  makeProfile("Ada");
  enterUiState(UiState::ProfileSelect);
  command(UiCommand::SelectProfile);
  const std::string fire = inputsOf(profile.controls().fire);
  const std::string boost = inputsOf(profile.controls().boost);
  // With no inputs to begin with, the comparison at the end would hold without proving anything.
  ASSERT_FALSE(fire.empty());
  enterUiState(c.screen);

  MainLoop loop;
  for (SDL_Event event : c.events()) {
    loop.dispatch(event);
    // The loop's clock moves only by this, so the two presses of a double click are 200 ms apart.
    loopSide_.tickCount += 100;
  }
  // The quit is queued after the first swap, so run() draws exactly one frame. That frame is
  // needed for the resize case, because dispatch only notes a new size and run() applies it.
  loopSide_.afterSwap = [this](int) { loopSide_.events.push_back(test::plainEvent(SDL_QUIT)); };
  loop.run();
  EXPECT_EQ(loopSide_.framesSwapped, 1);

  EXPECT_EQ(getUiState(), c.screenAfter);
  EXPECT_EQ(messageBoxKind, MessageBoxKind::None);
  EXPECT_EQ(isCapturingBinding(), c.capturingAfter);
  EXPECT_EQ(inputsOf(profile.controls().fire), fire) << "Fire keeps its inputs";
  EXPECT_EQ(inputsOf(profile.controls().boost), boost);
  if (c.capturingAfter) {
    int blank = 0;
    // One blank row means that the capture is still shown after the rebuild and that no second row
    // has been caught up in it.
    for (const BindingRow& row : bindingRows) blank += row.bindingText().empty() ? 1 : 0;
    EXPECT_EQ(blank, 1) << "the row being captured shows no binding";
  }
}

// In the cases where the first click opens another screen, the second click falls on whatever now
// lies at that spot and must do nothing there. On a binding row the first click starts the
// capture, and the second must not be bound by it.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptureInterruptions,
    ::testing::Values(
        CaptureInterruption{"DoubleClickOnARow", UiState::ControlSettings,
                            [] { return doubleClickOn(bindingRows[kBoostRow]); }, UiState::ControlSettings, true},
        CaptureInterruption{"DoubleClickOnControls", UiState::SettingsMenu,
                            [] { return doubleClickOn(controlsButton); }, UiState::ControlSettings, false},
        CaptureInterruption{"DoubleClickOnBack", UiState::SettingsMenu, [] { return doubleClickOn(backButton); },
                            UiState::MainMenu, false},
        CaptureInterruption{"DoubleClickThroughTheWeekTitle", UiState::PadHome,
                            [] {
                              // This runs after the screen is entered, so entering it cannot end
                              // the phase started here.
                              startFlowPhase(FlowPhase::Title, 1e9);
                              return doubleClickOn(emailsEntry);
                            },
                            UiState::PadHome, false},
        CaptureInterruption{"ReturnHeldOnARow", UiState::ControlSettings,
                            [] {
                              // No release comes between them, so the first is a fresh press that
                              // starts the capture and the other three are repeats that must not
                              // be bound.
                              return std::vector<SDL_Event>{returnKey(), returnKey(), returnKey(), returnKey()};
                            },
                            UiState::ControlSettings, true},
        CaptureInterruption{
            "ResizeDuringACapture", UiState::ControlSettings,
            [] {
              // Return is already up when the size changes, so the rebuilt screen alone decides
              // whether the capture goes on.
              return std::vector<SDL_Event>{returnKey(), test::keyUp(SDLK_RETURN), test::resizeEvent(900, 700)};
            },
            UiState::ControlSettings, true}),
    [](const ::testing::TestParamInfo<CaptureInterruption>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvossa
