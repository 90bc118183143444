#include "app/main_loop.h"

#include <cstdlib>

#include "app/subsystems.h"
#include "core/exception.h"
#include "core/log.h"
#include "core/settings.h"
#include "platform/held_keys.h"
#include "platform/window_services.h"
#include "ui/scene_visibility.h"

namespace karvossa {

bool inputSuppressed = false;
bool screenshotRequested = false;

namespace {

bool isMenuShown() { return subsystems().uiState() != UiState::InFlight; }

}  // namespace

bool DoubleClickDetector::press(int button, uint32_t ticks, Vector2i position) {
  if (button < SDL_BUTTON_LEFT || button > SDL_BUTTON_RIGHT) return false;
  // Unsigned difference: a tick count that wrapped still measures the interval.
  if (clickPending_ && button == lastClickButton_ && ticks - lastClickTime_ < maxInterval_ &&
      std::abs(position.x - lastClickPosition_.x) < width_ && std::abs(position.y - lastClickPosition_.y) < height_) {
    clickPending_ = false;
    return true;
  }
  clickPending_ = true;
  lastClickButton_ = button;
  lastClickTime_ = ticks;
  lastClickPosition_ = position;
  return false;
}

MainLoop::MainLoop() : doubleClick_(kDoubleClickTime, kDoubleClickWidth, kDoubleClickHeight) {}

void MainLoop::run() {
  Subsystems& s = subsystems();
  for (;;) {
    SDL_Event event;
    // Once quit is requested the queue is only drained: waiting without focus would never see it empty.
    const bool taken = hasInputFocus_ || quitRequested_ ? s.pollEvent(event) : s.waitEvent(event);
    if (taken) {
      dispatch(event);
      continue;
    }
    if (quitRequested_) return;
    applyResize();
    inputSuppressed = false;
    runFrame();
    // The launch autopilot hands the ship over in a frame.
    noteWhoHasTheControls();
  }
}

void MainLoop::dispatch(SDL_Event& event) {
  Subsystems& s = subsystems();
  // Before anything drops it: a key pressed while input was dropped is still held.
  heldKeys_.mark(event);
  switch (event.type) {
    case SDL_ACTIVEEVENT:
      onActiveEvent(event);
      break;
    case SDL_KEYDOWN:
      if (!inputSuppressed && !s.captureBindingEvent(event)) onKeyDown(event);
      break;
    case kKeyRepeat:
      // A running capture takes the repeat and binds nothing; the menus may move and type with it.
      if (!inputSuppressed && !s.captureBindingEvent(event) && isMenuShown() && event.key.keysym.sym != SDLK_F8) {
        s.onMenuKeyDown(event);
      }
      break;
    case SDL_MOUSEMOTION:
      if (!inputSuppressed) onMouseMotion(event);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (!inputSuppressed) onMouseButtonDown(event);
      break;
    case SDL_MOUSEBUTTONUP:
      if (!inputSuppressed) onMouseButton(event);
      break;
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
      if (!inputSuppressed) s.captureBindingEvent(event);
      break;
    case SDL_QUIT:
      quitRequested_ = true;
      break;
    case SDL_SYSWMEVENT:
      if (s.isInstanceMessage(event)) s.bringWindowToFront();
      break;
    case SDL_VIDEORESIZE:
      // A storm of sizes is taken once, before the next frame, at the size the window has by then.
      pendingResize_ = Vector2i(event.resize.w, event.resize.h);
      break;
    case SDL_VIDEOEXPOSE:
      if (!hasInputFocus_) s.clearWindow();
      break;
    default:
      break;
  }
  noteWhoHasTheControls();
}

bool MainLoop::playerHasTheControls() const { return hasInputFocus_ && !isMenuShown() && subsystems().playerFlies(); }

void MainLoop::noteWhoHasTheControls() {
  const bool player = playerHasTheControls();
  if (player && !playerHadTheControls_) subsystems().handFlightToPlayer();
  playerHadTheControls_ = player;
}

void MainLoop::applyResize() {
  if (!pendingResize_) return;
  const Vector2i size = *pendingResize_;
  pendingResize_.reset();
  if (!subsystems().resizeWindow(size.x, size.y)) throw SDLException("Failed to resize window");
  // The new mode leaves SDL's pointer scaled from the old size, where mouse flight would steer towards it.
  if (playerHasTheControls()) subsystems().handFlightToPlayer();
}

void MainLoop::onActiveEvent(const SDL_Event& event) {
  if ((event.active.state & SDL_APPINPUTFOCUS) == 0) return;
  Subsystems& s = subsystems();
  // Music and looping sounds pause while the window is in the background.
  s.pauseAllAudio(event.active.gain == 0);
  s.updateAudio();
  hasInputFocus_ = event.active.gain == 1;
  if (!hasInputFocus_) heldKeys_.releaseAll();
  // The exit's fade ends only in a drawn frame, and none is drawn in the background.
  if (!hasInputFocus_ && s.exitChosen()) quitRequested_ = true;
  if (hasInputFocus_) s.restoreWindowIfMinimised();
}

void MainLoop::onKeyDown(const SDL_Event& event) {
  Subsystems& s = subsystems();
  const SDLKey key = event.key.keysym.sym;
  if (key == SDLK_F8) {
    screenshotRequested = true;
    return;
  }
  if (isMenuShown()) {
    s.onMenuKeyDown(event);
    return;
  }
  switch (key) {
    case SDLK_ESCAPE: {
      const bool playerFlight = s.battleOutcome() != BattleOutcome::NoPlayer;
      s.enterUiState(playerFlight ? UiState::PauseMenu : UiState::MainMenu);
      if (playerFlight) s.pauseWorld();
      break;
    }
    case SDLK_F1:
      s.cycleView();
      break;
    case SDLK_F4:
      s.nextMusicTrack();
      break;
    default:
      break;
  }
}

void MainLoop::onMouseMotion(const SDL_Event& event) {
  const Vector2i position(event.motion.x, event.motion.y);
  if (position == lastMotionPosition_) return;
  if (isMenuShown()) {
    subsystems().onMenuMouseMotion(event);
  } else {
    subsystems().onCameraMouseMotion(event);
  }
  lastMotionPosition_ = position;
}

void MainLoop::onMouseButtonDown(SDL_Event& event) {
  Subsystems& s = subsystems();
  // The rule runs before the capture, which takes a second press and binds nothing. A second press acts only
  // where its first one did: not after the first was bound, nor on a screen the first one opened.
  if (doubleClick_.press(event.button.button, s.ticks(), Vector2i(event.button.x, event.button.y))) {
    if (screenOfFirstPress_ != s.screenGeneration()) return;
    event.type = SDL_USEREVENT;
  }
  if (s.captureBindingEvent(event)) {
    screenOfFirstPress_.reset();
    return;
  }
  const uint32_t screen = s.screenGeneration();
  onMouseButton(event);
  screenOfFirstPress_ = screen;
}

void MainLoop::onMouseButton(const SDL_Event& event) {
  Subsystems& s = subsystems();
  if (isMenuShown()) {
    s.onMenuMouseButton(event);
    return;
  }
  // A click counts in the flight only while the player flies it: not under the launch autopilot, nor in a
  // paused or finished battle, whose clicks would wait for the next poll.
  if (playerHasTheControls()) s.recordMouseClick(event);
  s.onCameraMouseButton(event);
}

void runMainLoop() {
  MainLoop loop;
  loop.run();
}

void runFrame() {
  Subsystems& s = subsystems();
  try {
    s.advanceWorld();
    if (!isMenuShown()) s.runBattleEndStep();
  } catch (...) {
    log.error() << "During scene update" << std::endl;
    throw;
  }
  const float t = static_cast<float>(s.ticks()) * 0.001f;
  const bool menuShown = isMenuShown();
  bool fullHud = false;
  if (sceneVisible) {
    if (!menuShown) fullHud = s.updatePlayerView();
    s.renderWorld();
    s.drawDebugShapes();
  }
  if (menuShown) {
    s.drawMenus(t);
  } else {
    if (fullHud) s.drawHud(t);
    s.drawHudOverlay(t);
  }
  if (screenshotRequested) {
    s.takeScreenshot();
    screenshotRequested = false;
  }
  s.drawScreenMessages(t);
  if (menuShown && s.uiState() != UiState::Story && settings.softwareCursor && settings.fullScreen) {
    s.drawSoftwareCursor();
  }
  s.swapBuffers();
  try {
    s.setAudioListener();
    s.updateAudio();
  } catch (...) {
    log.error() << "During audio update" << std::endl;
  }
}

void suppressInputUntilNextFrame() { inputSuppressed = true; }

}  // namespace karvossa
