// The ship's flight model, boosts, inertial drift, specials and engine sounds.
#include <cfloat>
#include <cmath>

#include "audio/audio_system.h"
#include "audio/object_sound.h"
#include "audio/voice.h"
#include "base/fast_inverse_sqrt.h"
#include "world/approach_rate.h"
#include "world/controller.h"
#include "world/mounted_weapon.h"
#include "world/ship.h"
#include "world/ship_sound_place.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

// think is told the time but not the step length, so healing, turning and the force limits below
// count on exactly 30 steps a second.
constexpr float kStepsPerSecond = 30;
constexpr float kRepairDuration = 5;
// Intervals run from the moment a special starts, not from its end: a 5 s repair leaves 5 s to
// wait, a 3 s ram shield leaves 4 s.
constexpr float kRepairInterval = 10;
constexpr float kRamShieldDuration = 3;
constexpr float kRamShieldInterval = 7;
constexpr float kEnergyShieldInterval = 5;
constexpr float kTeleportInterval = 1;
constexpr float kDriftFade = 0.4f;

// A + the cross-product matrix of r, so that the result turns x into x + r x x.
Matrix3 smallRotation(Vector3 r) { return {{1, r.z, -r.y}, {-r.z, 1, r.x}, {r.y, -r.x, 1}}; }

}  // namespace

// Heals first, then lets the pilot steer, then applies forces, so a throttle set by the controller
// acts in the same step. A dying ship gets neither steering nor flight forces.
void Ship::think(float time) {
  const float maximum = maxHealth();
  if (health_ > 0 && time < repairEnd_) {
    float healed = std::min(health_ + maximum * 0.5f / kRepairDuration / kStepsPerSecond, maximum);
    repairPool_ -= healed - health_;
    // The pool pays for the healing, and what it cannot cover is taken back. With 0.25 left and a
    // step of 1, the pool falls to -0.75, so healed drops by 0.75 and the ship gains 0.25.
    if (repairPool_ < 0) {
      healed += repairPool_;
      repairPool_ = 0;
    }
    health_ = healed;
  }
  if (state_ == ShipState::Dying) return;
  if (time > stateEnd_ && state_ == ShipState::Recoil) state_ = ShipState::Flying;
  runController(time);
  fly(time);
}

void Ship::runController(float time) {
  if (controllers_) {
    controllers_->update(time);
    return;
  }
  setThrottle(0);
  setSteering(0, 0, 0);
}

void Ship::fly(float time) {
  const ShipParams& p = type_->params;
  float target, rise;
  if (time < speedBoostEnd_) {
    target = p.BoostSpeedMax;
    rise = p.BoostSpeedAcc;
  } else {
    target = p.SpeedMax * throttle_;
    rise = p.SpeedAcc;
  }

  float yaw = steering_.yaw, pitch = steering_.pitch;
  float turnMax = p.TurnMax, turnAcc = p.TurnAcc;
  if (time < turnBoostEnd_) {
    turnMax = p.BoostTurnMax;
    turnAcc = p.BoostTurnAcc;
    const float squared = yaw * yaw + pitch * pitch;
    // A turn boost stretches the steering to full length: (0.3, 0.4) becomes (0.6, 0.8). Near zero
    // there is no direction to stretch, and the inverse root would grow without bound.
    if (squared > 1e-6f) {
      const float scale = fastInverseSqrt(squared);
      yaw *= scale;
      pitch *= scale;
    }
  }
  float roll = steering_.roll, rollMax = p.TurnMax, rollAcc = p.TurnAcc;
  if (time < rollBoostEnd_) {
    roll = (flags & RollBoostPositive) ? 1.0f : -1.0f;
    rollMax = p.BoostRollMax;
    rollAcc = p.BoostRollAcc;
  }
  // Stands after the boosts so that it overrides their target and steering: a ship under repair
  // brakes to a stop and steers at a tenth.
  if (time < repairEnd_) {
    target = 0;
    yaw *= 0.1f;
    pitch *= 0.1f;
    roll *= 0.1f;
  }
  if (frozenUntil_ > time) {
    target *= 0.5f;
    rise = 2 * p.SpeedAcc;
  }

  // Compared with TurnMax itself, not its square.
  if (lengthSquared(angularVelocity_) > 1.0309278f * p.TurnMax) angularVelocity_ *= 0.97f;

  const Vector3 right = orientation_.c0, up = orientation_.c1, forward = -orientation_.c2;
  const float s = dot(forward, velocity_);
  // Turns the part of the velocity along the nose with the ship's spin, so the ship flies where it
  // points; the sideways part is left to the forces below. A speed far beyond the recent average,
  // as after a hard knock, is not turned.
  if (!drift_ && s < 1.5f * smoothedSpeed_ && s >= -1.5f * smoothedSpeed_ * p.Reverse) {
    const Vector3 a = angularVelocity_ / kStepsPerSecond;
    const float q = lengthSquared(a);
    const float k = q > p.TurnMax ? p.TurnMax / q : 1.0f;
    // A small rotation also stretches: 0.1 radian lengthens a vector square to the axis by
    // sqrt(1.01), about 0.5 %. Orthonormalizing keeps that from adding speed step after step.
    Matrix3 turn = smallRotation(a * (p.TurnRetain * k));
    turn.orthonormalize();
    velocity_ = (velocity_ - forward * s) + turn.transform(forward * s);
  }

  // Weight of the new speed in the running average: from 100, a jump to 160 moves it to 106, but
  // in recoil only to 101.8.
  const float c = state_ == ShipState::Recoil ? 0.03f : 0.1f;
  smoothedSpeed_ = std::min((1 - c) * smoothedSpeed_ + c * s, std::max(p.SpeedMax, p.BoostSpeedMax));

  const float riseForce = rise * mass_, fallForce = p.SpeedDec * mass_, k = invMass_ / kStepsPerSecond;
  // A drifting ship coasts on its old heading: only speed above SpeedMax is braked, along the
  // direction of travel.
  if (drift_) {
    const float speed = length(velocity_);
    if (speed > p.SpeedMax) {
      const Vector3 direction = speed < 1e-6f ? Vector3(0, 1, 0) : velocity_ / speed;
      addForce(direction * approachRate(speed, p.SpeedMax, riseForce, fallForce, k));
    }
  } else {
    const float lateral = state_ == ShipState::Recoil ? fallForce * 0.3f : fallForce;
    addForceLocal({approachRate(dot(right, velocity_), 0, riseForce, lateral, k),
                   approachRate(dot(up, velocity_), 0, riseForce, lateral, k),
                   -approachRate(s, target, riseForce, fallForce, k)});
  }
  // No steering torque in recoil, so the spin a knock gave is not corrected until the state ends.
  if (state_ == ShipState::Recoil) return;

  const Matrix3& inertia = shape_->bodyInverseInertia();
  // An angular acceleration divided by the inverse inertia gives the torque it needs: turnAcc 2
  // with ix 0.5 asks for 4, and 4 * 0.5 is 2 again.
  const float ix = inertia.c0.x, iy = inertia.c1.y, iz = inertia.c2.z;
  // A positive turn about up swings the nose left, so yaw, positive to the right, is negated. Roll
  // is measured about forward, which is -z, so its torque is negated.
  addTorqueLocal(
      {approachRate(dot(right, angularVelocity_), pitch * turnMax, turnAcc / ix, turnAcc / ix, ix / kStepsPerSecond),
       approachRate(dot(up, angularVelocity_), -yaw * turnMax, turnAcc / iy, turnAcc / iy, iy / kStepsPerSecond),
       -approachRate(dot(forward, angularVelocity_), roll * rollMax, rollAcc / iz, rollAcc / iz,
                     iz / kStepsPerSecond)});
}

void Ship::setThrottle(float value) {
  throttle_ = std::clamp(value, -type_->params.Reverse, 1.0f);
  for (const auto& wash : engineWashes_) wash->setThrottle(std::max(throttle_, 0.0f));
}

void Ship::setSteering(float yaw, float pitch, float roll) {
  const float squared = yaw * yaw + pitch * pitch;
  if (squared > 1) {
    const float size = std::sqrt(squared);
    yaw /= size;
    pitch /= size;
  }
  steering_ = {yaw, pitch, std::clamp(roll, -1.0f, 1.0f)};
}

bool Ship::canSpeedBoost() const {
  const float now = world().time();
  return now >= repairEnd_ && now >= speedBoostReady_ && type_->params.BoostSpeedMax != 0;
}

bool Ship::isSpeedBoosting() const { return world().time() < speedBoostEnd_; }

void Ship::speedBoost(float factor) {
  if (!canSpeedBoost()) return;
  const ShipParams& p = type_->params;
  const float now = world().time();
  const float duration = factor * p.BoostSpeedDuration;
  speedBoostEnd_ = now + duration;
  // The wait after a boost's end does not depend on factor. With a duration of 2 and an interval
  // of 10, factor 1 ends at 2 and is ready at 10; factor 0.5 ends at 1 and is ready at 9: 8 s both
  // times.
  speedBoostReady_ = now + duration - p.BoostSpeedDuration + p.BoostSpeedInterval;
  shakeForBoost(duration);
  startBoostSound(now);
  throttle_ = 1;
  drift_ = false;
}

// A boost's rumble: it builds for 0.4 s, holds for most of the boost and fades past its end. A boost shorter
// than the build-up only builds and fades.
void Ship::shakeForBoost(float duration) {
  const float rest = std::max(duration - 0.4f, 0.0f);
  shakeCameraIfTarget(0.007f, 0.4f, 0.8f * rest, 0.2f * rest + 0.5f);
}

void Ship::turnBoost() {
  const ShipParams& p = type_->params;
  const float now = world().time();
  if (now < turnBoostReady_ || p.BoostTurnMax == 0) return;
  turnBoostEnd_ = now + p.BoostTurnDuration;
  turnBoostReady_ = now + p.BoostTurnInterval;
  shakeForBoost(p.BoostTurnDuration);
  startBoostSound(now);
}

void Ship::rollBoost(int32_t direction) {
  const ShipParams& p = type_->params;
  const float now = world().time();
  if (now < rollBoostReady_ || p.BoostRollMax == 0) return;
  rollBoostEnd_ = now + p.BoostRollDuration;
  // Only the lowest bit of direction counts: 1 rolls positive, 0 the other way, and -1 is odd, so
  // it rolls positive too. fly reads the flag throughout the boost.
  flags = (direction & 1) ? (flags | RollBoostPositive) : (flags & ~RollBoostPositive);
  rollBoostReady_ = now + p.BoostRollInterval;
  shakeForBoost(p.BoostRollDuration);
  startBoostSound(now);
}

void Ship::setInertialDrift(bool on) {
  drift_ = on && type_->hasFlag(ShipDriftWhileBoosting) && world().time() < speedBoostEnd_;
}

bool Ship::canTeleport() const {
  return health_ > 0 && type_->hasFlag(ShipTeleport) && world().time() >= teleportReady_;
}

bool Ship::canShield() const {
  return health_ > 0 && type_->hasFlag(ShipRamShield | ShipEnergyShield) && world().time() >= shieldReady_;
}

bool Ship::canRepair() const {
  const float now = world().time();
  // Together with the repairEnd_ test in canSpeedBoost, the speedBoostEnd_ test keeps repair and
  // speed boost from overlapping.
  return health_ > 0 && type_->hasFlag(ShipRepair) && now > speedBoostEnd_ && now >= repairReady_ && repairPool_ > 0;
}

void Ship::teleport() {
  if (!canTeleport()) return;
  teleportReady_ = world().time() + kTeleportInterval;
  shipServices().createTeleportEffect(*this);
  if (isCameraTarget()) shipServices().showNotice("Activated teleport");
}

void Ship::repair() {
  if (!canRepair() || health_ >= maxHealth() - 1e-6f) return;
  const float now = world().time();
  if (isCameraTarget()) shipServices().showNotice("Activated repair");
  repairEnd_ = now + kRepairDuration;
  repairReady_ = now + kRepairInterval;
  playObjectSound(soundPlaceOf(*this), sharedShipMedia.enginePowerdownSound.get(), Vector3(), 5.0f, false);
}

void Ship::raiseShield() {
  if (!canShield()) return;
  const float now = world().time();
  if (type_->hasFlag(ShipRamShield)) {
    shieldReady_ = now + kRamShieldInterval;
    ramShieldEnd_ = now + kRamShieldDuration;
    shipServices().createRamShield(*this, ramShieldEnd_);
  } else {
    shieldReady_ = now + kEnergyShieldInterval;
    shipServices().createEnergyShield(*this);
  }
  if (isCameraTarget()) shipServices().showNotice("Activated shield");
}

float Ship::specialCharge() const {
  const float now = world().time();
  float charge = 0;
  if (type_->hasFlag(ShipRepair)) {
    charge = repairPool_ / kRepairPool;
  } else if (type_->hasFlag(ShipRamShield)) {
    // Reads 0 when just raised (7 s to go), 0.5 after 3.5 s, and grows past 1 once ready, which
    // the final clamp cuts off.
    charge = 1 - (shieldReady_ - now) / kRamShieldInterval;
  } else if (type_->hasFlag(ShipEnergyShield)) {
    charge = 1 - (shieldReady_ - now) / kEnergyShieldInterval;
  } else if (type_->hasFlag(ShipTeleport)) {
    charge = 1 - (teleportReady_ - now) / kTeleportInterval;
  } else {
    for (const auto& weapon : weapons_) charge = std::max(charge, weapon->getCharge());
  }
  return std::clamp(charge, 0.0f, 1.0f);
}

void Ship::startBoostSound(float) {
  // voices_ runs parallel to the type's shipSounds, so both must keep the same order. A start
  // sound is handed back to the audio system at once, while a loop stays in its slot.
  for (size_t i = 0; i < voices_.size(); ++i) {
    const ShipSound& record = type_->shipSounds[i];
    SoundBuffer* sound = record.sound.get();
    if (!sound) continue;
    const auto mode = static_cast<ShipSoundMode>(record.mode);
    if (mode == ShipSoundMode::BoostStart) {
      if (Voice* voice = audioSystem.createVoice(sound, 150, FlightSounds)) {
        voice->setReferenceDistance(5.0f);
        placeShipVoice(*voice, *this, record.offset);
        audioSystem.releaseVoice(voice);
      }
    } else if (mode == ShipSoundMode::BoostLoop) {
      if (!voices_[i]) {
        voices_[i] = audioSystem.createVoice(sound, 150, FlightSounds);
        if (!voices_[i]) continue;
        voices_[i]->setReferenceDistance(5.0f);
      }
      voices_[i]->setGain(1.0f);
      voices_[i]->setLooping(true);
      placeShipVoice(*voices_[i], *this, record.offset);
    }
  }
}

void Ship::updateEngineSounds(float time) {
  for (size_t i = 0; i < voices_.size(); ++i) {
    const ShipSound& record = type_->shipSounds[i];
    if (!record.sound.get()) continue;
    Voice*& voice = voices_[i];
    const auto mode = static_cast<ShipSoundMode>(record.mode);
    if (mode == ShipSoundMode::ThrottleLoop && voice) {
      // The fade state belongs to the ship, not to a voice: the first throttle loop to notice the
      // change starts the fade, and later ones in the list follow it.
      if (drift_ != soundDrift_) {
        soundDrift_ = drift_;
        // A change during a running fade starts the new fade where the old one stands.
        driftFadeStart_ = time + std::min(time - kDriftFade - driftFadeStart_, 0.0f);
      }
      // A drift fades the loop to a fifth of its gain. If it ends 0.1 s into the fade (g = 0.25),
      // the start is set 0.3 s back, giving 0.75, and 1 - 0.75 is 0.25 again: no jump.
      float g = std::min((time - driftFadeStart_) / kDriftFade, 1.0f);
      if (!soundDrift_) g = 1 - g;
      voice->setGain(std::fabs(throttle_) * (1 - 0.8f * g));
    } else if (mode == ShipSoundMode::BoostLoop && voice) {
      // The loop serves all three boosts, so it fades only after the last of them ends: 0.2 s
      // later the gain is 0.6, and at 0.5 s the voice is stopped.
      const float end = std::max({speedBoostEnd_, turnBoostEnd_, rollBoostEnd_});
      if (time >= end) {
        const float u = time - end;
        if (u < 0.5f) {
          voice->setGain(1 - 2 * u);
        } else {
          audioSystem.stopVoice(voice);
          voice = nullptr;
        }
      }
    }
    if (voice) placeShipVoice(*voice, *this, record.offset);
  }
}

}  // namespace karvossa
