/*
 * Turns the polled actions into commands to the ship, once per step. The poll count is compared
 * with the last one acted on, so that one-shot input works once per poll. Before either kind of
 * fire the carrier check runs and may stamp the current time, which then makes the permission test
 * refuse; the check therefore has to come first.
 */
#include "world/player_controller.h"

#include "base/geometry.h"
#include "core/controls.h"
#include "world/message.h"
#include "world/ship.h"
#include "world/world.h"

namespace karvossa {
namespace {

// Values inside the dead band count as zero: 0.005 gives 0, while 0.01 gives 1 and -0.01 gives -1.
int sign(float x) {
  if (x >= 0.01f) return 1;
  if (x > -0.01f) return 0;
  return -1;
}

// The action's analog value when an axis fed it, else the current command, plus the step's amount.
float command(const InputAction& action, float current, bool newPoll) {
  return (action.hasAxisInput() ? action.stepValue(newPoll) : current) + action.stepDelta(newPoll);
}

}  // namespace

PlayerController::PlayerController(const Controls& controls) : controls_(&controls) {}

bool PlayerController::weaponsAllowed(float now) const {
  return weaponsEnabled && now > lastCarrierAim + kCarrierBlock;
}

void PlayerController::checkCarrierAim(float time) {
  const RigidBody* carrier = shipServices().carrier();
  if (!carrier) return;
  // The sphere is half as large again as the carrier, so a near miss also blocks: a radius of 100
  // is tested as 150.
  if (lineHitsSphere({carrier->position(), 1.5f * carrier->radius()}, {ship->position(), ship->forward()})) {
    lastCarrierAim = time;
  }
}

void PlayerController::update(float time) {
  const Controls& c = *controls_;
  Ship& s = *ship;
  // A slow frame runs several steps on one poll: its presses, clicks, wheel notches and motion act in the first
  // of them only; what is held acts in each.
  const bool newPoll = s.world().inputPolls() != actedPoll_;
  actedPoll_ = s.world().inputPolls();

  const float v = c.throttle.hasAxisInput() ? c.throttle.stepValue(newPoll) : s.throttle();
  float h = v + c.throttle.stepDelta(newPoll);
  // The throttle stops at zero before it can change direction: from 0.05, a step of -0.1 gives 0,
  // and only a later step goes into reverse.
  if (c.stop.isHeldInStep(newPoll) || sign(h) == 0 || sign(v) == -sign(h)) h = 0;

  const Steering current = s.steering();
  const float yaw = command(c.yaw, current.yaw, newPoll);
  const float pitch = command(c.pitch, current.pitch, newPoll);
  const float roll = command(c.roll, current.roll, newPoll);

  if (time < s.frozenUntil()) {
    Random& random = s.world().random();
    // The random word, read as signed, adds at most 0.08 to yaw and pitch and 0.05 to roll. With
    // the 0.98 decay the sums stay within 4 and 2.5.
    jitter.yaw = jitter.yaw * 0.98f + static_cast<float>(static_cast<int32_t>(random.next())) * 3.7252902e-11f;
    jitter.pitch = jitter.pitch * 0.98f + static_cast<float>(static_cast<int32_t>(random.next())) * 3.7252902e-11f;
    jitter.roll = jitter.roll * 0.98f + static_cast<float>(static_cast<int32_t>(random.next())) * 2.3283065e-11f;
  } else {
    jitter.yaw *= 0.9f;
    jitter.pitch *= 0.9f;
    jitter.roll *= 0.8f;
  }

  s.setThrottle(h);
  s.setSteering(yaw + jitter.yaw, pitch + jitter.pitch, roll + jitter.roll);

  if (c.fire.isHeldInStep(newPoll)) {
    checkCarrierAim(time);
    if (weaponsAllowed(time)) s.firePrimary();
  }
  if (newPoll && c.special.wasJustPressed()) {
    s.teleport();
    s.repair();
    s.raiseShield();
    // Without a ready weapon the carrier check is skipped too, so such a press does not start the
    // firing block.
    if (s.hasReadyWeapon()) {
      checkCarrierAim(time);
      if (weaponsAllowed(time)) s.fireSecondary();
    }
  }
  s.setInertialDrift(c.special.isHeldInStep(newPoll));
  if (c.boost.isHeldInStep(newPoll)) s.speedBoost(1);
  if (newPoll && c.lockTarget.wasJustPressed()) shipServices().toggleTargetLock();
}

bool PlayerController::handleMessage(const Message& message) {
  if (message.kind != MessageKind::AvoidBody) return false;
  shipServices().warnEnginesPowering(message.avoid.body, message.avoid.startTime + message.avoid.duration);
  return true;
}

}  // namespace karvossa
