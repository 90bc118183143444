/*
 * Runs a ship's death from the first hull flashes to the last debris. Construction copies the
 * pose, lets setClass choose the timetable and the parts for the ship's class, then sends the
 * warnings. Each step refreshes the pose, fires the main burst once its time has come and advances
 * the lists. Sub-explosions throw pieces, pieces and hull flashes emit puffs into debrisParticles,
 * and drawing shows just the particle systems.
 */
#include "weapons/ship_breakup.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_system.h"
#include "base/fast_inverse_sqrt.h"
#include "base/random.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/shared_media.h"
#include "weapons/explosion.h"
#include "weapons/screen_flash.h"
#include "world/controller.h"
#include "world/damage_info.h"
#include "world/mesh_shape.h"
#include "world/message.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {

constexpr Vector3 kDebrisColour{1.0f, 0.5f, 0.2f};
constexpr int kFlareCount = 16;
constexpr int kSurfaceTries = 17;

Vector3 unitRandomDirection(Random& random) {
  const Vector3 p = randomPointInBall(random);
  const float squared = lengthSquared(p);
  // The zero vector has no direction to scale, so it becomes straight up.
  return squared > 0 ? p * fastInverseSqrt(squared) : Vector3(0, 1, 0);
}

// Removes the entries the step says are over, keeping the others in order.
template <class Entry, class Step>
void stepEach(std::vector<Entry>& entries, Step step) {
  // The step runs once on each entry and may change it, but must not add to the same vector, which
  // could invalidate the iterators in use.
  entries.erase(std::remove_if(entries.begin(), entries.end(), step), entries.end());
}

}  // namespace

// Members initialise in the order the header declares them, and blastTime, mainTime and
// blastRadius read earlier ones, so that order matters. A ship of radius 25 has its blastTime
// sqrt(25) + 1 = 6 after its death and a blastRadius of 125. setClass must run before warn, which
// reads the mainDamage it sets.
ShipBreakup::ShipBreakup(World& world, Ship& dying, BreakupWitnesses& witnesses)
    : WorldObject(world),
      shape(dying.type().shape.get()),
      shipRadius(dying.radius()),
      startTime(world.time()),
      blastTime(startTime + std::sqrt(shipRadius) + 1),
      mainTime(blastTime),
      position(dying.position()),
      orientation(dying.orientation()),
      velocity(dying.velocity()),
      blastRadius(5 * shipRadius),
      debrisParticles(std::make_unique<DebrisParticles>(startTime, kDebrisColour, world.effectsRandom)),
      nextSubTime(startTime) {
  ship.reset(&dying);
  setClass(dying.type().flags);
  warn(dying, witnesses);
}

void ShipBreakup::setClass(uint32_t classBits) {
  const float r = shipRadius;
  // Radius 40 allows 8 sub-explosions at once; radius 5 would allow 1 and is raised to 2.
  const int32_t subLimit = std::max(2, static_cast<int32_t>(0.2f * r));
  // The fighter bit wins over the others. mainDamage stays 0 here, so a fighter sends no warning
  // and makes no blast.
  if (classBits & ShipFighter) {
    mainTime = blastTime - 0.1f;
    fighterFlashes = true;
    flashSize = 1.0f;
    flashSpeed = 0.1f;
    piecesOn = true;
    pieceCount = 32;
    pieceSize = 1.0f;
    pieceLifeMin = 0.2f;
    pieceLifeMax = 2.0f;
    pieceSpeed = 1.0f;
  } else if (classBits & (ShipPatrolFlown | ShipUniqueDestroyer)) {
    maxSubExplosions = subLimit;
    subSize = 0.1f * r;
    subPieceSize = 0.05f * r;
    subPieceLife = 0.01f * r;
    subPieceSpeed = 0.06f * r;
    mainDamage = 20 * r;
    flashDuration = classBits & ShipUniqueDestroyer ? 3.0f : 1.2f;
  } else {
    mainTime = blastTime - 0.2f;
    maxSubExplosions = subLimit;
    subSize = 0.1f * r;
    subPieceSize = 0.07f * r;
    subPieceLife = 0.2f * r;
    subPieceSpeed = 0.3f * r;
    piecesOn = true;
    pieceCount = 20;
    pieceSize = 0.3f * r;
    pieceLifeMin = 2.1f;
    pieceLifeMax = 3.0f;
    pieceSpawnRadius = r;
    pieceSpeed = 0.5f * r;
    flaresOn = true;
    flareRadius = r;
    flareParticles = std::make_unique<FlareParticles>(startTime, kDebrisColour, world().effectsRandom);
    mainDamage = 4 * r;
  }
  if (classBits & (ShipFighter | ShipSmallCruiser | ShipMediumStarship)) {
    blastSound = smallExplosionSound.get();
    blastSoundTime = blastTime;
  } else {
    blastSound = largeExplosionSound.get();
    blastSoundTime = blastTime - 0.25f;
  }
}

void ShipBreakup::warn(Ship& dying, BreakupWitnesses& witnesses) {
  const uint32_t classBits = dying.type().flags;
  if (!(classBits & ShipFighter) && (classBits & (ShipPatrolFlown | ShipUniqueDestroyer))) {
    const Ship* player = witnesses.playerShip();
    // This is 1.2 blast radii or 6 ship radii: radius 10 gives a reach of 60.
    const float reach = 1.5f * 0.8f * blastRadius;
    if (player && lengthSquared(player->position() - position) < reach * reach)
      witnesses.warnExplosionImminent(dying, blastTime);
  }
  if (mainDamage <= 0) return;
  // The point to avoid is where the ship will be at blastTime if it keeps its velocity, with the
  // same radius that mainBurst gives the explosion.
  const Message keepClear = Message::steerToPoint(position + velocity * (blastTime - startTime), 0.8f * blastRadius,
                                                  blastTime + 0.02f * blastRadius);
  for (Controller* pilot : witnesses.friendlyPilots()) pilot->handleMessage(keepClear);
}

bool ShipBreakup::debrisLeft(float time) const {
  // Judged by expiry, so a break-up that is never drawn still ends.
  for (const ParticleSystem* system : {static_cast<const ParticleSystem*>(debrisParticles.get()),
                                       static_cast<const ParticleSystem*>(flareParticles.get())}) {
    // flareParticles stays null for the classes without flares.
    if (!system) continue;
    for (const Particle* p = system->liveHead; p; p = p->next) {
      if (p->expiry > time) return true;
    }
  }
  return false;
}

void ShipBreakup::stepAfterCollision(float time) {
  if (const Ship* dying = ship.objectAs<Ship>()) {
    position = dying->position();
    orientation = dying->orientation();
    velocity = dying->velocity();
  }
  if (time >= mainTime) {
    flashes.clear();
    // The end is tested only on steps after the burst, when its pieces and flares exist. Pieces
    // and sub-explosions must be gone as well as the particles, because they can still add new
    // ones.
    if (!mainDone) {
      mainBurst(time);
      mainDone = true;
    } else if (!debrisLeft(time) && pieces.empty() && subExplosions.empty()) {
      delete this;
      return;
    }
  }
  stepSubExplosions(time);
  stepPieces(time);
  stepFlashes(time);
  if (blastSound && time > blastSoundTime) {
    playSoundAt(blastSound, position, 150, blastRadius);
    // Clearing the pointer makes the sound play only once.
    blastSound = nullptr;
  }
}

void ShipBreakup::mainBurst(float time) {
  Random& random = world().effectsRandom;
  if (piecesOn) {
    for (int i = 0; i < static_cast<int>(pieceCount); ++i) {
      DebrisPiece piece;
      const float life = pieceLifeMin + (pieceLifeMax - pieceLifeMin) * random.unsignedUnit();
      const Vector3 d = unitRandomDirection(random);
      piece.rate = 1 / life;
      piece.deathTime = time + life;
      piece.start = position + d * pieceSpawnRadius;
      const float drift = 0.1f + 0.7f * random.unsignedUnit();
      const float throw_ = 1.5f + 3 * random.unsignedUnit();
      // The displacement is the whole travel, so pieceSpeed scales a distance. With pieceSpeed 5
      // and a random draw of 0.5, throw_ is 3 and the piece goes 15 outwards, besides the part of
      // the ship's velocity it keeps.
      piece.displacement = velocity * drift + d * (throw_ * pieceSpeed);
      piece.particleSize = pieceSize;
      pieces.push_back(piece);
    }
  }
  if (flaresOn && flareParticles) {
    for (int i = 0; i < kFlareCount; ++i) {
      const Vector3 p = randomPointInBall(random);
      Particle* flare = flareParticles->emit(time, position + p * (flareRadius * 0.5f), 0.8f * flareRadius);
      const float life = 0.5f + random.unsignedUnit();
      flare->expiry = time + life;
      flare->invLifetime = 1 / life;
      const float size = length(p);
      // Flares start spread through half the radius but all leave at the same speed, so p is
      // normalised; a point almost at the centre has no usable direction and goes up.
      flare->velocity = (size < 1e-6f ? Vector3(0, 1, 0) : p / size) * (flareRadius * 0.5f);
      flare->spinMode = 2 + random.next() % 3;
    }
  }
  if (mainDamage > 0) {
    auto* blast = new Explosion(world(), position, 0.8f * blastRadius, 0.02f * blastRadius + 1, kDebrisColour,
                                DamageKind::Blast, mainDamage, true);
    blast->setOwner(ship.object());
  }
  if (flashDuration > 0) new ScreenFlash(world(), position, 0.2f * blastRadius, 1.0f, flashDuration);
}

// Works in the ship's frame. It picks a random direction and shoots a long line through the hull
// along it, shifted sideways by up to one radius on two axes. A line can pass beside the hull, so
// several are tried; the point may be used only when the result is true.
bool ShipBreakup::pickSurfacePoint(Vector3& point) {
  if (!shape) return false;
  Random& random = world().effectsRandom;
  const Vector3 d = unitRandomDirection(random);
  const Matrix3 frame = Matrix3::fromForwardUp(d, {0, 1, 0});
  const float r = shipRadius;
  for (int i = 0; i < kSurfaceTries; ++i) {
    const float a = random.signedUnit() * r;
    const float b = random.signedUnit() * r;
    const Vector3 q = frame.c0 * a + frame.c1 * b;
    if (shape->rayHit({q + d * 5000, q - d * 5000}, point)) return true;
  }
  return false;
}

void ShipBreakup::stepSubExplosions(float time) {
  Random& random = world().effectsRandom;
  // New points need a ship that still exists, a time before the main burst and room in the list.
  // Fighters put theirs in flashes, so their subExplosions stays empty and the limit does not hold
  // them back.
  if (ship.object() && time < mainTime && time > nextSubTime &&
      static_cast<int32_t>(subExplosions.size()) < maxSubExplosions) {
    Vector3 point;
    if (pickSurfacePoint(point)) {
      if (fighterFlashes) {
        flashes.push_back({point, 1});
      } else {
        subExplosions.push_back({point, time + 0.2f, 1});
        if (SoundBuffer* sound = smallExplosionSound.get()) playSoundAt(sound, worldPoint(point), 150, subSize);
      }
    }
    // The delay of 0.2 to 0.8 is taken even after a miss. It is added to the old due time, so a
    // late start is caught up at one point per step. In the last 0.2 before blastTime the due time
    // stands still and each step tries a new point.
    if (time < blastTime - 0.2f) nextSubTime += 0.2f + 0.6f * random.unsignedUnit();
  }
  // The throw adds to pieces, not to the list being walked.
  stepEach(subExplosions, [&](SubExplosion& sub) {
    if (sub.endTime <= time) return true;
    // The countdown is not set again, so from its first step on, the sub-explosion throws zero to
    // two pieces every step until endTime.
    if (--sub.countdown > 0) return false;
    const Vector3 w = worldPoint(sub.point);
    const uint32_t count = random.next() % 3;
    for (uint32_t i = 0; i < count; ++i) {
      DebrisPiece piece;
      const float early = 0.1f + 0.9f * random.unsignedUnit();
      // Squaring favours short lives: a draw of 0.5 gives early 0.55 and about 0.3 of
      // subPieceLife. The floor of 0.1 keeps life above zero for the division below.
      const float life = early * early * subPieceLife;
      piece.rate = 1 / life;
      piece.deathTime = time + life;
      piece.start = w;
      const Vector3 d = unitRandomDirection(random);
      piece.displacement = velocity * 0.8f + d * ((0.2f + 0.4f * random.unsignedUnit()) * subPieceSpeed);
      piece.particleSize = subPieceSize;
      pieces.push_back(piece);
    }
    return false;
  });
}

void ShipBreakup::stepPieces(float time) {
  Random& random = world().effectsRandom;
  stepEach(pieces, [&](DebrisPiece& piece) {
    if (time >= piece.deathTime) return true;
    if (--piece.countdown > 0) return false;
    // f is the share of life left, so the piece starts fast and slows to a halt. At half its life
    // f2 is 0.25: it has covered 75% of its displacement, and with a random draw of 0.5 its puff
    // is 0.4375 of particleSize.
    const float f = (piece.deathTime - time) * piece.rate;
    const float f2 = f * f;
    const Vector3 at = piece.start + piece.displacement * (1 - f2);
    debrisParticles->emit(time, at, ((0.7f + 1.3f * random.unsignedUnit()) * f2 + 0.1f) * piece.particleSize);
    // A puff comes every second step.
    piece.countdown = 2;
    return false;
  });
}

void ShipBreakup::stepFlashes(float time) {
  Random& random = world().effectsRandom;
  for (HullFlash& flash : flashes) {
    if (--flash.countdown > 0) continue;
    Particle* puff =
        debrisParticles->emit(time, worldPoint(flash.point), (0.1f + 0.3f * random.unsignedUnit()) * flashSize);
    puff->velocity = randomSignedVector(random) * flashSpeed;
    // Set back to 1, the countdown lets a puff out on every step.
    flash.countdown = 1;
  }
}

void ShipBreakup::collect(float, EffectList& list) {
  if (list.isSphereVisible(position, 2 * blastRadius)) list.addTransparent(this, position);
}

void ShipBreakup::drawParticles(const DrawContext& context) {
  debrisParticles->draw(context.time, context.view.orientation);
  if (flareParticles) flareParticles->draw(context.time, context.view.orientation);
}

void ShipBreakup::draw(const DrawContext& context) { drawParticles(context); }

void ShipBreakup::drawGlow(const DrawContext& context) {
  // Restores whatever enable flags the particle drawing changes, so they do not leak into what is
  // drawn next.
  glPushAttrib(GL_ENABLE_BIT);
  drawParticles(context);
  glPopAttrib();
}

}  // namespace karvossa
