// What the colliders that answer with touched triangles share: the first-contact setting, the list (in tree
// order, each triangle once) and the walk that fills it.
#pragma once

#include <cstdint>
#include <vector>

#include "collision/collision_model.h"

namespace karvossa {

class TriangleCollider {
 public:
  void setFirstContact(bool on) { firstContact_ = on; }
  bool contactFlag() const { return !touched_.empty(); }
  const std::vector<uint32_t>& touchedTriangles() const { return touched_; }

 protected:
  // Descends into every node whose box `overlaps` the query and lists each leaf triangle that `touches` it;
  // true once the walk should stop (first contact).
  template <class BoxTest, class TriangleTest>
  bool walk(const CollisionModel& model, uint32_t index, const BoxTest& overlaps, const TriangleTest& touches) {
    const CollisionModel::Node& node = model.nodes()[index];
    if (!overlaps(node)) return false;
    if (!node.isLeaf()) {
      return walk(model, index + 1, overlaps, touches) || walk(model, node.secondChild(), overlaps, touches);
    }
    Vector3 p0, p1, p2;
    model.mesh().corners(node.triangle(), p0, p1, p2);
    if (!touches(p0, p1, p2)) return false;
    touched_.push_back(node.triangle());
    return firstContact_;
  }

  bool firstContact_ = false;
  std::vector<uint32_t> touched_;
};

}  // namespace karvossa
