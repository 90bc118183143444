// A bounding-volume tree over a triangle soup, built once and then only read by the colliders: a binary tree of
// axis-aligned boxes with one triangle per leaf. Triangle numbers in every collider answer are the soup's own.
// The model does not copy the soup: the MeshInterface arrays must outlive it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/vector.h"
#include "collision/mesh_interface.h"

namespace karvossa {

class CollisionModel {
 public:
  // A box as centre and half extents. Nodes are stored depth first: an inner node's first child follows it,
  // its second child is at `secondChild()`.
  struct Node {
    Vector3 centre;
    Vector3 extents;
    uint32_t data = 0;

    bool isLeaf() const { return (data & kLeafBit) != 0; }
    uint32_t triangle() const { return data & ~kLeafBit; }
    uint32_t secondChild() const { return data; }
  };

  // Replaces any previous tree. A mesh without triangles (or with a null array) gives an empty tree, which no
  // query touches.
  void build(const MeshInterface& mesh);

  const MeshInterface& mesh() const { return mesh_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  bool empty() const { return nodes_.empty(); }

 private:
  static constexpr uint32_t kLeafBit = 0x80000000u;

  uint32_t buildNode(uint32_t* first, uint32_t* last, const std::vector<Vector3>& centroids);

  MeshInterface mesh_;
  std::vector<Node> nodes_;
};

}  // namespace karvossa
