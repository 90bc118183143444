/*
 * Runs a mine from launch to blast. think checks the surroundings about once a second, turns
 * collisions on after the delay and brakes the drift and spin. checkTrigger and takeDamage only
 * set a flag, and stepAfterCollision alone acts on it, so the mine is not deleted in the middle of
 * a tree search or a hit. Timed mines ignore the flag and wait for their timeout.
 */
#include "weapons/mine.h"

#include <cfloat>
#include <cmath>

#include "audio/audio_system.h"
#include "base/geometry.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/model.h"
#include "render/shared_media.h"
#include "weapons/explosion.h"
#include "weapons/posed_model.h"
#include "world/body_proxy.h"
#include "world/message.h"
#include "world/race.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/world.h"

namespace karvossa {

namespace {

constexpr Vector3 kBlastColour{1.0f, 0.5f, 0.2f};
// A mine starts colliding this long after launch, clear of its launcher.
constexpr float kCollisionDelay = 0.2f;

}  // namespace

Mine::Mine(World& world, const Race& race, Vector3 position, const MineSpec& spec, MineKind kind)
    : RigidBody(world, position, &race.mineShape, true),
      race_(&race),
      spec_(&spec),
      kind_(kind),
      launchTime_(world.time()) {
  const float r = race.mineShape.getRadius();
  // The volume of a sphere, 4/3 pi r cubed, taken as the mass at density 1. A radius near zero
  // would make the inverse overflow, so FLT_MAX takes its place.
  const float mass = 4.1887903f * r * r * r;
  setMass(mass, std::fabs(mass) < 0.000001f ? FLT_MAX : 1 / mass);
  setCollidable(false);
  // Up to 1 s in the past, so the first think already checks, and mines launched together make
  // their later checks at different times.
  nextCheckTime_ = launchTime_ - world.random().unsignedUnit();
}

Mine::~Mine() { shipServices().removeNearbyMine(*this); }

void Mine::think(float time) {
  checkTrigger(time);
  if (launchTime_ + kCollisionDelay < time) setCollidable(true);
  // The speed lost in one call, a thirtieth of MineSlowdown: a value of 3 takes off 0.1. A slower
  // mine is stopped outright, since subtracting more than its speed would turn it round.
  const float slowing = spec_->MineSlowdown * 0.033333335f;
  const float speedSquared = lengthSquared(velocity_);
  if (speedSquared > slowing * slowing) {
    const float speed = std::sqrt(speedSquared);
    velocity_ *= (speed - slowing) / speed;
  } else {
    velocity_ = Vector3();
  }
  addTorque(angularVelocity_ * (-0.1f * mass_));
}

void Mine::checkTrigger(float time) {
  if (time < nextCheckTime_) return;
  // Moved on before the warning is built, because the message carries the time of the next check.
  nextCheckTime_ += 1.0f;
  const bool armed = isArmed(time);
  const float radius = spec_->ExplosionRadius;
  const Message warning = Message::mineWarning(position_, velocity_, radius, nextCheckTime_, warningWeight());
  bool intruder = false, friendInside = false;
  SphereTreeCursor cursor;
  while (SphereTreeLeaf* leaf = world().proximityTree.nextLeafInSphere(cursor, {position_, radius})) {
    RigidBody* body = static_cast<BodyProxy*>(leaf->user)->body;
    if (!body) continue;
    // The warning goes to each body found within the blast radius, armed mine or not; the tests
    // below decide only about the trigger.
    body->handleMessage(warning);
    if (!armed || body == this) continue;
    // Measured to the body's surface: a body of radius 4 and a trigger radius of 10 react at 14
    // between centres.
    const float reach = body->radius() + spec_->MineTriggerRadius;
    if (reach * reach < lengthSquared(body->position() - position_)) continue;
    const TeamMember* member = body->teamMember();
    // A body with no team member counts as an intruder, like a member of another team. A teammate
    // that cannot be damaged does not hold the mine back.
    if (member && member->team() == team_) {
      if (body->damageable()) friendInside = true;
    } else {
      intruder = true;
    }
  }
  // A damageable friend in reach only puts the trigger off; the next check decides afresh.
  if (intruder && !friendInside) triggered_ = true;
  if (const Ship* player = shipServices().playerShip()) {
    const float listed = 130 + 50 * world().random().unsignedUnit();
    if (lengthSquared(player->position() - position_) < listed * listed) shipServices().addNearbyMine(*this);
  }
}

float Mine::takeDamage(const DamageInfo& info) {
  // Other kinds, Blast among them, do no damage and leave the flag alone, so one mine's blast does
  // not set off its neighbours.
  if (info.kind != DamageKind::Projectile && info.kind != DamageKind::Beam) return 0;
  triggered_ = true;
  return info.amount;
}

void Mine::applyImpulse(const Impulse& impulse) {
  if (impulse.playSound) playSoundAt(smallCollisionSound.get(), impulse.point, 150, 3.0f);
  RigidBody::applyImpulse(impulse);
}

void Mine::explode() {
  if (kind_ == MineKind::Freeze) {
    new FreezeExplosion(world(), position_, *spec_, getOwner());
  } else {
    new MineExplosion(world(), position_, *spec_, getOwner(), kBlastColour, DamageKind::Blast);
  }
}

void Mine::stepAfterCollision(float time) {
  const bool timedOut = time >= launchTime_ + spec_->MineTimeout;
  // A mine of another kind explodes when triggered; if it merely runs out of time it is deleted
  // without a blast.
  if (kind_ == MineKind::Timed ? timedOut : triggered_ || timedOut) {
    if (kind_ == MineKind::Timed || triggered_) explode();
    delete this;
    // The base step must not run on the deleted mine.
    return;
  }
  RigidBody::stepAfterCollision(time);
}

void Mine::collect(float renderTime, EffectList& list) {
  const float ahead = renderTime - world().time();
  drawPosition_ = position_ + velocity_ * ahead;
  if (!list.isSphereVisible(drawPosition_, radius())) return;
  list.addOpaque(this);
  drawOrientation_ = predictOrientation(ahead);
}

void Mine::draw(const DrawContext& context) { drawModel(context, false); }

void Mine::drawGlow(const DrawContext& context) { drawModel(context, true); }

void Mine::drawModel(const DrawContext& context, bool glow) const {
  drawPosedModel(race_->mineModel.get(), context, drawOrientation_, drawPosition_, {}, context.time - launchTime_,
                 lengthSquared(context.view.position - drawPosition_), glow);
}

}  // namespace karvossa
