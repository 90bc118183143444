// The sky of a battle and the source of its light. The World regenerates it for each flight, draws it around
// the camera and lights the scene from it.
#pragma once

#include "base/vector.h"
#include "render/texture.h"

namespace karvossa {

class Camera;

class Environment {
 public:
  // Generates the backdrop for the coming flight.
  void regenerate();
  // Releases the backdrop's graphics.
  void release();
  // After a video-mode change: forgets the graphics names without deleting them.
  void forgetGraphics();
  void draw(const Camera& camera, float time);

  Vector3 lightColor{1, 1, 1};
  Vector4 light{0, 1, 0, 0};  // homogeneous position of light 0: a light from +y
  Vector3 ambientColor{0.2f, 0.2f, 0.2f};
  // The two reflection cube maps of the reflective model layers (empty until the backdrop renders them).
  Texture skyCubeMap;
  Texture ambientCubeMap;
};

}  // namespace karvossa
