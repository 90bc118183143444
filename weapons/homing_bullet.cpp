/*
 * Steers a homing shot in three steps per think: advance moves it, steer picks or keeps a target
 * and turns the velocity, and warnAhead runs on the new course. If advance returns false, the
 * other two are skipped. The end of life is left to stepAfterCollision, and collect prepares the
 * position and alpha that draw and drawGlow use.
 */
#include "weapons/homing_bullet.h"

#include <GL/gl.h>

#include "render/draw_context.h"
#include "render/effect_list.h"
#include "weapons/effect_drawing.h"
#include "world/intercept_point.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {

// The shots live in a pool of fixed-size blocks, so a new field that makes the class too big stops
// the build here.
static_assert(sizeof(HomingBullet) <= kHomingBlockSize);

Vector3 turnedVelocity(Vector3 velocity, Vector3 turn, float speed) {
  // For a turn vector at right angles to the velocity, the angle is the arctangent of its length:
  // 0.1 turns by about 5.7 degrees. Normalising removes the small gain in length that the sum
  // brings.
  return (velocity + cross(turn, velocity)).normalized() * speed;
}

HomingBullet::HomingBullet(World& world, Ship& owner, Vector3 position_, Vector3 direction, const HomingSpec& spec,
                           HomingKind kind)
    : Bullet(world, &owner, spec.BulletDamage),
      nextRetargetTime(world.time() + 1 + world.random().unsignedUnit()),
      drawsGlow(kind == HomingKind::Strong),
      spec_(&spec),
      team_(owner.team()),
      race_(&races[static_cast<size_t>(owner.type().race)]) {
  position = drawPosition = position_;
  velocity = direction * spec.BulletSpeed;
}

void HomingBullet::think(float time) {
  if (!advance(time)) return;
  steer(time);
  warnAhead(time);
}

void HomingBullet::steer(float time) {
  Ship* held = target.objectAs<Ship>();
  if (!held || time > nextRetargetTime) {
    // Only a due request moves the timer on. A shot without a target asks again in every step, and
    // that does not delay the regular request.
    if (time > nextRetargetTime) nextRetargetTime += 2;
    TargetQuery query;
    query.origin = position;
    query.projectileSpeed = spec_->BulletSpeed;
    query.randomWeight = 0.1f;
    query.distanceWeight = 1.0f;
    query.direction = velocity.normalized();
    query.facingWeight = 0.2f;
    query.minFacing = -1.0f;
    query.currentTarget = held;
    query.currentTargetDivisor = 1.6f;
    query.notTargetingFactor = 1.0f;
    // Without a team, or when the team offers nobody, the target is empty and the shot flies
    // straight on.
    target.reset(team_ ? team_->chooseTarget(query) : nullptr);
  }
  if (!held) return;
  const Vector3 aim = interceptPoint(held->position() - position, held->velocity(), spec_->BulletSpeed);
  // The cross product gives only the axis here; its length is replaced by BulletTurn, so the turn
  // is equally strong for a small and a large error.
  const Vector3 turn = cross(velocity, aim).normalized() * spec_->BulletTurn;
  velocity = turnedVelocity(velocity, turn, spec_->BulletSpeed);
}

void HomingBullet::stepAfterCollision(float time) { endLife(time, spec_->BulletDuration); }

SoundBuffer* HomingBullet::getFlightSound() const {
  return race_->sounds[drawsGlow ? HomingStrongBulletSound : HomingWeakBulletSound].get();
}

const TextureHandle& HomingBullet::getTexture() const {
  return drawsGlow ? race_->homingStrongTexture : race_->homingWeakTexture;
}

void HomingBullet::collect(float renderTime, EffectList& list) {
  drawPosition = position + velocity * (renderTime - world().time());
  if (!list.isSphereVisible(drawPosition, kHalfSize)) return;
  list.addTransparent(this, drawPosition);
  const float lifetime = spec_->BulletDuration;
  const float a = age(renderTime);
  // Fades the shot over its last half second: with 0.25 s left alpha is 0.5. Until then alpha
  // keeps its initial 1.
  if (a > lifetime - 0.5f) alpha = (lifetime - a) * 2;
}

void HomingBullet::draw(const DrawContext& context) {
  useAdditiveBlend();
  bindEffectTexture(getTexture());
  glColor4f(1, 1, 1, alpha);
  glBegin(GL_QUADS);
  emitBillboard(context.view, drawPosition, kHalfSize);
  glEnd();
  unbindEffectTexture();
}

void HomingBullet::drawGlow(const DrawContext& context) {
  if (drawsGlow) draw(context);
}

}  // namespace karvossa
