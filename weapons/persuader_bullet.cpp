/*
 * Builds a bolt from one shared gun spec and prepares its streak for each frame. collect() carries
 * the bolt forward to the render time and works out its fade; draw() uses the stored position and
 * alpha, so it relies on collect() having run first.
 */
#include "weapons/persuader_bullet.h"

#include "render/draw_context.h"
#include "render/effect_list.h"
#include "weapons/streak_quad.h"
#include "weapons/weapon_specs.h"
#include "world/race.h"
#include "world/ship.h"
#include "world/world.h"

namespace karvossa {

namespace {

constexpr float kLead = 0.025f;
constexpr float kFadeSpan = 0.3f;

const GunSpec& spec() { return sections::FighterPersuader; }

}  // namespace

PersuaderBullet::PersuaderBullet(World& world, Ship* owner, Vector3 position_, Vector3 direction,
                                 float damageMultiplier)
    : Bullet(world, owner, damageMultiplier * spec().BulletDamage) {
  position = drawPosition = position_;
  velocity = direction * spec().BulletSpeed;
}

void PersuaderBullet::stepAfterCollision(float time) { endLife(time, spec().BulletDuration); }

bool PersuaderBullet::creditsHits() const {
  const Ship* ship = getOwner();
  // A bolt whose owner is gone is not credited either.
  return ship && !shipServices().isPlayerShip(*ship);
}

void PersuaderBullet::collect(float renderTime, EffectList& list) {
  drawPosition = position + velocity * (renderTime - world().time());
  // The test comes before the shift along the flight path, so its radius includes the lead
  // distance.
  if (!list.isSphereVisible(drawPosition, spec().BulletSpeed * kLead + 0.5f)) return;
  list.addTransparent(this, drawPosition);
  drawPosition += velocity * kLead;
  alpha = fadeAlpha(renderTime, spec().BulletDuration, kFadeSpan);
}

void PersuaderBullet::draw(const DrawContext& context) {
  drawStreak(context.view, races[1].projectileTexture, {1, 1, 1, alpha}, drawPosition, velocity, 0.5f, 0.05f);
}

}  // namespace karvossa
