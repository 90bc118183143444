/*
 * Sets a shell flying by its gun's spec and readies it for its race's batch: collect() carries the
 * position to the render time, culls, queues the shell, then applies lead and fade.
 */
#include "weapons/shell_bullet.h"

#include "render/effect_list.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

// An oversized class would make the pooled operator new throw bad_alloc, which the guns catch, so
// they would silently fire nothing; this stops the build instead.
static_assert(sizeof(ShellBullet) <= kShellBlockSize);

namespace {

constexpr float kLead = 0.0075f;
constexpr float kFadeSpan = 0.5f;

}  // namespace

ShellBullet::ShellBullet(World& world, Ship& owner, Vector3 position_, Vector3 direction, const GunSpec& spec,
                         RaceSound flightSound)
    : Bullet(world, &owner, spec.BulletDamage), race(owner.type().race), spec_(&spec), flightSound_(flightSound) {
  position = drawPosition = position_;
  velocity = direction * spec.BulletSpeed;
}

void ShellBullet::stepAfterCollision(float time) { endLife(time, spec_->BulletDuration); }

SoundBuffer* ShellBullet::getFlightSound() const {
  // A race outside the table gives no sound.
  return race >= 0 && race < kRaceCount ? races[static_cast<size_t>(race)].sounds[flightSound_].get() : nullptr;
}

void ShellBullet::collect(float renderTime, EffectList& list) {
  drawPosition = position + velocity * (renderTime - world().time());
  if (!list.isSphereVisible(drawPosition, spec_->BulletSpeed * kLead + kHalfWidth)) return;
  list.addShell(race, this);
  drawPosition += velocity * kLead;
  alpha = fadeAlpha(renderTime, spec_->BulletDuration, kFadeSpan);
}

}  // namespace karvossa
