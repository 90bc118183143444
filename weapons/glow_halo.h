// The additive, camera-facing glow disc of guns, bullets and blasts: a fan from a coloured centre to a black
// rim, finer near the eye. The geometry is built apart from drawing so that it can be checked without OpenGL.
#pragma once

#include <vector>

#include "base/vector.h"
#include "render/view.h"

namespace karvossa {

struct GlowHaloFan {
  Vector3 centre;
  std::vector<Vector3> rim;  // the first rim point again at the end closes the fan
};

// 32 segments nearer than sqrt(4000), 8 from 1600 on, 16 between.
int glowHaloSegments(float distanceSquared);
// The centre is pulled toward the eye by the radius so the glowing object does not hide it; with the eye
// inside (radius + 0.5) it sits 0.5 in front of the eye. The eye at the centre itself looks along the view.
GlowHaloFan glowHaloFan(const View& eye, Vector3 position, float radius);
// Blend one/one; the pass sets the rest of the state.
void drawGlowHalo(const View& eye, Vector3 position, float radius, Vector4 colour);

}  // namespace karvossa
