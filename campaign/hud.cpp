/*
 * Holds the HUD's storage, takes what a battle posts to it and draws the overlay. Posting writes
 * end times, texts and flags into `state`, in some cases with a cue sound, and the drawing code
 * compares those times with the render time in each frame. The overlay sounds the countdown beeps,
 * then drops expired radio messages and draws the front one once it has started.
 */
#include "campaign/hud.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <new>

#include "audio/audio_system.h"
#include "campaign/hud_local.h"
#include "core/settings.h"
#include "render/font.h"
#include "render/gl_caps.h"
#include "render/shared_media.h"
#include "world/race.h"
#include "world/rigid_body.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {
// Raw bytes with a Hud's size and alignment: no constructor runs at program start and no
// destructor at exit, so the object lives just from createHud to destroyHud.
alignas(Hud) std::byte hudStorage[sizeof(Hud)];
}

Hud& hud = reinterpret_cast<Hud&>(hudStorage);

void createHud() { new (hudStorage) Hud(); }

void destroyHud() { hud.~Hud(); }

void playHudCue(const SoundHandle& sound) {
  // Without a voice to play on, the cue is dropped.
  if (Voice* voice = audioSystem.createVoice(sound.get(), 100, FlightSounds)) {
    voice->setRelative(true);
    audioSystem.releaseVoice(voice);
  }
}

void Hud::reset() { state = BattleState(); }

// A member of Hud itself outlives every battle; per-battle state goes in BattleState, which reset clears whole.
static_assert(sizeof(Hud) == sizeof(Hud::BattleState) + sizeof(const InputBindings*),
              "a new Hud member: per-battle state belongs in Hud::BattleState");

void Hud::markBody(RigidBody* body, float until) {
  // Keyed by body, so a second warning about the same body overwrites its marker, start time
  // included.
  TimedMarker& marker = state.timedMarkers[body];
  marker.object.reset(body);
  marker.start = world.time();
  marker.until = until;
}

void Hud::warnEnginesPowering(RigidBody* body, float until) {
  markBody(body, until);
  // The text stays until the latest end posted (12 stays when 9 comes), while the body's marker
  // takes the new time.
  state.enginesWarningEnd = std::max(state.enginesWarningEnd, until);
  playHudCue(moveAlertSound);
}

void Hud::warnExplosionImminent(RigidBody* body, float until) {
  markBody(body, until);
  // Kept apart from the engines' end because drawWarnings prefers this warning while both run.
  state.explosionWarningEnd = std::max(state.explosionWarningEnd, until);
  playHudCue(moveAlertSound);
}

std::string Hud::announcementText(const std::vector<int32_t>& shipTypeIds) {
  struct Entry {
    const ShipType* type;
    int count;
  };
  // Largest first; types of one radius share the entry of the first counted.
  std::map<float, Entry, std::greater<float>> entries;
  for (int32_t id : shipTypeIds) {
    const auto found = shipTypes.find(id);
    if (found == shipTypes.end()) continue;
    const ShipType& type = found->second.type;
    // Types without a shape count as radius 0 and so share one entry at the end.
    const float radius = type.shape ? type.shape->getRadius() : 0;
    // try_emplace leaves an existing entry alone, so its count goes on: radii 30, 10, 30 give the
    // 30 entry a count of 2.
    ++entries.try_emplace(radius, Entry{&type, 0}).first->second.count;
  }
  std::string text = "Ships entering sector:\n";
  for (const auto& [radius, entry] : entries) {
    const bool knownRace = entry.type->race >= 0 && entry.type->race < kRaceCount;
    text += '\n';
    text += knownRace ? races[static_cast<size_t>(entry.type->race)].name : std::string();
    text += " \"" + entry.type->displayName + '"';
    if (entry.count > 1) text += " (" + std::to_string(entry.count) + ")";
  }
  return text;
}

void Hud::announceShips(const std::vector<int32_t>& shipTypeIds) {
  state.announceText = announcementText(shipTypeIds);
  state.announceUntil = world.time() + kAnnouncementTime;
  playHudCue(hudMessageSound);
}

void Hud::showMissionComplete() {
  state.missionComplete = true;
  playHudCue(hudMessageSound);
}

void Hud::showNotice(const char* text) {
  state.noticeText = text;
  state.noticeUntil = world.time() + kNoticeTime;
}

void Hud::setAutopilotEnd(float time) {
  const float now = world.time();
  // Sounds when an autopilot starts, not when a running one is extended or ended.
  if (now > state.autopilotEnd && now < time) playHudCue(hudMessageSound);
  // Matches no second below 4, so the new countdown beeps from the start.
  state.countdownSecond = 9999;
  state.autopilotEnd = time;
}

bool Hud::launchOver() const { return world.time() >= state.launchEnd; }

// Messages stay in the order posted, not by start time, so one with a late start holds back those
// behind it.
void Hud::queueRadioMessage(std::string text, float start, float duration) {
  state.radioQueue.push_back({std::move(text), start, duration});
}

void Hud::drawOverlay(float) {
  const float now = world.renderTime;
  playCountdownBeeps(now);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  beginOverlay2D(1024, 768);
  if (const RadioMessage* message = radioMessageShown(now)) drawRadioBox(*message);
  endOverlay2D();
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void Hud::playCountdownBeeps(float now) {
  if (now >= state.autopilotEnd) return;
  // Rounds the time left up: 2.4 gives 3, which is stored, so later frames stay silent until less
  // than 2 is left.
  const int32_t second = static_cast<int32_t>(state.autopilotEnd - now) + 1;
  if (second < 4 && second != state.countdownSecond) {
    state.countdownSecond = second;
    playHudCue(hudMessageSound);
  }
}

const RadioMessage* Hud::radioMessageShown(float now) {
  // Stops at the first live message; an expired one behind it waits until it reaches the front.
  const auto firstLive = std::find_if(state.radioQueue.begin(), state.radioQueue.end(),
                                      [now](const RadioMessage& m) { return m.start + m.duration >= now; });
  state.radioQueue.erase(state.radioQueue.begin(), firstLive);
  if (state.radioQueue.empty() || now <= state.radioQueue.front().start) return nullptr;
  // Points into radioQueue, so it is good only until the queue next changes.
  return &state.radioQueue.front();
}

void Hud::drawRadioBox(const RadioMessage& message) {
  // Room for three lines of text plus 10 of padding above and below.
  const int left = 242, top = 200, right = 782, bottom = 220 + 3 * standardFont.lineHeight();
  const Vector3 tint = settings.interfaceColor;
  glEnable(GL_BLEND);
  // Adds the box's colour to the scene dimmed to 0.4 of itself: alpha here is the share of the
  // background that stays, not the box's opacity.
  glBlendFunc(GL_ONE, GL_SRC_ALPHA);
  glBegin(GL_QUADS);
  glColor4f(0.3f * tint.x, 0.3f * tint.y, 0.3f * tint.z, 0.4f);
  glVertex2i(left, top);
  glVertex2i(right, top);
  glColor4f(0.07f * tint.x, 0.07f * tint.y, 0.07f * tint.z, 0.4f);
  glVertex2i(right, bottom);
  glVertex2i(left, bottom);
  glEnd();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0.5f, 0.5f, 0.5f, 1);
  glLineWidth(1.5f);
  glBegin(GL_LINE_LOOP);
  glVertex2i(left, top);
  glVertex2i(right, top);
  glVertex2i(right, bottom);
  glVertex2i(left, bottom);
  glEnd();
  glColor4f(1, 1, 1, 1);
  standardFont.drawText(message.text, {left + 10, top + 10}, {right - 10, bottom - 10},
                        WordWrap | AlignCentre | AlignMiddle);
  glDisable(GL_BLEND);
}

}  // namespace karvossa
