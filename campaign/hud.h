// The in-flight head-up display, one global `hud`: what the flight posts to it while a battle runs (warnings
// about bodies and blasts, the ship announcement, notices, the launch and autopilot times, the blackout, radio
// messages, nearby mines, the target and its lock), and the overlay drawn in every view (countdown beeps and
// the radio box). Times are stamped in simulation time and compared against the render time. The HUD owns no
// world object: it refers to them through object references, and mines add and remove themselves.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/matrix.h"
#include "base/vector.h"
#include "world/object_handle.h"

namespace karvossa {

class RigidBody;
class WorldObject;

struct TimedMarker {
  ObjectRef object;
  float start = 0;  // simulation time
  float until = 0;
};

struct RadioMessage {
  std::string text;  // may hold line breaks
  float start = 0;
  float duration = 0;
};

class Hud {
 public:
  static constexpr float kFarPast = -1000000;
  static constexpr float kFarFuture = 1000000;
  static constexpr float kAnnouncementTime = 8;
  static constexpr float kNoticeTime = 3;
  static constexpr float kBlackoutLead = 0.1f;

  Hud();

  // Back to the idle state of a battle not yet begun: no markers, no target, no radio messages, the launch
  // not over, the fade-in armed from time 0, no blackout.
  void reset();
  // The full HUD for the frame; today it draws nothing (the frame, targeting, gauges and radar are to come).
  void draw(float t);
  // Countdown beeps and the radio box, drawn in every view.
  void drawOverlay(float t);
  // A beep as the time left on the autopilot first drops below 3, 2 and 1 seconds.
  void playCountdownBeeps(float now);
  // Drops the expired messages at the front of the queue; the front one when it shows now, else null. Only
  // the front message shows: the ones behind it wait until it has expired.
  const RadioMessage* radioMessageShown(float now);

  void warnEnginesPowering(RigidBody* body, float until);
  void warnExplosionImminent(RigidBody* body, float until);
  // "Ships entering sector:" and a line per type, largest first.
  void announceShips(const std::vector<int32_t>& shipTypeIds);
  void showMissionComplete();
  void setReturnTime(float time) { returnTime = time; }
  void showNotice(const char* text);
  void setAutopilotEnd(float time);
  // The ship the camera follows is lost: a white flash from time - 0.1, then black.
  void setBlackoutTime(float time) { blackoutTime = time - kBlackoutLead; }
  void setLaunchEnd(float time) { launchEnd = time; }
  // True once the launch end time has passed.
  bool launchOver() const;
  void queueRadioMessage(std::string text, float start, float duration);
  // A mine's body, added while the player's ship is near it and removed when the mine goes.
  void addNearbyMine(RigidBody* mine) { nearbyMines.insert(mine); }
  void removeNearbyMine(RigidBody* mine) { nearbyMines.erase(mine); }
  WorldObject* currentTarget() const { return target.object(); }
  void toggleTargetLock() { targetLocked = !targetLocked; }

  // The text the announcement of these types shows.
  static std::string announcementText(const std::vector<int32_t>& shipTypeIds);

  std::set<RigidBody*> nearbyMines;
  std::map<const WorldObject*, TimedMarker> timedMarkers;
  float enginesWarningStart = 0;
  float enginesWarningEnd = kFarPast;
  bool enginesWarningShown = false;
  float explosionWarningEnd = kFarPast;
  float launchEnd = kFarFuture;
  ObjectRef target;
  float targetAcquiredTime = 0;
  Matrix4 viewProjection;
  float warningPulse = 0;
  std::string announceText;
  float announceUntil = kFarPast;
  bool missionComplete = false;
  bool returnShown = false;
  float returnTime;
  float autopilotEnd = kFarPast;
  int32_t countdownSecond = 9999;
  std::string noticeText;
  float noticeUntil = kFarPast;
  bool boostReady = false;
  float boostChangeTime = kFarPast;
  bool specialReady = false;
  float specialChangeTime = kFarPast;
  float fadeInStart = 0;
  float blackoutTime;
  bool aimOnObject = false;
  float aimChangeTime;
  std::vector<RadioMessage> radioQueue;
  Vector3 leadPoint;
  float leadUpdateTime;
  bool targetLocked = false;

 private:
  void markBody(RigidBody* body, float until);
  void drawRadioBox(const RadioMessage& message);
};

extern Hud hud;

}  // namespace karvossa
