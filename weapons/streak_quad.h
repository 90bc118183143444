// The velocity-aligned streak every straight bullet is drawn as: a quad from the head back along the last
// `lengthFactor` seconds of flight, `halfWidth` across as seen from the eye. Built apart from drawing so that it
// can be checked without OpenGL.
#pragma once

#include <array>

#include "base/vector.h"
#include "render/resource_handle.h"
#include "render/view.h"

namespace karvossa {

// Corners in texture order (0, 0), (1, 0), (1, 1), (0, 1).
using StreakQuad = std::array<Vector3, 4>;

// A velocity along the line of sight has no side: the side falls back to (0, 1, 0).
StreakQuad streakQuad(const View& eye, Vector3 head, Vector3 velocity, float halfWidth, float lengthFactor);
// Emits the quad's four vertices with texture coordinates inside a GL_QUADS block.
void emitStreak(const StreakQuad& quad);
// One additive streak of its own: blend, texture, colour and the quad.
void drawStreak(const View& eye, const TextureHandle& texture, Vector4 colour, Vector3 head, Vector3 velocity,
                float halfWidth, float lengthFactor);

}  // namespace karvossa
