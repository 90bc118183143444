// A ship's passage through hyperspace, drawn as the ship type's model rushing in from far behind its arrival
// point and braking to it (warp-in), or rushing away ahead of its departure point (warp-out). A warp-in creates
// the real Ship at the end of its approach and hands it its pilot and team; a warp-out stands for a ship that
// has just removed itself. The World owns the portal; it deletes itself at its end. A portal that ends before
// its ship arrives (the flight ended) deletes the pilot it holds when that pilot is owned by its ship, and
// leaves any other pilot to its owner.
#pragma once

#include <cstdint>

#include "base/matrix.h"
#include "base/vector.h"
#include "render/drawable.h"
#include "world/world_object.h"

namespace karvossa {

class Controller;
class Ship;
class Team;
struct ShipType;

enum class WarpPortalState : int32_t { Idle = 0, Waiting = 1, Incoming = 2, Announced = 3, Outgoing = 4 };

class WarpPortal final : public WorldObject, public Drawable {
 public:
  // The approach and the departure take this long; the arrival sound plays a second before the ship arrives.
  static constexpr float kPassageTime = 4.0f;
  static constexpr float kAnnounceTime = 3.0f;
  // How far behind (or ahead) the model starts (or ends) its passage.
  static constexpr float kPassageLength = 50000.0f;

  // Idle until scheduled; `phase` is added to the model's draw time and becomes the new ship's.
  WarpPortal(World& world, const ShipType& type, float phase);
  ~WarpPortal() override;

  void setPosition(Vector3 position) { position_ = position; }
  // The ship's orientation; it arrives along its forward axis, and leaves along it.
  void setOrientation(const Matrix3& orientation) { orientation_ = orientation; }

  // The pilot (null for none) is attached to the new ship; with a delay the approach starts that much later.
  void scheduleWarpIn(float time, Controller* pilot, Team* team, float delay);
  // Plays the departure sound.
  void beginWarpOut(float time);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;

  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

  WarpPortalState state() const { return state_; }
  float stateTime() const { return stateTime_; }
  Vector3 position() const { return position_; }
  Vector3 drawPosition() const { return drawPosition_; }
  // Where the model is at that time of the passage.
  Vector3 modelPositionAt(float time) const;

 private:
  void arrive();
  void drawModel(const DrawContext& context, bool glow) const;

  Vector3 position_;
  Matrix3 orientation_;
  Vector3 drawPosition_;
  WarpPortalState state_ = WarpPortalState::Idle;
  float stateTime_ = 0;
  const ShipType* shipType_;
  Controller* pilot_ = nullptr;
  Team* team_ = nullptr;
  float phase_;
};

// Replaces a ship that warps out (it deletes itself next) by the portal of its departure.
WarpPortal& warpOut(const Ship& ship, float time);

}  // namespace karvossa
