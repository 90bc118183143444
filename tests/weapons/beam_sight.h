// Places to hold a target for a beam turret, shared by the fleet test and the fight report: each `distance`
// from the muzzle, first on the turret's firing axis, then on rings of eight ever farther off it, out to 0.9 of
// its cone, for the first one where a rock or the owner's own hull is not in the way; and the search for it.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "weapons/beam_gun.h"
#include "world/ship.h"
#include "world/world.h"

namespace karvossa::test {

inline std::vector<Vector3> placesInBeamCone(const BeamGun& beam, float distance) {
  const float halfCone = std::acos(beam.coneLimit());
  const Matrix3 axes = beam.owner().orientation() * beam.mount().orientation;
  const Vector3 muzzle = beam.mountPointNow();
  std::vector<Vector3> places{muzzle - axes.c2 * distance};
  for (const float off : {0.3f, 0.6f, 0.9f}) {
    for (int turn = 0; turn < 8; ++turn) {
      const float psi = static_cast<float>(turn) * 0.7853982f;
      const Vector3 side = axes.c0 * std::cos(psi) + axes.c1 * std::sin(psi);
      places.push_back(muzzle + (-axes.c2 * std::cos(off * halfCone) + side * std::sin(off * halfCone)) * distance);
    }
  }
  return places;
}

// Holds the target at each of those places in turn, runs `step` (one step of the flight) and has the turret
// choose; the place where it chose the target, or nothing when it chose it nowhere.
template <class Step>
std::optional<Vector3> placeWhereBeamFires(BeamGun& beam, Ship& target, float distance, const Step& step) {
  for (const Vector3& place : placesInBeamCone(beam, distance)) {
    target.setPosition(place);
    step();
    beam.fire(target.world().time());
    if (beam.target.object() == &target) return place;
  }
  return std::nullopt;
}

}  // namespace karvossa::test
