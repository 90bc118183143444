/*
 * Aims, times and applies the turret beams. fire() picks a target and sets the timetable, think()
 * then turns the beam a little each step, places its sound and applies hits until beamEndTime, and
 * collect() prepares the pose that the drawing code reads. Aim directions are kept in the mount's
 * frame, so the beam swings with the ship, and they are converted with worldOrientation, which
 * must be brought up to date first. The timetable set by fire() is shared by all of these steps,
 * and moving beamEndTime forward cuts the beam off.
 */
#include "weapons/beam_gun.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "audio/audio_system.h"
#include "base/geometry.h"
#include "collision/obb_collider.h"
#include "render/effect_list.h"
#include "world/controller.h"
#include "world/damageable.h"
#include "world/mesh_shape.h"
#include "world/pilot_stats.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"
#include "world/sphere_tree.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {

namespace {

// Both the time between hit passes and the factor on BeamDamage, so BeamDamage acts as damage per
// second and a change here keeps that rate.
constexpr float kHitInterval = 0.3f;
// A cosine, about 70 degrees off the axis.
constexpr float kWidestCone = 0.3402f;

Vector3 unitOr(Vector3 v, Vector3 fallback) {
  const float size = length(v);
  return size < 1e-6f ? fallback : v / size;
}

// Ships that do not aim at the shooter, and pilots who have dealt less damage, make poorer beam targets.
float pilotFactor(const Ship& candidate, const Ship& shooter, float half) {
  Controller* pilot = candidate.controller();
  float factor = pilot && pilot->currentTarget() == &shooter ? 1.0f : 2.0f;
  // A multiplier of 1 at half the best squad score, 1.2 for a pilot with no damage dealt and 0.8
  // at the best score itself.
  const PilotStats* stats = candidate.pilotStats();
  // Before anyone has scored there is nothing to compare with.
  if (stats && half > 0 && std::isfinite(half)) factor *= (stats->enemyDamage - half) * (-0.2f / half) + 1;
  return factor;
}

// Keeps the offset from scoring so that the line-of-sight and hull tests need not work it out
// again.
struct BeamCandidate {
  Ship* ship;
  Vector3 relative;
};

}  // namespace

BeamGun::BeamGun(Ship& owner, const WeaponMount& mount, const BeamSpec& spec)
    : BeamWeapon(owner, mount), spec_(&spec) {}

const Race& BeamGun::race() const { return races[static_cast<size_t>(owner().type().race) % races.size()]; }

// The larger cosine is the narrower cone: a mount value of 0.5 stays 0.5, while a mount value of 0
// is raised to 0.3402.
float BeamGun::coneLimit() const { return std::max(mount().cosHalfCone, kWidestCone); }

void BeamGun::updateMountPose() {
  worldOrientation = owner().orientation() * mount().orientation;
  worldPosition = mountPointNow();
}

void BeamGun::fire(float time) {
  updateMountPose();
  if (isFixed()) {
    target.reset();
    beamDirection = previousDirection = {0, 0, -1};
  } else {
    Ship* chosen = chooseTarget();
    // Leaves nextFireTime alone, so the gun stays due and can search again at the next call.
    if (!chosen) return;
    target.reset(chosen);
    const Vector3 toTarget = unitOr(chosen->position() - worldPosition, {0, 1, 0});
    // Both directions are set together so that collect() does not blend from the aim of the
    // previous firing.
    beamDirection = previousDirection = worldOrientation.transformTransposed(toTarget);
  }
  const BeamSpec& spec = levelSpec();
  fireTime = time;
  // Fired at 10 with a charge of 1 s and a beam of 3 s, the beam hits from 11 on and ends at 14.
  beamEndTime = time + spec.StartDuration + spec.BeamDuration;
  nextFireTime += spec.FireInterval;
  nextHitTime = time + spec.StartDuration;
  nextSearchTime = time + 1;
  if (SoundBuffer* sound = race().sounds[getFireSound()].get()) playSoundAt(sound, worldPosition, 150, 10);
}

Ship* BeamGun::chooseTarget() {
  // Static to reuse its memory between searches. All guns share it, so it must be cleared first
  // and two searches must not overlap.
  static std::vector<BeamCandidate> candidates;
  candidates.clear();
  const Team* team = owner().team();
  if (!team) return nullptr;
  const BeamSpec& spec = levelSpec();
  const float limit = coneLimit();
  const float half = 0.5f * shipServices().bestSquadScore();
  float best = FLT_MAX;
  for (const Team* hostile : team->hostiles()) {
    for (Ship* ship : hostile->members()) {
      const Vector3 relative = ship->position() - worldPosition;
      const float distance = length(relative);
      if (!(distance > 0)) continue;
      // c2 points backward along the mount, so the negated product is the cosine between the
      // firing axis and the ship.
      const float facing = -dot(relative, worldOrientation.c2) / distance;
      if (facing < limit || distance >= spec.BeamMaxTargetLength) continue;
      // The lowest score wins, which favours ships whose distance is close to BeamLength. The
      // random factor of 0.8 to 1.2 varies the choice between similar ships.
      float score = (0.8f + 0.4f * world().random().unsignedUnit()) * (std::fabs(spec.BeamLength - distance) - facing);
      score *= pilotFactor(*ship, owner(), half);
      // Only a ship that beats all earlier ones is kept, so the list runs from worst to best.
      // Scores 40, 60, 25 leave 40 and 25, and the loop below tries 25 first. The line-of-sight
      // tests then run on these few alone.
      if (score < best) {
        candidates.push_back({ship, relative});
        best = score;
      }
    }
  }
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    if (world().isSegmentClear({worldPosition, worldPosition + it->relative}, it->ship) &&
        !blockedByOwner(unitOr(it->relative, {0, 1, 0})))
      return it->ship;
  }
  return nullptr;
}

bool BeamGun::blockedByOwner(Vector3 direction) const {
  const MeshShape* hull = owner().type().shape.get();
  if (!hull) return false;
  const BeamSpec& spec = levelSpec();
  // The test runs in the ship's own frame, where the hull shape and the mount position are given.
  const Vector3 local = owner().orientation().transformTransposed(direction);
  OrientedBox box;
  box.rotation = Matrix3::fromForwardUp(local, {0, 1, 0});
  box.extents = {spec.BeamWidth / 2, spec.BeamWidth / 2, (spec.BeamLength - spec.BeamWidth) / 2};
  // The box starts one beam width ahead of the mount, so that the hull right around the mount does
  // not count as an obstacle. For length 300 and width 10 the centre is at 155 and the half length
  // is 145, which covers 10 to 300.
  box.centre = mount().position + local * ((spec.BeamLength + spec.BeamWidth) / 2);
  return hull->boxTest(box);
}

// A dying target is ignored at once, but a new search runs at most once a second. Without a target
// the beam heads back to the firing axis, as it does for a fixed gun.
Vector3 BeamGun::desiredDirection(float time) {
  Ship* aimed = target.objectAs<Ship>();
  if (aimed && aimed->state() == ShipState::Dying) aimed = nullptr;
  if (!aimed && !isFixed() && time > nextSearchTime) {
    aimed = chooseTarget();
    target.reset(aimed);
    nextSearchTime = time + 1;
  }
  if (aimed) return unitOr(aimed->position() - worldPosition, {0, 1, 0});
  return firingAxis();
}

void BeamGun::think(float time) {
  if (time < disabledUntil) {
    // Ends the beam at once, since later steps and collect() compare against beamEndTime.
    beamEndTime = time;
    worldPosition = mountPointNow();
  } else if (time < beamEndTime) {
    updateMountPose();
    // Saved before the turn, because collect() blends from this direction to the new one.
    previousDirection = beamDirection;
    const BeamSpec& spec = levelSpec();
    const Vector3 desired = desiredDirection(time);
    const Vector3 current = worldOrientation.transform(previousDirection);
    const float cosine = dot(current, desired);
    Vector3 next = desired;
    // Beyond one step's turn, the double cross product gives the part of the desired direction at
    // right angles to the current one, and the beam rotates by the step angle toward it. Closer
    // than that it snaps to the target. Nearly aligned directions are left out because their cross
    // product is almost zero.
    if (cosine < 0.999999f && cosine < spec.beamTurnCos) {
      const Vector3 toward = unitOr(cross(cross(current, desired), current), {0, 1, 0});
      next = current * spec.beamTurnCos + toward * spec.beamTurnSin;
    }
    // A refused turn leaves beamDirection unchanged in the mount's frame, so the beam still
    // follows the ship's own rotation.
    if (-dot(next, worldOrientation.c2) > coneLimit() && !blockedByOwner(next))
      beamDirection = worldOrientation.transformTransposed(next);
    if (time > fireTime + spec.StartDuration) {
      const Vector3 beam = worldOrientation.transform(beamDirection);
      placeBeamSound(beam);
      if (time >= nextHitTime) {
        nextHitTime += kHitInterval;
        applyBeamHits(time, beam, kHitInterval);
      }
    }
  }
  BeamWeapon::think(time);
}

void BeamGun::placeBeamSound(Vector3 direction) {
  // The voice is created on the first step after the charge and then only moved. If creation
  // fails, the next step tries again.
  if (!beamVoice) {
    SoundBuffer* sound = race().sounds[getBeamSound()].get();
    if (!sound) return;
    beamVoice = audioSystem.createVoice(sound, 150, FlightSounds);
    if (!beamVoice) return;
    beamVoice->setReferenceDistance(10);
    beamVoice->setLooping(true);
  }
  // The sound sits where the beam passes nearest to the listener.
  const float along =
      std::clamp(dot(world().camera.position() - worldPosition, direction), 0.0f, levelSpec().BeamLength);
  beamVoice->setPosition(worldPosition + direction * along);
}

void BeamGun::applyBeamHits(float time, Vector3 direction, float factor) {
  const BeamSpec& spec = levelSpec();
  DamageInfo info;
  info.amount = factor * spec.BeamDamage;
  info.direction = direction;
  info.kind = DamageKind::Beam;
  info.attacker = &owner();
  SegmentCapsuleCursor cursor(worldPosition, worldPosition + direction * spec.BeamLength, spec.BeamWidth / 2);
  while (SphereTreeLeaf* leaf = world().collisionTree.nextLeafNearSegment(cursor)) {
    Collidable& collidable = *static_cast<Collidable*>(leaf->user);
    RigidBody& body = collidable.body();
    if (&body == &owner()) continue;
    const Vector3 relative = body.position() - worldPosition;
    const Vector3 offset = relative - direction * dot(relative, direction);
    // A body already moving faster than 30 along the beam gets no further push, which limits how
    // fast the beam can drive it.
    const Vector3 force = dot(body.velocity(), direction) > 30 ? Vector3() : direction;
    // Scaled by the inverse inertia so light and heavy bodies turn alike; an axis without inertia gets no turn.
    const Matrix3& inverseInertia = body.inverseInertiaWorld();
    const Vector3 spin = cross(direction, offset);
    const Vector3 diagonal(inverseInertia.c0.x, inverseInertia.c1.y, inverseInertia.c2.z);
    const Vector3 scaled(diagonal.x != 0 ? spin.x / diagonal.x : 0, diagonal.y != 0 ? spin.y / diagonal.y : 0,
                         diagonal.z != 0 ? spin.z / diagonal.z : 0);
    // The force and turn last for one hit interval, until the next pass renews them.
    body.addTimedForce(force, unitOr(scaled, {0, 1, 0}) * 0.05f, time + factor);
    Damageable* damageable = collidable.damageable();
    // Compared by damageable as well as by body, so another body that leads to the owner's
    // damageable does not hurt the owner.
    if (damageable && damageable != owner().damageable()) damageable->takeDamage(info);
  }
}

void BeamGun::collect(float renderTime, EffectList& list) {
  if (!(renderTime < beamEndTime)) return;
  const Ship& ship = owner();
  const float ahead = renderTime - world().time();
  // The ship's pose is predicted to the render time, which lies between simulation steps, and is
  // kept apart from the pose think() uses.
  renderOrientation = ship.predictOrientation(ahead) * mount().orientation;
  renderPosition = ship.positionAfter(ahead) + ship.predictOrientation(ahead).transform(mount().position);
  const float step = World::kStepLength;
  // At 0 the blend below shows the previous direction, at a full step the current one. The clamp
  // stops it from running past either, and unitOr() removes the factor of step left in the
  // weights.
  const float f = std::clamp(ahead, 0.0f, step);
  renderDirection =
      unitOr(renderOrientation.transform(previousDirection * (step - f) + beamDirection * f), firingAxis());
  list.addTransparent(this, renderPosition);
}

BeamFastGun::BeamFastGun(Ship& owner, const WeaponMount& mount, const PulseBeamSpec& spec)
    : BeamGun(owner, mount, spec), pulseSpec_(&spec) {}

SteadyBeamGun::SteadyBeamGun(Ship& owner, const WeaponMount& mount, const BeamSpec& spec, float flickerBase)
    : BeamGun(owner, mount, spec), flickerBase_(flickerBase) {}

void SteadyBeamGun::think(float time) {
  BeamGun::think(time);
  // Runs after the base think(), which may have just ended the beam. The draw comes from
  // effectsRandom, so it does not disturb the random sequence used for choosing targets.
  if (time < beamEndTime) flicker = flickerBase_ + (1 - flickerBase_) * world().effectsRandom.unsignedUnit();
}

BeamMediumGun::BeamMediumGun(Ship& owner, const WeaponMount& mount, const BeamSpec& spec)
    : SteadyBeamGun(owner, mount, spec, 0.9f) {}

// A base of 0.7 lets the brightness vary between 0.7 and 1, a wider range than the medium beam's
// 0.9 to 1.
BeamSlowGun::BeamSlowGun(Ship& owner, const WeaponMount& mount, const ElectricBeamSpec& spec)
    : SteadyBeamGun(owner, mount, spec, 0.7f) {}

}  // namespace karvossa
