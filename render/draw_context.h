// What a draw is made with, handed to the renderer by whoever draws (the World for the flight): the time that
// drives pulses and scrolling, light 0, the view, the environment's reflection cube maps and light colour, and
// the texture-combining features of the driver. The renderer reads nothing else of the scene.
#pragma once

#include "base/vector.h"
#include "render/combining_caps.h"
#include "render/texture.h"
#include "render/view.h"

namespace karvossa {

struct DrawContext {
  float time = 0;
  // Light 0's homogeneous position (w = 0 a direction). The World hands it in world space; a drawable turns it
  // into its model's space before it draws the model.
  Vector4 light{0, 1, 0, 0};
  // The eye; reflections turn with its orientation.
  View view;
  // Null for none (the unit then samples nothing).
  const Texture* skyCubeMap = nullptr;
  const Texture* ambientCubeMap = nullptr;
  // E of the bump lighting.
  Vector3 lightColor{1, 1, 1};
  CombiningCaps caps;
};

}  // namespace karvossa
