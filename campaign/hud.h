// The in-flight head-up display, one global `hud`: what the flight posts to it while a battle runs (warnings
// about bodies and blasts, the ship announcement, notices, the launch and autopilot times, the blackout, radio
// messages, nearby mines, the target and its lock), and the overlay drawn in every view (countdown beeps and
// the radio box). Times are stamped in simulation time and compared against the render time. The HUD owns no
// world object: it refers to them through object references, and mines add and remove themselves.
#pragma once

#include <cfloat>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/matrix.h"
#include "base/vector.h"
#include "world/object_handle.h"

namespace karvossa {

class InputBindings;
class RigidBody;
class Ship;
class WorldObject;

// A closed line loop of n vertices, the first at (x + radius, y), each next one turned by -2 pi / n.
void drawCircle(float x, float y, float radius, int n);

// What the radar maps through: the player's pose at the render time and the disc's place on the canvas.
struct RadarFrame {
  float now = 0;
  Vector2 scale{200, -200};
  Vector2 centre{128, 640};
  Vector3 position;
  Matrix3 orientation;
};

// A radar position on the canvas and the distance of the object from the player.
struct RadarPoint {
  float x = 0;
  float y = 0;
  float distance = 0;
};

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

  // Everything a battle leaves on the HUD, each field at its idle value; reset assigns a fresh one whole, so a
  // field added here needs nothing more. What outlives a battle stays outside.
  struct BattleState {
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
    float returnTime = FLT_MAX;
    float autopilotEnd = kFarPast;
    int32_t countdownSecond = 9999;
    std::string noticeText;
    float noticeUntil = kFarPast;
    bool boostReady = false;
    float boostChangeTime = kFarPast;
    bool specialReady = false;
    float specialChangeTime = kFarPast;
    float fadeInStart = 0;
    float blackoutTime = FLT_MAX;
    bool aimOnObject = false;
    float aimChangeTime = -FLT_MAX;
    std::vector<RadioMessage> radioQueue;
    Vector3 leadPoint;
    float leadUpdateTime = -FLT_MAX;
    bool targetLocked = false;
  };

  Hud() = default;

  // Back to the idle state of a battle not yet begun: no markers, no target, no radio messages, the launch
  // not over, the fade-in armed from time 0, no blackout.
  void reset();
  // The full HUD for the frame, over the 3D view whose matrices are current; nothing without the player's ship.
  void draw(float t);
  // Canvas x and y of a world point through viewProjection, and w (behind the camera when not positive).
  Vector3 projectToCanvas(Vector3 point) const;
  // Keeps a locked or young target while it lives, else picks the enemy or carrier nearest the boresight.
  void updateTarget(Ship& ship, float now);
  void drawThreatMarkers(float now, float dt);
  void drawTarget(float now, float dt);
  void drawGauges(float now, float dt);
  void drawRadar(float now, float dt);
  void drawMousePointer();
  void drawCrosshair(float now);
  // Value and marker in [0, 1]; a marker of 0 is not drawn.
  void drawArcGauge(Vector2 centre, Vector3 colour, bool mirrored, float value, float marker);
  void drawRadarBlips(const RadarFrame& frame, float now, float dt);
  void drawRadarMarkers(const RadarFrame& frame, float now, float dt);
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
  void setReturnTime(float time) { state.returnTime = time; }
  void showNotice(const char* text);
  void setAutopilotEnd(float time);
  // The ship the camera follows is lost: a white flash from time - 0.1, then black.
  void setBlackoutTime(float time) { state.blackoutTime = time - kBlackoutLead; }
  void setLaunchEnd(float time) { state.launchEnd = time; }
  // True once the launch end time has passed.
  bool launchOver() const;
  void queueRadioMessage(std::string text, float start, float duration);
  // A mine's body, added while the player's ship is near it and removed when the mine goes.
  void addNearbyMine(RigidBody* mine) { state.nearbyMines.insert(mine); }
  void removeNearbyMine(RigidBody* mine) { state.nearbyMines.erase(mine); }
  WorldObject* currentTarget() const { return state.target.object(); }
  void toggleTargetLock() { state.targetLocked = !state.targetLocked; }

  // The angle of an arc gauge's end from straight down, in radians: 24 degrees empty to 156 full.
  static float arcGaugeAngle(float value);
  // Around the disc by the direction about the nose, out from its centre by the angle off the nose.
  static RadarPoint radarPosition(const RadarFrame& frame, Vector3 point);
  // How far the ship's first weapon reaches along the boresight; 0 for a ship without weapons.
  static float crosshairLength(const Ship& ship);
  // The text the announcement of these types shows.
  static std::string announcementText(const std::vector<int32_t>& shipTypeIds);
  // The player's place by his rating score among himself and the first nine wingmen by the damage they dealt,
  // a wingman ahead on a tie: before anyone has scored, the player is behind all of them.
  static int squadRank();
  // How many of the friendly team fly beside the player: all but him and the carrier, which joins the team when
  // it warps back after a win.
  static int wingmenCount();

  BattleState state;
  // The player's bindings (their mouse-flight flag shows the pointer); set by the program, null draws none.
  const InputBindings* inputBindings = nullptr;

 private:
  void drawWarnings(const Ship& ship, float now);
  void drawWingLines(float now);
  void drawFades(float now);
  void drawReadyIndicators(const Ship& ship, float now);
  void drawFrameLines();
  void drawHealthColumn(const Ship& ship);
  void drawTargetHealth(const Ship& target);
  void drawStatusTexts(float now);
  void markBody(RigidBody* body, float until);
  void drawRadioBox(const RadioMessage& message);
};

// The one HUD. Start-up builds it (createHud) before anything posts to it and shutdown tears it down
// (destroyHud) after the flight has ended, so every flight object that unregisters from it finds it alive,
// whatever order the globals are destroyed in. Using it outside that span is an error.
extern Hud& hud;
void createHud();
void destroyHud();

}  // namespace karvossa
