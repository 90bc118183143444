// How a ship dies on screen. While the dying ship still flies, small explosions (a fighter: burning points)
// flash at random points of its hull; at the main burst it throws out burning debris and, by its class, flares,
// a damaging blast and a flash over the screen; the blast sound marks the moment the hull goes. Larger blasts
// warn the player's wingmen to keep clear, and the HUD when the player is close.
//
// The World owns the break-up; it owns its particle systems and lists. It follows the ship's pose while the
// ship exists and keeps the last copy after the ship is removed at the hull end time. It deletes itself at the
// first step after the main burst in which no debris is left. The blast and flash it creates live on alone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/matrix.h"
#include "base/vector.h"
#include "render/drawable.h"
#include "weapons/debris_particles.h"
#include "world/object_handle.h"
#include "world/world_object.h"

namespace karvossa {

class Controller;
class MeshShape;
class Ship;
class SoundBuffer;

// Who a break-up warns: the battle's player ship and HUD, and the pilots of the player's side. The defaults
// answer as a flight without a battle would.
class BreakupWitnesses {
 public:
  virtual ~BreakupWitnesses() = default;
  virtual Ship* playerShip() const { return nullptr; }
  virtual void warnExplosionImminent(Ship&, float) {}
  // The pilots of the friendly ships that still exist.
  virtual std::vector<Controller*> friendlyPilots() const { return {}; }
};

struct DebrisPiece {
  Vector3 start;
  Vector3 displacement;  // the whole travel over its life
  float rate = 0;        // 1 / life
  float deathTime = 0;
  float particleSize = 0;
  int32_t countdown = 2;  // steps until its next puff
};

struct HullFlash {
  Vector3 point;  // ship frame
  int32_t countdown = 1;
};

struct SubExplosion {
  Vector3 point;  // ship frame
  float endTime = 0;
  int32_t countdown = 1;
};

class ShipBreakup final : public WorldObject, public Drawable {
 public:
  // The ship has just died; its pose and class set the sequence.
  ShipBreakup(World& world, Ship& ship, BreakupWitnesses& witnesses);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

  // When the ship is removed.
  float hullEndTime() const { return blastTime; }
  // When the main blast has ended.
  float getEndTime() const { return mainTime + 0.02f * blastRadius + 1; }

  const MeshShape* shape;
  float shipRadius;
  float startTime;
  float blastTime;
  float mainTime;
  Vector3 position;
  Matrix3 orientation;
  Vector3 velocity;
  float blastRadius;
  std::unique_ptr<DebrisParticles> debrisParticles;
  std::unique_ptr<FlareParticles> flareParticles;
  std::vector<DebrisPiece> pieces;
  std::vector<HullFlash> flashes;
  bool fighterFlashes = false;
  bool mainDone = false;
  std::vector<SubExplosion> subExplosions;
  float nextSubTime;
  bool flaresOn = false;
  ObjectRef ship;
  float mainDamage = 0;
  float flashDuration = 0;
  bool piecesOn = false;
  float flashSize = 0, flashSpeed = 0;
  float subSize = 0, subPieceSize = 0, subPieceLife = 0, subPieceSpeed = 0;
  int32_t maxSubExplosions = INT32_MAX;
  float flareRadius = 0;
  float pieceSize = 0, pieceCount = 0, pieceLifeMin = 0, pieceLifeMax = 0, pieceSpawnRadius = 0, pieceSpeed = 0;
  SoundBuffer* blastSound = nullptr;
  float blastSoundTime = 0;

 private:
  void setClass(uint32_t classBits);
  void warn(Ship& dying, BreakupWitnesses& witnesses);
  void mainBurst(float time);
  void stepSubExplosions(float time);
  void stepPieces(float time);
  void stepFlashes(float time);
  // A point of the hull in the ship's frame; false when 17 tries miss it.
  bool pickSurfacePoint(Vector3& point);
  Vector3 worldPoint(Vector3 shipPoint) const { return position + orientation.transform(shipPoint); }
  bool debrisLeft(float time) const;
  void drawParticles(const DrawContext& context);
};

}  // namespace karvossa
