// The ram shield: a red bubble of its own model around the ship until the end time the ship set, with a
// humming loop.
#pragma once

#include "weapons/shield_effect.h"

namespace karvossa {

class RamShield final : public ShieldEffect {
 public:
  RamShield(Ship& ship, float endTime);

  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

 private:
  void drawBubble(const Ship& ship, const DrawContext& context, float alpha) const;
};

}  // namespace karvossa
