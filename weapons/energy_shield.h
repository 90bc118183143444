// The energy shield: a pale blue ellipsoid around the ship for 3 s, with a humming loop. While it is up the
// ship's energy-shield flag is set (the ship holds its fire and takes softened damage); the shield clears the
// flag when it ends, however it ends.
#pragma once

#include "base/vector.h"
#include "weapons/shield_effect.h"

namespace karvossa {

class EnergyShield final : public ShieldEffect {
 public:
  static constexpr float kDuration = 3.0f;

  explicit EnergyShield(Ship& ship);
  ~EnergyShield() override;

  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

 private:
  static constexpr float kBubbleMargin = 1.15f;  // the bubble clears the hull's box
  struct Bubble {
    Vector3 centre;
    Vector3 semiAxes;
  };
  static Bubble bubbleOf(const Ship& ship);
  void drawBubble(const Ship& ship, float alpha, int rings) const;
};

}  // namespace karvossa
