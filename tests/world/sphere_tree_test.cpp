/*
 * Checks SphereTree by its visible structure and by the answers its queries give. Hand-made
 * layouts pin down one rule each: splitting, depth by radius, removal, moving, resizing and
 * collapsing. A seeded random test then compares each query and the pair walk with a plain loop
 * over the leaves. Edits may leave work in a queue, so the tests call update() before they judge
 * the final shape, usually through checkSubtree. The tree creates the leaves in insert(), and the
 * tests keep raw pointers that they stop using after remove().
 */
#include "world/sphere_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "base/random.h"

namespace karvossa {
namespace {

constexpr int kLevels = 8;

// The expected level radii follow from 512 and 0.6: level 1 is 512, level 0 is 512 / 0.6 = 853.33,
// and each deeper level is 0.6 times the one above, down to 23.89 at level 7.
SphereTree makeWorldTree() { return SphereTree(kLevels, 512, 0.1f, 8, 0.6f); }

// Compares squares to avoid a square root. Touching counts: radii 1 and 1 with centres 2 apart
// give 4 >= 4.
bool overlaps(const SphereTreeLeaf* a, const SphereTreeLeaf* b) {
  const float r = a->radius + b->radius;
  return r * r >= lengthSquared(a->centre - b->centre);
}

// The leaves a walk returns, each checked to be returned once.
template <class Next>
std::set<const SphereTreeLeaf*> collect(Next next) {
  // The cursor lives in the caller's lambda, so calling next() again continues the walk; the loop
  // ends only when it returns null.
  std::set<const SphereTreeLeaf*> found;
  while (const SphereTreeLeaf* leaf = next()) EXPECT_TRUE(found.insert(leaf).second) << "leaf returned twice";
  return found;
}

// Whether every leaf lies inside the sphere of each of its ancestors below the root (what lets queries prune
// by node spheres) and the leaf counts add up; gives the subtree's count.
uint32_t checkSubtree(const SphereTreeNode* node, const SphereTreeNode* root) {
  // The root is passed down unchanged so that the ancestor walk knows where to stop. Leaves
  // directly under it skip the containment check, which is why a leaf of any size or position may
  // sit there.
  uint32_t count = 0;
  for (const SphereTreeLeaf* leaf = node->firstLeaf; leaf; leaf = leaf->next) {
    EXPECT_EQ(leaf->parent, node);
    for (const SphereTreeNode* n = node; n != root; n = n->parent) {
      // The slack, a ten-thousandth of the node's radius plus 0.001, absorbs float rounding for
      // both large and small nodes.
      EXPECT_LE(length(leaf->centre - n->centre) + leaf->radius, n->radius * 1.0001f + 1e-3f);
    }
    ++count;
  }
  for (const SphereTreeNode* child = node->firstChild; child; child = child->next) {
    EXPECT_EQ(child->parent, node);
    EXPECT_EQ(child->level, node->level + 1);
    count += checkSubtree(child, root);
  }
  EXPECT_EQ(count, node->leafCount);
  return count;
}

// Puts the smaller pointer first, so that (a, b) and (b, a) become the same map key.
std::pair<void*, void*> unordered(void* a, void* b) { return a < b ? std::pair(a, b) : std::pair(b, a); }

int depthOf(const SphereTreeLeaf* leaf) { return leaf->parent->level; }

TEST(SphereTreeTest, LevelRadiiShrinkByTheRatioFromTheTopRadius) {
  SphereTree tree = makeWorldTree();
  const float expected[kLevels] = {853.333f, 512, 307.2f, 184.32f, 110.592f, 66.355f, 39.813f, 23.888f};
  ASSERT_EQ(tree.levelCount(), kLevels);
  for (int i = 0; i < kLevels; ++i) EXPECT_NEAR(tree.levelRadius(i), expected[i], 0.01f) << "level " << i;
}

TEST(SphereTreeTest, EightLeavesStayUnderTheRootAndTheNinthSplitsIt) {
  SphereTree tree = makeWorldTree();
  std::vector<SphereTreeLeaf*> leaves;
  // Eight leaves are the most a node keeps before it is split, so update() has nothing to do here.
  for (int i = 0; i < 8; ++i) leaves.push_back(tree.insert(Vector3(i * 10.0f, 0, 0), 1));
  tree.update();
  EXPECT_EQ(tree.nodeCount(), 0);
  for (const SphereTreeLeaf* leaf : leaves) EXPECT_EQ(leaf->parent, tree.root());

  // The ninth insert only queues the root's leaves; nodes appear in update(). A leaf whose
  // queueLink points to itself is not queued.
  leaves.push_back(tree.insert(Vector3(90, 0, 0), 1));
  for (const SphereTreeLeaf* leaf : leaves) EXPECT_NE(leaf->queueLink, leaf) << "every leaf of the root is queued";
  EXPECT_EQ(tree.nodeCount(), 0);
  tree.update();
  EXPECT_GT(tree.nodeCount(), 0);
  for (const SphereTreeLeaf* leaf : leaves) {
    EXPECT_EQ(leaf->queueLink, leaf);
    EXPECT_GE(depthOf(leaf), 1);
  }
  checkSubtree(tree.root(), tree.root());
}

TEST(SphereTreeTest, LeafRadiusLimitsHowDeepItGoes) {
  struct Case {
    float radius;
    int deepest;
  };
  // A leaf goes no deeper than the last level whose radius exceeds its own. Radius 30 fits level 6
  // (39.81) but not level 7 (23.89); 512 does not fit below the root because level 1 is exactly
  // 512; radius 1 is stopped only by the last level.
  for (const Case c : {Case{512, 0}, Case{600, 0}, Case{30, 6}, Case{1, 7}}) {
    SphereTree tree = makeWorldTree();
    std::vector<SphereTreeLeaf*> leaves;
    // Forty leaves within 0.4 units crowd each node they enter, so they sink until the radius or
    // the last level stops them.
    for (int i = 0; i < 40; ++i) leaves.push_back(tree.insert(Vector3(0.01f * i, 0, 0), c.radius));
    tree.update();
    int deepest = 0;
    for (const SphereTreeLeaf* leaf : leaves) deepest = std::max(deepest, depthOf(leaf));
    EXPECT_EQ(deepest, c.deepest) << "radius " << c.radius;
    checkSubtree(tree.root(), tree.root());
  }
}

TEST(SphereTreeTest, LeafRemovedWhileQueuedIsFreedAndNeverPlaced) {
  SphereTree tree = makeWorldTree();
  std::vector<SphereTreeLeaf*> leaves;
  // Nine leaves overfill the root, which leaves them queued as the removal below needs.
  for (int i = 0; i < 9; ++i) leaves.push_back(tree.insert(Vector3(i * 5.0f, 0, 0), 1));
  ASSERT_NE(leaves[4]->queueLink, leaves[4]);
  tree.remove(leaves[4]);
  EXPECT_EQ(tree.leafCount(), 9) << "a queued leaf waits for the queue";
  tree.update();
  EXPECT_EQ(tree.leafCount(), 8);
  EXPECT_EQ(tree.root()->leafCount, 8u);
  checkSubtree(tree.root(), tree.root());
}

TEST(SphereTreeTest, MoveInsideAllAncestorsChangesNothing) {
  SphereTree tree = makeWorldTree();
  std::vector<SphereTreeLeaf*> leaves;
  // More than eight leaves are needed here, or the leaf would stay under the root and have no
  // ancestors to leave.
  for (int i = 0; i < 20; ++i) leaves.push_back(tree.insert(Vector3(i * 2.0f, 0, 0), 1));
  tree.update();
  SphereTreeLeaf* leaf = leaves[10];
  SphereTreeNode* parent = leaf->parent;
  ASSERT_NE(parent, tree.root());
  const uint32_t count = parent->leafCount;
  tree.move(leaf, leaf->centre + Vector3(0, 0.001f, 0));
  EXPECT_EQ(leaf->parent, parent);
  EXPECT_EQ(parent->leafCount, count);
  EXPECT_EQ(leaf->queueLink, leaf);
  EXPECT_EQ(parent->queueLink, parent);

  // The return to the root happens inside move() itself, before update(); only the placing in a
  // new node waits for the queue.
  tree.move(leaf, Vector3(5000, 0, 0));
  EXPECT_EQ(leaf->parent, tree.root()) << "a leaf that left its ancestors goes back to the root";
  tree.update();
  checkSubtree(tree.root(), tree.root());
}

TEST(SphereTreeTest, ResizeKeepsALeafInItsNodeUntilItOutgrowsTheLevel) {
  struct Case {
    float radius;
    bool stays;
    int depthAfterUpdate;
  };
  // Level 5 holds radii from 39.81 up to 66.36.
  for (const Case c : {Case{40, true, 5}, Case{60, true, 5}, Case{70, false, 4}}) {
    SphereTree tree = makeWorldTree();
    // The small leaves overfill the nodes on the way down; without them the leaf of radius 40
    // would stay under the root and never reach level 5.
    for (int i = 0; i < 40; ++i) tree.insert(Vector3(0.5f * i, 0, 0), 1);
    SphereTreeLeaf* leaf = tree.insert(Vector3(3, 0, 0), 40);
    tree.update();
    SphereTreeNode* parent = leaf->parent;
    ASSERT_EQ(depthOf(leaf), 5);

    // Radius 60 is still below level 5's 66.36, so the leaf keeps its node. Radius 70 exceeds it:
    // the leaf loses its parent at once and reaches level 4 (110.59) in update().
    tree.resize(leaf, c.radius);
    EXPECT_EQ(leaf->parent == parent, c.stays) << "radius " << c.radius;
    if (c.stays) {
      EXPECT_EQ(leaf->queueLink, leaf) << "radius " << c.radius << " is not placed again";
    }
    tree.update();
    EXPECT_EQ(depthOf(leaf), c.depthAfterUpdate) << "radius " << c.radius;
    checkSubtree(tree.root(), tree.root());
  }
}

TEST(SphereTreeTest, EmptiedNodesAreFreedAndSmallSubtreesCollapse) {
  SphereTree tree = makeWorldTree();
  std::vector<SphereTreeLeaf*> leaves;
  for (int i = 0; i < 30; ++i) leaves.push_back(tree.insert(Vector3(i * 0.5f, 0, 0), 1));
  tree.update();
  ASSERT_GT(tree.nodeCount(), 1);
  // Stops at eight, the number one node can hold without being split, so the descendants are no
  // longer needed.
  while (leaves.size() > 8) {
    tree.remove(leaves.back());
    leaves.pop_back();
  }
  tree.update();
  // The node holding the remaining eight has absorbed its descendants.
  const SphereTreeNode* holder = leaves[0]->parent;
  for (const SphereTreeLeaf* leaf : leaves) EXPECT_EQ(leaf->parent, holder);
  EXPECT_EQ(holder->firstChild, nullptr);
  checkSubtree(tree.root(), tree.root());

  for (SphereTreeLeaf* leaf : leaves) tree.remove(leaf);
  tree.update();
  EXPECT_EQ(tree.nodeCount(), 0);
  EXPECT_EQ(tree.leafCount(), 0);
  EXPECT_EQ(tree.root()->firstChild, nullptr);
}

// Matches the callback forEachPair expects. It receives the user pointers of the two leaves, and
// data must point to the vector that collects them.
void countPair(void* first, void* second, void* data) {
  static_cast<std::vector<std::pair<void*, void*>>*>(data)->emplace_back(first, second);
}

TEST(SphereTreeTest, TwoOverlappingLeavesUnderTheRootGiveBothOrders) {
  SphereTree tree = makeWorldTree();
  int a = 0, b = 0;
  tree.insert(Vector3(0, 0, 0), 1)->user = &a;
  tree.insert(Vector3(2, 0, 0), 1)->user = &b;  // touching counts
  tree.insert(Vector3(10, 0, 0), 1);
  std::vector<std::pair<void*, void*>> pairs;
  EXPECT_EQ(tree.forEachPair(tree.root(), tree.root(), countPair, &pairs), 2);
  ASSERT_EQ(pairs.size(), 2u);
  // Both orders must be reported, but which comes first is left open.
  EXPECT_TRUE((pairs[0] == std::pair<void*, void*>(&b, &a) && pairs[1] == std::pair<void*, void*>(&a, &b)) ||
              (pairs[0] == std::pair<void*, void*>(&a, &b) && pairs[1] == std::pair<void*, void*>(&b, &a)));
}

TEST(SphereTreeTest, QueriesOnAnEmptyTreeEndAtOnce) {
  SphereTree tree = makeWorldTree();
  SphereTreeCursor cursor;
  EXPECT_EQ(tree.nextLeafInSphere(cursor, Sphere{Vector3(), 1000}), nullptr);
  // Asking again with a finished cursor must give null once more and not start over.
  EXPECT_EQ(tree.nextLeafInSphere(cursor, Sphere{Vector3(), 1000}), nullptr);
  SphereTreeCursor all;
  EXPECT_EQ(tree.nextLeaf(all), nullptr);
  std::vector<std::pair<void*, void*>> pairs;
  EXPECT_EQ(tree.forEachPair(tree.root(), tree.root(), countPair, &pairs), 0);
}

TEST(SphereTreeTest, CapsuleOfZeroLengthIsASphereAtItsStart) {
  SphereTree tree = makeWorldTree();
  SphereTreeLeaf* near = tree.insert(Vector3(3, 0, 0), 1);
  tree.insert(Vector3(6, 0, 0), 1);
  // With no length to divide by, the inverse is expected to be 0, which keeps the nearest point at
  // the start. The leaf at 3 just touches, as 2 + 1 = 3; the one at 6 is out of reach.
  SegmentCapsuleCursor cursor(Vector3(), Vector3(), 2);
  EXPECT_EQ(cursor.inverseLengthSquared, 0.0f);
  EXPECT_EQ(tree.nextLeafNearSegment(cursor), near);
  EXPECT_EQ(tree.nextLeafNearSegment(cursor), nullptr);
}

// Random layouts under random edits; every query and the pair walk must match a brute-force answer.
class SphereTreeOracleTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SphereTreeOracleTest, QueriesAndPairWalkMatchBruteForce) {
  Random random(GetParam());
  SphereTree tree = makeWorldTree();
  std::vector<SphereTreeLeaf*> leaves;
  auto randomCentre = [&](float spread) {
    return Vector3(random.signedUnit() * spread, random.signedUnit() * spread, random.signedUnit() * spread);
  };
  auto randomRadius = [&] {
    const float u = random.unsignedUnit();
    // The first branch is 4000u, so u = 0.04 gives 160; the second gives 5.5 for u = 0.5. Large
    // leaves stay high in the tree while small ones sink.
    return u < 0.05f ? 200 * u * 20 : 0.5f + 20 * u * u;  // mostly small, a few large
  };
  const float spread = 300 + 300 * random.unsignedUnit();

  for (int round = 0; round < 12; ++round) {
    const int inserts = 20 + static_cast<int>(random.unsignedUnit() * 60);
    for (int i = 0; i < inserts; ++i) {
      SphereTreeLeaf* leaf = tree.insert(randomCentre(spread), randomRadius());
      // The pair walk hands out user pointers, so pointing each leaf at itself lets the checks
      // below cast them back to leaves.
      leaf->user = leaf;
      leaves.push_back(leaf);
    }
    for (SphereTreeLeaf* leaf : leaves) {
      // Three in ten leaves drift a little, one in ten jumps anywhere and 15 in a hundred are
      // resized, half of those with a negated radius. Leaves inserted this round may still be
      // queued when they are edited.
      const float action = random.unsignedUnit();
      if (action < 0.3f) {
        tree.move(leaf, leaf->centre + randomCentre(15));
      } else if (action < 0.4f) {
        tree.move(leaf, randomCentre(spread));
      } else if (action < 0.55f) {
        tree.resize(leaf, randomRadius() * (random.unsignedUnit() < 0.5f ? -1 : 1));
      }
    }
    const int removals = static_cast<int>(random.unsignedUnit() * leaves.size() * 0.3f);
    for (int i = 0; i < removals && !leaves.empty(); ++i) {
      const size_t index = static_cast<size_t>(random.unsignedUnit() * leaves.size());
      tree.remove(leaves[index]);
      leaves.erase(leaves.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Must come before the count: removed leaves that were still queued are counted until the
    // queue has run.
    tree.update();
    ASSERT_EQ(tree.leafCount(), static_cast<int>(leaves.size()));
    checkSubtree(tree.root(), tree.root());

    SphereTreeCursor all;
    EXPECT_EQ(collect([&] { return tree.nextLeaf(all); }).size(), leaves.size());

    for (int q = 0; q < 10; ++q) {
      const Sphere sphere{randomCentre(spread), 5 + 100 * random.unsignedUnit()};
      const Segment segment(randomCentre(spread), randomCentre(spread));
      const float capsule = 30 * random.unsignedUnit();
      std::set<const SphereTreeLeaf*> inSphere, onSegment, nearSegment;
      for (const SphereTreeLeaf* leaf : leaves) {
        const float r = leaf->radius + sphere.radius;
        // The expected sets come from testing each leaf directly, without the tree, so a subtree
        // pruned wrongly shows up as a difference.
        if (r * r >= lengthSquared(leaf->centre - sphere.centre)) inSphere.insert(leaf);
        if (segmentHitsSphere(Sphere{leaf->centre, leaf->radius}, segment)) onSegment.insert(leaf);
        if (segmentHitsSphere(Sphere{leaf->centre, leaf->radius + capsule}, segment)) nearSegment.insert(leaf);
      }
      SphereTreeCursor sphereCursor, segmentCursor;
      // This cursor carries the segment and radius itself, while the other two queries take their
      // shape on each call.
      SegmentCapsuleCursor capsuleCursor(segment.start, segment.end, capsule);
      EXPECT_EQ(collect([&] { return tree.nextLeafInSphere(sphereCursor, sphere); }), inSphere);
      EXPECT_EQ(collect([&] { return tree.nextLeafOnSegment(segmentCursor, segment); }), onSegment);
      // The capsule filter and the segment test round differently on borderline leaves; compare with a margin.
      const auto found = collect([&] { return tree.nextLeafNearSegment(capsuleCursor); });
      // A leaf the walk missed is accepted only if a radius 0.001 smaller would miss the segment
      // too; the next loop does the reverse for extra leaves.
      for (const SphereTreeLeaf* leaf : nearSegment) {
        if (!found.count(leaf)) {
          EXPECT_FALSE(segmentHitsSphere(Sphere{leaf->centre, leaf->radius + capsule - 1e-3f}, segment));
        }
      }
      for (const SphereTreeLeaf* leaf : found) {
        if (!nearSegment.count(leaf)) {
          EXPECT_TRUE(segmentHitsSphere(Sphere{leaf->centre, leaf->radius + capsule + 1e-3f}, segment));
        }
      }
    }

    std::map<std::pair<void*, void*>, int> reported;
    std::vector<std::pair<void*, void*>> pairs;
    const int calls = tree.forEachPair(tree.root(), tree.root(), countPair, &pairs);
    EXPECT_EQ(calls, static_cast<int>(pairs.size()));
    for (auto [first, second] : pairs) {
      EXPECT_NE(first, second);
      EXPECT_TRUE(overlaps(static_cast<SphereTreeLeaf*>(first), static_cast<SphereTreeLeaf*>(second)));
      ++reported[unordered(first, second)];
    }
    size_t expected = 0;
    for (size_t i = 0; i < leaves.size(); ++i) {
      // Starting j after i counts each pair once, to match the unordered keys.
      for (size_t j = i + 1; j < leaves.size(); ++j) {
        if (!overlaps(leaves[i], leaves[j])) continue;
        ++expected;
        const auto key = unordered(leaves[i], leaves[j]);
        ASSERT_TRUE(reported.count(key)) << "missed an overlapping pair in round " << round;
        // A pair may be reported once or in both orders, but not more often.
        EXPECT_LE(reported[key], 2);
      }
    }
    // Each expected pair was found above, so equal sizes also prove that no others were reported.
    EXPECT_EQ(reported.size(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SphereTreeOracleTest, ::testing::Values(1u, 7u, 42u, 1234u, 99991u, 0xC0FFEEu));

}  // namespace
}  // namespace karvossa
