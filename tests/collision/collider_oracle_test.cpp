// Every collider against a brute-force loop over all triangles, on random poses of generated meshes. The
// loops run the kit's own leaf tests, so any difference comes from the tree walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "base/geometry.h"
#include "collision/aabb_tree_collider.h"
#include "collision/obb_collider.h"
#include "collision/primitive_tests.h"
#include "collision/ray_collider.h"
#include "collision/rigid_frame.h"
#include "collision/sphere_collider.h"
#include "tests/collision/test_meshes.h"

namespace karvossa {
namespace {

// expectSomeTouch() turns this count into bounds: with 300 poses at least 61 must touch and at
// least one must miss.
constexpr int kPoses = 300;
// Lower than kPoses because the pair loop is quadratic: the rock has 2 * 16 * 11 = 352 triangles
// and its partner 2 * 12 * 7 = 168, so one pose takes 59,136 triangle tests.
constexpr int kTreePoses = 200;

// One placement in two forms. The colliders are given the matrix and the brute-force loops use the
// frame, so the two must describe the same transform.
struct Pose {
  Matrix4 world;
  RigidFrame frame;
};

Pose randomPose(Random& random, float spread) {
  Pose pose;
  pose.world = Matrix4::fromRotationTranslation(randomOrientation(random), randomPointInBall(random) * spread);
  pose.frame = RigidFrame::fromWorldMatrix(&pose.world);
  return pose;
}

// Reads the vertices without the index array, which works because TestMesh fills its indices with
// 0, 1, 2 and so on. Triangle 4, for example, owns vertices 12 to 14.
Vector3 cornerOf(const test::TestMesh& mesh, uint32_t t, int k) { return mesh.vertices[3 * t + k]; }

// Drops order and duplicates, so a caller that cares about duplicates must also compare sizes.
std::set<uint32_t> asSet(const std::vector<uint32_t>& list) { return {list.begin(), list.end()}; }

// A collider's touched list against the brute-force set, then its first-contact answer.
template <class Collider, class Collide>
void expectTouched(const Collide& collide, const std::set<uint32_t>& expected, int pose) {
  // The set comparison alone would accept a triangle reported twice, since {4, 4} and {4} become
  // the same set. The size check on the raw list closes that gap.
  Collider all;
  EXPECT_EQ(collide(all), !expected.empty());
  EXPECT_EQ(asSet(all.touchedTriangles()), expected) << "pose " << pose;
  EXPECT_EQ(all.touchedTriangles().size(), expected.size()) << "no triangle twice";
  Collider first;
  first.setFirstContact(true);
  EXPECT_EQ(collide(first), !expected.empty());
  // Which triangle is met first depends on the walk, so only the yes or no answer and the length
  // of the list are checked in this mode.
  EXPECT_LE(first.touchedTriangles().size(), 1u);
}

// The random poses must give both answers often.
void expectSomeTouch(int touching, int poses) {
  // A test whose poses all missed, or all touched, could pass with a collider that gives a
  // constant answer.
  EXPECT_GT(touching, poses / 5);
  EXPECT_LT(touching, poses);
}

class ColliderOracleTest : public testing::TestWithParam<int> {
 protected:
  // 0: a closed rock, 1: a box, 2: a random soup.
  test::Soup soup() {
    // Seeded from the parameter alone, so each test that calls soup() for one parameter gets the
    // same mesh, whatever its own pose generator does.
    Random random(77 + GetParam());
    switch (GetParam()) {
      case 0:
        return test::rockSoup(random, 2.0f, 12, 16, 0.3f);
      case 1:
        return test::boxSoup({1.5f, 0.7f, 2.2f});
      default:
        return test::randomSoup(random, 200, 2.0f, 0.6f);
    }
  }
};

TEST_P(ColliderOracleTest, RayMatchesBruteForce) {
  const test::TestMesh mesh(soup());
  Random random(1000 + GetParam());
  int hits = 0;
  for (int i = 0; i < kPoses; ++i) {
    const Pose pose = randomPose(random, 3);
    // The ray starts in a larger ball than the one it aims into, both around the model's origin,
    // so it may start outside the mesh or within it.
    const Vector3 origin = pose.frame.origin + randomPointInBall(random) * 8;
    const Vector3 aim = pose.frame.origin + randomPointInBall(random) * 2;
    const Ray ray{origin, (aim - origin).normalized()};
    // A draw of 0 gives half the distance to the aim point and a draw of 1 gives twice that
    // distance. With the aim 6 away the limit runs from 3 to 12, so some rays stop short of the
    // mesh and others pass through it.
    const float maxDistance = length(aim - origin) * (0.5f + 1.5f * random.unsignedUnit());
    const bool cull = (i % 2) == 0;

    // The frame is rigid, so lengths survive the change of space: maxDistance and the hit
    // distances need no conversion.
    const Vector3 localOrigin = pose.frame.toLocal(ray.origin);
    const Vector3 localDirection = pose.frame.directionToLocal(ray.direction);
    RayHit nearest;
    uint32_t count = 0;
    for (uint32_t t = 0; t < mesh.mesh.triangleCount; ++t) {
      RayHit hit;
      hit.triangle = t;
      if (!rayHitsTriangle(localOrigin, localDirection, maxDistance, cornerOf(mesh, t, 0), cornerOf(mesh, t, 1),
                           cornerOf(mesh, t, 2), cull, hit.distance, hit.u, hit.v)) {
        continue;
      }
      ++count;
      // The strict comparison keeps the lowest triangle index when two hits lie equally far.
      if (hit.distance < nearest.distance) nearest = hit;
    }

    RayCollider collider;
    collider.setCulling(cull);
    collider.setMaxDistance(maxDistance);
    RayHit closest;
    collider.setHitCallback(keepClosestHit(closest));
    // A wrong answer here ends the test for this mesh, because the checks below would only repeat
    // the same failure.
    ASSERT_EQ(collider.collide(ray, mesh.model, &pose.world), count > 0) << "pose " << i;
    EXPECT_EQ(collider.hitCount(), count) << "pose " << i;
    if (count > 0) {
      ++hits;
      EXPECT_EQ(closest.triangle, nearest.triangle) << "pose " << i;
      // Exact equality is meant. Both sides run the same leaf test, so even a different rounding
      // of the ray on its way into model space would show up here.
      EXPECT_EQ(closest.distance, nearest.distance);
      EXPECT_EQ(closest.u, nearest.u);
      EXPECT_EQ(closest.v, nearest.v);
    }

    RayCollider nearestOnly;
    nearestOnly.setClosestHit(true);
    nearestOnly.setCulling(cull);
    nearestOnly.setMaxDistance(maxDistance);
    RayHit last;
    // The callback overwrites without comparing, so this also checks an order: in closest-hit mode
    // the last hit reported has to be the nearest one. The number of reports is left open.
    nearestOnly.setHitCallback([&last](const RayHit& hit) { last = hit; });
    EXPECT_EQ(nearestOnly.collide(ray, mesh.model, &pose.world), count > 0);
    if (count > 0) {
      EXPECT_EQ(last.triangle, nearest.triangle) << "pose " << i;
      EXPECT_EQ(last.distance, nearest.distance);
    }

    RayCollider first;
    first.setFirstContact(true);
    first.setCulling(cull);
    first.setMaxDistance(maxDistance);
    EXPECT_EQ(first.collide(ray, mesh.model, &pose.world), count > 0);
    EXPECT_EQ(first.hitCount(), count > 0 ? 1u : 0u);
  }
  expectSomeTouch(hits, kPoses);
}

TEST_P(ColliderOracleTest, SphereMatchesBruteForce) {
  const test::TestMesh mesh(soup());
  Random random(2000 + GetParam());
  int touching = 0;
  for (int i = 0; i < kPoses; ++i) {
    const Pose pose = randomPose(random, 3);
    const Vector3 centre = pose.frame.origin + randomPointInBall(random) * 3.5f;
    const float radius = 0.05f + 1.5f * random.unsignedUnit();

    const Vector3 local = pose.frame.toLocal(centre);
    std::set<uint32_t> expected;
    // Measured in model space, where the radius is unchanged. The comparison includes equality, so
    // a sphere that just touches a triangle counts. The outputs s and u are not used.
    for (uint32_t t = 0; t < mesh.mesh.triangleCount; ++t) {
      const Triangle triangle{cornerOf(mesh, t, 0), cornerOf(mesh, t, 1), cornerOf(mesh, t, 2)};
      float s, u;
      if (pointTriangleDistanceSquared(triangle, local, s, u) <= radius * radius) expected.insert(t);
    }

    expectTouched<SphereCollider>(
        [&](SphereCollider& collider) { return collider.collide(centre, radius, mesh.model, &pose.world); }, expected,
        i);
    touching += !expected.empty();
  }
  expectSomeTouch(touching, kPoses);
}

TEST_P(ColliderOracleTest, OrientedBoxMatchesBruteForce) {
  const test::TestMesh mesh(soup());
  Random random(3000 + GetParam());
  int touching = 0;
  for (int i = 0; i < kPoses; ++i) {
    const Pose pose = randomPose(random, 3);
    OrientedBox box;
    box.centre = pose.frame.origin + randomPointInBall(random) * 3.5f;
    // The added 0.02 keeps each half-size above zero, so the box never becomes flat.
    box.extents = Vector3(random.unsignedUnit(), random.unsignedUnit(), random.unsignedUnit()) * 1.2f + Vector3(0.02f);
    box.rotation = randomOrientation(random);

    // The columns are the box axes seen from model space. Applying the transpose after subtracting
    // the centre gives coordinates along those axes, so the box becomes axis-aligned around zero
    // and its extents alone describe it. If box and model are turned alike, the matrix is the
    // identity and only the subtraction remains.
    const Matrix3 axes = pose.frame.rotation.transposed() * box.rotation;
    const Vector3 centre = pose.frame.toLocal(box.centre);
    const auto toBox = [&](Vector3 p) { return axes.transformTransposed(p - centre); };
    std::set<uint32_t> expected;
    for (uint32_t t = 0; t < mesh.mesh.triangleCount; ++t) {
      if (triangleOverlapsBox(toBox(cornerOf(mesh, t, 0)), toBox(cornerOf(mesh, t, 1)), toBox(cornerOf(mesh, t, 2)),
                              box.extents)) {
        expected.insert(t);
      }
    }

    expectTouched<OBBCollider>([&](OBBCollider& collider) { return collider.collide(box, mesh.model, &pose.world); },
                               expected, i);
    touching += !expected.empty();
  }
  expectSomeTouch(touching, kPoses);
}

TEST_P(ColliderOracleTest, TreeAgainstTreeMatchesBruteForce) {
  // The second mesh has its own generator, so changing its shape does not shift the random poses
  // drawn below.
  Random meshRandom(4000 + GetParam());
  const test::TestMesh first(soup());
  const test::TestMesh second(test::rockSoup(meshRandom, 1.2f, 8, 12, 0.4f));
  Random random(5000 + GetParam());
  int touching = 0;
  for (int i = 0; i < kTreePoses; ++i) {
    const Pose poseA = randomPose(random, 1);
    const Pose poseB = randomPose(random, 3.5f);

    // The second mesh is moved to world space once per pose, not once for each triangle of the
    // first mesh.
    std::vector<Triangle> worldB(second.mesh.triangleCount);
    for (uint32_t t = 0; t < second.mesh.triangleCount; ++t) {
      worldB[t] = {poseB.frame.toWorld(cornerOf(second, t, 0)), poseB.frame.toWorld(cornerOf(second, t, 1)),
                   poseB.frame.toWorld(cornerOf(second, t, 2))};
    }
    // Pairs are ordered as (first model, second model), like the arguments of collide(), so a
    // collider that swapped them would fail.
    std::set<std::pair<uint32_t, uint32_t>> expected;
    for (uint32_t a = 0; a < first.mesh.triangleCount; ++a) {
      const Triangle triangle{poseA.frame.toWorld(cornerOf(first, a, 0)), poseA.frame.toWorld(cornerOf(first, a, 1)),
                              poseA.frame.toWorld(cornerOf(first, a, 2))};
      for (uint32_t b = 0; b < second.mesh.triangleCount; ++b) {
        Segment meeting;
        if (intersectTriangles(triangle, worldB[b], meeting) != kTrianglesApart) expected.insert({a, b});
      }
    }

    AABBTreeCollider collider;
    EXPECT_EQ(collider.collide(first.model, &poseA.world, second.model, &poseB.world), !expected.empty());
    std::set<std::pair<uint32_t, uint32_t>> found;
    for (const TrianglePair& pair : collider.pairs()) found.insert({pair.first, pair.second});
    EXPECT_EQ(found, expected) << "pose " << i;
    EXPECT_EQ(collider.pairs().size(), expected.size()) << "no pair twice";
    touching += !expected.empty();

    AABBTreeCollider firstContact;
    firstContact.setFirstContact(true);
    EXPECT_EQ(firstContact.collide(first.model, &poseA.world, second.model, &poseB.world), !expected.empty());
    EXPECT_LE(firstContact.pairs().size(), 1u);
  }
  expectSomeTouch(touching, kTreePoses);
}

std::string meshName(const testing::TestParamInfo<int>& info) {
  // Indexed by the parameter, so the order must follow the cases in soup(), and a new value needs
  // an entry here as well.
  static const char* const names[] = {"Rock", "Box", "Soup"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Meshes, ColliderOracleTest, testing::Values(0, 1, 2), meshName);

}  // namespace
}  // namespace karvossa
