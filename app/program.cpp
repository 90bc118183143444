#include "app/program.h"

#include <cstdlib>
#include <new>

#include "app/main_loop.h"
#include "app/subsystems.h"
#include "app/video_mode_change.h"
#include "campaign/battle_entry.h"
#include "core/exception.h"
#include "core/log.h"
#include "ui/menu_commands.h"
#include "ui/scene_visibility.h"
#include "ui/video_mode_hook.h"

namespace karvossa {

namespace {

// Status of a fatal error that ends run without an abort.
constexpr int kFatalStatus = 1;
// Status of a run that ended with the profile's last save failed.
constexpr int kProfileUnsavedStatus = 2;

// Held for the whole run: these types (and their races) are loaded for every battle.
constexpr int kEarthShipTypes[] = {1, 2, 3, 5, 4, 0, 15};

[[noreturn]] void reportAndAbort(const char* text) {
  showWarningBox(text, "Fatal error");
  std::abort();
}

}  // namespace

void showWarningBox(const std::string& text, const std::string& caption) {
  log.error() << caption << ": " << text << std::endl;
  subsystems().showMessageBox(text, caption);
}

void startUp() {
  Subsystems& s = subsystems();
  sceneVisible = true;
  s.createHud();
  s.loadSettings();
  s.setEffectsVolume();
  s.setMusicVolume();
  s.createSharedColliders();
  s.openWindow();
  s.selectAudioDevice();
  s.loadFonts();
  s.loadPendingResources();
  s.showLoadingScreen();
  s.loadMedia();
  s.loadRaces();
  s.loadShipTypes();
  s.loadWeaponSpecs();
  s.loadAsteroidTypes();
  for (int id : kEarthShipTypes) s.acquireShipType(id);
  s.enterUiState(UiState::ProfileSelect);
  log.status() << "Startup complete" << std::endl;
}

bool shutDown() {
  Subsystems& s = subsystems();
  log.status() << "Exiting..." << std::endl;
  s.endBattle();
  s.dropUnacceptedSettings();
  // A quit the player did not choose (a logout, a shutdown) must not wait on a box nobody will answer.
  const bool stored = !s.isProfileLoaded() || s.saveProfile(s.exitChosen());
  s.disableJoystick();
  s.stopMusic();
  s.stopAllSounds();
  // No voice plays the story's sounds any more.
  s.releaseMenus();
  s.clearAsteroidTypes();
  s.freeShipTypes();
  s.unloadRaceMedia();
  s.releaseMedia();
  s.shutdownAudio();
  s.releaseMusicFile();
  s.destroySharedColliders();
  s.releaseArchive();
  s.saveSettings();
  // Last: every flight object that unregisters from the HUD went with endBattle.
  s.destroyHud();
  return stored;
}

int run() {
  Subsystems& s = subsystems();
  if (s.isAnotherInstanceRunning()) return 0;
  installAttractBattleStarter();
  installMenus();
  connectWorld();
  setVideoModeChanger(changeVideoMode);
  // Only now: a second copy must not truncate the running copy's log.
  s.openRunLog();
  try {
    s.addSearchRoots();
    s.startSdl();
    log.status() << "Started Karvossa" << kVersionText << std::endl;
    s.enableKeyInput();
    startUp();
    runMainLoop();
    const bool stored = shutDown();
    log.status() << "Exit" << std::endl;
    s.quitVideo();
    return stored ? 0 : kProfileUnsavedStatus;
  } catch (const std::bad_alloc&) {
    showWarningBox("Out of memory.  The application is unable to continue.", "Fatal error");
    return kFatalStatus;
  } catch (const SDLException& e) {
    showWarningBox(std::string(e.what()) + ": " + e.sdlError(), "Fatal error");
    return kFatalStatus;
  } catch (const Exception& e) {
    reportAndAbort(e.what());
  } catch (const std::exception& e) {
    reportAndAbort(e.what());
  }
}

}  // namespace karvossa
