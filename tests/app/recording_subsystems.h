// A Subsystems stand-in for in-process tests: records every call by name in order, answers from fields the
// test sets, throws on demand, and plays a scripted event queue. Install it with ScopedSubsystems.
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/subsystems.h"

namespace karvossa::test {

class RecordingSubsystems : public Subsystems {
 public:
  std::vector<std::string> calls;

  // Answers.
  bool anotherInstance = false;
  bool profileLoaded = false;
  bool playerChoseExit = false;
  bool profileSaves = true;
  bool flightActive = true;
  bool fullHud = false;
  bool captureEverything = false;
  bool playerFlying = false;
  bool resizeSucceeds = true;
  bool instanceMessages = false;  // every SYSWM event carries the instance message
  UiState state = UiState::ProfileSelect;
  BattleOutcome outcome = BattleOutcome::NoPlayer;
  uint32_t tickCount = 1000;
  uint32_t generation = 0;
  // Runs at every onMenuMouseButton, as a screen the press opened would.
  std::function<void()> onMenuPress;

  // Events handed out by pollEvent and waitEvent, in order; both answer false once it is empty.
  std::deque<SDL_Event> events;
  // Runs at every swapBuffers with the number of frames swapped so far (1 for the first).
  std::function<void(int)> afterSwap;
  int framesSwapped = 0;

  // Calls whose name is a key throw from the stored function.
  std::map<std::string, std::function<void()>> throwing;

  // The recorded calls without those named.
  std::vector<std::string> callsWithout(const std::vector<std::string>& names) const;

  bool isAnotherInstanceRunning() override;
  void openRunLog() override;
  void addSearchRoots() override;
  void startSdl() override;
  void enableKeyInput() override;
  void showMessageBox(const std::string& text, const std::string& caption) override;
  void quitVideo() override;
  void loadSettings() override;
  void setEffectsVolume() override;
  void setMusicVolume() override;
  void createSharedColliders() override;
  void openWindow() override;
  void selectAudioDevice() override;
  void loadFonts() override;
  void loadPendingResources() override;
  void showLoadingScreen() override;
  void loadMedia() override;
  void loadRaces() override;
  void loadShipTypes() override;
  void loadWeaponSpecs() override;
  void loadAsteroidTypes() override;
  void acquireShipType(int id) override;
  void enterUiState(UiState state) override;
  void createHud() override;
  void endBattle() override;
  void dropUnacceptedSettings() override;
  bool isProfileLoaded() override;
  bool exitChosen() override;
  bool saveProfile(bool tellPlayer) override;
  void disableJoystick() override;
  void stopMusic() override;
  void stopAllSounds() override;
  void clearAsteroidTypes() override;
  void freeShipTypes() override;
  void unloadRaceMedia() override;
  void releaseMedia() override;
  void releaseMenus() override;
  void shutdownAudio() override;
  void releaseMusicFile() override;
  void destroySharedColliders() override;
  void releaseArchive() override;
  void saveSettings() override;
  void destroyHud() override;
  bool pollEvent(SDL_Event& event) override;
  bool waitEvent(SDL_Event& event) override;
  uint32_t ticks() override;
  bool isInstanceMessage(const SDL_Event& event) override;
  void bringWindowToFront() override;
  void restoreWindowIfMinimised() override;
  bool resizeWindow(int width, int height) override;
  void clearWindow() override;
  void pauseAllAudio(bool pause) override;
  bool captureBindingEvent(const SDL_Event& event) override;
  uint32_t screenGeneration() override;
  void onMenuKeyDown(const SDL_Event& event) override;
  void onMenuMouseMotion(const SDL_Event& event) override;
  void onMenuMouseButton(const SDL_Event& event) override;
  void onCameraMouseMotion(const SDL_Event& event) override;
  void onCameraMouseButton(const SDL_Event& event) override;
  void recordMouseClick(const SDL_Event& event) override;
  bool playerFlies() override;
  void handFlightToPlayer() override;
  BattleOutcome battleOutcome() override;
  void pauseWorld() override;
  void cycleView() override;
  void nextMusicTrack() override;
  bool isFlightActive() override;
  void startAttractBattle() override;
  UiState uiState() override;
  void advanceWorld() override;
  void runBattleEndStep() override;
  bool updatePlayerView() override;
  void renderWorld() override;
  void drawDebugShapes() override;
  void drawMenus(float t) override;
  void drawHud(float t) override;
  void drawHudOverlay(float t) override;
  void takeScreenshot() override;
  void drawScreenMessages(float t) override;
  void drawSoftwareCursor() override;
  void swapBuffers() override;
  void setAudioListener() override;
  void updateAudio() override;

 private:
  void record(const std::string& call);
  bool nextEvent(SDL_Event& event);
};

// Installs a recorder for the scope of a test and resets the loop's flags around it.
class ScopedSubsystems {
 public:
  explicit ScopedSubsystems(Subsystems& replacement);
  ~ScopedSubsystems();
  ScopedSubsystems(const ScopedSubsystems&) = delete;
  ScopedSubsystems& operator=(const ScopedSubsystems&) = delete;
};

// Event builders.
SDL_Event keyDown(SDLKey key);
SDL_Event keyUp(SDLKey key);
SDL_Event mouseButtonDown(int button, int x, int y);
SDL_Event mouseButtonUp(int button, int x, int y);
SDL_Event mouseMotion(int x, int y);
SDL_Event focusEvent(bool gained);
SDL_Event plainEvent(Uint8 type);
SDL_Event resizeEvent(int width, int height);

}  // namespace karvossa::test
