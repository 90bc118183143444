/*
 * For each pixel of the scene, a camera ray finds the nearest box or sphere, or failing that the
 * wall of the enclosing room. The caller's shade function then gives that point its look, and each
 * lamp adds light after a shadow test. The free functions intersect one shape, and nearestHit and
 * blocked loop over the shapes with them. Ray directions have unit length, so ray parameters are
 * plain distances and can be compared with each other and with the way to a lamp. Rendering
 * changes no member, so shapes, lights and haze have to be set beforehand.
 */
#include "tools/datakit/content/room_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace karvossa {

namespace {

Vector3 unit(Vector3 v) { return v / std::sqrt(dot(v, v)); }

// The slab test: the entry distance of a ray into a box seen from outside, and its face normal.
bool enterBox(const RoomBox& box, Vector3 origin, Vector3 direction, float& distance, Vector3& normal) {
  // The ray is inside the slabs tested so far between near and far: near is the latest entry, far
  // the earliest exit. Entries at 2 and 3 with exits at 5 and 4 leave 3 to 4, a hit at 3.
  float near = -std::numeric_limits<float>::max();
  float far = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = direction[axis];
    // A ray parallel to the slab never crosses its planes, so it misses from outside and leaves
    // the bounds alone from inside. This also avoids dividing by almost zero.
    if (std::fabs(d) < 1e-9f) {
      if (o < box.low[axis] || o > box.high[axis]) return false;
      continue;
    }
    float t0 = (box.low[axis] - o) / d;
    float t1 = (box.high[axis] - o) / d;
    Vector3 faceNormal;
    // Moving up the axis the ray enters by the low face, whose outward normal is -1. The swap
    // below means it moves down the axis and enters by the high face.
    faceNormal[axis] = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      faceNormal[axis] = 1;
    }
    if (t0 > near) {
      near = t0;
      normal = faceNormal;
    }
    far = std::min(far, t1);
  }
  // A box behind the origin or around it has its entry at a negative distance, so neither counts
  // as a hit.
  if (near > far || near <= 1e-4f) return false;
  distance = near;
  return true;
}

// The first crossing of a ray into a sphere seen from outside.
bool enterSphere(const RoomSphere& sphere, Vector3 origin, Vector3 direction, float& distance) {
  const Vector3 offset = origin - sphere.centre;
  const float b = dot(offset, direction);
  const float c = dot(offset, offset) - sphere.radius * sphere.radius;
  // With a unit direction the quadratic reduces to -b ± sqrt(b * b - c). A sphere of radius 1
  // centred 5 ahead gives b = -5, c = 24 and an entry at 5 - 1 = 4.
  const float discriminant = b * b - c;
  if (discriminant < 0) return false;
  distance = -b - std::sqrt(discriminant);
  return distance > 1e-4f;
}

// The exit of a ray from inside the room box, and the inward normal of the wall it meets.
float leaveRoom(const RoomBox& room, Vector3 origin, Vector3 direction, Vector3& normal) {
  float exit = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    const float d = direction[axis];
    if (std::fabs(d) < 1e-9f) continue;
    // From inside, each axis has one wall ahead, chosen by the sign of d, and the nearest of the
    // three is the exit. The origin has to lie within the room for this to hold.
    const float t = ((d > 0 ? room.high[axis] : room.low[axis]) - origin[axis]) / d;
    if (t < exit) {
      exit = t;
      normal = Vector3();
      normal[axis] = d > 0 ? -1 : 1;
    }
  }
  return exit;
}

}  // namespace

bool RoomRenderer::nearestHit(Vector3 origin, Vector3 direction, float limit, SurfaceHit& hit, float& distance) const {
  distance = limit;
  bool found = false;
  for (const RoomBox& box : boxes_) {
    float t = 0;
    Vector3 normal;
    if (enterBox(box, origin, direction, t, normal) && t < distance) {
      distance = t;
      hit.normal = normal;
      hit.material = box.material;
      found = true;
    }
  }
  for (const RoomSphere& sphere : spheres_) {
    float t = 0;
    if (enterSphere(sphere, origin, direction, t) && t < distance) {
      distance = t;
      hit.normal = (origin + direction * t - sphere.centre) / sphere.radius;
      hit.material = sphere.material;
      found = true;
    }
  }
  // Also set when nothing was hit: distance is still limit, so the point lies on the wall and
  // render has to fill in just the normal and material.
  hit.point = origin + direction * distance;
  hit.direction = direction;
  return found;
}

bool RoomRenderer::blocked(Vector3 from, Vector3 to) const {
  const Vector3 path = to - from;
  const float length = std::sqrt(dot(path, path));
  const Vector3 direction = path / length;
  for (const RoomBox& box : boxes_) {
    float t = 0;
    Vector3 normal;
    // A shape that starts within 1e-3 of the far end does not block, so a lamp may touch one.
    if (enterBox(box, from, direction, t, normal) && t < length - 1e-3f) return true;
  }
  for (const RoomSphere& sphere : spheres_) {
    float t = 0;
    if (enterSphere(sphere, from, direction, t) && t < length - 1e-3f) return true;
  }
  return false;
}

void RoomRenderer::render(PaintedScene& scene, const RoomCamera& camera,
                          const std::function<SurfaceLook(const SurfaceHit&)>& shade) const {
  const float cx = static_cast<float>(scene.width()) / 2;
  const float cy = static_cast<float>(scene.height()) / 2;
  scene.paintAll([&](Vector2 pixel) {
    // Picture y runs down and room y up, hence the flipped sign. A pixel focalLength to the right
    // of the centre looks 45 degrees to the side.
    const Vector3 direction = unit({(pixel.x - cx) / camera.focalLength, (cy - pixel.y) / camera.focalLength, 1});
    SurfaceHit hit;
    Vector3 wallNormal;
    const float wall = leaveRoom(room_, camera.position, direction, wallNormal);
    float distance = 0;
    if (!nearestHit(camera.position, direction, wall, hit, distance)) {
      hit.normal = wallNormal;
      hit.material = room_.material;
    }
    const SurfaceLook look = shade(hit);
    Vector3 light = ambient_;
    // Lift the shadow rays off the surface so they do not find it again.
    const Vector3 start = hit.point + hit.normal * 2e-3f;
    for (const RoomLight& lamp : lights_) {
      const Vector3 toLamp = lamp.position - hit.point;
      const float d2 = dot(toLamp, toLamp);
      const float facing = dot(hit.normal, toLamp) / std::sqrt(d2);
      // A lamp behind the surface is skipped before the costlier shadow test.
      if (facing <= 0 || blocked(start, lamp.position)) continue;
      // At a distance of reach the divisor is 2, at twice reach it is 5.
      light += lamp.colour * (facing / (1 + d2 / (lamp.reach * lamp.reach)));
    }
    const Vector3 colour = modulate(look.albedo, light) + look.emission;
    if (hazeDistance_ <= 0) return colour;
    // Halves with each further hazeDistance_: 0.5 of the colour is left after one, 0.25 after two.
    const float seen = std::exp2(-length(hit.point - camera.position) / hazeDistance_);
    return haze_ + (colour - haze_) * seen;
  });
}

// The inverse of the camera ray in render, for points in front of the camera. With a focal length
// of 400, a point 1 to the right and 4 ahead lands 100 pixels right of the centre.
Vector2 RoomRenderer::project(const PaintedScene& scene, const RoomCamera& camera, Vector3 point) {
  const Vector3 d = point - camera.position;
  return {static_cast<float>(scene.width()) / 2 + camera.focalLength * d.x / d.z,
          static_cast<float>(scene.height()) / 2 - camera.focalLength * d.y / d.z};
}

}  // namespace karvossa
