/*
 * Flies the fighter guns' bolts, whose differences are data: a BoltKind picks a row of kLooks, and
 * the bolt keeps a pointer to it for speed, lifetime, damage, texture and size. Bullet does the
 * moving and hitting, and stepAfterCollision then ends the bolt. For each frame, collect works out
 * the draw position and alpha and links the bolt into the list its row names.
 */
#include "weapons/bolt_bullet.h"

#include <array>

#include "render/effect_list.h"
#include "world/race.h"
#include "world/world.h"

namespace karvossa {

// The pool hands out blocks of fixed size, so a bolt that outgrew them must fail the build.
static_assert(sizeof(BoltBullet) <= kBoltBlockSize);

namespace {

namespace s = sections;

constexpr int kEarth = 1;

// The shared shape of the bucket bolts, which differ only in section, race and bucket.
constexpr BoltLook bolt(const GunSpec* spec, int race, int bucket) {
  return {spec, race, BoltList::Bucket, bucket, 0.05f, 0.02f, 0.05f, 0.01f, 0.5f, true};
}

// Indexed by BoltKind, so the rows must stay in the order of that enum.
const std::array<BoltLook, 9> kLooks = {
    bolt(&s::Fighter, kEarth, 1),
    bolt(&s::FighterAdvAlpha, kEarth, 1),
    bolt(&s::FighterAdvBeta, kEarth, 1),
    bolt(&s::FighterAdvGamma, kEarth, 1),
    bolt(&s::FighterRizoRar, 2, 2),
    bolt(&s::FighterDuzevadod, 3, 3),
    bolt(&s::FighterZurozaver, 4, 4),
    BoltLook{&s::FighterOverheat, kEarth, BoltList::Overheat, 0, 0.05f, 0.007f, 0.05f, 0.0035f, 0.3f, false},
    BoltLook{&s::FighterSawtooth, kEarth, BoltList::Sawtooth, 0, 0.07f, 0.013f, 0.07f, 0.0065f, 0.5f, false},
};

}  // namespace

const BoltLook& boltLook(BoltKind kind) { return kLooks[static_cast<size_t>(kind)]; }

BoltBullet::BoltBullet(World& world, Ship* owner, Vector3 position_, Vector3 direction, float damageMultiplier,
                       BoltKind kind)
    : Bullet(world, owner, damageMultiplier * boltLook(kind).spec->BulletDamage), look_(&boltLook(kind)) {
  position = drawPosition = position_;
  velocity = direction * look_->spec->BulletSpeed;
}

// The bolt may be deleted by this call, so nothing may touch it afterwards.
void BoltBullet::stepAfterCollision(float time) { endLife(time, look_->spec->BulletDuration); }

SoundBuffer* BoltBullet::getFlightSound() const { return races[kEarth].sounds[ProjectileBulletSound].get(); }

const TextureHandle& BoltBullet::texture() const {
  return races[static_cast<size_t>(look_->textureRace)].projectileTexture;
}

float BoltBullet::getDamage(float time) const {
  if (!look_->damageFades) return damage;
  const float lifetime = look_->spec->BulletDuration;
  // A bolt without lifetime has none left to hit with.
  if (lifetime <= 0) return 0;
  const float a = age(time) / lifetime;
  if (a <= 0.7f) return damage;
  // 3.3333333 is 1 / 0.3, the inverse of the fading part of the life. A bolt of damage 10 at 85 %
  // of its life does 10 x 0.15 x 3.33 = 5.
  const float faded = damage * (1 - a) * 3.3333333f;
  return faded > 0 ? faded : 0;
}

void BoltBullet::collect(float renderTime, EffectList& list) {
  const GunSpec& spec = *look_->spec;
  // Carries the bolt on from the last step to the render time without changing position, which
  // belongs to the simulation.
  drawPosition = position + velocity * (renderTime - world().time());
  if (!list.isSphereVisible(drawPosition, spec.BulletSpeed * look_->lead + look_->visibilityBase)) return;
  switch (look_->list) {
    case BoltList::Bucket:
      list.addBolt(look_->bucket, this);
      break;
    case BoltList::Overheat:
      list.addOverheat(this);
      break;
    case BoltList::Sawtooth:
      list.addSawtooth(this);
      break;
  }
  // The lead comes after the visibility test, whose radius already includes this distance. The
  // list holds the bolt itself, so the position and alpha set here are the ones drawn.
  drawPosition += velocity * look_->lead;
  alpha = fadeAlpha(renderTime, spec.BulletDuration, look_->fadeSpan);
}

}  // namespace karvossa
