// Renders an interior (the prisoner's cell, the infirmary) by casting one ray per pixel into a room made of
// axis-aligned boxes: the room itself is a box seen from inside, the furniture boxes seen from outside. Each box
// names a material the caller shades from the hit point; point lights with soft falloff and hard shadows light
// them; spheres round off what boxes cannot. Small, exact and deterministic: the same room gives the same picture on
// every run.
#pragma once

#include <functional>
#include <vector>

#include "base/vector.h"
#include "tools/datakit/content/painted_scene.h"

namespace karvossa {

struct SurfaceHit {
  Vector3 point;
  Vector3 normal;     // facing the camera
  Vector3 direction;  // of the camera ray, unit length
  int material = 0;
};

struct SurfaceLook {
  Vector3 albedo;
  Vector3 emission;  // light of its own, unshadowed
};

struct RoomBox {
  Vector3 low;
  Vector3 high;
  int material = 0;
};

struct RoomSphere {
  Vector3 centre;
  float radius = 1;
  int material = 0;
};

struct RoomLight {
  Vector3 position;
  Vector3 colour;
  float reach = 1;  // distance at which the light has fallen to half
};

struct RoomCamera {
  Vector3 position;
  float focalLength = 400;  // pixels
};

class RoomRenderer {
 public:
  // The room's walls, floor and ceiling are the inside of `room`.
  explicit RoomRenderer(RoomBox room) : room_(room) {}

  void addBox(RoomBox box) { boxes_.push_back(box); }
  void addSphere(RoomSphere sphere) { spheres_.push_back(sphere); }
  void addLight(RoomLight light) { lights_.push_back(light); }
  void setAmbient(Vector3 ambient) { ambient_ = ambient; }
  // Haze between the camera and what it sees: half of the colour is the haze at `distance`.
  void setHaze(Vector3 colour, float distance) {
    haze_ = colour;
    hazeDistance_ = distance;
  }

  // Replaces the scene's pixels, looking down +z with +y up.
  void render(PaintedScene& scene, const RoomCamera& camera,
              const std::function<SurfaceLook(const SurfaceHit&)>& shade) const;
  // Where a point of the room lands on the screen.
  static Vector2 project(const PaintedScene& scene, const RoomCamera& camera, Vector3 point);

 private:
  bool nearestHit(Vector3 origin, Vector3 direction, float limit, SurfaceHit& hit, float& distance) const;
  bool blocked(Vector3 from, Vector3 to) const;

  RoomBox room_;
  std::vector<RoomBox> boxes_;
  std::vector<RoomSphere> spheres_;
  std::vector<RoomLight> lights_;
  Vector3 ambient_{0.02f, 0.02f, 0.025f};
  Vector3 haze_;
  float hazeDistance_ = 0;  // 0: no haze
};

// Component-wise product, for light times colour.
inline Vector3 modulate(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace karvossa
