/*
 * Runs a timed gravity well: fire() looks for a hostile ship nearby and opens the active period,
 * think() sends out a pull pulse at each interval until the period ends, and pull() turns a pulse
 * into a force on one body. All of them work from activeUntil, nextPulse and the device's world
 * position, which collect() refreshes here even while the well is off. The strength curve drives
 * the pull radius, the force and the glow alike, so the picture follows the effect.
 */
#include "weapons/aniwer_gravity.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "base/geometry.h"
#include "base/random.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/shared_media.h"
#include "weapons/beam_weapon.h"
#include "weapons/effect_drawing.h"
#include "world/asteroid_field.h"
#include "world/field_asteroid.h"
#include "world/field_asteroid_body.h"
#include "world/ship.h"
#include "world/sphere_tree.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {

namespace {

// Used twice: as the range that wakes the device and as the distance where the pull begins to fall
// off.
constexpr float kWakeDistance = 70;
constexpr float kPulseInterval = 0.1f;

}  // namespace

// The argument counts down from 9. With 7 s left the rise gives (9 - 7) / 4 = 0.5, from 5 s down
// to 2 s the result is 1, and with 1 s left it is 0.5. The pieces meet at 1, and values outside
// the period give 0.
float gravityStrength(float remaining) {
  if (remaining < 2) return std::max(remaining / 2, 0.0f);
  if (remaining < 5) return 1;
  return std::clamp((gravityActiveDuration - remaining) / 4, 0.0f, 1.0f);
}

AniwerGravity::AniwerGravity(Ship& owner, const WeaponMount& mount, const WeaponSpec& spec)
    : Weapon(owner, mount), spec_(&spec) {
  nextFireTime = world().time() + 15 + 15 * world().random().unsignedUnit();
}

// An owner without a team finds no hostile, so the device only looks again 10 s later. After a
// firing the next one is 10 to 20 s on, and even the shortest gap exceeds the 9 s active period.
void AniwerGravity::fire(float time) {
  bool hostileNear = false;
  if (const Team* team = owner().team()) {
    for (const Team* hostile : team->hostiles()) {
      for (const Ship* ship : hostile->members())
        hostileNear = hostileNear || lengthSquared(ship->position() - worldPosition) < kWakeDistance * kWakeDistance;
    }
  }
  if (!hostileNear) {
    nextFireTime += 10;
    return;
  }
  activeUntil = time + gravityActiveDuration;
  nextPulse = time;
  nextFireTime += 10 + 10 * world().random().unsignedUnit();
}

void AniwerGravity::think(float time) {
  if (!(time < activeUntil) || time < nextPulse) return;
  // Advanced before the pulls because pull() uses nextPulse as the end time of its force. A late
  // call sends one pulse, and the following calls catch up one by one.
  nextPulse += kPulseInterval;
  const float strength = gravityStrength(activeUntil - time);
  // At half strength the radius is 50 + 115 = 165 and the force 12.5; at full strength they are
  // 280 and 25.
  const float radius = 50 + 230 * strength;
  const float force = 25 * strength;
  const Sphere reach{worldPosition, radius};

  SphereTreeCursor cursor;
  while (SphereTreeLeaf* leaf = world().collisionTree.nextLeafInSphere(cursor, reach)) {
    RigidBody& body = static_cast<Collidable*>(leaf->user)->body();
    if (&body != &owner()) pull(body, force, radius);
  }

  AsteroidField* field = world().asteroidField.get();
  if (!field || !world().fieldAsteroidBody) return;
  AsteroidField::SphereQuery query;
  field->beginSphereQuery(query, reach);
  while (FieldAsteroid* asteroid = field->nextInSphere(query)) {
    Collidable& posed = asteroid->poseBody(world());
    // The pull has to come before promoteIfHit(), which looks at the posed body after the force
    // was added and decides whether the asteroid leaves the field.
    pull(posed.body(), force, radius);
    if (asteroid->promoteIfHit(posed)) field->removeCurrent(query);
  }
}

void AniwerGravity::pull(RigidBody& body, float force, float radius) {
  const Vector3 toDevice = worldPosition - body.position();
  const float distance = length(toDevice);
  if (!(distance > 1e-6f)) return;
  // Dividing by the distance makes toDevice a unit vector. Together with the inverse mass factor
  // below, a body of mass 50 gets 25 * 50 * 0.02 = 25 at full strength, the same as any other mass
  // from 1 up to the limit of 100.
  float scale = force * body.mass() / distance;
  if (distance > kWakeDistance)
    scale *= radius > kWakeDistance ? std::clamp(1 - (distance - kWakeDistance) / (radius - kWakeDistance), 0.0f, 1.0f)
                                    : 0.0f;
  // Fades the pull to zero at the centre, where a full force would throw the body back and forth
  // across the device.
  if (distance < 10) scale *= distance / 10;
  if (body.kind() == RigidBody::AsteroidKind) scale *= 0.3f;
  const float inverseMass = body.inverseMass();
  if (inverseMass <= 0.01f) return;
  scale *= std::min(inverseMass, 1.0f);
  body.addTimedForce(toDevice * scale, {}, nextPulse);
}

void AniwerGravity::collect(float renderTime, EffectList& list) {
  worldOrientation = owner().orientation() * mount().orientation;
  worldPosition = mountPointNow();
  // 200 is the glow's largest radius, reached at full strength in drawGlow().
  if (renderTime < activeUntil && list.isSphereVisible(worldPosition, 200)) list.addTransparent(this, worldPosition);
}

void AniwerGravity::drawGlow(const DrawContext& context) {
  const float strength = gravityStrength(activeUntil - context.time);
  const float outer = 50 + 150 * strength;
  const float brightness = 0.8f * strength;
  // The fixed seed gives the same 100 directions in each frame, so only the time moves the
  // sprites.
  Random sprites(kRandomSeedConstant + 489);
  std::array<BeamWeapon::DrawnSegment, 100> segments;
  for (int i = 0; i < 100; ++i) {
    const Vector3 raw(sprites.signedUnit(), sprites.signedUnit(), sprites.signedUnit());
    const float size = length(raw);
    const Vector3 direction = worldOrientation.transform(size < 1e-6f ? Vector3(0, 1, 0) : raw / size);
    const float shifted = 0.01f * static_cast<float>(i) + context.time;
    // Runs from 1 down to 0 once a second, with each sprite 0.01 s apart from the one before.
    // Sprite 25 at time 3 has rim 0.75, which is 150 out of 200. Brightness is 0 at the rim, which
    // hides the jump back from the centre.
    const float rim = 1 - (shifted - std::floor(shifted));
    const Vector3 head = worldPosition + direction * (outer * rim);
    // Brighter and shorter as the sprite nears the centre.
    const Vector3 tail = head - direction * (outer * rim * 0.15f);
    segments[i] = {head, tail, 0.8f + 1.2f * rim, brightness * (1 - rim * rim)};
  }
  BeamWeapon::drawSegments(context.view, segments, particleTexture);
}

}  // namespace karvossa
