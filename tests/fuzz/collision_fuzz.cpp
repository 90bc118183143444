// The triangle-mesh collision kit over any indexed triangles: the tree builds, and rays, spheres, boxes and the
// tree of a second mesh placed against the first query it without harm, naming only its own triangles, each
// once. The input gives the corners as 16-bit numbers (1/64 units, the way a model's coordinates lie within a
// few hundred units), the triangles' corner indices, and the queries. (A ship's or rock's mass properties,
// which cost far more per input, have their own tests.)
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/matrix.h"
#include "collision/aabb_tree_collider.h"
#include "collision/collision_model.h"
#include "collision/obb_collider.h"
#include "collision/ray_collider.h"
#include "collision/sphere_collider.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr std::uint32_t kMaxCorners = 96;
constexpr std::uint32_t kMaxTriangles = 128;

float coordinate(FuzzedDataProvider& input) { return input.ConsumeIntegral<int16_t>() / 64.0f; }

Vector3 point(FuzzedDataProvider& input) {
  const float x = coordinate(input), y = coordinate(input);
  return {x, y, coordinate(input)};
}

struct Mesh {
  std::vector<Vector3> corners;
  std::vector<std::uint32_t> indices;
  MeshInterface interface;
  CollisionModel model;

  explicit Mesh(FuzzedDataProvider& input) {
    corners.resize(input.ConsumeIntegralInRange<std::uint32_t>(3, kMaxCorners));
    for (Vector3& corner : corners) corner = point(input);
    const auto triangles = input.ConsumeIntegralInRange<std::uint32_t>(1, kMaxTriangles);
    for (std::uint32_t i = 0; i < 3 * triangles; ++i) {
      indices.push_back(input.ConsumeIntegralInRange<std::uint32_t>(0, static_cast<std::uint32_t>(corners.size()) - 1));
    }
    interface = {triangles, static_cast<std::uint32_t>(corners.size()), indices.data(), corners.data()};
    model.build(interface);
  }
};

void checkTouched(const std::vector<std::uint32_t>& touched, std::uint32_t triangleCount, bool firstContact) {
  std::vector<std::uint32_t> sorted = touched;
  std::sort(sorted.begin(), sorted.end());
  check(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end(), "each triangle is listed once");
  check(sorted.empty() || sorted.back() < triangleCount, "only the mesh's triangles are listed");
  check(!firstContact || sorted.size() <= 1, "first contact stops at one triangle");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const Mesh mesh(input);
  const Mesh other(input);
  const std::uint32_t triangles = mesh.interface.triangleCount;
  const bool firstContact = input.ConsumeBool();
  const Matrix3 turn = Matrix3::fromEuler(point(input));
  const Matrix4 placed = Matrix4::fromRotationTranslation(turn, point(input));

  RayCollider rays;
  rays.setCulling(input.ConsumeBool());
  std::uint32_t hits = 0;
  rays.setHitCallback([&](const RayHit& hit) {
    check(hit.triangle < triangles, "a ray hits the mesh's triangles");
    ++hits;
  });
  rays.collide(Ray{point(input), point(input)}, mesh.model, input.ConsumeBool() ? &placed : nullptr);
  check(rays.hitCount() == hits, "every hit is reported");

  SphereCollider sphere;
  sphere.setFirstContact(firstContact);
  sphere.collide(point(input), std::abs(coordinate(input)), mesh.model, &placed);
  checkTouched(sphere.touchedTriangles(), triangles, firstContact);

  OBBCollider box;
  box.setFirstContact(firstContact);
  box.collide(OrientedBox{point(input), point(input), turn}, mesh.model);
  checkTouched(box.touchedTriangles(), triangles, firstContact);

  AABBTreeCollider trees;
  trees.setFirstContact(firstContact);
  const Matrix4 origin = Matrix4::identity();
  trees.collide(mesh.model, &origin, other.model, &placed);
  for (const TrianglePair& pair : trees.pairs()) {
    check(pair.first < triangles && pair.second < other.interface.triangleCount, "pairs name the meshes' triangles");
  }
  check(!firstContact || trees.pairs().size() <= 1, "first contact stops at one pair");
  return 0;
}
