// Every call that the program body, its event loop and its frame make into the other subsystems, the window
// and the platform, behind one interface. The game runs on the live implementation; tests install their own
// (recording calls, throwing on demand, scripting events and ticks) to check the start-up, frame, event and
// shutdown orders without a window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "campaign/battle.h"
#include "ui/ui_state.h"

namespace karvossa {

class Subsystems {
 public:
  virtual ~Subsystems() = default;

  // Program body.
  virtual bool isAnotherInstanceRunning() = 0;
  virtual void openRunLog() = 0;
  virtual void addSearchRoots() = 0;
  // SDL with timer, video and joystick, and system events on. Throws SDLException.
  virtual void startSdl() = 0;
  // Unicode translation of keys, key repeat 500 ms / 30 ms.
  virtual void enableKeyInput() = 0;
  virtual void showMessageBox(const std::string& text, const std::string& caption) = 0;
  virtual void quitVideo() = 0;

  // Start-up.
  // The HUD with the player's bindings; it lives until destroyHud, the last step of shutdown.
  virtual void createHud() = 0;
  virtual void loadSettings() = 0;
  virtual void setEffectsVolume() = 0;
  virtual void setMusicVolume() = 0;
  virtual void createSharedColliders() = 0;
  virtual void openWindow() = 0;
  virtual void selectAudioDevice() = 0;
  virtual void loadFonts() = 0;
  virtual void loadPendingResources() = 0;
  virtual void showLoadingScreen() = 0;
  virtual void loadMedia() = 0;
  virtual void loadRaces() = 0;
  virtual void loadShipTypes() = 0;
  virtual void loadWeaponSpecs() = 0;
  virtual void loadAsteroidTypes() = 0;
  virtual void acquireShipType(int id) = 0;
  virtual void enterUiState(UiState state) = 0;

  // Shutdown; endBattle is the battle entry's teardown (HUD, battle, flight, backdrop, resources, sounds).
  virtual void endBattle() = 0;
  // What the open settings screen shows and the player did not accept is not saved with the profile.
  virtual void dropUnacceptedSettings() = 0;
  virtual bool isProfileLoaded() = 0;
  // The player chose Exit in the menus; the other quits are SIGTERM and the window's close.
  virtual bool exitChosen() = 0;
  // False when player.dat could not be written (an error line); with tellPlayer a modal box says so too.
  virtual bool saveProfile(bool tellPlayer) = 0;
  virtual void disableJoystick() = 0;
  virtual void stopMusic() = 0;
  virtual void stopAllSounds() = 0;
  // The menus' pictures and the story's sounds, while the window and the audio device are open.
  virtual void releaseMenus() = 0;
  virtual void clearAsteroidTypes() = 0;
  virtual void freeShipTypes() = 0;
  virtual void unloadRaceMedia() = 0;
  virtual void releaseMedia() = 0;
  virtual void shutdownAudio() = 0;
  virtual void releaseMusicFile() = 0;
  virtual void destroySharedColliders() = 0;
  virtual void releaseArchive() = 0;
  virtual void saveSettings() = 0;
  virtual void destroyHud() = 0;

  // Event loop. Ticks are SDL's milliseconds.
  virtual bool pollEvent(SDL_Event& event) = 0;
  virtual bool waitEvent(SDL_Event& event) = 0;
  virtual uint32_t ticks() = 0;
  virtual bool isInstanceMessage(const SDL_Event& event) = 0;
  virtual void bringWindowToFront() = 0;
  virtual void restoreWindowIfMinimised() = 0;
  // followGameWindowSize keeping the context, then handleResize, at the size the window has now (the event's size
  // when the window system cannot tell); false when the mode cannot be set.
  virtual bool resizeWindow(int width, int height) = 0;
  // Clears the window to black and swaps (the frame is not drawn without focus).
  virtual void clearWindow() = 0;
  virtual void pauseAllAudio(bool pause) = 0;
  virtual bool captureBindingEvent(const SDL_Event& event) = 0;
  // Changes whenever the menus build a screen or a box, or the flight's screen is entered.
  virtual uint32_t screenGeneration() = 0;
  virtual void onMenuKeyDown(const SDL_Event& event) = 0;
  virtual void onMenuMouseMotion(const SDL_Event& event) = 0;
  virtual void onMenuMouseButton(const SDL_Event& event) = 0;
  virtual void onCameraMouseMotion(const SDL_Event& event) = 0;
  virtual void onCameraMouseButton(const SDL_Event& event) = 0;
  virtual void recordMouseClick(const SDL_Event& event) = 0;
  // The player's own controls fly his ship in a running battle: not the launch autopilot, not a paused or
  // finished battle, not the attract battle.
  virtual bool playerFlies() = 0;
  // The controls pass to the player: the pointer goes to the window's centre, so mouse flight starts level, and
  // what the mouse did before (clicks, motion, buttons still held from a menu) counts for nothing in the flight.
  virtual void handFlightToPlayer() = 0;
  virtual BattleOutcome battleOutcome() = 0;
  virtual void pauseWorld() = 0;
  // F1: the next player view.
  virtual void cycleView() = 0;
  // F4: the next battle track while the battle playlist plays.
  virtual void nextMusicTrack() = 0;
  virtual bool isFlightActive() = 0;
  // Battle::setupAttract and enterBattle in attract mode.
  virtual void startAttractBattle() = 0;

  // Frame.
  virtual UiState uiState() = 0;
  virtual void advanceWorld() = 0;
  virtual void runBattleEndStep() = 0;
  virtual bool updatePlayerView() = 0;
  virtual void renderWorld() = 0;
  virtual void drawDebugShapes() = 0;
  virtual void drawMenus(float t) = 0;
  virtual void drawHud(float t) = 0;
  virtual void drawHudOverlay(float t) = 0;
  virtual void takeScreenshot() = 0;
  virtual void drawScreenMessages(float t) = 0;
  // The program's own cursor over fullscreen menus.
  virtual void drawSoftwareCursor() = 0;
  virtual void swapBuffers() = 0;
  virtual void setAudioListener() = 0;
  virtual void updateAudio() = 0;
};

// The implementation in use: the live one unless a test installed another.
Subsystems& subsystems();
// Installs replacement (not owned); null restores the live implementation.
void setSubsystems(Subsystems* replacement);
// Lets the menus start the attract battle through the implementation in use (see ui/scene_visibility.h).
void installAttractBattleStarter();
// Hands the World what it reads from above: the program's clock, the battle's update as its step listener and
// the player's controls; and the battle entry the program's input suppression.
void connectWorld();

}  // namespace karvossa
