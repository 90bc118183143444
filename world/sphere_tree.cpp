/*
 * Keeps moving spheres in nested bounding nodes so that range, segment and pair tests can skip
 * whole branches. Leaves enter under the root, which the cursor queries never test, so a leaf is
 * found even before update() sorts it deeper. Changes feed one queue of leaves waiting for
 * placement and one queue per level of nodes waiting for a refit; update() drains the leaves first
 * because placing them dirties nodes. Subtree leaf counts drive the reshaping: above the split
 * threshold leaves sink into child nodes, at or below it a refit folds the children back.
 */
#include "world/sphere_tree.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/geometry.h"

namespace karvossa {
namespace {

bool spheresOverlap(Vector3 c1, float r1, Vector3 c2, float r2) {
  const float r = r1 + r2;
  return r * r >= lengthSquared(c1 - c2);
}

// Whether the sphere (c, r) lies inside the sphere (outer, R). A sphere larger than the outer one never does.
bool sphereInside(Vector3 c, float r, Vector3 outer, float outerRadius) {
  // The sign is tested before squaring: radius 5 against an outer radius of 3 gives margin -2,
  // whose square would accept centres up to 2 apart.
  const float margin = outerRadius - r;
  return margin >= 0 && margin * margin >= lengthSquared(outer - c);
}

// Marks a node that a collapse detached while it waited in a refit queue: unlinking it changes nothing.
bool isDetached(const SphereTreeNode* node) { return node->prev == node; }

}  // namespace

SegmentCapsuleCursor::SegmentCapsuleCursor(Vector3 segmentStart, Vector3 segmentEnd, float capsuleRadius)
    : start(segmentStart), direction(segmentEnd - segmentStart), distance(capsuleRadius) {
  const float lengthSq = lengthSquared(direction);
  // A zero-length segment is its start point: every projection parameter becomes 0.
  inverseLengthSquared = lengthSq > 0 ? 1.0f / lengthSq : 0.0f;
}

// Radii start one step above topRadius: with topRadius 100, levelRatio 0.5 and slackFactor 0.1,
// the levels get radii 200, 100 and 50 and slacks 20, 10 and 5.
SphereTree::SphereTree(int levels, float topRadius, float slackFactor, int splitThreshold, float levelRatio)
    : splitThreshold_(splitThreshold),
      levelRatio_(levelRatio),
      leafPool_(sizeof(SphereTreeLeaf), 512, alignof(SphereTreeLeaf)),
      nodePool_(sizeof(SphereTreeNode), 512, alignof(SphereTreeNode)) {
  // At least one level must exist, since the root takes its radius from level 0.
  levels_.resize(std::max(levels, 1));
  float radius = topRadius / levelRatio;
  for (Level& level : levels_) {
    level.radius = radius;
    level.slack = slackFactor * radius;
    radius *= levelRatio;
  }
  root_.queueLink = &root_;
  root_.radius = levels_[0].radius;
}

SphereTree::~SphereTree() {
  // Blocks hold plain data: releasing the pools returns every leaf and node at once.
  leafPool_.releaseAll();
  nodePool_.releaseAll();
}

SphereTreeLeaf* SphereTree::insert(Vector3 centre, float radius) {
  SphereTreeLeaf* leaf = new (leafPool_.allocate()) SphereTreeLeaf;
  leaf->centre = centre;
  leaf->radius = radius;
  leaf->queueLink = leaf;
  attachLeaf(leaf, &root_);
  return leaf;
}

void SphereTree::queuePlacement(SphereTreeLeaf* leaf) {
  // A link to itself means unqueued, because null already marks the queue's tail. A second request
  // while the leaf waits is dropped.
  if (leaf->queueLink != leaf) return;
  leaf->queueLink = nullptr;
  if (placementTail_)
    placementTail_->queueLink = leaf;
  else
    placementHead_ = leaf;
  placementTail_ = leaf;
}

void SphereTree::queueRefit(SphereTreeNode* node) {
  // The root is never refitted or freed, so walks up the parents can stop at it.
  if (node == &root_ || node->queueLink != node) return;
  Level& level = levels_[node->level];
  node->queueLink = nullptr;
  if (level.refitTail)
    level.refitTail->queueLink = node;
  else
    level.refitHead = node;
  level.refitTail = node;
}

// Links the leaf at the front of the node's list, adds it to the counts up to the root and queues
// placement once the subtree is too full. With splitThreshold 4, the fifth leaf queues all leaves
// the node holds itself, since the earlier ones had been left in place; later arrivals queue only
// themselves.
void SphereTree::attachLeaf(SphereTreeLeaf* leaf, SphereTreeNode* node) {
  leaf->prev = nullptr;
  leaf->next = node->firstLeaf;
  if (node->firstLeaf) node->firstLeaf->prev = leaf;
  node->firstLeaf = leaf;
  leaf->parent = node;
  for (SphereTreeNode* n = node; n; n = n->parent) ++n->leafCount;

  const int deeper = node->level + 1;
  // A leaf at the deepest level, or too big for the next one, could not sink, so it is not queued.
  if (deeper >= levelCount() || leaf->radius >= levels_[deeper].radius) return;
  const uint32_t threshold = static_cast<uint32_t>(splitThreshold_) + 1;
  if (node->leafCount > threshold) {
    queuePlacement(leaf);
  } else if (node->leafCount == threshold) {
    for (SphereTreeLeaf* l = node->firstLeaf; l; l = l->next) queuePlacement(l);
  }
}

// A leaf without a parent is left alone, which lets update() call this again for a leaf that
// remove() already unlinked. Ancestors below the root are queued so that update() can refit them,
// or free them if they became empty.
void SphereTree::detachLeaf(SphereTreeLeaf* leaf) {
  SphereTreeNode* parent = leaf->parent;
  if (!parent) return;
  for (SphereTreeNode* n = parent; n != &root_; n = n->parent) {
    --n->leafCount;
    queueRefit(n);
  }
  --root_.leafCount;
  if (leaf->prev)
    leaf->prev->next = leaf->next;
  else
    parent->firstLeaf = leaf->next;
  if (leaf->next) leaf->next->prev = leaf->prev;
  leaf->prev = leaf->next = nullptr;
  leaf->parent = nullptr;
}

void SphereTree::remove(SphereTreeLeaf* leaf) {
  detachLeaf(leaf);
  // A waiting leaf is still part of the placement queue's chain, so its block cannot be freed yet.
  // The negative radius tells update() to do it; resize() stores magnitudes and cannot produce
  // that mark.
  if (leaf->queueLink == leaf) {
    leafPool_.free(leaf);
  } else {
    leaf->radius = -1;  // freed when the placement queue reaches it
  }
}

// While the leaf stays inside every node above it, only its centre changes, which is what the
// slack is good for. Otherwise it goes back under the root, where queries still find it, and may
// sink again at the next update().
void SphereTree::move(SphereTreeLeaf* leaf, Vector3 centre) {
  leaf->centre = centre;
  bool contained = true;
  for (SphereTreeNode* n = leaf->parent; n != &root_; n = n->parent) {
    if (!sphereInside(leaf->centre, leaf->radius, n->centre, n->radius)) {
      contained = false;
      break;
    }
  }
  if (contained) return;
  for (SphereTreeNode* n = leaf->parent; n != &root_; n = n->parent) queueRefit(n);
  detachLeaf(leaf);
  attachLeaf(leaf, &root_);
}

void SphereTree::resize(SphereTreeLeaf* leaf, float radius) {
  leaf->radius = std::fabs(radius);
  SphereTreeNode* node = leaf->parent;
  // levelRatio_ times this level's radius is the radius of the next level down, so the leaf is
  // small enough to sink into a child.
  if (node->firstChild && leaf->radius < levelRatio_ * levels_[node->level].radius) {
    queuePlacement(leaf);
    return;
  }
  // Climb only while the leaf no longer fits a node of this level: placement keeps a leaf at the level whose
  // radius it is below, so climbing from any lower bound would undo that placement at every resize.
  while (node->level != 0 && leaf->radius >= levels_[node->level].radius) {
    queueRefit(node);
    node = node->parent;
  }
  // With level radii 200, 100 and 50, a leaf in a level 2 node that grows to 60 moves to the level
  // 1 ancestor, because 60 >= 50 but 60 < 100.
  if (node != leaf->parent) {
    detachLeaf(leaf);
    attachLeaf(leaf, node);
    return;
  }
  // The leaf stays: a grown leaf must not stick out of its ancestors, or queries would prune it away.
  for (SphereTreeNode* n = leaf->parent; n != &root_; n = n->parent) {
    if (!sphereInside(leaf->centre, leaf->radius, n->centre, n->radius)) {
      for (SphereTreeNode* a = leaf->parent; a != &root_; a = a->parent) queueRefit(a);
      break;
    }
  }
}

void SphereTree::update() {
  // Placing a leaf can overfill a node and queue more leaves, so the loop runs until the queue is
  // empty.
  while (SphereTreeLeaf* leaf = placementHead_) {
    placementHead_ = leaf->queueLink;
    if (!placementHead_) placementTail_ = nullptr;
    // The self link is restored first, so that attachLeaf() can queue the leaf again.
    leaf->queueLink = leaf;
    if (leaf->radius < 0) {
      detachLeaf(leaf);
      leafPool_.free(leaf);
    } else {
      placeLeaf(leaf);
    }
  }
  // Deepest level first: a parent's sphere is built from its children's, and a parent only shows
  // as empty once its empty children are gone.
  for (int i = levelCount() - 1; i >= 0; --i) {
    Level& level = levels_[i];
    while (SphereTreeNode* node = level.refitHead) {
      level.refitHead = node->queueLink;
      if (!level.refitHead) level.refitTail = nullptr;
      node->queueLink = node;
      if (node->firstChild || node->firstLeaf) {
        refitNode(node);
      } else {
        unlinkChild(node);
        nodePool_.free(node);
      }
    }
  }
}

// Walks the leaf down from its present parent while it fits the next level and the node's subtree
// is over the threshold, entering the nearest child if that can hold it and making a new one
// otherwise.
void SphereTree::placeLeaf(SphereTreeLeaf* leaf) {
  SphereTreeNode* node = leaf->parent;
  for (;;) {
    const int deeper = node->level + 1;
    if (deeper >= levelCount()) break;
    const Level& next = levels_[deeper];
    if (!(leaf->radius < next.radius) || node->leafCount <= static_cast<uint32_t>(splitThreshold_)) break;

    SphereTreeNode* nearest = nullptr;
    float nearestSq = 0;
    for (SphereTreeNode* child = node->firstChild; child; child = child->next) {
      const float d2 = lengthSquared(child->centre - leaf->centre);
      if (!nearest || d2 < nearestSq) {
        nearest = child;
        nearestSq = d2;
      }
    }
    // How far the leaf may sit from the child's centre before the child would exceed its level's
    // radius. For level radius 50, slack 5 and leaf radius 10 this is 40: a leaf sticking out at
    // distance 30 grows the child to 45, and at 38 the sum of 53 is capped to 50.
    const float room = next.radius - leaf->radius;
    if (nearest && room * room >= nearestSq) {
      if (!sphereInside(leaf->centre, leaf->radius, nearest->centre, nearest->radius)) {
        nearest->radius = std::min(leaf->radius + std::sqrt(nearestSq) + next.slack, next.radius);
      }
      node = nearest;
      continue;
    }
    SphereTreeNode* child = new (nodePool_.allocate()) SphereTreeNode;
    // The new node starts as tight as its only leaf; the refit queued below adds the slack within
    // the same update().
    child->centre = leaf->centre;
    child->radius = leaf->radius;
    child->parent = node;
    child->level = deeper;
    child->queueLink = child;
    child->next = node->firstChild;
    if (node->firstChild) node->firstChild->prev = child;
    node->firstChild = child;
    queueRefit(child);
    node = child;
  }
  // Detached even if the node is unchanged, because attachLeaf() overwrites the links and raises
  // the counts.
  detachLeaf(leaf);
  attachLeaf(leaf, node);
}

void SphereTree::unlinkChild(SphereTreeNode* node) {
  if (isDetached(node)) return;
  if (node->prev)
    node->prev->next = node->next;
  else
    node->parent->firstChild = node->next;
  if (node->next) node->next->prev = node->prev;
  node->prev = node->next = nullptr;
}

void SphereTree::collapseInto(SphereTreeNode* target, SphereTreeNode* node) {
  SphereTreeNode* child = node->firstChild;
  node->firstChild = nullptr;
  while (child) {
    // Read now, because the child is freed or its links are overwritten before the loop goes on.
    SphereTreeNode* next = child->next;
    while (SphereTreeLeaf* leaf = child->firstLeaf) {
      child->firstLeaf = leaf->next;
      leaf->prev = nullptr;
      leaf->next = target->firstLeaf;
      if (target->firstLeaf) target->firstLeaf->prev = leaf;
      target->firstLeaf = leaf;
      // The target's leafCount needs no change, since it already covered the whole subtree.
      leaf->parent = target;
    }
    collapseInto(target, child);
    if (child->queueLink != child) {
      // Still waiting in its refit queue: leave it empty and detached, to be freed when its entry comes up.
      child->parent = &root_;
      child->prev = child->next = child;
      child->leafCount = 0;
      child->radius = -1;
    } else {
      nodePool_.free(child);
    }
    child = next;
  }
}

// Needs at least one child or leaf, which update() checks, as the centre divides by their number.
// That centre is a plain mean in which a child counts once however many leaves it holds.
void SphereTree::refitNode(SphereTreeNode* node) {
  if (node->firstChild && node->leafCount <= static_cast<uint32_t>(splitThreshold_)) collapseInto(node, node);

  Vector3 sum;
  int count = 0;
  for (SphereTreeNode* c = node->firstChild; c; c = c->next, ++count) sum += c->centre;
  for (SphereTreeLeaf* l = node->firstLeaf; l; l = l->next, ++count) sum += l->centre;
  const Vector3 centre = sum / static_cast<float>(count);

  float extent = 0;
  for (SphereTreeNode* c = node->firstChild; c; c = c->next)
    extent = std::max(extent, length(c->centre - centre) + c->radius);
  for (SphereTreeLeaf* l = node->firstLeaf; l; l = l->next)
    extent = std::max(extent, length(l->centre - centre) + l->radius);

  // With level radius 50 and slack 5, an extent of 30 gives radius 35, 48 gives 50 and 60 stays
  // 60.
  const Level& level = levels_[node->level];
  node->centre = centre;
  // The level's radius caps the slack only: a node always contains what it holds, so queries that prune by
  // node spheres never lose a leaf.
  node->radius = std::max(extent, std::min(extent + level.slack, level.radius));
}

// Resumes a depth-first walk from the cursor alone, using parent and sibling links instead of a
// stack. A null node starts the walk, a node with a leaf continues after that leaf, and a node
// without one means exhausted. A node that fails the filter is skipped with its whole subtree, so
// the filter must accept any sphere that encloses an accepted leaf.
template <class Filter>
SphereTreeLeaf* SphereTree::nextFiltered(SphereTreeCursor& cursor, const Filter& passes) {
  SphereTreeNode* node = cursor.node;
  SphereTreeLeaf* leaf = nullptr;
  if (!node) {
    node = &root_;
    leaf = root_.firstLeaf;
  } else if (cursor.leaf) {
    leaf = cursor.leaf->next;
  } else {
    return nullptr;  // exhausted
  }
  for (;;) {
    for (; leaf; leaf = leaf->next) {
      if (passes(leaf->centre, leaf->radius)) {
        cursor.node = node;
        cursor.leaf = leaf;
        return leaf;
      }
    }
    SphereTreeNode* nextNode = nullptr;
    for (SphereTreeNode* child = node->firstChild; child && !nextNode; child = child->next) {
      if (passes(child->centre, child->radius)) nextNode = child;
    }
    // With no child to enter, the walk climbs and takes the first later sibling that passes, at
    // the nearest level that has one.
    for (SphereTreeNode* n = node; !nextNode && n != &root_; n = n->parent) {
      for (SphereTreeNode* sibling = n->next; sibling && !nextNode; sibling = sibling->next) {
        if (passes(sibling->centre, sibling->radius)) nextNode = sibling;
      }
    }
    if (!nextNode) {
      // The root with a null leaf marks the end, so a further call returns null instead of
      // starting over.
      cursor.node = &root_;
      cursor.leaf = nullptr;
      return nullptr;
    }
    node = nextNode;
    leaf = node->firstLeaf;
  }
}

SphereTreeLeaf* SphereTree::nextLeaf(SphereTreeCursor& cursor) {
  return nextFiltered(cursor, [](Vector3, float) { return true; });
}

SphereTreeLeaf* SphereTree::nextLeafInSphere(SphereTreeCursor& cursor, const Sphere& sphere) {
  return nextFiltered(cursor,
                      [&sphere](Vector3 c, float r) { return spheresOverlap(c, r, sphere.centre, sphere.radius); });
}

SphereTreeLeaf* SphereTree::nextLeafOnSegment(SphereTreeCursor& cursor, const Segment& segment) {
  return nextFiltered(cursor, [&segment](Vector3 c, float r) { return segmentHitsSphere(Sphere{c, r}, segment); });
}

SphereTreeLeaf* SphereTree::nextLeafNearSegment(SegmentCapsuleCursor& cursor) {
  const Vector3 start = cursor.start;
  const Vector3 d = cursor.direction;
  const float inverseLengthSq = cursor.inverseLengthSquared;
  const float distance = cursor.distance;
  return nextFiltered(cursor, [=](Vector3 c, float r) {
    // Clamping picks the segment's nearest point: from x = 0 to x = 10, a centre at x = 15 gives
    // 1.5, clamped to 1, and so distance 5.
    const float t = std::clamp(dot(c - start, d) * inverseLengthSq, 0.0f, 1.0f);
    const float reach = distance + r;
    return lengthSquared(c - (start + d * t)) <= reach * reach;
  });
}

void SphereTree::leafVsSubtree(SphereTreeLeaf* leaf, SphereTreeNode* node, SphereTreePairCallback callback, void* data,
                               int& calls) {
  for (SphereTreeNode* child = node->firstChild; child; child = child->next) {
    if (spheresOverlap(child->centre, child->radius, leaf->centre, leaf->radius))
      leafVsSubtree(leaf, child, callback, data, calls);
  }
  for (SphereTreeLeaf* other = node->firstLeaf; other; other = other->next) {
    if (other != leaf && spheresOverlap(leaf->centre, leaf->radius, other->centre, other->radius)) {
      callback(leaf->user, other->user, data);
      ++calls;
    }
  }
}

// With one node given twice, its own leaves are tested against its whole subtree, then each child
// against itself and its later siblings, so no two children are compared twice. With two nodes,
// the own leaves of each are tested against the other's subtree before their children are paired.
int SphereTree::forEachPair(SphereTreeNode* a, SphereTreeNode* b, SphereTreePairCallback callback, void* data) {
  int calls = 0;
  if (a == b) {
    for (SphereTreeLeaf* leaf = a->firstLeaf; leaf; leaf = leaf->next) leafVsSubtree(leaf, a, callback, data, calls);
    for (SphereTreeNode* x = a->firstChild; x; x = x->next) {
      calls += forEachPair(x, x, callback, data);
      for (SphereTreeNode* y = x->next; y; y = y->next) {
        if (spheresOverlap(x->centre, x->radius, y->centre, y->radius)) calls += forEachPair(x, y, callback, data);
      }
    }
    return calls;
  }
  for (SphereTreeLeaf* leaf = a->firstLeaf; leaf; leaf = leaf->next) {
    if (spheresOverlap(leaf->centre, leaf->radius, b->centre, b->radius)) leafVsSubtree(leaf, b, callback, data, calls);
  }
  for (SphereTreeLeaf* leaf = b->firstLeaf; leaf; leaf = leaf->next) {
    if (spheresOverlap(leaf->centre, leaf->radius, a->centre, a->radius)) leafVsSubtree(leaf, a, callback, data, calls);
  }
  for (SphereTreeNode* x = a->firstChild; x; x = x->next) {
    for (SphereTreeNode* y = b->firstChild; y; y = y->next) {
      if (spheresOverlap(x->centre, x->radius, y->centre, y->radius)) calls += forEachPair(x, y, callback, data);
    }
  }
  return calls;
}

}  // namespace karvossa
