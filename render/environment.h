// The sky of a battle and the source of its light. The battle hands it the race's backdrop recipe and the
// battle seed; the World regenerates it before the batch load (the nebula pictures come through the resource
// cache), draws it around the camera every frame and lights the scene from it. Stars, nebula domes and planets
// are recorded into one display list at the first draw after a regeneration; two small reflection cube maps
// are rendered at each regeneration. Main thread only, with the GL context current.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/random.h"
#include "base/vector.h"
#include "render/backdrop_plan.h"
#include "render/texture.h"

namespace karvossa {

class Camera;

// One dome or planet quad of the recorded list.
struct BackdropItem {
  Texture* texture = nullptr;
  Vector3 direction;
  float roll = 0;
  float size = 0;
  Vector3 tint;
  bool isNebula = false;
};

class Environment {
 public:
  Environment() = default;
  ~Environment();
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  // The race's backdrop recipe (its environment settings of races.cfg) and the seed, used by the next
  // regeneration.
  void setRace(const BackdropRecipe& recipe, uint32_t seed);
  // Generates the backdrop of the stored recipe and seed and renders its cube maps.
  void regenerate();
  // Deletes the list, gives the nebulas back to the cache, deletes the planet textures.
  void release();
  // After the GL context was lost: forgets the graphics names without deleting them; regenerate follows.
  void forgetGraphics();
  // Clears colour and depth to black and draws the sky around the camera.
  void draw(const Camera& camera, float renderTime);
  Vector4 lightPosition() const { return light; }

  Vector3 lightColor{1, 1, 1};
  Vector4 light{0, 1, 0, 0};  // homogeneous position of light 0: a light from +y
  Vector3 ambientColor{1, 1, 1};
  // The reflection cube maps of the reflective model layers: the sky's glows and the ambient light.
  Texture skyCubeMap;
  Texture ambientCubeMap;

 private:
  void generate();
  std::unique_ptr<Texture> buildPlanetTexture(const PlannedBackdropItem& planned) const;
  void recordList();
  void drawStars(Random& random) const;
  void drawBackdropItems();

  GLuint backdropList_ = 0;
  int32_t starCount_ = 0;
  std::vector<Texture*> nebulaTextures_;
  std::vector<std::unique_ptr<Texture>> planetTextures_;
  BackdropRecipe recipe_;
  uint32_t seed_ = 0;
  std::vector<BackdropItem> items_;
};

}  // namespace karvossa
