// The game's implementation of Subsystems: each call goes to the real entry point of its subsystem.
#include <GL/gl.h>

#include "app/battle_end.h"
#include "app/game_window.h"
#include "app/live_ship_services.h"
#include "app/main_loop.h"
#include "app/program.h"
#include "app/subsystems.h"
#include "audio/audio_system.h"
#include "audio/music_tracks.h"
#include "base/leak_check_pause.h"
#include "campaign/archive.h"
#include "campaign/battle.h"
#include "campaign/battle_entry.h"
#include "campaign/hud.h"
#include "campaign/player_view.h"
#include "campaign/profile.h"
#include "core/clock.h"
#include "core/exception.h"
#include "core/log.h"
#include "core/resource_locator.h"
#include "core/settings.h"
#include "platform/message_box.h"
#include "platform/released_key_repeat_filter.h"
#include "platform/single_instance.h"
#include "platform/window_services.h"
#include "render/debug_shapes.h"
#include "render/gl_caps.h"
#include "render/loading_screen.h"
#include "render/render_parameters.h"
#include "render/resource_cache.h"
#include "render/screen_messages.h"
#include "render/screenshot.h"
#include "render/shared_media.h"
#include "render/software_cursor.h"
#include "render/window.h"
#include "ui/menus.h"
#include "ui/settings_screens.h"
#include "ui/ui_state.h"
#include "weapons/bullet_batches.h"
#include "weapons/weapon_specs.h"
#include "world/asteroid_type.h"
#include "world/player_controller.h"
#include "world/race.h"
#include "world/shared_colliders.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {

// Many methods share their name with the free function they call; there the karvossa:: qualifier
// is what keeps a method from calling itself. Apart from the key repeat filter, the state used
// here belongs to the globals of the subsystems.
class LiveSubsystems final : public Subsystems {
 public:
  bool isAnotherInstanceRunning() override { return gameInstance().isAnotherInstanceRunning(); }
  void openRunLog() override { log.openRunLog(); }
  void addSearchRoots() override {
    addSearchRoot(".");
    addSearchRoot("Data");
    addSearchRoot("Data2");
  }
  void startSdl() override {
    // No parachute: the crash guard owns the fatal signals.
    const LeakCheckPause libraryStartUp;
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_NOPARACHUTE) < 0) {
      throw SDLException("Failed SDL initialization");
    }
    // SDL leaves window system messages off by default. Without this line MainLoop::dispatch would
    // get no SDL_SYSWMEVENT, and an instance message could not bring the window to the front. It
    // has to follow SDL_Init, which sets the event states up.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  void enableKeyInput() override {
    SDL_EnableUNICODE(1);
    // A held key starts to repeat after 500 ms and then repeats every 30 ms, so at 500, 530, 560
    // and so on.
    SDL_EnableKeyRepeat(500, 30);
  }
  void showMessageBox(const std::string& text, const std::string& caption) override {
    karvossa::showMessageBox(text, caption);
  }
  void quitVideo() override { karvossa::quitVideo(); }

  void createHud() override {
    karvossa::createHud();
    // Points the HUD at the profile's own controls, the same object connectWorld gives the world,
    // so both follow one set of bindings. The HUD has to be created first.
    hud.inputBindings = &profile.controls();
  }
  void loadSettings() override { karvossa::loadSettings(); }
  void setEffectsVolume() override { audioSystem.setEffectsVolume(settings.effectsVolume); }
  void setMusicVolume() override { audioSystem.setMusicVolume(settings.musicVolume); }
  void createSharedColliders() override { karvossa::createSharedColliders(); }
  void openWindow() override { openGameWindow(); }
  void selectAudioDevice() override {
    // The hooks go in before the device is selected, so a selection that has to reload sounds
    // already finds them.
    audioSystem.setResourceHooks(&ResourceCache::reloadSounds, &ResourceCache::loadPending);
    karvossa::selectAudioDevice(std::string(settings.audioDevice));
  }
  void loadFonts() override { karvossa::loadFonts(); }
  void loadPendingResources() override { ResourceCache::loadPending(); }
  void showLoadingScreen() override { karvossa::showLoadingScreen(); }
  void loadMedia() override { karvossa::loadMedia(); }
  void loadRaces() override { karvossa::loadRaces(); }
  void loadShipTypes() override { karvossa::loadShipTypes(); }
  void loadWeaponSpecs() override { karvossa::loadWeaponSpecs(); }
  void loadAsteroidTypes() override { karvossa::loadAsteroidTypes(); }
  void acquireShipType(int id) override { karvossa::acquireShipType(id); }
  void enterUiState(UiState state) override { karvossa::enterUiState(state); }

  void endBattle() override { karvossa::endBattle(); }
  void dropUnacceptedSettings() override { karvossa::dropUnacceptedSettings(); }
  bool isProfileLoaded() override { return profile.isLoaded(); }
  // True only in the exit's fade. shutDown passes the answer to saveProfile, so a quit that
  // arrives in any other phase saves without a box.
  bool exitChosen() override { return getFlowPhase() == FlowPhase::ExitFade; }
  // Failures are reported through the global profileSaveFailed, so it is set before profile.save()
  // runs. The earlier handler is not put back, which fits a call made only at shutdown. A false
  // result makes run end with status 2.
  bool saveProfile(bool tellPlayer) override {
    // No frame draws the menus' notice any more: a failure at the last save gets a box of its own, or only its
    // error line.
    if (tellPlayer) {
      profileSaveFailed = [](const std::string& file, const std::string& reason, std::string_view consequence) {
        showWarningBox(saveFailureText(file, reason, consequence), "Karvossa");
      };
    } else {
      profileSaveFailed = nullptr;
    }
    return profile.save();
  }
  void disableJoystick() override { profile.controls().setJoystickEnabled(false); }
  void stopMusic() override { audioSystem.playMusic(nullptr, true); }
  void stopAllSounds() override { audioSystem.stopAll(); }
  void releaseMenus() override { karvossa::releaseMenus(); }
  void clearAsteroidTypes() override { karvossa::clearAsteroidTypes(); }
  void freeShipTypes() override { karvossa::freeShipTypes(); }
  void unloadRaceMedia() override { karvossa::unloadRaceMedia(); }
  void releaseMedia() override { karvossa::releaseMedia(); }
  void shutdownAudio() override { audioSystem.shutdown(); }
  void releaseMusicFile() override { musicFile.release(); }
  void destroySharedColliders() override { karvossa::destroySharedColliders(); }
  void releaseArchive() override { karvossa::releaseArchive(); }
  void saveSettings() override { karvossa::saveSettings(); }
  void destroyHud() override { karvossa::destroyHud(); }

  // A dropped repeat must not end the call: the loop goes on to the next event, so false means
  // that the queue is empty. MainLoop::run takes false as its cue to draw a frame, or to return
  // once quit is requested.
  bool pollEvent(SDL_Event& event) override {
    while (SDL_PollEvent(&event) == 1)
      if (!releasedKeyRepeats_.drops(event)) return true;
    return false;
  }
  // Blocks until an event passes the filter; false means that SDL_WaitEvent failed. It shares the
  // filter with pollEvent, so the filter's state carries over when the loop changes between
  // polling and waiting as the focus comes and goes.
  bool waitEvent(SDL_Event& event) override {
    while (SDL_WaitEvent(&event) == 1)
      if (!releasedKeyRepeats_.drops(event)) return true;
    return false;
  }
  uint32_t ticks() override { return SDL_GetTicks(); }
  bool isInstanceMessage(const SDL_Event& event) override { return karvossa::isInstanceMessage(event); }
  void bringWindowToFront() override { bringGameWindowToFront(); }
  void restoreWindowIfMinimised() override {
    // Runs on each gain of input focus, so the check keeps a window that is not minimised as it
    // is.
    if (isGameWindowMinimised()) restoreGameWindow();
  }
  // Returns false when no size could be followed, which MainLoop::applyResize turns into an
  // exception.
  bool resizeWindow(int width, int height) override {
    // The event's size may be older than the window's: newer sizes can be on their way behind it.
    const std::optional<Vector2i> size = followGameWindowSize(Vector2i(width, height));
    if (!size) return false;
    // A size a window manager gave the window is its windowed size now: the Video page shows it, settings.cfg
    // keeps it, and Accept there leaves it alone.
    if (!settings.fullScreen) settings.windowedSize = *size;
    // Uses the size the window really has, not the one asked for: if the event says 800 by 600 but
    // the window is already 1024 by 768, the viewport, glow buffer and menus get 1024 by 768.
    handleResize(size->x, size->y);
    return true;
  }
  void clearWindow() override {
    // Saves the clear colour along with the other colour buffer state, so that blanking an exposed
    // window in the background does not change what the next drawn frame clears to.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    SDL_GL_SwapBuffers();
  }
  void pauseAllAudio(bool pause) override { audioSystem.pauseAll(pause); }
  bool captureBindingEvent(const SDL_Event& event) override { return onBindingCaptureEvent(event); }
  uint32_t screenGeneration() override { return karvossa::screenGeneration(); }
  void onMenuKeyDown(const SDL_Event& event) override { karvossa::onMenuKeyDown(event); }
  void onMenuMouseMotion(const SDL_Event& event) override { karvossa::onMenuMouseMotion(event); }
  void onMenuMouseButton(const SDL_Event& event) override { karvossa::onMenuMouseButton(event); }
  void onCameraMouseMotion(const SDL_Event& event) override { world.camera.handleMouseMotion(event); }
  void onCameraMouseButton(const SDL_Event& event) override { world.camera.handleMouseButton(event); }
  void recordMouseClick(const SDL_Event& event) override { profile.controls().recordMouseClick(event); }
  bool playerFlies() override {
    const Ship* ship = battle.playerShip.objectAs<Ship>();
    // The player controller is tested for null before the comparison, because a ship without a
    // controller would otherwise match a missing player controller. While something else steers
    // the ship, such as the launch autopilot, the controllers differ and the answer is false.
    return ship && battle.playerController && ship->controller() == battle.playerController.get() && world.isActive() &&
           !world.isPaused();
  }
  void handFlightToPlayer() override {
    // The pointer is centred first and the gathered input dropped second. In the other order the
    // jump to the centre could itself count as mouse movement and steer the ship.
    centrePointerInGameWindow();
    profile.controls().dropMouseInputSoFar();
  }
  BattleOutcome battleOutcome() override { return battle.outcome; }
  // Pauses with a time from the same clock that connectWorld gives the world.
  void pauseWorld() override { world.setPaused(true, secondsSinceStart()); }
  void cycleView() override { cycleViewMode(); }
  void nextMusicTrack() override {
    if (musicMode != MusicMode::BattlePlaylist) return;
    // Writes the mode directly, so that setMusicMode sees a change from Silence to BattlePlaylist
    // and not a request for the mode already set.
    musicMode = MusicMode::Silence;
    setMusicMode(MusicMode::BattlePlaylist);
  }
  bool isFlightActive() override { return world.isActive(); }
  void startAttractBattle() override {
    battle.setupAttract();
    enterBattle(true);
  }

  UiState uiState() override { return getUiState(); }
  void advanceWorld() override { world.advance(); }
  void runBattleEndStep() override { karvossa::runBattleEndStep(); }
  // While no menu is shown, the result decides in runFrame whether drawHud is called; the overlay
  // is drawn either way.
  bool updatePlayerView() override { return karvossa::updatePlayerView(); }
  void renderWorld() override { world.render(); }
  void drawDebugShapes() override { karvossa::drawDebugShapes(); }
  void drawMenus(float t) override { karvossa::drawMenus(t); }
  void drawHud(float t) override { hud.draw(t); }
  void drawHudOverlay(float t) override { hud.drawOverlay(t); }
  void takeScreenshot() override { karvossa::takeScreenshot(); }
  void drawScreenMessages(float t) override { karvossa::drawScreenMessages(t); }
  void drawSoftwareCursor() override {
    int x = 0;
    int y = 0;
    // Asks SDL for the position at drawing time, so the cursor stays right even when dispatch has
    // dropped motion events while input was suppressed.
    SDL_GetMouseState(&x, &y);
    karvossa::drawSoftwareCursor(Vector2i(x, y));
  }
  void swapBuffers() override { SDL_GL_SwapBuffers(); }
  void setAudioListener() override {
    // runFrame calls this after the world has advanced and just before updateAudio, so sounds are
    // heard from this frame's camera.
    audioSystem.setListener(world.camera.position(), world.camera.velocity(), world.camera.orientation());
  }
  void updateAudio() override { audioSystem.update(); }

 private:
  // Has to see the events of both pollEvent and waitEvent, in order, to judge which repeats to
  // drop.
  ReleasedKeyRepeatFilter releasedKeyRepeats_;
};

}  // namespace

// Ties the world to the clock, battle, controls and ship services through hooks, so that the world
// need not know them. run calls it once, before startUp, and the hooks point at objects that last
// for the whole run.
void connectWorld() {
  world.setClock(secondsSinceStart);
  world.setStepListener([](float time) { battle.update(time); });
  world.setInputBindings(&profile.controls());
  setShipServices(&liveShipServices());
  // Lets a call from the world set inputSuppressed, which MainLoop::run clears just before the
  // next frame.
  setQueuedInputDropper(suppressInputUntilNextFrame);
  world.effectList.setBatchDrawer(&bulletBatchDrawer);
}

Subsystems& liveSubsystems() {
  // Built on the first call and then shared, so there is a single repeat filter for the whole run.
  static LiveSubsystems live;
  return live;
}

}  // namespace karvossa
