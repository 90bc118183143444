// How field and loose asteroids are drawn: fully near the camera, faded out over the last 50 units of the view
// range (the render parameters' fade band, in squared distance), and not at all beyond it.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

struct AsteroidType;
struct DrawContext;

// 1 inside the fade start, falling linearly in squared distance to 0 at the view range.
float asteroidFade(float distanceSquared);

// The type's model at the pose (the shape's centre of mass at `position`), lit by the context's light turned
// into the asteroid's axes. Alpha 1 takes the model's full path; a fading asteroid draws its static lists
// blended over what lies behind (the glow pass darkens the glow image with them). Nothing without a model.
void drawAsteroidModel(const AsteroidType& type, Vector3 position, const Matrix3& orientation, float alpha,
                       float distanceSquared, const DrawContext& context, bool glow);

}  // namespace karvossa
