// A loose hierarchy of bounding spheres over moving objects.
//
// Leaves are inserted, moved, resized and removed at any time; those calls only re-link the leaf and queue work,
// and the reorganisation (placing queued leaves, refitting and freeing dirty nodes, bottom up) is deferred to one
// update() per step. Queries are resumable cursors over leaves; forEachPair reports overlapping leaf pairs.
// Two spheres overlap when (r1 + r2)^2 >= |c1 - c2|^2 (touching counts). Leaves and nodes come from the tree's
// own pools and live as long as the tree. While a query runs, no leaf of that tree may be removed, moved or
// resized (inserting is allowed: it only links the leaf under the root). Traversal never depends on addresses.
#pragma once

#include <cstdint>
#include <vector>

#include "base/block_pool.h"
#include "base/vector.h"

namespace karvossa {

struct Sphere;
struct SphereTreeNode;

struct SphereTreeLeaf {
  Vector3 centre;
  float radius = 0;
  SphereTreeNode* parent = nullptr;
  SphereTreeLeaf* prev = nullptr;  // siblings in the parent's leaf list
  SphereTreeLeaf* next = nullptr;
  SphereTreeLeaf* queueLink = nullptr;  // points to itself when in no queue
  void* user = nullptr;                 // the object the leaf stands for, set by the inserter
};

struct SphereTreeNode {
  Vector3 centre;
  float radius = 0;
  SphereTreeNode* parent = nullptr;
  SphereTreeNode* prev = nullptr;  // siblings in the parent's child list
  SphereTreeNode* next = nullptr;
  SphereTreeNode* firstChild = nullptr;
  SphereTreeLeaf* firstLeaf = nullptr;
  SphereTreeNode* queueLink = nullptr;  // points to itself when in no queue
  uint32_t leafCount = 0;               // leaves in the whole subtree
  int32_t level = 0;
};

// Query state; both null to start a query.
struct SphereTreeCursor {
  SphereTreeNode* node = nullptr;
  SphereTreeLeaf* leaf = nullptr;
};

// Query state of nextLeafNearSegment: the leaves within `distance` of the segment (a capsule).
struct SegmentCapsuleCursor : SphereTreeCursor {
  Vector3 start;
  Vector3 direction;               // end - start
  float inverseLengthSquared = 0;  // 1 / |direction|^2, or 0 for a zero-length segment
  float distance = 0;

  SegmentCapsuleCursor() = default;
  SegmentCapsuleCursor(Vector3 segmentStart, Vector3 segmentEnd, float capsuleRadius);
};

// Called for each overlapping pair with the two leaves' users and the caller's data.
using SphereTreePairCallback = void (*)(void* first, void* second, void* data);

class SphereTree {
 public:
  SphereTree(int levels, float topRadius, float slackFactor, int splitThreshold, float levelRatio);
  ~SphereTree();
  SphereTree(const SphereTree&) = delete;
  SphereTree& operator=(const SphereTree&) = delete;

  // A new leaf under the root; the caller sets its user.
  SphereTreeLeaf* insert(Vector3 centre, float radius);
  void remove(SphereTreeLeaf* leaf);
  void move(SphereTreeLeaf* leaf, Vector3 centre);
  // Uses the magnitude of `radius`.
  void resize(SphereTreeLeaf* leaf, float radius);
  // Once per step: places queued leaves, then refits dirty nodes from the deepest level up.
  void update();

  // Depth first, leaves of a node before its children. Each returns null when the query is exhausted.
  SphereTreeLeaf* nextLeaf(SphereTreeCursor& cursor);
  SphereTreeLeaf* nextLeafInSphere(SphereTreeCursor& cursor, const Sphere& sphere);
  SphereTreeLeaf* nextLeafOnSegment(SphereTreeCursor& cursor, const Segment& segment);
  SphereTreeLeaf* nextLeafNearSegment(SegmentCapsuleCursor& cursor);

  // Reports overlapping leaf pairs of the two subtrees (a pair that shares a node is reported in both orders);
  // gives the number of callback calls. The World's collision pass calls it with the root as both nodes.
  int forEachPair(SphereTreeNode* a, SphereTreeNode* b, SphereTreePairCallback callback, void* data);

  SphereTreeNode* root() { return &root_; }
  int levelCount() const { return static_cast<int>(levels_.size()); }
  float levelRadius(int level) const { return levels_[level].radius; }
  int leafCount() const { return leafPool_.liveCount(); }
  int nodeCount() const { return nodePool_.liveCount(); }

 private:
  struct Level {
    SphereTreeNode* refitHead = nullptr;
    SphereTreeNode* refitTail = nullptr;
    float radius = 0;
    float slack = 0;
  };

  template <class Filter>
  SphereTreeLeaf* nextFiltered(SphereTreeCursor& cursor, const Filter& passes);

  void attachLeaf(SphereTreeLeaf* leaf, SphereTreeNode* node);
  void detachLeaf(SphereTreeLeaf* leaf);
  void queuePlacement(SphereTreeLeaf* leaf);
  void queueRefit(SphereTreeNode* node);
  void placeLeaf(SphereTreeLeaf* leaf);
  void refitNode(SphereTreeNode* node);
  // Moves every leaf below `node` into target's own list and discards node's descendants.
  void collapseInto(SphereTreeNode* target, SphereTreeNode* node);
  void unlinkChild(SphereTreeNode* node);
  void leafVsSubtree(SphereTreeLeaf* leaf, SphereTreeNode* node, SphereTreePairCallback callback, void* data,
                     int& calls);

  int splitThreshold_;
  float levelRatio_;
  SphereTreeNode root_;
  SphereTreeLeaf* placementHead_ = nullptr;
  SphereTreeLeaf* placementTail_ = nullptr;
  std::vector<Level> levels_;
  BlockPool leafPool_;
  BlockPool nodePool_;
};

}  // namespace karvossa
