/*
 * Ties a flag on the ship to the lifetime of an effect object and draws a translucent ellipsoid
 * around the hull. The constructor raises the flag and the destructor lowers it, so deleting the
 * object is enough to end its hold on the ship. Both draw passes share drawBubble, which stretches
 * a unit sphere in the ship's model space.
 */
#include "weapons/energy_shield.h"

#include <GL/gl.h>

#include "render/debug_shapes.h"
#include "render/model.h"
#include "weapons/posed_model.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

EnergyShield::EnergyShield(Ship& ship)
    : ShieldEffect(ship, ship.world().time() + kDuration, sharedShipMedia.shieldSound.get()) {
  ship.flags |= EnergyShieldUp;
}

EnergyShield::~EnergyShield() {
  // With no ship left there is no flag to clear.
  if (Ship* shielded = ship()) shielded->flags &= static_cast<uint8_t>(~EnergyShieldUp);
}

void EnergyShield::draw(const DrawContext&) {
  if (const Ship* shielded = ship()) drawBubble(*shielded, sceneAlpha(*shielded), 7);
}

void EnergyShield::drawGlow(const DrawContext&) {
  const Ship* shielded = ship();
  if (shielded && (shielded->flags & Visible)) drawBubble(*shielded, 0.3f * flicker(), 5);
}

// The type's ellipsoid when it has one; otherwise (that key also makes the hull collide as an ellipsoid) a bubble
// around the model's box.
EnergyShield::Bubble EnergyShield::bubbleOf(const Ship& ship) {
  const ShipType& type = ship.type();
  if (type.params.Ellipsoid != Vector3()) return {Vector3(), type.params.Ellipsoid};
  if (!type.model) return {Vector3(), Vector3(1, 1, 1) * ship.radius()};
  const Vector3 low = type.model->boundsMinimum, high = type.model->boundsMaximum;
  // A box from -2 to 4 on one axis gives centre 1 and semi-axis 6 * 0.575 = 3.45 instead of 3.
  return {(low + high) * 0.5f, (high - low) * (0.5f * kBubbleMargin)};
}

void EnergyShield::drawBubble(const Ship& ship, float alpha, int rings) const {
  const auto [centre, semiAxes] = bubbleOf(ship);
  pushShipModelSpace(ship);
  glTranslatef(centre.x, centre.y, centre.z);
  glScalef(semiAxes.x, semiAxes.y, semiAxes.z);
  glDisable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glColor4f(0.8f, 0.9f, 1.0f, alpha);
  drawSphere({}, 1, rings);
  glPopMatrix();
}

}  // namespace karvossa
