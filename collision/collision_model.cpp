/*
 * Builds the box tree top down: each call bounds its range of triangle numbers, stores a node,
 * then splits the range in two and recurses until one triangle is left. The ranges are parts of a
 * single order array that is rearranged in place, so the mesh itself is never reordered.
 */
#include "collision/collision_model.h"

#include <algorithm>
#include <cfloat>
#include <numeric>

namespace karvossa {

namespace {

Vector3 componentMin(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 componentMax(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

int longestAxis(Vector3 size) {
  if (size.x >= size.y && size.x >= size.z) return 0;
  return size.y >= size.z ? 1 : 2;
}

}  // namespace

void CollisionModel::build(const MeshInterface& mesh) {
  mesh_ = mesh;
  nodes_.clear();
  // Leaves before the node count below, where zero triangles would make 2 * n - 1 wrap around.
  if (mesh.triangleCount == 0 || mesh.indices == nullptr || mesh.vertices == nullptr) return;

  std::vector<Vector3> centroids(mesh.triangleCount);
  for (uint32_t t = 0; t < mesh.triangleCount; ++t) {
    Vector3 p0, p1, p2;
    mesh.corners(t, p0, p1, p2);
    centroids[t] = (p0 + p1 + p2) / 3.0f;
  }
  std::vector<uint32_t> order(mesh.triangleCount);
  std::iota(order.begin(), order.end(), 0u);
  // A binary tree with one triangle per leaf has n leaves and n - 1 inner nodes: 4 triangles give
  // 7 nodes.
  nodes_.reserve(2 * size_t{mesh.triangleCount} - 1);
  buildNode(order.data(), order.data() + order.size(), centroids);
}

uint32_t CollisionModel::buildNode(uint32_t* first, uint32_t* last, const std::vector<Vector3>& centroids) {
  // The corners bound the box; the centroids only choose the split axis.
  Vector3 low(FLT_MAX), high(-FLT_MAX), centroidLow(FLT_MAX), centroidHigh(-FLT_MAX);
  for (const uint32_t* t = first; t != last; ++t) {
    Vector3 p[3];
    mesh_.corners(*t, p[0], p[1], p[2]);
    for (const Vector3& corner : p) {
      low = componentMin(low, corner);
      high = componentMax(high, corner);
    }
    centroidLow = componentMin(centroidLow, centroids[*t]);
    centroidHigh = componentMax(centroidHigh, centroids[*t]);
  }

  const uint32_t index = static_cast<uint32_t>(nodes_.size());
  Node node;
  node.centre = (low + high) * 0.5f;
  node.extents = (high - low) * 0.5f;
  nodes_.push_back(node);
  if (last - first == 1) {
    // The top bit marks a leaf, so triangle 5 is stored as 0x80000005. Triangle numbers and node
    // indices must stay below 2^31.
    nodes_[index].data = *first | kLeafBit;
    return index;
  }

  // Median split on the longest axis of the centroids keeps the tree balanced (depth about log2 n) whatever
  // the mesh looks like.
  const int axis = longestAxis(centroidHigh - centroidLow);
  // Splitting by count leaves neither half empty, even when all centroids coincide: 5 triangles
  // become 2 and 3.
  uint32_t* middle = first + (last - first) / 2;
  std::nth_element(first, middle, last,
                   [&](uint32_t a, uint32_t b) { return centroids[a][axis] < centroids[b][axis]; });
  // The first child lands at index + 1, so only the second child's index needs storing.
  buildNode(first, middle, centroids);
  nodes_[index].data = buildNode(middle, last, centroids);
  return index;
}

}  // namespace karvossa
