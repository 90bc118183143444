// Generated triangle soups for collision tests and benchmarks: three corners per triangle, wound
// counter-clockwise seen from outside (the kit's front faces; a model's level 0 uses the opposite order).
#pragma once

#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "base/random.h"
#include "base/vector.h"
#include "collision/collision_model.h"
#include "collision/mesh_interface.h"

namespace karvossa::test {

using Soup = std::vector<Vector3>;

inline void addQuad(Soup& soup, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  soup.insert(soup.end(), {a, b, c, a, c, d});
}

// The box centre +- half.
inline Soup boxSoup(Vector3 half, Vector3 centre = {}) {
  Soup soup;
  const auto corner = [&](float x, float y, float z) { return centre + Vector3(x * half.x, y * half.y, z * half.z); };
  addQuad(soup, corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1));
  addQuad(soup, corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1));
  addQuad(soup, corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1));
  addQuad(soup, corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1));
  addQuad(soup, corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1));
  addQuad(soup, corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1));
  return soup;
}

// A closed star-shaped rock: a latitude-longitude sphere whose radius varies by up to `roughness` with the
// direction. 2 * slices * (stacks - 1) triangles (26 stacks and 40 slices give 2,000).
inline Soup rockSoup(Random& random, float radius, int stacks, int slices, float roughness) {
  const float phase[3] = {random.signedUnit() * 3, random.signedUnit() * 3, random.signedUnit() * 3};
  const auto point = [&](int stack, int slice) {
    const float theta = 3.14159265f * stack / stacks;
    const float phi = 2 * 3.14159265f * (slice % slices) / slices;
    const Vector3 unit(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
    const float bump =
        std::sin(3 * unit.x + phase[0]) * std::sin(2 * unit.y + phase[1]) * std::sin(4 * unit.z + phase[2]);
    return unit * (radius * (1 + roughness * bump));
  };
  Soup soup;
  for (int stack = 0; stack < stacks; ++stack) {
    for (int slice = 0; slice < slices; ++slice) {
      const Vector3 a = point(stack, slice), b = point(stack + 1, slice);
      const Vector3 c = point(stack + 1, slice + 1), d = point(stack, slice + 1);
      if (stack > 0) soup.insert(soup.end(), {a, b, d});
      if (stack + 1 < stacks) soup.insert(soup.end(), {b, c, d});
    }
  }
  return soup;
}

// Random triangles of edge up to `size` with corners near points in the ball of `extent`.
inline Soup randomSoup(Random& random, int count, float extent, float size) {
  Soup soup;
  for (int i = 0; i < count; ++i) {
    const Vector3 base = randomPointInBall(random) * extent;
    for (int k = 0; k < 3; ++k) soup.push_back(base + randomPointInBall(random) * size);
  }
  return soup;
}

// A soup with its identity index array and a tree over it; keep it in place while the model is used.
struct TestMesh {
  Soup vertices;
  std::vector<uint32_t> indices;
  MeshInterface mesh;
  CollisionModel model;

  explicit TestMesh(Soup soup) : vertices(std::move(soup)), indices(vertices.size()) {
    std::iota(indices.begin(), indices.end(), 0u);
    mesh.triangleCount = static_cast<uint32_t>(vertices.size() / 3);
    mesh.vertexCount = static_cast<uint32_t>(vertices.size());
    mesh.indices = indices.data();
    mesh.vertices = vertices.data();
    model.build(mesh);
  }
  TestMesh(const TestMesh&) = delete;
  TestMesh& operator=(const TestMesh&) = delete;
};

}  // namespace karvossa::test
