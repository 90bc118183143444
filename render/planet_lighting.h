// Lights a planet picture once per backdrop on the CPU, as a sphere seen in the direction of its quad: the
// surface inside the disc of radius 238 around (255.5, 255.5) is shaded and gets alpha 0, the sky around it
// turns black with alpha 255 within about a pixel. The item blend adds the colour and keeps the stars behind
// in proportion to alpha, so the disc hides them.
#pragma once

#include <cstdint>

#include "base/vector.h"

namespace karvossa {

struct PlanetLighting {
  Vector3 direction;  // of the planet quad, from the viewer
  float roll = 0;
  float wrap = 0;  // how far the light reaches round the terminator
  float ambient = 0.05f;
  Vector4 light{0, 1, 0, 0};
};

// Pixels are the bytes R, G, B, A, `pitch` bytes per row. Pictures of any size are lit in place around the
// same centre, so a small one is never read outside its rows.
void lightPlanetPixels(uint8_t* pixels, int width, int height, int pitch, const PlanetLighting& lighting);

}  // namespace karvossa
