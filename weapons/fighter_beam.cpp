/*
 * Runs a held beam weapon: fire starts the timers, think traces the beam and deals damage in each
 * step, and stepAfterCollision cuts the beam short on release. beamEndTime is the shared switch,
 * as think, the loop sound and collect treat the beam as off once the time reaches it. The beam is
 * traced twice: think uses the stored world pose for damage, while collect traces again from the
 * ship's predicted pose, for drawing. draw and drawGlow then read the hit point that collect left.
 */
#include "weapons/fighter_beam.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/shared_media.h"
#include "weapons/effect_drawing.h"
#include "weapons/glow_halo.h"
#include "world/asteroid_field.h"
#include "world/collidable.h"
#include "world/damageable.h"
#include "world/race.h"
#include "world/rigid_body.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"
#include "world/sphere_tree.h"
#include "world/world.h"

namespace karvossa {

namespace {

constexpr float kSparkLife = 0.2f;

bool onFirstMount(const Ship& owner, const WeaponMount& mount) {
  const auto& mounts = owner.type().weaponMounts;
  if (mounts.empty()) return true;
  const WeaponMount& first = mounts.front();
  return first.position == mount.position && first.weaponType == mount.weaponType && first.level == mount.level;
}

}  // namespace

FighterBeam::FighterBeam(Ship& owner, const WeaponMount& mount)
    : BeamWeapon(owner, mount), soundOwner(onFirstMount(owner, mount)), sparks(owner.world().time(), kSparkCapacity) {}

const BeamSpec& FighterBeam::beamSpec() const { return sections::FighterBeam; }

const Race& FighterBeam::race() const { return races[static_cast<size_t>(owner().type().race) % races.size()]; }

void FighterBeam::fire(float time) {
  worldOrientation = owner().orientation() * mount().orientation;
  worldPosition = mountPointNow();
  const BeamSpec& spec = beamSpec();
  fireTime = time;
  beamEndTime = time + spec.StartDuration + spec.BeamDuration;
  // Advances from the scheduled time rather than from now, so a step that comes late does not
  // shift later shots.
  nextFireTime += spec.FireInterval;
  if (SoundBuffer* sound = race().sounds[BeamFastFireSound].get()) playSoundAt(sound, worldPosition, 150, 10);
}

void FighterBeam::stepAfterCollision(float time) {
  // Ending the beam now makes think see it as off, and the second of waiting starts here. While
  // the weapon is disabled this repeats in each step, so the wait counts from the last disabled
  // step.
  if ((!fireRequested && time < beamEndTime) || time < disabledUntil) {
    beamEndTime = time;
    nextFireTime = time + 1.0f;
  }
  Weapon::stepAfterCollision(time);
}

BeamTrace FighterBeam::traceBeam(Vector3 start, const Matrix3& orientation) const {
  BeamTrace trace;
  trace.point = start - orientation.c2 * beamSpec().BeamLength;
  const Segment reach(start, trace.point);
  SphereTreeCursor cursor;
  // The walk covers the full reach, but each exact test ends at the nearest hit so far: after a
  // hit at 25 on a beam of 40, only something nearer than 25 can replace it.
  while (SphereTreeLeaf* leaf = world().collisionTree.nextLeafOnSegment(cursor, reach)) {
    auto* collidable = static_cast<Collidable*>(leaf->user);
    if (&collidable->body() == &owner()) continue;
    Vector3 point;
    if (collidable->segmentHit({start, trace.point}, point)) {
      trace.hit = true;
      trace.point = point;
      trace.object = collidable;
    }
  }
  Vector3 point;
  // Tested last, on the shortened segment, so an asteroid wins only when it is nearer; object is
  // cleared because the body found before then lies behind it.
  if (world().asteroidField && world().asteroidField->raycast({start, trace.point}, world().time(), point)) {
    trace.hit = true;
    trace.point = point;
    trace.object = nullptr;
  }
  return trace;
}

void FighterBeam::think(float time) {
  const bool on = time < beamEndTime;
  if (on) {
    flicker = 0.8f + 0.2f * world().effectsRandom.unsignedUnit();
    const BeamTrace trace = traceBeam(worldPosition, worldOrientation);
    if (trace.hit) {
      if (Damageable* target = trace.object ? trace.object->damageable() : nullptr) {
        DamageInfo info;
        // BeamDamage is per second and a step counts as 1/30 s: 60 with a multiplier of 1 makes 2
        // per step.
        info.amount = beamSpec().BeamDamage * damageMultiplier * (1.0f / 30);
        info.point = trace.point;
        info.direction = firingAxis();
        info.kind = DamageKind::Beam;
        info.attacker = &owner();
        const float applied = target->takeDamage(info);
        owner().creditDamage(time, trace.object ? &trace.object->body() : nullptr, applied);
      }
      throwSparks(time, trace);
    }
  }
  // Also called while the beam is off, because the loop has to fade out after it.
  if (soundOwner) updateLoopSound(time, on);
}

void FighterBeam::throwSparks(float time, const BeamTrace& trace) {
  // Half the hit body's velocity makes the sparks lag behind it; a field asteroid has no object
  // here and adds no drift.
  const Vector3 drift = trace.object ? trace.object->body().velocity() * 0.5f : Vector3();
  Random& random = world().random();
  for (int i = 0; i < 3; ++i) {
    Particle* spark = sparks.allocate();
    spark->position = trace.point;
    const float x = random.signedUnit(), y = random.signedUnit(), z = random.signedUnit();
    spark->velocity = drift + Vector3(x, y, z);
    spark->color = {1.0f, 0.5f, 0.5f, 1.0f};
    spark->spinCos = 1;
    spark->spinSin = 0;
    spark->size = 0.08f;
    spark->invLifetime = 1 / kSparkLife;
    spark->expiry = time + kSparkLife;
    spark->spinMode = random.next() % 7;
  }
}

void FighterBeam::updateLoopSound(float time, bool on) {
  if (!beamVoice) {
    SoundBuffer* sound = race().sounds[BeamFastSound].get();
    if (!sound) return;
    beamVoice = audioSystem.createVoice(sound, 150, FlightSounds);
    if (!beamVoice) return;
    beamVoice->setReferenceDistance(5);
    beamVoice->setLooping(true);
  }
  if (shipServices().isPlayerShip(owner())) {
    beamVoice->setRelative(true);
    beamVoice->setPosition({});
  } else {
    // Where the beam passes nearest to the listener.
    const Vector3 axis = firingAxis();
    const float along = std::clamp(dot(world().camera.position() - worldPosition, axis), 0.0f, beamSpec().BeamLength);
    beamVoice->setRelative(false);
    beamVoice->setPosition(worldPosition + axis * along);
  }
  if (on != loopAudible) {
    loopAudible = on;
    // Reversing in mid-fade keeps the gain continuous: after 0.03 s of fading in, the gain is 0.3
    // and fadeStart becomes time - 0.07, so f is 0.7 and 1 - f is 0.3 again. After a finished fade
    // the new one simply starts at time.
    fadeStart = time + std::min(time - 0.1f - fadeStart, 0.0f);
  }
  const float f = std::min((time - fadeStart) * 10, 1.0f);
  const float gain = loopAudible ? f : 1 - f;
  // The voice is given back only when the fade-out is complete; the pointer is cleared so that a
  // later call creates a new one.
  if (!on && gain <= 0) {
    audioSystem.stopVoice(beamVoice);
    beamVoice = nullptr;
    return;
  }
  beamVoice->setGain(gain * 0.4f);
}

void FighterBeam::collect(float renderTime, EffectList& list) {
  if (renderTime >= beamEndTime) return;
  const Ship& ship = owner();
  const float ahead = renderTime - world().time();
  const Matrix3 shipOrientation = ship.predictOrientation(ahead);
  renderOrientation = shipOrientation * mount().orientation;
  renderPosition = ship.positionAfter(ahead) + shipOrientation.transform(mount().position);
  const BeamTrace trace = traceBeam(renderPosition, renderOrientation);
  hitPoint = trace.point;
  hitFlag = trace.hit;
  list.addTransparent(this, renderPosition);
  sparks.advance(renderTime);
  // Five times the seconds left: 0.05 s before expiry the alpha is 0.25.
  for (Particle* spark = sparks.liveHead; spark; spark = spark->next)
    spark->color.w = (spark->expiry - renderTime) * spark->invLifetime;
}

void FighterBeam::drawSparks(const DrawContext& context) const {
  useAdditiveBlend();
  bindEffectTexture(puffTexture);
  sparks.draw(context.view.orientation);
  unbindEffectTexture();
}

void FighterBeam::draw(const DrawContext& context) {
  const BeamSpec& spec = beamSpec();
  const float d = context.time - fireTime;
  const Vector3 beam = hitPoint - renderPosition;
  const TextureHandle& texture = race().beamFastTexture;
  // The second test keeps a spec without a charging time from dividing by zero below.
  if (d > spec.StartDuration || spec.StartDuration <= 0) {
    drawBeam(context.view, beam, spec.BeamWidth, 1.0f, 0.95f, texture);
  } else {
    const float charge = d / spec.StartDuration;
    drawTracer(context.view, beam, spec.StartTracerWidth * charge, charge * 0.5f, texture);
  }
  drawSparks(context);
}

void FighterBeam::drawGlow(const DrawContext& context) {
  const BeamSpec& spec = beamSpec();
  if (context.time - fireTime > spec.StartDuration) {
    drawBeam(context.view, hitPoint - renderPosition, spec.BeamWidth, 1.0f, 0.95f, race().beamFastTexture);
    // The flicker scales only green and blue, so the halo turns redder as it drops.
    if (hitFlag) drawGlowHalo(context.view, hitPoint, 0.2f, {1.0f, 0.9f * flicker, 0.9f * flicker, 1.0f});
  }
  drawSparks(context);
}

}  // namespace karvossa
