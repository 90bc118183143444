/*
 * Spreads the enemy ships around the origin, then picks the launch point beyond them. The largest
 * ship goes to the origin, and each later one is pushed out along a random direction past the
 * ships its ray comes too near. The farthest push sets the launch distance, and an asteroid field
 * limits which directions are used.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/matrix.h"
#include "base/random.h"
#include "campaign/battle.h"
#include "world/asteroid_field.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr float kLaunchDistance = 800;
constexpr float kFieldMargin = 32;
constexpr int kCarrierClass = 0;

Vector3 randomDirection(Random& random) { return randomPointInBall(random).normalized(); }

float carrierRadius() {
  const ShipType* type = shipType(kCarrierClass);
  return type && type->shape ? type->shape->getRadius() : 0.0f;
}

// The carrier's launch point at `distance` from the battle's centre, kept out of the asteroid field's reach.
Vector3 launchPointOutsideField(const World& flight, Random& random, float distance) {
  if (!flight.asteroidField) return randomDirection(random) * distance;
  const Vector3 centre = flight.asteroidField->centre();
  const float n = length(centre);
  const float reach = flight.asteroidField->radius() + kFieldMargin;
  const float carrier = carrierRadius();
  // The whole field lies inside the sphere of launch points, so any direction will do.
  if (reach + n + carrier + 64 <= distance) return randomDirection(random) * distance;
  // A field centred on the battle's centre has no side of its own; up stands in for it.
  const Vector3 away = n > 1e-6f ? centre * (1 / n) : Vector3(0, 1, 0);
  // Even the point straight opposite the field, n + distance from its centre, is too near, so the
  // launch goes to the edge of the reach on that side.
  if (reach + carrier + 64 > n + distance) return centre - away * reach;
  const float rho = reach + carrier + 32;
  // Law of cosines for the angle at the field's centre: rho 600, n 800 and distance 1000 give 0, a
  // quarter turn. When n is 0 one of the returns above is taken, so it never divides here.
  const float cosPhi = (rho * rho + n * n - distance * distance) / (2 * rho * n);
  const float phi = cosPhi <= -1 ? std::numbers::pi_v<float> : (cosPhi >= 1 ? 0.0f : std::acos(cosPhi));
  const Matrix3 frame = Matrix3::fromForwardUp(away, {0, 1, 0});
  const float theta = phi * random.unsignedUnit();
  const float psi = 2 * std::numbers::pi_v<float> * random.unsignedUnit();
  const Vector3 u =
      frame.c2 * std::cos(theta) + (frame.c0 * std::cos(psi) + frame.c1 * std::sin(psi)) * std::sin(theta);
  return u * distance;
}

}  // namespace

Vector3 Battle::arrangeEnemies(Random& random) {
  std::vector<Ship*> ships;
  for (const ObjectRef& ref : enemyShips) {
    if (Ship* ship = ref.objectAs<Ship>()) ships.push_back(ship);
  }
  if (ships.empty()) return {};
  // Stable, so ships of equal radius keep their order in enemyShips.
  std::stable_sort(ships.begin(), ships.end(), [](const Ship* a, const Ship* b) { return a->radius() > b->radius(); });
  return placeEnemiesApart(ships, random);
}

Vector3 Battle::placeEnemiesApart(const std::vector<Ship*>& largestFirst, Random& random) {
  float extent = 0;
  for (size_t s = 0; s < largestFirst.size(); ++s) {
    Ship& ship = *largestFirst[s];
    const float radius = ship.radius();
    const Vector3 direction = randomDirection(random);
    float distance = 0;
    for (size_t p = 0; p < s; ++p) {
      const Vector3 placed = largestFirst[p]->position();
      const float placedRadius = largestFirst[p]->radius();
      const float along = dot(placed, direction);
      // A ship behind is far enough already: it was pushed at least its clearance from the largest
      // ship at the origin, which is no less than its clearance from this one. This relies on the
      // sorted order.
      if (along < 0) continue;
      const float offRay2 = lengthSquared(direction * along - placed);
      const float clearance = 1.5f * std::max(radius, placedRadius) + 10 + placedRadius + radius;
      if (offRay2 < clearance * clearance) {
        distance = std::max(distance, along + std::sqrt(clearance * clearance - offRay2));
        extent = std::max(extent, distance + radius);
      }
    }
    ship.placeAt(direction * distance);
  }
  // A lone ship leaves extent at 0, so the launch distance is then 800.
  return launchPointOutsideField(*flight_, random, kLaunchDistance + extent);
}

}  // namespace karvossa
