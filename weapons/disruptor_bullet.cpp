/*
 * Flies a disruptor shot that trails smoke and ends a hit in a blue explosion. Movement and hits
 * come from Bullet; this code adds the trail, its own ending and a streak drawn in both the normal
 * and the glow pass, each at the drawPosition that collect has set for the frame.
 */
#include "weapons/disruptor_bullet.h"

#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/shared_media.h"
#include "weapons/explosion.h"
#include "weapons/smoke_trail.h"
#include "weapons/streak_quad.h"
#include "weapons/weapon_specs.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {

const GunSpec& spec() { return sections::FighterDisruptor; }

}  // namespace

DisruptorBullet::DisruptorBullet(World& world, Ship* owner, Vector3 position_, Vector3 direction, float damage_)
    : Bullet(world, owner, damage_) {
  position = drawPosition = position_;
  velocity = direction * spec().BulletSpeed;
  const SmokePoint trail{{}, {0.2f, 0.3f, 0.3f, 0.1f, 0.5f}};
  // The trail is handed this bullet, so position and velocity are set before it is made.
  new SmokeTrail(*this, trail, {0.5f, 0.65f, 1.0f, 0.5f});
}

void DisruptorBullet::stepAfterCollision(float time) {
  if (hasHit()) {
    // Takes the place of endLife, which would leave a spark. The owner passed on may be null, and
    // a shot that merely runs out of time goes without an explosion.
    new BlueExplosion(world(), position, getOwner());
  } else if (!(age(time) > spec().BulletDuration)) {
    return;
  }
  delete this;
}

SoundBuffer* DisruptorBullet::getFlightSound() const { return sharedShipMedia.missileTravelSound.get(); }

void DisruptorBullet::collect(float renderTime, EffectList& list) {
  drawPosition = position + velocity * (renderTime - world().time());
  list.addTransparent(this, drawPosition);
}

void DisruptorBullet::draw(const DrawContext& context) {
  drawStreak(context.view, particleTexture, {1, 1, 1, 1}, drawPosition, velocity, 0.3f, 0.02f);
}

void DisruptorBullet::drawGlow(const DrawContext& context) {
  // The same streak in pale blue, with a larger last factor than in draw, 0.03 against 0.02.
  drawStreak(context.view, particleTexture, {0.6f, 0.8f, 1.0f, 1.0f}, drawPosition, velocity, 0.3f, 0.03f);
}

}  // namespace karvossa
