#include "world/mouse_steering.h"

#include <algorithm>
#include <cmath>

namespace karvossa {

Vector2 mouseSteeringDeflection(Vector2i mouse, Vector2i window, const MouseSteeringZones& zones) {
  const float dx = static_cast<float>(mouse.x) - static_cast<float>(window.x) / 2;
  const float dy = static_cast<float>(mouse.y) - static_cast<float>(window.y) / 2;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // Half the shorter side: on a portrait window half the height would put the full radius beyond the side edges.
  const float halfShorterSide = static_cast<float>(std::min(window.x, window.y)) / 2;
  const float nullRadius = zones.nullZone * halfShorterSide;
  const float fullRadius = (1 - zones.fullZone) * halfShorterSide;
  const float r = std::min(distance, fullRadius);
  // The exact centre has no direction: it gives nothing whatever the zones.
  if (!(fullRadius > nullRadius) || !(r > nullRadius) || distance <= 0) return Vector2();
  const float share = std::pow((r - nullRadius) / (fullRadius - nullRadius), 2 - zones.response);
  const Vector2 deflection(share * dx / distance, share * dy / distance);
  return zones.invertVertical ? Vector2(deflection.x, -deflection.y) : deflection;
}

float strongerSteering(float bound, float mouse) { return std::fabs(mouse) > std::fabs(bound) ? mouse : bound; }

}  // namespace karvossa
