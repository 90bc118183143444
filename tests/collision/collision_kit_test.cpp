// Hand cases of the collision kit: tree structure, culling by stored winding, boxes inside meshes, surface
// contact (not box overlap) between trees, empty models.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "collision/aabb_tree_collider.h"
#include "collision/obb_collider.h"
#include "collision/primitive_tests.h"
#include "collision/ray_collider.h"
#include "collision/sphere_collider.h"
#include "tests/collision/test_meshes.h"

namespace karvossa {
namespace {

// Compares the low and high face on each axis. Faces may coincide, and the 1e-5 slack absorbs the
// rounding of storing a box as centre and half-size.
bool contains(const CollisionModel::Node& outer, const CollisionModel::Node& inner) {
  for (int axis = 0; axis < 3; ++axis) {
    if (inner.centre[axis] - inner.extents[axis] < outer.centre[axis] - outer.extents[axis] - 1e-5f) return false;
    if (inner.centre[axis] + inner.extents[axis] > outer.centre[axis] + outer.extents[axis] + 1e-5f) return false;
  }
  return true;
}

TEST(CollisionModelTest, OneLeafPerTriangleAndNestedBoxes) {
  Random random(5);
  const test::TestMesh mesh(test::randomSoup(random, 37, 3, 1));
  const auto& nodes = mesh.model.nodes();
  // A binary tree with one triangle per leaf and two children per inner node has n leaves and n -
  // 1 inner nodes, here 37 + 36 = 73.
  ASSERT_EQ(nodes.size(), 2u * 37 - 1);
  std::vector<int> seen(37, 0);
  for (uint32_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].isLeaf()) {
      ++seen[nodes[i].triangle()];
      for (int k = 0; k < 3; ++k) {
        const Vector3 p = mesh.vertices[3 * nodes[i].triangle() + k];
        const Vector3 offset = p - nodes[i].centre;
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::fabs(offset[axis]), nodes[i].extents[axis] + 1e-5f);
      }
    } else {
      // The first child is stored directly behind its parent and only the second is reached
      // through an index, so the order of the node array is part of what is tested.
      EXPECT_TRUE(contains(nodes[i], nodes[i + 1]));
      EXPECT_TRUE(contains(nodes[i], nodes[nodes[i].secondChild()]));
    }
  }
  for (int count : seen) EXPECT_EQ(count, 1);
}

TEST(CollisionModelTest, EmptyModelTouchesNothing) {
  // Both counts are zero here, so build() has to cope with a mesh without any triangles.
  const test::TestMesh empty(test::Soup{});
  EXPECT_TRUE(empty.model.empty());
  const test::TestMesh box(test::boxSoup({1, 1, 1}));

  RayCollider ray;
  EXPECT_FALSE(ray.collide({{0, 0, -5}, {0, 0, 1}}, empty.model));
  SphereCollider sphere;
  EXPECT_FALSE(sphere.collide({}, 10, empty.model));
  OBBCollider obb;
  EXPECT_FALSE(obb.collide({{}, {10, 10, 10}, Matrix3(1)}, empty.model));
  AABBTreeCollider tree;
  // The empty model is tried on each side, since the walk may treat its two trees differently.
  EXPECT_FALSE(tree.collide(empty.model, nullptr, box.model, nullptr));
  EXPECT_FALSE(tree.collide(box.model, nullptr, empty.model, nullptr));
}

TEST(RayColliderTest, CullsByStoredWinding) {
  const test::TestMesh box(test::boxSoup({1, 1, 1}));
  // Culling is not set, so the first queries rely on it being on by default.
  RayCollider collider;
  collider.setMaxDistance(10);
  RayHit closest;
  collider.setHitCallback(keepClosestHit(closest));

  // From outside the front face of +z is hit at distance 4.
  ASSERT_TRUE(collider.collide({{0.2f, 0.3f, 5}, {0, 0, -1}}, box.model));
  // The ray also leaves through -z at distance 6, within the limit of 10, and culling drops that
  // hit. As x and y differ, the ray misses the diagonal shared by the two triangles of the face.
  EXPECT_EQ(collider.hitCount(), 1u);
  EXPECT_FLOAT_EQ(closest.distance, 4);
  // boxSoup() adds two triangles per face in the order +x, -x, +y, -y, +z, -z, so +z owns 8 and 9.
  EXPECT_TRUE(closest.triangle == 8 || closest.triangle == 9) << closest.triangle;
  Vector3 p0, p1, p2;
  box.mesh.corners(closest.triangle, p0, p1, p2);
  // This fixes the meaning of the hit coordinates: u weighs the edge to the second corner and v
  // the edge to the third.
  const Vector3 point = p0 + (p1 - p0) * closest.u + (p2 - p0) * closest.v;
  EXPECT_NEAR(point.x, 0.2f, 1e-5f);
  EXPECT_NEAR(point.y, 0.3f, 1e-5f);
  EXPECT_NEAR(point.z, 1, 1e-5f);

  // Leaving from inside meets only back faces.
  EXPECT_FALSE(collider.collide({{0.2f, 0.3f, 0}, {0, 0, 1}}, box.model));
  collider.setCulling(false);
  EXPECT_TRUE(collider.collide({{0.2f, 0.3f, 0}, {0, 0, 1}}, box.model));
  EXPECT_EQ(collider.hitCount(), 1u);

  // Short of the box, nothing; a world matrix moves the box into the way.
  collider.setMaxDistance(3.9f);
  EXPECT_FALSE(collider.collide({{0.2f, 0.3f, 5}, {0, 0, -1}}, box.model));
  // Moved by 2, the front face lies at z = 3, only 2 from the origin of the ray and so within 3.9.
  const Matrix4 world = Matrix4::fromRotationTranslation(Matrix3(1), {0, 0, 2});
  EXPECT_TRUE(collider.collide({{0.2f, 0.3f, 5}, {0, 0, -1}}, box.model, &world));
}

TEST(RayColliderTest, HugeMaximumDistanceStillFindsHits) {
  const test::TestMesh box(test::boxSoup({1, 1, 1}));
  RayCollider collider;
  collider.setCulling(false);
  // The square of 1e30 is beyond the float range, and adding 1e30 to a coordinate of ordinary size
  // loses that coordinate. A box test that does either would miss the mesh.
  collider.setMaxDistance(1e30f);
  // From inside, only the exit at y = 1 is met. From y = -50 the ray both enters and leaves, which
  // gives two hits.
  EXPECT_TRUE(collider.collide({{0.1f, 0.2f, 0.3f}, {0, 1, 0}}, box.model));
  EXPECT_EQ(collider.hitCount(), 1u);
  EXPECT_TRUE(collider.collide({{0.1f, -50, 0.3f}, {0, 1, 0}}, box.model));
  EXPECT_EQ(collider.hitCount(), 2u);
}

TEST(OBBColliderTest, BoxInsideMeshTouchesNothing) {
  const test::TestMesh box(test::boxSoup({2, 2, 2}));
  OBBCollider collider;
  // A corner of the unit box reaches 1.73 from its centre, so with the offset of 0.1 it stays
  // within 1.83 of the origin and inside the walls at 2, however it is turned. At 1.5 the wall is
  // only 0.5 away, less than the box reaches in any direction.
  const Matrix3 turned = Matrix3::fromAxisAngle(0.6f, Vector3(1, 2, 3).normalized());
  EXPECT_FALSE(collider.collide({{0.1f, 0, 0}, {1, 1, 1}, turned}, box.model));
  EXPECT_TRUE(collider.collide({{1.5f, 0, 0}, {1, 1, 1}, turned}, box.model));
  // Touching a face from outside counts.
  EXPECT_TRUE(collider.collide({{3, 0, 0}, {1, 1, 1}, Matrix3(1)}, box.model));
  EXPECT_FALSE(collider.collide({{3.01f, 0, 0}, {1, 1, 1}, Matrix3(1)}, box.model));
}

TEST(SphereColliderTest, DistanceDecidesAndInsideTouchesNothing) {
  const test::TestMesh box(test::boxSoup({1, 1, 1}));
  SphereCollider collider;
  EXPECT_FALSE(collider.collide({0, 0, 0}, 0.9f, box.model));
  EXPECT_TRUE(collider.collide({0, 0, 1.5f}, 0.5f, box.model));
  // The nearest point (0, 0, 1) lies on the diagonal of the face, so both triangles are exactly
  // 0.5 away.
  EXPECT_EQ(collider.touchedTriangles().size(), 2u);  // the two triangles of +z
  EXPECT_FALSE(collider.collide({0, 0, 1.5f}, 0.49f, box.model));
  // The face moves to z = 1.5, right through the centre of the sphere, so the radius that just
  // failed now touches.
  const Matrix4 world = Matrix4::fromRotationTranslation(Matrix3(1), {0, 0, 0.5f});
  EXPECT_TRUE(collider.collide({0, 0, 1.5f}, 0.49f, box.model, &world));
}

TEST(AABBTreeColliderTest, SurfaceContactNotBoxOverlap) {
  const test::TestMesh outer(test::boxSoup({2, 2, 2}));
  const test::TestMesh inner(test::boxSoup({1, 1, 1}));
  AABBTreeCollider collider;
  // Nested surfaces do not meet although every box overlaps.
  EXPECT_FALSE(collider.collide(outer.model, nullptr, inner.model, nullptr));

  // A flat box turned 45 degrees about z, its edge just short of the cube's +x face, then through it.
  const test::TestMesh slab(test::boxSoup({1, 1, 0.5f}));
  // After an eighth of a turn a corner of the slab points along -x and reaches sqrt(2) from its
  // centre. The first position leaves a gap of 0.02 to the face at x = 1, and the second pushes
  // the edge 0.1 through it.
  const Matrix3 turned = Matrix3::fromAxisAngle(0.78539816f, {0, 0, 1});
  const Matrix4 apart = Matrix4::fromRotationTranslation(turned, {1 + std::sqrt(2.0f) + 0.02f, 0.3f, 0});
  EXPECT_FALSE(collider.collide(inner.model, nullptr, slab.model, &apart));
  const Matrix4 crossing = Matrix4::fromRotationTranslation(turned, {1 + std::sqrt(2.0f) - 0.1f, 0.3f, 0});
  ASSERT_TRUE(collider.collide(inner.model, nullptr, slab.model, &crossing));
  // At x = 1 the wedge covers y from 0.2 to 0.4 and z from -0.5 to 0.5, well away from the other
  // faces, so only triangles 0 and 1 can be cut.
  for (const TrianglePair& pair : collider.pairs()) {
    EXPECT_TRUE(pair.first == 0 || pair.first == 1) << "only the +x face of the cube";
  }
}

TEST(PrimitiveTest, TriangleTouchingBoxCountsAndMissesDoNot) {
  const Vector3 extents(1, 1, 1);
  // One edge lies in the plane x = 1 of the box face, so contact without depth counts as overlap.
  EXPECT_TRUE(triangleOverlapsBox({1, -2, 0}, {1, 2, 0}, {3, 0, 0}, extents));
  EXPECT_FALSE(triangleOverlapsBox({1.01f, -2, 0}, {1.01f, 2, 0}, {3, 0, 0}, extents));
  // Near a corner: the boxes overlap, the plane of the triangle does not reach the box.
  EXPECT_FALSE(triangleOverlapsBox({3.1f, 0, 0}, {0, 3.1f, 0}, {0, 0, 3.1f}, extents));
  // The triangle lies in the plane x + y + z = 3.1. The corner (1, 1, 1) sums to 3 and falls
  // short, while (1, 1, 1.2) sums to 3.2 and crosses it.
  EXPECT_TRUE(triangleOverlapsBox({3.1f, 0, 0}, {0, 3.1f, 0}, {0, 0, 3.1f}, {1, 1, 1.2f}));
}

}  // namespace
}  // namespace karvossa
