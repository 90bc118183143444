// Mouse flight: the mouse's offset from the window centre steers the player's ship through the Yaw and Pitch
// actions. Inside the null radius it gives nothing, beyond the full radius a deflection of length 1, and the
// response shapes the ramp between them. Both radii are fractions of half the window's shorter side, for both
// axes.
#pragma once

#include "base/vector.h"

namespace karvossa {

struct MouseSteeringZones {
  float nullZone = 0.01f;  // "Input.MouseNullZone"
  float fullZone = 0.1f;   // "Input.MouseFullZone"
  float response = 0.5f;   // the ramp's exponent is 2 - response
  bool invertVertical = false;
};

// The deflection for the mouse at `mouse` in a window of `window` pixels, in window axes (y grows downward,
// negated when invertVertical is set). Zero at the centre, inside the null radius and when the full radius is
// not beyond the null radius.
Vector2 mouseSteeringDeflection(Vector2i mouse, Vector2i window, const MouseSteeringZones& zones);

// The larger in magnitude of what the other bindings gave an action and what the mouse gives it.
float strongerSteering(float bound, float mouse);

}  // namespace karvossa
