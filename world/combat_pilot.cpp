/*
 * Flies a fighting ship as a state machine: each think picks or keeps a target, handles shields,
 * teleport and repair, then lets the current manoeuvre fill in the steering wish. Targets below
 * ten times the ship's radius are dogfought, larger ones are attacked at a point on their hull.
 * Pilots influence each other through attackerCount on the target, so every change of target has
 * to go through changeTarget. The time of the last aimed shot, lastFire_, links firing, bursts and
 * breaking off.
 */
#include "world/combat_pilot.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "base/geometry.h"
#include "base/random.h"
#include "world/collision_shape.h"
#include "world/mounted_weapon.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

// Targets more than this many times the pilot's size are attacked along their hull.
constexpr float kLargeShipRatio = 10;
constexpr float kNear2 = 100;  // dogfight distance squared for evasion and formation flying

bool oneIn(Random& random, uint32_t n) { return random.next() % n == 0; }

// Avoids dividing by a vanishing length; the fallback is returned as it is, so it should already
// be a unit vector.
Vector3 unitOr(Vector3 v, Vector3 fallback) {
  const float size = length(v);
  return size < 1e-6f ? fallback : v / size;
}

bool isAlive(const Ship* ship) { return ship && ship->health() > 0; }

// Ordering by score makes the standard heap functions yield the highest score first.
struct Candidate {
  float score;
  Ship* ship;
  bool operator<(const Candidate& other) const { return score < other.score; }
};

}  // namespace

// Gives up the place in the target's attackerCount. With a null target changeTarget returns before
// it uses the time, so 0 will do.
CombatPilot::~CombatPilot() { changeTarget(0, nullptr); }

void CombatPilot::attach(Ship& flown) {
  AIPilot::attach(flown);
  const float now = flown.world().time();
  Random& random = flown.world().random();
  // Values from fixSkills replace the random ones only if they are set before attach, because the
  // parameters below are derived here.
  if (!skillsFixed_) {
    a_ = random.unsignedUnit();
    b_ = random.unsignedUnit();
    c_ = random.unsignedUnit();
  }
  // Recentres 0 to 1 on zero, so that a value of 0.5 adds nothing: with c_ at 0.5, avoidWeight is
  // exactly 0.07.
  const float a = 2 * a_ - 1, b = 2 * b_ - 1, c = 2 * c_ - 1;
  params_.projectileWeight = 0.7f - 0.2f * c + 0.1f * b + 0.3f * a;
  params_.mineWeight = (0.7f - 0.4f * c + 0.05f * b + 0.05f * a) * 0.2f;
  params_.avoidWeight = (1 - 0.05f * c) * 0.07f;

  // Has to come before the range, which multiplies by the aimSpeed_ it sets. With a_ and b_ both
  // 0.5 the range factor is 0.9 + 0.1 + 0.1 = 1.1.
  chooseAimWeapon();
  const float fighterDuration = shipServices().bulletReach("Fighter").duration;
  attackRange_ = (0.9f + 0.2f * (1 - a_) + 0.2f * (1 - b_)) * fighterDuration * aimSpeed_;
  drawStyle(now);

  // A wait ordered before the ship was attached stays in force.
  if (manoeuvre_ != Manoeuvre::Wait) manoeuvre_ = Manoeuvre::Attack;
  changeTarget(now, nullptr);
  useSecondary_ = false;
  lastDanger_ = now;
  nextAttackPlan_ = now;
  nextTargetChoice_ = now + 3 * random.unsignedUnit();
  const BulletReach persuader = shipServices().bulletReach("FighterPersuader");
  // Kept squared to compare with squared distances: speed 10 for 2 seconds reaches 20, stored as
  // 400.
  secondaryRange2_ = persuader.speed * persuader.duration * persuader.speed * persuader.duration;
}

void CombatPilot::fixSkills(float a, float b, float c) {
  a_ = a;
  b_ = b;
  c_ = c;
  skillsFixed_ = true;
}

void CombatPilot::detach() {
  // Without this the old target would keep counting an attacker that has gone, and other pilots
  // would find it fuller than it is.
  changeTarget(0, nullptr);
  AIPilot::detach();
}

void CombatPilot::waitUntil(float time) {
  manoeuvre_ = Manoeuvre::Wait;
  // Under Wait this is the time to start; dogfight uses the same field for the last moment it had
  // to evade.
  manoeuvreTime_ = time;
}

Ship* CombatPilot::currentTarget() { return target_.objectAs<Ship>(); }

void CombatPilot::onHit(const DamageInfo& info) {
  if (info.kind == DamageKind::Beam) {
    Random& random = ship->world().random();
    if (oneIn(random, 50)) ship->teleport();
    if (oneIn(random, 50)) ship->raiseShield();
  }
  // A hit of any kind counts as danger, which holds off repairs for the next two seconds.
  lastDanger_ = ship->world().time();
}

// Sets aimSpeed_ from the first weapon, in mounting order, of the class now in use. Must run again
// whenever useSecondary_ changes, since lead and intercepts are computed from this speed.
void CombatPilot::chooseAimWeapon() {
  const MountedWeapon* first = nullptr;
  const MountedWeapon* primary = nullptr;
  const MountedWeapon* secondary = nullptr;
  for (const auto& weapon : ship->weapons()) {
    if (!first) first = weapon.get();
    if (!primary && !weapon->isSecondary()) primary = weapon.get();
    if (!secondary && weapon->isSecondary()) secondary = weapon.get();
  }
  if (!secondary) useSecondary_ = false;
  // The primary trigger fires the weapons that are not secondary: a secondary cannon mounted first (the
  // Persuader's photon) must not set the lead and reach of its machine guns.
  const MountedWeapon* aimed = useSecondary_ ? secondary : primary ? primary : first;
  // Unarmed: the attack is flown as with the fighter gun.
  aimSpeed_ = aimed ? shipServices().bulletReach(*aimed).speed : shipServices().bulletReach("Fighter").speed;
}

// Redraws the pilot's habits within limits set by its skills. With half() between 0.5 and 1, an a_
// of 1 gives an aim tolerance of 0.45 to 0.55 and no lead error, while an a_ of 0 gives 0.35 and a
// lead wrong by up to a fifth either way.
void CombatPilot::drawStyle(float time) {
  Random& random = ship->world().random();
  const auto half = [&random] { return 0.5f + 0.5f * random.unsignedUnit(); };
  aimTolerance_ = half() * a_ * 0.2f + 0.35f;
  fireHold_ = half() * ((1 - b_ + a_) * 0.15f + c_ * 0.1f) + 0.3f;
  leadScale_ = 1 + (1 - a_) * 0.2f * random.signedUnit();
  nextStyle_ = time + 4 + 3 * random.unsignedUnit();
}

void CombatPilot::changeTarget(float time, Ship* target) {
  Ship* old = currentTarget();
  // Choosing the same target again must not touch the count or restart the attack.
  if (old == target) return;
  if (old) --old->attackerCount;
  target_.reset(target);
  if (!target) return;
  ++target->attackerCount;
  // Puts the last shot far in the past, so no burst against the old target carries over to the new
  // one.
  lastFire_ = time - 10000;
  attackPoint_ = {};
  // The way home is final.
  if (manoeuvre_ != Manoeuvre::ReturnToCarrier) manoeuvre_ = Manoeuvre::Attack;
  nextAttackPlan_ = time;
}

void CombatPilot::startRegroup(float time) {
  manoeuvre_ = Manoeuvre::Regroup;
  nextRegroupPoint_ = time;
  // Until this time, up to 5 seconds away, regroup flies straight on; only then does it seek
  // points.
  regroupUntil_ = time + 5 * ship->world().random().unsignedUnit();
}

// Keeps a living target until the next choice is due. Otherwise it takes the best-scoring enemy
// that still has room for an attacker, then the current target, then the least crowded enemy, and
// regroups when there is no enemy left.
Ship* CombatPilot::chooseTarget(float time) {
  Ship* current = currentTarget();
  if (isAlive(current) && time <= nextTargetChoice_) return current;
  if (!isAlive(current)) current = nullptr;

  // Static only to reuse its memory: it is cleared on each call, so calls must not overlap.
  static std::vector<Candidate> heap;
  heap.clear();
  Ship& own = *ship;
  Random& random = own.world().random();
  Ship* fallback = nullptr;
  float fallbackScore = FLT_MAX;
  for (const Team* enemies : own.team()->hostiles()) {
    for (Ship* enemy : enemies->members()) {
      if (!isAlive(enemy)) continue;
      const float nearness = 1 / length(enemy->position() - own.position());
      // The random factor runs from 0.5 to 2, so nearer enemies are favoured but not certain: one
      // at 100 scores 0.005 to 0.02, one at 300 up to about 0.0067.
      heap.push_back({nearness * (0.5f + 1.5f * random.unsignedUnit()), enemy});
      std::push_heap(heap.begin(), heap.end());
      const float crowding =
          static_cast<float>(enemy->attackerCount) * nearness / static_cast<float>(enemy->type().params.FighterRating);
      if (crowding < fallbackScore) fallbackScore = crowding, fallback = enemy;
    }
  }
  Ship* chosen = nullptr;
  while (!heap.empty() && !chosen) {
    std::pop_heap(heap.begin(), heap.end());
    Ship* candidate = heap.back().ship;
    heap.pop_back();
    const int32_t attackers = candidate->attackerCount;
    // FighterRating caps the attackers, though a type with any flag set accepts up to four. The
    // count includes this pilot for its current target, so with a rating of 1 and no flags that
    // target is already full and is kept only if no other has room.
    if (attackers < candidate->type().params.FighterRating || (attackers <= 3 && candidate->type().flags != 0)) {
      chosen = candidate;
    }
  }
  if (!chosen) chosen = current ? current : fallback;
  changeTarget(time, chosen);
  if (!chosen && manoeuvre_ != Manoeuvre::ReturnToCarrier && manoeuvre_ != Manoeuvre::Regroup) startRegroup(time);
  nextTargetChoice_ = time + (chosen && chosen->type().hasFlag(ShipFighter) ? 6 : 3);
  return chosen;
}

void CombatPilot::pullTrigger() {
  if (useSecondary_) {
    ship->fireSecondary();
  } else {
    ship->firePrimary();
  }
}

// An aimed shot. Only this records the time; burst shots call pullTrigger directly, so a burst
// cannot prolong itself beyond fireHold_.
void CombatPilot::fire() {
  pullTrigger();
  lastFire_ = ship->world().time();
  firedThisThink_ = true;
}

Vector3 CombatPilot::spreadPoint() {
  const std::vector<Ship*>& mates = ship->team()->members();
  Vector3 centre = ship->position();
  if (!mates.empty()) {
    centre = {};
    for (const Ship* mate : mates) centre += mate->position();
    centre = centre / static_cast<float>(mates.size());
  }
  // Mostly the ship's own place, drawn a fifth of the way to the team's centre and scattered by up
  // to 40: at 100 from the centre, the point lies around 80 from it.
  return ship->position() * 0.8f + centre * 0.2f + randomPointInBall(ship->world().random()) * 40;
}

void CombatPilot::regroup(float time, SteeringWish& wish) {
  if (time < regroupUntil_) {
    wish.direction = ship->forward();
    wish.turnGain = 0.1f;
    wish.speed = 1;
    return;
  }
  if (time >= nextRegroupPoint_) {
    regroupPoint_ = spreadPoint();
    nextRegroupPoint_ = time + 3;
  }
  seek(wish, regroupPoint_ - ship->position());
  // Set after seek, so that these values adjust the wish it has filled in.
  wish.turnGain = 0.5f;
  wish.speed *= 0.8f;
}

void CombatPilot::think(float time, SteeringWish& wish, AvoidanceSum& avoidance) {
  Ship& own = *ship;
  Random& random = own.world().random();
  firedThisThink_ = false;
  if (manoeuvre_ == Manoeuvre::Wait) {
    // While waiting the wish is left as it came in and no target is chosen.
    if (!(time > manoeuvreTime_)) return;
    startRegroup(time);
  }
  if (time > nextStyle_) drawStyle(time);
  // May switch manoeuvre_ to Attack or Regroup, so it has to come before the switch below.
  Ship* target = chooseTarget(time);

  if (avoidance.warningWeight > 2 && oneIn(random, 50)) own.raiseShield();
  if (avoidance.bodyWeight + avoidance.warningWeight > 2 && oneIn(random, 50)) own.teleport();
  if (avoidance.weight > 1e-6f) lastDanger_ = time;
  // Repairs need two seconds without hits or avoidance and health at half or less.
  if (time - lastDanger_ > 2 && own.health() <= own.maxHealth() / 2) own.repair();

  const bool secondaryBefore = useSecondary_;
  if (target && lengthSquared(target->position() - own.position()) < secondaryRange2_ && own.hasReadyWeapon()) {
    // A chance of 1 in 500 on each think; once chosen, the secondary stays in use until the target
    // leaves its range or no weapon is ready.
    if (oneIn(random, 500)) useSecondary_ = true;
  } else {
    useSecondary_ = false;
  }
  if (useSecondary_ != secondaryBefore) chooseAimWeapon();

  switch (manoeuvre_) {
    case Manoeuvre::Attack:
    case Manoeuvre::BreakOff:
      if (!target) break;
      // A ship of radius 3 dogfights anything under radius 30.
      if (own.radius() * kLargeShipRatio > target->radius()) {
        dogfight(time, *target, wish, avoidance);
      } else {
        attackLargeShip(time, *target, wish, avoidance);
      }
      break;
    case Manoeuvre::ReturnToCarrier:
      if (const RigidBody* carrier = shipServices().carrier()) seek(wish, carrier->position() - own.position());
      break;
    case Manoeuvre::Regroup:
      regroup(time, wish);
      break;
    case Manoeuvre::Wait:
      break;
  }
}

void CombatPilot::dogfight(float time, Ship& target, SteeringWish& wish, const AvoidanceSum& avoidance) {
  Ship& own = *ship;
  Random& random = own.world().random();
  const ShipParams& p = own.type().params;
  const Vector3 toTarget = target.position() - own.position();
  // Aims where a bullet would meet the target, with the style's lead error. The chase below uses
  // the ship's own top speed and the true velocity instead, since there the ship itself has to
  // arrive.
  const Vector3 aim = interceptPoint(toTarget, target.velocity() * leadScale_, aimSpeed_);
  const float d2 = lengthSquared(aim);
  if (d2 > attackRange_ * attackRange_) {
    seek(wish, interceptPoint(toTarget, target.velocity(), p.SpeedMax));
    if (avoidance.weight < 0.5f) own.speedBoost(1);
    manoeuvre_ = Manoeuvre::Attack;
    return;
  }
  const float distance = std::sqrt(d2);
  const Vector3 aimDirection = unitOr(aim, own.forward());
  // Cosine of the angle off the aim: 1 is dead ahead, 0.5 is 60 degrees off.
  const float r = dot(own.forward(), aimDirection);
  const bool fighterTarget = target.type().hasFlag(ShipFighter);
  if (r > aimTolerance_) {
    const Segment line(own.position(), own.position() + own.forward() * attackRange_);
    bool onTarget;
    if (fighterTarget) {
      // Within a second of an aimed shot the accepted sphere doubles, so firing is easier to keep
      // up than to start: for a target of radius 2 it grows from 4 to 8.
      const float spread = time - lastFire_ < 1 ? 4.0f : 2.0f;
      onTarget = segmentHitsSphere({own.position() + aim, spread * target.radius()}, line);
    } else {
      onTarget = target.segmentTest(line);
    }
    if (onTarget) fire();
  }

  if (fighterTarget) {
    if (avoidance.bodyWeight > 0.2f && d2 < kNear2) {
      if (manoeuvre_ != Manoeuvre::BreakOff) {
        manoeuvre_ = Manoeuvre::BreakOff;
        evadePoint_ = target.position() + target.orientation().c2 * 50;
        if (oneIn(random, 5)) own.speedBoost(1);
      } else if (oneIn(random, 20)) {
        evadePoint_ += randomSignedVector(random) * 10;
        if (oneIn(random, 5)) own.speedBoost(1);
      }
      // Renewed while the ship is close and crowded, so the three seconds below count from the end
      // of that.
      manoeuvreTime_ = time;
      // A squared distance: the point counts as reached at about 2.2 units.
      if (lengthSquared(own.position() - evadePoint_) < 5) manoeuvre_ = Manoeuvre::Attack;
    }
    const bool evasionOver = (time - manoeuvreTime_ > 3 && !own.isSpeedBoosting()) || (r > 0.6f && d2 < kNear2);
    if (manoeuvre_ == Manoeuvre::BreakOff && evasionOver) manoeuvre_ = Manoeuvre::Attack;
    if (manoeuvre_ == Manoeuvre::BreakOff) {
      wish.direction = unitOr(evadePoint_ - own.position(), own.forward());
      wish.turnGain = 1;
      wish.speed = 1;
    } else {
      wish.direction = aimDirection;
      wish.turnGain = 1;
      // Slower when too close to turn in; alongside a target flying the same way, no faster than it.
      wish.speed = std::min(1.0f, 0.5f * distance * p.TurnMax / p.SpeedMax);
      // Both ships must point roughly the same way, with the target close and ahead; otherwise
      // matching its speed would only slow the turn.
      if (d2 < kNear2 && r > 0.6f && dot(own.forward(), target.forward()) > 0.3f) {
        wish.speed = std::min(wish.speed, length(target.velocity()) / p.SpeedMax);
      }
    }
  } else if (distance < own.radius() + target.radius() + 15) {
    wish.direction = -aimDirection;
    wish.turnGain = 1;
    wish.speed = 1;
    manoeuvre_ = Manoeuvre::BreakOff;
  } else if (manoeuvre_ == Manoeuvre::BreakOff || distance > 30) {
    manoeuvre_ = Manoeuvre::Attack;
    wish.direction = aimDirection;
    // Barely turns on a think that fired, which holds the nose on the line that just hit.
    wish.turnGain = firedThisThink_ ? 0.1f : 1.0f;
    wish.speed = 1;
    // A burst goes on for a while after an aimed shot.
    if (r > 0.4f && time - lastFire_ < fireHold_) pullTrigger();
  }

  const WorldObject* hudTarget = shipServices().hudTarget();
  const Ship* player = shipServices().playerShip();
  const bool shownAhead =
      hudTarget == &own && player && dot(player->forward(), own.position() - player->position()) > 0;
  if (shownAhead || own.attackerCount >= 3) wish.turnGain *= 0.5f;
}

// Searches in the target's body space, so the stored point moves and turns with the hull and stays
// valid between plans.
void CombatPilot::planAttackPoint(float time, const Ship& target) {
  Ship& own = *ship;
  Random& random = own.world().random();
  const Matrix3& axes = target.orientation();
  const Vector3 from = axes.transformTransposed(own.position() - target.position());
  const Vector3 forward = axes.transformTransposed(own.forward());
  const Vector3 up = axes.transformTransposed(own.orientation().c1);
  const Vector3 right = axes.transformTransposed(own.orientation().c0);
  // The old point competes at its depth along the present heading and is replaced only by a better
  // one.
  float best = dot(attackPoint_ - from, forward);
  // Skilled pilots look for the deepest run along the hull, the others for the shortest.
  const bool deepest = c_ >= 0.1f;
  for (int i = 1; i <= 10; ++i) {
    const float u = random.signedUnit(), w = random.signedUnit();
    // The scatter widens with each try, from up to 8 on each axis for the first ray to up to 80
    // for the tenth, so both the hull ahead and its outskirts are sampled.
    const Vector3 end = from + forward * attackRange_ + (up * u + right * w) * (8.0f * static_cast<float>(i));
    Vector3 hit;
    if (!target.shape() || !target.shape()->rayHit({from, end}, hit)) continue;
    const float value = dot(hit - from, forward);
    // Hits within 4 units ahead are too close to be worth a run.
    if (value > 4 && (deepest ? value > best : value < best)) {
      attackPoint_ = hit;
      best = value;
    }
  }
  nextAttackPlan_ = time + 1 + 2 * random.unsignedUnit();
}

void CombatPilot::attackLargeShip(float time, Ship& target, SteeringWish& wish, const AvoidanceSum& avoidance) {
  Ship& own = *ship;
  Random& random = own.world().random();
  const Vector3 toTarget = target.position() - own.position();
  const float d2 = lengthSquared(interceptPoint(toTarget, target.velocity(), aimSpeed_));
  const float reach = target.radius() + attackRange_;
  if (d2 < reach * reach && time > nextAttackPlan_) planAttackPoint(time, target);

  // The attack point turned back into world axes, as an offset from the ship.
  const Vector3 v = target.orientation().transform(attackPoint_) + toTarget;
  if (length(v) > attackRange_) {
    seek(wish, interceptPoint(toTarget, target.velocity(), own.type().params.SpeedMax));
    manoeuvre_ = Manoeuvre::Attack;
    if (avoidance.weight < 0.5f) own.speedBoost(1);
    // Holds the clock while out of range, so the time without a shot starts on arrival.
    lastFire_ = time;
    return;
  }
  if (target.segmentTest({own.position(), own.position() + own.forward() * attackRange_})) fire();
  const float breakOffReach = target.radius() + 0.2f * attackRange_;
  // Breaks off after 1.5 seconds without an aimed shot near the hull: with a target radius of 50
  // and a range of 100, near means within 70.
  if (time - lastFire_ > 1.5f && d2 < breakOffReach * breakOffReach) {
    manoeuvre_ = Manoeuvre::BreakOff;
    // Keeps the test above true, so the end time is drawn anew on each think until the ship is out
    // of reach or fires.
    lastFire_ = time - 2;
    const float u1 = random.unsignedUnit(), u2 = random.unsignedUnit();
    breakOffUntil_ = time + 0.7f + 0.7f * u1 * (1 - c_) + 0.7f * u2;
  }
  if (manoeuvre_ != Manoeuvre::BreakOff) {
    wish.direction = unitOr(v, own.forward());
    wish.weight = 1 + c_;
    wish.turnGain = firedThisThink_ ? 0.05f : 1.0f;
    wish.speed = 1;
  } else if (time < breakOffUntil_) {
    // Out and away from the hull.
    requestToward(wish, unitOr(target.orientation().transform(attackPoint_), own.forward()));
  } else {
    manoeuvre_ = Manoeuvre::Attack;
    // Gives the new run its own 1.5 seconds before it can be broken off.
    lastFire_ = time;
  }
}

}  // namespace karvossa
