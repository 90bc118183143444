// The lit sphere of the shield effects, and a diagnostic facility around it: four global containers of coloured
// spheres and lines in world space, drawn every frame after the World. Nothing in the game fills them, so
// normally nothing is drawn; the containers live for the whole run and are kept, not emptied, by the draw.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/vector.h"

namespace karvossa {

struct DebugSphere {
  Vector3 centre;
  float radius = 0;
  Vector3 colour;
};

struct DebugLine {
  Vector3 from;
  Vector3 to;
  Vector3 colour;
};

extern std::vector<DebugSphere> debugSpheres;
extern std::map<uint32_t, DebugSphere> debugSphereMap;
extern std::vector<DebugLine> debugLines;
extern std::map<uint32_t, DebugLine> debugLineMap;

// The sphere mesh of render/sphere_mesh.h at `centre`; fineness 1 to 16 (clamped). The caller sets colour,
// lighting and blending.
void drawSphere(Vector3 centre, float radius, int fineness);

// The containers' spheres (the list at fineness 2, then the map at 4, in key order) and, with line smoothing
// off, their lines in one run; line smoothing is on afterwards.
void drawDebugShapes();

}  // namespace karvossa
