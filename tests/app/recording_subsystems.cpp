/*
 * Implements a Subsystems whose calls are written to a list of strings instead of reaching the
 * game, together with the scope that installs it and builders for SDL events. Most calls go
 * through record, which appends the string and may then throw; calls with a result answer from
 * fields that a test sets beforehand. Some plain queries answer without being recorded, so they do
 * not show up in expected lists. Events come from a queue in the order they were added. The loop's
 * global flags are reset when a scope begins and again when it ends, so one test does not pass
 * them on to the next.
 */
#include "recording_subsystems.h"

#include <algorithm>

#include "app/main_loop.h"
#include "platform/held_keys.h"
#include "ui/scene_visibility.h"

namespace karvossa::test {

// The call is stored before the thrower is looked up, so a call that throws is still the last
// entry in the list. The lookup uses the full string: a thrower for one ship type needs the key
// "acquireShipType(1)", not the bare name. An exception passes straight through the calling
// method, which then returns no value.
void RecordingSubsystems::record(const std::string& call) {
  calls.push_back(call);
  const auto thrower = throwing.find(call);
  if (thrower != throwing.end()) thrower->second();
}

// Keeps order and duplicates and drops entries equal to one of the names. The whole string must
// match, so "saveProfile" does not remove "saveProfile(telling the player)".
std::vector<std::string> RecordingSubsystems::callsWithout(const std::vector<std::string>& names) const {
  std::vector<std::string> kept;
  for (const std::string& call : calls) {
    if (std::find(names.begin(), names.end(), call) == names.end()) kept.push_back(call);
  }
  return kept;
}

// Takes events first in, first out. With an empty queue it returns false and leaves the caller's
// event as it was.
bool RecordingSubsystems::nextEvent(SDL_Event& event) {
  if (events.empty()) return false;
  event = events.front();
  events.pop_front();
  return true;
}

bool RecordingSubsystems::isAnotherInstanceRunning() {
  record("isAnotherInstanceRunning");
  return anotherInstance;
}
void RecordingSubsystems::openRunLog() { record("openRunLog"); }
void RecordingSubsystems::addSearchRoots() { record("addSearchRoots"); }
void RecordingSubsystems::startSdl() { record("startSdl"); }
void RecordingSubsystems::enableKeyInput() { record("enableKeyInput"); }
void RecordingSubsystems::showMessageBox(const std::string& text, const std::string& caption) {
  // The caption is written first although it is the second parameter: the text "text here" with
  // the caption "Karvossa" gives "showMessageBox(Karvossa: text here)".
  record("showMessageBox(" + caption + ": " + text + ")");
}
void RecordingSubsystems::quitVideo() { record("quitVideo"); }
void RecordingSubsystems::loadSettings() { record("loadSettings"); }
void RecordingSubsystems::setEffectsVolume() { record("setEffectsVolume"); }
void RecordingSubsystems::setMusicVolume() { record("setMusicVolume"); }
void RecordingSubsystems::createSharedColliders() { record("createSharedColliders"); }
void RecordingSubsystems::openWindow() { record("openWindow"); }
void RecordingSubsystems::selectAudioDevice() { record("selectAudioDevice"); }
void RecordingSubsystems::loadFonts() { record("loadFonts"); }
void RecordingSubsystems::loadPendingResources() { record("loadPendingResources"); }
void RecordingSubsystems::showLoadingScreen() { record("showLoadingScreen"); }
void RecordingSubsystems::loadMedia() { record("loadMedia"); }
void RecordingSubsystems::loadRaces() { record("loadRaces"); }
void RecordingSubsystems::loadShipTypes() { record("loadShipTypes"); }
void RecordingSubsystems::loadWeaponSpecs() { record("loadWeaponSpecs"); }
void RecordingSubsystems::loadAsteroidTypes() { record("loadAsteroidTypes"); }
void RecordingSubsystems::acquireShipType(int id) { record("acquireShipType(" + std::to_string(id) + ")"); }
// The state is the number in the string, and uiState returns it afterwards. It changes after
// record, so a thrower on this call leaves the old state in place.
void RecordingSubsystems::enterUiState(UiState newState) {
  record("enterUiState(" + std::to_string(static_cast<int>(newState)) + ")");
  state = newState;
}
void RecordingSubsystems::createHud() { record("createHud"); }
void RecordingSubsystems::endBattle() { record("endBattle"); }
void RecordingSubsystems::dropUnacceptedSettings() { record("dropUnacceptedSettings"); }
bool RecordingSubsystems::isProfileLoaded() {
  record("isProfileLoaded");
  return profileLoaded;
}
bool RecordingSubsystems::exitChosen() {
  record("exitChosen");
  return playerChoseExit;
}
bool RecordingSubsystems::saveProfile(bool tellPlayer) {
  // The two forms let a test tell from the list alone which argument was passed. The result comes
  // from profileSaves in both cases.
  record(tellPlayer ? "saveProfile(telling the player)" : "saveProfile");
  return profileSaves;
}
void RecordingSubsystems::disableJoystick() { record("disableJoystick"); }
void RecordingSubsystems::stopMusic() { record("stopMusic"); }
void RecordingSubsystems::stopAllSounds() { record("stopAllSounds"); }
void RecordingSubsystems::clearAsteroidTypes() { record("clearAsteroidTypes"); }
void RecordingSubsystems::freeShipTypes() { record("freeShipTypes"); }
void RecordingSubsystems::unloadRaceMedia() { record("unloadRaceMedia"); }
void RecordingSubsystems::releaseMedia() { record("releaseMedia"); }
void RecordingSubsystems::releaseMenus() { record("releaseMenus"); }
void RecordingSubsystems::shutdownAudio() { record("shutdownAudio"); }
void RecordingSubsystems::releaseMusicFile() { record("releaseMusicFile"); }
void RecordingSubsystems::destroySharedColliders() { record("destroySharedColliders"); }
void RecordingSubsystems::releaseArchive() { record("releaseArchive"); }
void RecordingSubsystems::saveSettings() { record("saveSettings"); }
void RecordingSubsystems::destroyHud() { record("destroyHud"); }
bool RecordingSubsystems::pollEvent(SDL_Event& event) {
  record("pollEvent");
  return nextEvent(event);
}
// Does not block: on an empty queue it returns false at once, as pollEvent does, so a test that
// runs out of events cannot hang inside this call.
bool RecordingSubsystems::waitEvent(SDL_Event& event) {
  record("waitEvent");
  return nextEvent(event);
}
// Returns the test's own counter and leaves no entry, so time moves when tickCount is changed and
// not with the real clock.
uint32_t RecordingSubsystems::ticks() { return tickCount; }
bool RecordingSubsystems::isInstanceMessage(const SDL_Event&) { return instanceMessages; }
void RecordingSubsystems::bringWindowToFront() { record("bringWindowToFront"); }
void RecordingSubsystems::restoreWindowIfMinimised() { record("restoreWindowIfMinimised"); }
bool RecordingSubsystems::resizeWindow(int width, int height) {
  // Both sizes go into the string, for example "resizeWindow(800x600)", whether or not
  // resizeSucceeds makes the call report success.
  record("resizeWindow(" + std::to_string(width) + "x" + std::to_string(height) + ")");
  return resizeSucceeds;
}
void RecordingSubsystems::clearWindow() { record("clearWindow"); }
void RecordingSubsystems::pauseAllAudio(bool pause) { record(pause ? "pauseAllAudio(true)" : "pauseAllAudio(false)"); }
bool RecordingSubsystems::captureBindingEvent(const SDL_Event& event) {
  // An event of type SDL_USEREVENT is marked "(double)", here and in onMenuMouseButton, so a test
  // can tell it from an ordinary press.
  record(event.type == SDL_USEREVENT ? "captureBindingEvent(double)" : "captureBindingEvent");
  return captureEverything;
}
void RecordingSubsystems::onMenuKeyDown(const SDL_Event& event) {
  record(isKeyRepeat(event.key) ? "onMenuKeyDown(repeat)" : "onMenuKeyDown");
}
void RecordingSubsystems::onMenuMouseMotion(const SDL_Event&) { record("onMenuMouseMotion"); }
uint32_t RecordingSubsystems::screenGeneration() { return generation; }
void RecordingSubsystems::onMenuMouseButton(const SDL_Event& event) {
  record(event.type == SDL_USEREVENT ? "onMenuMouseButton(double)" : "onMenuMouseButton");
  // Runs after the press is recorded, so calls made by the hook come later in the list. The hook
  // is skipped when none is set.
  if (onMenuPress) onMenuPress();
}
void RecordingSubsystems::onCameraMouseMotion(const SDL_Event&) { record("onCameraMouseMotion"); }
void RecordingSubsystems::onCameraMouseButton(const SDL_Event&) { record("onCameraMouseButton"); }
void RecordingSubsystems::recordMouseClick(const SDL_Event&) { record("recordMouseClick"); }
bool RecordingSubsystems::playerFlies() { return playerFlying; }
void RecordingSubsystems::handFlightToPlayer() { record("handFlightToPlayer"); }
BattleOutcome RecordingSubsystems::battleOutcome() { return outcome; }
void RecordingSubsystems::pauseWorld() { record("pauseWorld"); }
void RecordingSubsystems::cycleView() { record("cycleView"); }
void RecordingSubsystems::nextMusicTrack() { record("nextMusicTrack"); }
bool RecordingSubsystems::isFlightActive() { return flightActive; }
void RecordingSubsystems::startAttractBattle() { record("startAttractBattle"); }
UiState RecordingSubsystems::uiState() { return state; }
void RecordingSubsystems::advanceWorld() { record("advanceWorld"); }
void RecordingSubsystems::runBattleEndStep() { record("runBattleEndStep"); }
bool RecordingSubsystems::updatePlayerView() {
  record("updatePlayerView");
  return fullHud;
}
void RecordingSubsystems::renderWorld() { record("renderWorld"); }
void RecordingSubsystems::drawDebugShapes() { record("drawDebugShapes"); }
// The float is left out of the string, here and in the other drawing calls that take one, so
// expected lists do not depend on its value.
void RecordingSubsystems::drawMenus(float) { record("drawMenus"); }
void RecordingSubsystems::drawHud(float) { record("drawHud"); }
void RecordingSubsystems::drawHudOverlay(float) { record("drawHudOverlay"); }
void RecordingSubsystems::takeScreenshot() { record("takeScreenshot"); }
void RecordingSubsystems::drawScreenMessages(float) { record("drawScreenMessages"); }
void RecordingSubsystems::drawSoftwareCursor() { record("drawSoftwareCursor"); }
void RecordingSubsystems::swapBuffers() {
  record("swapBuffers");
  // Counted before the hook runs, so afterSwap receives 1 after the first frame. The hook can use
  // the number to queue an event or change an answer at a chosen frame.
  ++framesSwapped;
  if (afterSwap) afterSwap(framesSwapped);
}
void RecordingSubsystems::setAudioListener() { record("setAudioListener"); }
void RecordingSubsystems::updateAudio() { record("updateAudio"); }

namespace {
// These flags are globals that outlive a single test, so a value left true would change how the
// next one starts.
void resetLoopFlags() {
  sceneVisible = false;
  inputSuppressed = false;
  screenshotRequested = false;
}
}  // namespace

// The address of the replacement is handed over, not a copy, so the object must outlive the scope.
// Declaring the recorder before the scope ensures this, since locals are destroyed in reverse
// order.
ScopedSubsystems::ScopedSubsystems(Subsystems& replacement) {
  installAttractBattleStarter();
  resetLoopFlags();
  setSubsystems(&replacement);
}

ScopedSubsystems::~ScopedSubsystems() {
  setSubsystems(nullptr);
  resetLoopFlags();
}

// SDL_Event is a union, so the type set through event and the one set through its key member are
// the same storage. keyUp builds on this function.
SDL_Event keyDown(SDLKey key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  return event;
}

namespace {
// The state follows from the type, so a press cannot carry SDL_RELEASED. Coordinates are cut to 16
// unsigned bits, as SDL stores them: -1 would become 65535.
SDL_Event mouseButton(Uint8 type, int button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.type = type;
  event.button.button = static_cast<Uint8>(button);
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = static_cast<Uint16>(x);
  event.button.y = static_cast<Uint16>(y);
  return event;
}
}  // namespace

SDL_Event mouseButtonDown(int button, int x, int y) { return mouseButton(SDL_MOUSEBUTTONDOWN, button, x, y); }
SDL_Event mouseButtonUp(int button, int x, int y) { return mouseButton(SDL_MOUSEBUTTONUP, button, x, y); }

SDL_Event keyUp(SDLKey key) {
  // Keeps the key symbol from keyDown and overwrites the fields that tell a release from a press.
  SDL_Event event = keyDown(key);
  event.type = SDL_KEYUP;
  event.key.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  return event;
}

// Sets the position but not the relative movement, so it suits handlers that read x and y. The
// coordinates are narrowed as in mouseButton.
SDL_Event mouseMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.x = static_cast<Uint16>(x);
  event.motion.y = static_cast<Uint16>(y);
  return event;
}

SDL_Event focusEvent(bool gained) {
  SDL_Event event{};
  event.type = SDL_ACTIVEEVENT;
  event.active.type = SDL_ACTIVEEVENT;
  event.active.gain = gained ? 1 : 0;
  // Names input focus as what changed; SDL uses the same event type for mouse focus and for
  // minimising, with other state bits.
  event.active.state = SDL_APPINPUTFOCUS;
  return event;
}

// Sets just the type, which is enough for events such as SDL_QUIT that carry no data of their own.
SDL_Event plainEvent(Uint8 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

SDL_Event resizeEvent(int width, int height) {
  SDL_Event event{};
  event.type = SDL_VIDEORESIZE;
  event.resize.type = SDL_VIDEORESIZE;
  event.resize.w = width;
  event.resize.h = height;
  return event;
}

}  // namespace karvossa::test
