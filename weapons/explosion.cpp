/*
 * Grows a blast sphere step by step and applies its effects to what the sphere reaches. In each
 * step the base update turns progress into a radius, a damage and a push, walks the collision tree
 * inside that radius and stores the radius last, so that the next step can tell newly reached
 * bodies from old ones. collect computes the alpha and radius that draw and drawGlow use, so it
 * has to run first in a frame. The subclasses replace the growth curve, the fading, the glow
 * layers or, for the blue blast, the whole effect on bodies.
 */
#include "weapons/explosion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_system.h"
#include "base/fast_inverse_sqrt.h"
#include "base/geometry.h"
#include "base/random.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/model.h"
#include "render/shared_media.h"
#include "weapons/weapon_specs.h"
#include "world/damageable.h"
#include "world/message.h"
#include "world/rigid_body.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {

// Bodies larger than this shrug off blasts.
constexpr float kLargestBlastTarget = 10;
constexpr float kPushLimit = 30;

// The unit vector of (a / I00, b / I11, c / I22) of random a, b, c drawn in the order c, b, a; zero for a body
// that cannot turn.
Vector3 randomTorqueAxis(Random& random, const Matrix3& inverseInertia) {
  // Separate declarators fix the order of the draws; as arguments of the constructor call below
  // they could be evaluated in any order, and the same seed could give another axis.
  const float c = random.signedUnit(), b = random.signedUnit(), a = random.signedUnit();
  const auto divide = [](float value, float diagonal) { return diagonal != 0 ? value / diagonal : 0.0f; };
  const Vector3 axis(divide(a, inverseInertia.c0.x), divide(b, inverseInertia.c1.y), divide(c, inverseInertia.c2.z));
  const float squared = lengthSquared(axis);
  return squared > 0 ? axis * fastInverseSqrt(squared) : Vector3();
}

}  // namespace

Explosion::Explosion(World& world, Vector3 position_, float size_, float duration_, Vector3 colour_, DamageKind kind_,
                     float damage_, bool rumble)
    : WorldObject(world),
      position(position_),
      orientation(randomOrientation(world.random())),
      startTime(world.time()),
      size(size_),
      duration(duration_),
      kind(kind_),
      damage(damage_),
      colour(colour_) {
  if (rumble && waveSound) {
    loopVoice = audioSystem.createVoice(waveSound.get(), 150, FlightSounds);
    loopVoice->setLooping(true);
    loopVoice->setReferenceDistance(10);
    loopVoice->setPosition(position);
    loopVoice->setGain(1);
  }
}

Explosion::~Explosion() {
  if (loopVoice) audioSystem.stopVoice(loopVoice);
}

float Explosion::radiusAt(float p) const { return size * p * (4 - p) / 3; }

float Explosion::damageAt(float p) const {
  float d = damage;
  if (p >= fadeStart) {
    // A blast that fades from its start (fadeStart 1 would divide by zero) deals nothing more.
    const float rest = 1 - fadeStart;
    const float fall = rest > 0 ? (1 - p) / rest : 0;
    // At fadeStart 0 and progress 0.5 an eighth of the damage is left; at fadeStart 0.7 and
    // progress 0.85, half.
    d = fadeStart > 0.5f ? fall * damage : fall * fall * fall * damage;
  }
  return d > 0 ? d : 0;
}

void Explosion::update(float time) {
  const float p = progressAt(time);
  const float d = damageAt(p);
  const float push = std::min((1 - p * p * p) * d * 1.5f, kPushLimit);
  const float r = radiusAt(p);
  Ship* ownerShip = owner.objectAs<Ship>();
  Random& random = world().random();
  SphereTreeCursor cursor;
  while (SphereTreeLeaf* leaf = world().collisionTree.nextLeafInSphere(cursor, {position, r})) {
    auto* collidable = static_cast<Collidable*>(leaf->user);
    RigidBody& body = collidable->body();
    const float bodyRadius = body.radius();
    if (bodyRadius > kLargestBlastTarget) continue;
    const float reached = previousRadius + bodyRadius;
    // A body whose sphere touched the old shell at its previous position is not hit again. With an
    // old radius of 4, a body of radius 1 that was 4.5 from the centre is skipped, one that was
    // 5.5 away is not.
    if (lengthSquared(body.previousPosition() - position) <= reached * reached) continue;
    const Vector3 offset = body.position() - position;
    const float distance = length(offset);
    const float gap = std::max(distance - bodyRadius, 0.0f);
    if (!(gap < r)) continue;
    // A body right at the centre has no usable direction, and its distance could be a zero
    // divisor, so it is pushed along y.
    const Vector3 direction = distance < 1e-6f ? Vector3(0, 1, 0) : offset / distance;
    // The torque reaches its full scale at a push of about 6.7; a push of 2 gives 0.3.
    const Vector3 torque = randomTorqueAxis(random, body.inverseInertiaWorld()) * std::min(1.0f, 0.15f * push);
    body.addTimedForce(direction * push, torque, time + 0.2f);
    if (Damageable* target = collidable->damageable()) {
      DamageInfo info;
      info.amount = d;
      info.point = position;
      info.direction = direction;
      info.kind = kind;
      info.attacker = ownerShip;
      target->takeDamage(info);
    }
    // Credits the full d, even for a body without a Damageable and whatever takeDamage returned.
    if (ownerShip) ownerShip->creditDamage(time, &body, d);
    if (world().camera.followedObject() == &body) world().camera.addShake(0.02f, time, 0, 0, size * 0.02f);
  }
  previousRadius = r;
}

void Explosion::stepAfterCollision(float time) {
  if (time > startTime + duration) delete this;
}

void Explosion::collect(float renderTime, EffectList& list) {
  const float p = progressAt(renderTime);
  // Both branches meet at 0.04 for p = 0.8; the second then falls in a straight line to 0 at p =
  // 1.
  alpha = p < 0.8f ? (1 - p) * (1 - p) : (1 - (p - 0.8f) * 5) * 0.04f;
  radius = radiusAt(p);
  if (list.isSphereVisible(position, radius)) list.addTransparent(this, position);
  if (loopVoice) {
    const Vector3 toListener = (world().camera.position() - position).normalized();
    loopVoice->setPosition(position + toListener * radius);
    // The fourth power keeps the rumble loud until late: alpha 0.5 gives a gain of about 0.94,
    // alpha 0.04 still about 0.15.
    const float quiet = 1 - alpha;
    loopVoice->setGain(std::max(1 - quiet * quiet * quiet * quiet, 0.0f));
  }
}

void Explosion::drawShell(float time, float scale) const {
  if (!waveModel) return;
  glPushMatrix();
  glScalef(scale, scale, scale);
  waveModel->drawUnlit(time, 0);
  glPopMatrix();
}

void Explosion::draw(const DrawContext& context) {
  glColor4f(colour.x, colour.y, colour.z, alpha);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glPushMatrix();
  glMultMatrixf(Matrix4::fromRotationTranslation(orientation, position).m);
  drawShell(context.time, radius);
  glPopMatrix();
}

void Explosion::drawGlow(const DrawContext&) {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glPushMatrix();
  glMultMatrixf(Matrix4::fromRotationTranslation(orientation, position).m);
  // The same seed in each frame gives the inner layers the same orientations, so they do not jump
  // about while the blast grows.
  Random layers(1u ^ kRandomSeedConstant);
  float scale = radius + 0.8f;
  // A radius of 20 gives shells of 20.8, 12.8 and 4.8; the next would be negative and ends the
  // loop.
  for (int i = 0; i < 8 && scale >= 0; ++i, scale -= 8) {
    glPushMatrix();
    if (i > 1) glMultMatrixf(Matrix4::fromRotationTranslation(randomOrientation(layers), Vector3()).m);
    glColor4f(colour.x, colour.y, colour.z, alpha * (1 - static_cast<float>(i) / 7 * 0.5f));
    drawShell(0, scale);
    glPopMatrix();
  }
  glPopMatrix();
}

void LinearExplosion::collect(float renderTime, EffectList& list) {
  if (!list.isSphereVisible(position, size)) return;
  const float p = progressAt(renderTime);
  // 1.4285715 is 1 / 0.7, so alpha leaves 1 without a jump at p = 0.3 and reaches 0 at p = 1.
  alpha = p < 0.3f ? 1.0f : (1 - p) * 1.4285715f;
  radius = radiusAt(p);
  list.addTransparent(this, position);
}

void LinearExplosion::drawGlow(const DrawContext&) {
  glColor4f(colour.x, colour.y, colour.z, alpha);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glPushMatrix();
  glMultMatrixf(Matrix4::fromRotationTranslation(orientation, position).m);
  // Draws at 1, 0.8, 0.6 and 0.4 of the radius; the limit lies midway between 0.4 and 0.2, so
  // rounding cannot add or drop a shell.
  for (float fraction = 1.0f; fraction > 0.3f; fraction -= 0.2f) drawShell(0, fraction * radius);
  glPopMatrix();
}

BlueExplosion::BlueExplosion(World& world, Vector3 position, WorldObject* owner)
    : LinearExplosion(world, position, 25, 2, {0.5f, 0.6f, 1.0f}, DamageKind::Blast, 0, true) {
  setOwner(owner);
  playSoundAt(sharedShipMedia.missileExplosionSound.get(), position, 150, 15);
}

// Replaces the base update entirely: this blast neither pushes nor damages, has no size limit on
// bodies and messages those inside the sphere again in each step. The end time sent is absolute;
// over the blast's 2 s it moves from 15 s after the start to 2 + 8 = 10 s after it.
void BlueExplosion::update(float time) {
  const float p = progressAt(time);
  const float r = radiusAt(p);
  const Message off = Message::weaponsOffIn(position, r, time + 15 - 7 * p);
  SphereTreeCursor cursor;
  while (SphereTreeLeaf* leaf = world().collisionTree.nextLeafInSphere(cursor, {position, r})) {
    static_cast<Collidable*>(leaf->user)->body().handleMessage(off);
  }
}

MineExplosion::MineExplosion(World& world, Vector3 position, const MineSpec& spec, WorldObject* owner, Vector3 colour,
                             DamageKind kind)
    : LinearExplosion(world, position, spec.ExplosionRadius, 2, colour, kind, spec.ExplosionDamage, true) {
  setOwner(owner);
  // Above 0.5, so damageAt falls linearly, over the last 0.6 s of the 2 s.
  fadeStart = 0.7f;
  playSoundAt(mineExplosionSound.get(), position, 150, 15);
}

FreezeExplosion::FreezeExplosion(World& world, Vector3 position, const MineSpec& spec, WorldObject* owner)
    : MineExplosion(world, position, spec, owner, {0.2f, 0.2f, 1.0f}, DamageKind::Freeze) {}

}  // namespace karvossa
