/*
 * Puts the menus' global state into a known condition before a test, clears the hooks afterwards,
 * and feeds the menus SDL events through their own key, button and motion handlers. SetUp moves
 * into the scratch directory first, then resets the settings and profile, and only then installs
 * the menus with a clock and flight callbacks that report to the fixture. TearDown returns the
 * menus to an idle state before it unhooks those callbacks.
 */
#include "tests/ui/menu_flow_fixture.h"

#include "audio/music_tracks.h"
#include "campaign/battle.h"
#include "campaign/profile.h"
#include "core/resource_locator.h"
#include "core/settings.h"
#include "render/gl_caps.h"
#include "tests/ui/widget_events.h"
#include "ui/menu_commands.h"
#include "ui/menu_flight.h"
#include "ui/menu_hooks.h"
#include "ui/menu_message_box.h"
#include "ui/menus.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"
#include "world/world.h"

namespace karvossa::testing {

int MenuFlowTest::battlesEnded = 0;
int MenuFlowTest::battlesLaunched = 0;

void MenuFlowTest::SetUpTestSuite() {
  resourceLocator.clear();
  // As the game has them: the working directory (a profile's controls.dat), then the data set.
  addSearchRoot(".");
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  useStandInFonts();
}

void MenuFlowTest::TearDownTestSuite() { resourceLocator.clear(); }

void MenuFlowTest::SetUp() {
  previousDirectory_ = std::filesystem::current_path();
  std::filesystem::current_path(directory_.path());
  windowSize = Vector2i(1024, 768);
  settings.fullScreen = false;
  settings.glow = false;
  battle.outcome = BattleOutcome::NoPlayer;
  // Closing keeps what a closed profile keeps (the story-shown flag among it); every test starts from none.
  profile.close();
  // The assignment replaces the ProfileData part alone; whatever the global object adds to it
  // keeps its value.
  static_cast<ProfileData&>(profile) = ProfileData();
  profile.folder.clear();
  nameEntry.setText("");
  battlesEnded = battlesLaunched = 0;
  installMenus();
  // Reads now at each call, so advanceClock takes effect without installing the clock again. It
  // also holds this, which is why TearDown must remove it.
  setMenuClock([this] { return now; });
  setMenuFlight({[] { ++battlesEnded; }, [] { ++battlesLaunched; }});
  showMessageBox(MessageBoxKind::None);
  startFlowPhase(FlowPhase::Idle, 0);
  musicMode = MusicMode::Silence;
}

void MenuFlowTest::TearDown() {
  showMessageBox(MessageBoxKind::None);
  startFlowPhase(FlowPhase::Idle, 0);
  enterUiState(UiState::InFlight);
  profile.close();
  setMenuFlight({nullptr, nullptr});
  setMenuClock(nullptr);
  setUiCommandHandler(nullptr);
  setWidgetValueChangedHandler(nullptr);
  setStatusTextSource(nullptr);
  world.setPaused(false, 0);
  // directory_ is a member and outlives this call, so the process has left the scratch directory
  // before its destructor runs.
  std::filesystem::current_path(previousDirectory_);
}

void MenuFlowTest::press(SDLKey sym, uint16_t unicode) {
  SDL_Event event{};
  event.key = keyPress(sym, unicode);
  onMenuKeyDown(event);
}

void MenuFlowTest::type(const std::string& text) {
  // Holds for ASCII, where SDL numbers a key by its character: 'k' is 107, as SDLK_k is.
  for (char c : text) press(static_cast<SDLKey>(c), static_cast<uint16_t>(c));
}

void MenuFlowTest::click(int x, int y) {
  pressMouse(x, y);
  releaseMouse(x, y);
}

void MenuFlowTest::pressMouse(int x, int y) {
  SDL_Event event{};
  event.button = buttonPress(x, y);
  onMenuMouseButton(event);
}

void MenuFlowTest::releaseMouse(int x, int y) {
  SDL_Event event{};
  event.button = buttonRelease(x, y);
  onMenuMouseButton(event);
}

void MenuFlowTest::hover(int x, int y) {
  SDL_Event event{};
  event.motion = motion(x, y);
  onMenuMouseMotion(event);
}

void MenuFlowTest::command(UiCommand id) { onUiCommand(static_cast<int32_t>(id)); }

std::string MenuFlowTest::makeProfile(const std::string& name) {
  // The second argument comes from the name alone and so repeats from run to run: "Kim" gives 3 *
  // 7919 + 75 = 23832.
  EXPECT_TRUE(profile.create(name, static_cast<uint32_t>(name.size() * 7919 + name[0])));
  const std::string folder = profile.folder;
  profile.close();
  return folder;
}

const Widget* focusedMenuWidget() {
  const bool box = messageBoxKind != MessageBoxKind::None;
  const std::vector<Widget*>& list = box ? messageBoxWidgets : activeWidgets;
  const int index = box ? messageBoxFocus : focusIndex;
  // A remembered index is not enough: the widget must also be lit, or the answer is null.
  if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]->focused()) return nullptr;
  return list[index];
}

}  // namespace karvossa::testing
