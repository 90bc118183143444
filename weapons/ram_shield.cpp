/*
 * Draws the bubble in both passes through one helper, each pass with its own alpha. Nothing is
 * drawn once the ship is gone, and the glow pass also needs the ship's Visible flag.
 */
#include "weapons/ram_shield.h"

#include <GL/gl.h>

#include "render/draw_context.h"
#include "render/model.h"
#include "weapons/posed_model.h"
#include "world/ship.h"
#include "world/ship_type.h"

namespace karvossa {

RamShield::RamShield(Ship& ship, float endTime) : ShieldEffect(ship, endTime, sharedShipMedia.ramShieldSound.get()) {}

void RamShield::draw(const DrawContext& context) {
  if (const Ship* shielded = ship()) drawBubble(*shielded, context, sceneAlpha(*shielded));
}

void RamShield::drawGlow(const DrawContext& context) {
  const Ship* shielded = ship();
  if (shielded && (shielded->flags & Visible)) drawBubble(*shielded, context, flicker());
}

void RamShield::drawBubble(const Ship& ship, const DrawContext& context, float alpha) const {
  Model* model = sharedShipMedia.ramShieldModel.get();
  // Returning before the push keeps the matrix stack balanced.
  if (!model) return;
  const float distanceSquared = lengthSquared(context.view.position - ship.renderPosition());
  pushShipModelSpace(ship);
  // The blending is additive, so alpha sets how much red light is added.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glColor4f(1.0f, 0.3f, 0.3f, alpha);
  model->drawUnlit(context.time, distanceSquared);
  glPopMatrix();
}

}  // namespace karvossa
