// The teleport special: the ship glows up for 0.2 s (charging), jumps to a free place nearby with a new random
// orientation and no motion, and the glow fades there over 1 s while a ghost lingers at the old place. Seen
// from the ship's own cockpit it is a burst of streaks in front of the pilot instead. When no free place is
// found the ship stays where it is and the effect still runs. The World owns it; it deletes itself.
#pragma once

#include <cstdint>

#include "base/matrix.h"
#include "base/vector.h"
#include "render/drawable.h"
#include "world/object_handle.h"
#include "world/world_object.h"

namespace karvossa {

class Ship;

enum class TeleportState : int32_t { Charging = 0, Fading = 1 };

class TeleportEffect final : public WorldObject, public Drawable {
 public:
  static constexpr float kChargeTime = 0.2f;
  static constexpr float kFadeTime = 1.0f;
  // The glow of a ship's own teleport special.
  static constexpr Vector3 kShipColour{0.7f, 0.9f, 1.0f};

  // Plays the teleport sound on the ship.
  TeleportEffect(Ship& ship, Vector3 colour);

  // Looks for the destination (every step once charged; only the charging state uses it).
  void think(float time) override;
  // The jump at the end of the charge, the removal at the end of the fade.
  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;

  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

  TeleportState state() const { return state_; }
  float stateTime() const { return stateTime_; }
  bool destinationFound() const { return destinationFound_; }
  Vector3 destination() const { return destination_; }
  Vector3 oldPosition() const { return oldPosition_; }
  bool cockpitView() const { return cockpitView_; }
  // 0 to 1: rising over the charge, falling over the fade.
  float brightness(float time) const;
  // The ghost left at the old place: 0 to 1 over the first half of the fade, 0 when the ship did not move.
  float ghostLevel(float time) const;

 private:
  void drawStreakBurst(const Ship& ship, float time) const;

  ObjectRef ship_;
  float startTime_;
  TeleportState state_ = TeleportState::Charging;
  float stateTime_;
  Vector3 destination_;
  Vector3 oldPosition_;
  Matrix3 oldOrientation_;
  bool destinationFound_ = false;
  bool jumped_ = false;  // the ship moved at the end of the charge, leaving the ghost's pose behind
  Vector3 colour_;
  bool cockpitView_ = false;
  uint32_t seed_;
};

}  // namespace karvossa
