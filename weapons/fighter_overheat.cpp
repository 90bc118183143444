/*
 * Keeps the gun's heat as a single timestamp: the time since heatStart, capped at the budget, is
 * what may still be spent, so cooling needs no update per step. fire moves that timestamp and sets
 * firingUntil, and think on the lead gun reads firingUntil to start, fade and stop the shared loop
 * sound.
 */
#include "weapons/fighter_overheat.h"

#include <algorithm>
#include <cfloat>

#include "audio/audio_system.h"
#include "audio/voice.h"
#include "base/fast_inverse_sqrt.h"
#include "base/random.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {

constexpr float kHeatBudget = 4.0f;
constexpr float kShotHeat = 0.2f;
constexpr float kCoolingPause = 2.0f;
constexpr float kLoopFadeTime = 0.05f;

}  // namespace

// A heatStart far in the past means a full budget from the first shot. firingUntil copies it, so
// the loop starts silent; this needs heatStart to stay declared before firingUntil.
FighterOverheat::FighterOverheat(Ship& owner, const WeaponMount& mount)
    : FighterGun(owner, mount, BoltKind::Overheat),
      heatStart(owner.world().time() - 100000),
      fadeStart(-FLT_MAX),
      firingUntil(heatStart) {}

FighterOverheat::~FighterOverheat() { stopLoop(); }

void FighterOverheat::stopLoop() {
  if (loopVoice) audioSystem.stopVoice(loopVoice);
  loopVoice = nullptr;
}

float FighterOverheat::getCharge() const { return 1 - std::min((world().time() - heatStart) / kHeatBudget, 1.0f); }

void FighterOverheat::fire(float time) {
  // With heatStart 0 at time 10 the budget is 4 - 0.2 = 3.8, so heatStart becomes 6.2. A shot at
  // 10.1 then finds 3.9, leaves 3.7 and moves heatStart to 6.4.
  const float budget = std::min(time - heatStart, kHeatBudget) - kShotHeat;
  if (budget >= 0) {
    heatStart = time - budget;
    nextFireTime += levelSpec().FireInterval;
    firingUntil = nextFireTime;
  } else {
    playOverheatSound();
    // The refill starts at once, so after the 2 s pause the gun has half its budget back.
    // firingUntil is left alone, which lets the loop fade out during the pause.
    heatStart = time;
    nextFireTime = time + kCoolingPause;
  }
  createBullet(firingAxis());
}

void FighterOverheat::playOverheatSound() {
  SoundBuffer* sound = sharedShipMedia.overheatSound.get();
  if (!isLead || !sound || !shipServices().isPlayerShip(owner())) return;
  Voice* voice = audioSystem.createVoice(sound, 100, FlightSounds);
  voice->setRelative(true);
  voice->setPosition(Vector3());
  audioSystem.releaseVoice(voice);
}

void FighterOverheat::createBullet(Vector3 direction) {
  const Vector3 jittered = direction + randomPointInBall(world().random()) * 0.01f;
  FighterGun::createBullet(jittered * fastInverseSqrt(lengthSquared(jittered)));
}

void FighterOverheat::think(float time) {
  if (!isLead) return;
  const bool audible = time < firingUntil;
  if (audible != loopAudible) {
    loopAudible = audible;
    // A fade that turns while running goes on from the level it reached.
    fadeStart = time + std::min(time - kLoopFadeTime - fadeStart, 0.0f);
  }
  const float fade = std::min((time - fadeStart) / kLoopFadeTime, 1.0f);
  const float gain = loopAudible ? fade : 1 - fade;
  // The voice is kept until the fade-out has reached silence; stopping it as soon as firing ends
  // would cut the loop off.
  if (!audible && !(gain > 0)) {
    stopLoop();
    return;
  }
  if (!loopVoice) {
    SoundBuffer* sound = sharedShipMedia.machineGunSound.get();
    if (!sound) return;
    loopVoice = audioSystem.createVoice(sound, 150, FlightSounds);
    loopVoice->setReferenceDistance(3.0f);
    loopVoice->setLooping(true);
  }
  const bool player = shipServices().isPlayerShip(owner());
  loopVoice->setRelative(player);
  loopVoice->setPosition(player ? Vector3() : worldPosition);
  loopVoice->setGain(gain);
}

}  // namespace karvossa
