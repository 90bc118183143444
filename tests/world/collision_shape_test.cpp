/*
 * Checks mass properties and the answers of mesh, ellipsoid and sphere shapes against values
 * worked out by hand. A case usually builds a triangle soup, three corners per triangle, perhaps
 * turns or joins soups, makes a model of it and hands that to computeMassProperties or a shape.
 * Mesh shapes move their triangles so that the centre of mass is the origin, and queries are asked
 * in that frame; where a mesh may not be centred, the tests subtract centreOfMass() first. Random
 * turns and rocks come from fixed seeds, so failures repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "base/geometry.h"
#include "core/log.h"
#include "tests/world/test_models.h"
#include "world/ellipsoid_shape.h"
#include "world/mass_properties.h"
#include "world/mesh_shape.h"
#include "world/sphere_shape.h"

namespace karvossa {
namespace {

// The tolerance is absolute and applies to each element, so it has to suit the size of the matrix
// expected.
void expectMatrixNear(const Matrix3& actual, const Matrix3& expected, float tolerance) {
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(actual.column(c)[r], expected.column(c)[r], tolerance) << "row " << r << " column " << c;
    }
  }
}

// False for infinities and for NaN, which an ordinary comparison could let through.
bool isFinite(const Matrix3& m) {
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      if (!std::isfinite(m.column(c)[r])) return false;
    }
  }
  return true;
}

// Captures warning and error lines of the global log.
class LogCapture {
 public:
  LogCapture() { log.buffer().addTarget(&text_, LogError, LogError); }
  // The global log keeps a pointer to text_, so it has to be taken out before the stream is
  // destroyed; the destructor's body runs ahead of that.
  ~LogCapture() { log.buffer().removeTarget(&text_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
};

// Inertia is per unit mass and about the centre of mass: a cube of side 1 has (1 + 1) / 12 = 1/6
// on each axis wherever it stands. With density 1 its mass is 1, so the shape's inverse is 6.
TEST(MassPropertiesTest, UnitCube) {
  const auto model = test::modelFromSoup(test::boxSoup({0.5f, 0.5f, 0.5f}, {2, 3, 4}));
  const MassProperties mass = computeMassProperties(model->vertices(), model->triangleCount());
  EXPECT_NEAR(mass.volume, 1, 1e-5f);
  EXPECT_NEAR(mass.centre.x, 2, 1e-5f);
  EXPECT_NEAR(mass.centre.y, 3, 1e-5f);
  EXPECT_NEAR(mass.centre.z, 4, 1e-5f);
  expectMatrixNear(mass.inertia, Matrix3(1.0f / 6), 1e-5f);

  const MeshShape shape(*model, 1, 1);
  EXPECT_NEAR(shape.volume(), 1, 1e-5f);
  expectMatrixNear(shape.bodyInverseInertia(), Matrix3(6.0f), 1e-3f);
  // Density and inertia bias both divide.
  const MeshShape heavy(*model, 2, 3);
  // 6 / (2 * 3) = 1.
  expectMatrixNear(heavy.bodyInverseInertia(), Matrix3(1.0f), 1e-4f);
}

TEST(MassPropertiesTest, TurnedBoxHasTurnedInertia) {
  Random random(3);
  const Matrix3 turn = randomOrientation(random);
  test::Soup soup = test::boxSoup({1, 2, 3});
  for (Vector3& p : soup) p = turn.transform(p) + Vector3(-1, 5, 2);
  const auto model = test::modelFromSoup(soup);
  const MassProperties mass = computeMassProperties(model->vertices(), model->triangleCount());
  EXPECT_NEAR(mass.volume, 48, 1e-3f);
  EXPECT_NEAR(mass.centre.x, -1, 1e-4f);
  EXPECT_NEAR(mass.centre.y, 5, 1e-4f);
  EXPECT_NEAR(mass.centre.z, 2, 1e-4f);
  // For half sides a, b, c the first term is (b^2 + c^2) / 3: here (4 + 9) / 3, then (9 + 1) / 3
  // and (1 + 4) / 3. The volume is 8 * 1 * 2 * 3 = 48.
  const Matrix3 local({13.0f / 3, 0, 0}, {0, 10.0f / 3, 0}, {0, 0, 5.0f / 3});
  // A turned body's inertia is R J R^T; the shift does not enter, as J is taken about the centre
  // of mass.
  expectMatrixNear(mass.inertia, turn * local * turn.transposed(), 1e-3f);
}

TEST(MassPropertiesTest, OverlappingShellsCountTheSpaceTheyShareOnce) {
  struct Case {
    const char* what;
    Vector3 half, centre;            // the second box, beside the cube of half side 0.5 at the origin
    Vector3 unionHalf, unionCentre;  // the box the two make together
  };
  const Case cases[] = {
      {"shifted by half its side", {0.5f, 0.5f, 0.5f}, {0.5f, 0, 0}, {0.75f, 0.5f, 0.5f}, {0.25f, 0, 0}},
      {"around the cube", {1.5f, 1.2f, 1}, {0.2f, -0.1f, 0.3f}, {1.5f, 1.2f, 1}, {0.2f, -0.1f, 0.3f}},
      {"touching it face to face", {0.5f, 0.5f, 0.5f}, {1, 0, 0}, {1, 0.5f, 0.5f}, {0.5f, 0, 0}},
  };
  Random random(11);
  for (const Case& c : cases) {
    // The generator moves on, so each case gets another orientation, and faces do not line up with
    // the axes.
    const Matrix3 turn = randomOrientation(random);
    const Vector3 offset(3, -2, 1);
    test::Soup soup = test::boxSoup({0.5f, 0.5f, 0.5f});
    const test::Soup second = test::boxSoup(c.half, c.centre);
    soup.insert(soup.end(), second.begin(), second.end());
    for (Vector3& p : soup) p = turn.transform(p) + offset;
    const auto model = test::modelFromSoup(soup);
    const MassProperties mass = computeMassProperties(model->vertices(), model->triangleCount());

    const Vector3 h = c.unionHalf;
    const float volume = 8 * h.x * h.y * h.z;
    // Relative tolerance, 0.3 percent, much looser than for a single shell.
    EXPECT_NEAR(mass.volume, volume, 0.003f * volume) << c.what;
    const Vector3 centre = turn.transform(c.unionCentre) + offset;
    EXPECT_NEAR(length(mass.centre - centre), 0, 0.003f) << c.what;
    const Matrix3 local({(h.y * h.y + h.z * h.z) / 3, 0, 0}, {0, (h.z * h.z + h.x * h.x) / 3, 0},
                        {0, 0, (h.x * h.x + h.y * h.y) / 3});
    // expectMatrixNear reports just row and column; the trace adds which case failed.
    SCOPED_TRACE(c.what);
    expectMatrixNear(mass.inertia, turn * local * turn.transposed(), 0.003f);
  }
}

// Side 60 gives a volume of 216000, above the limit. The inverse must use the clamped volume as
// its mass too, or volume and inertia would describe two different bodies.
TEST(MeshShapeTest, VolumeIsClampedAndTheInverseUsesTheClamp) {
  const auto model = test::modelFromSoup(test::boxSoup({30, 30, 30}));
  const MeshShape shape(*model, 1, 1);
  EXPECT_EQ(shape.volume(), MeshShape::kMaxVolume);
  // A cube of side 60 has J = 60^2 / 6 = 600 per unit mass.
  expectMatrixNear(shape.bodyInverseInertia(), Matrix3(1.0f / (600 * MeshShape::kMaxVolume)), 1e-12f);
}

TEST(MeshShapeTest, StoresRecentredReversedTrianglesAndRadius) {
  Random random(4);
  const auto model = test::modelFromSoup(test::rockSoup(random, 3, 8, 10, 0.3f));
  const MeshShape shape(*model, 1, 1);
  ASSERT_EQ(shape.triangleCount(), model->triangleCount());
  float radiusSquared = 0;
  for (uint32_t t = 0; t < shape.triangleCount(); ++t) {
    const Vector3* stored = &shape.vertices()[3 * t];
    const Vector3* source = &model->vertices()[3 * t];
    // Corners 0 and 2 change places, which reverses the winding, and the middle one stays. Exact
    // equality is asked for, so the shape has to do this very subtraction.
    EXPECT_EQ(stored[0], source[2] - shape.centreOfMass());
    EXPECT_EQ(stored[1], source[1] - shape.centreOfMass());
    EXPECT_EQ(stored[2], source[0] - shape.centreOfMass());
    // The radius reaches to the corner farthest from the centre of mass, not from the model's
    // origin.
    for (int k = 0; k < 3; ++k) radiusSquared = std::max(radiusSquared, lengthSquared(stored[k]));
    // Normals are taken over unflipped although the stored winding is reversed, so code that
    // derives a normal from the stored corners has to allow for that.
    EXPECT_EQ(shape.faceNormal(t), model->faceNormals()[t]);
  }
  EXPECT_FLOAT_EQ(shape.getRadius(), std::sqrt(radiusSquared));
  EXPECT_EQ(shape.kind(), ShapeKind::Mesh);
}

class MeshShapeQueryTest : public ::testing::Test {
 protected:
  // A 2 x 2 x 2 box centred on the origin.
  std::unique_ptr<Model> model_ = test::modelFromSoup(test::boxSoup({1, 1, 1}));
  // Must stay declared after model_: members are initialised in order of declaration, and this one
  // reads the model.
  MeshShape shape_{*model_, 1, 1};
};

// The segment crosses the top face at y = 1 and the bottom at y = -1; the hit nearest its start is
// wanted, with that face's outward normal.
TEST_F(MeshShapeQueryTest, RayHitGivesNearestPointAndFaceNormal) {
  Vector3 point, normal;
  ASSERT_TRUE(shape_.rayHit({{0.25f, 5, -0.5f}, {0.25f, -5, -0.5f}}, point, normal));
  EXPECT_NEAR(point.x, 0.25f, 1e-5f);
  EXPECT_NEAR(point.y, 1, 1e-5f);
  EXPECT_NEAR(point.z, -0.5f, 1e-5f);
  EXPECT_NEAR(normal.y, 1, 1e-6f);
  EXPECT_TRUE(shape_.segmentTest({{0.25f, 5, -0.5f}, {0.25f, -5, -0.5f}}));
}

// The first segment ends 0.1 above the top face. The second starts at the centre and meets a face
// from behind, which does not count as a hit. The third has no direction. On a miss the output
// point keeps its old value, here (7, 7, 7).
TEST_F(MeshShapeQueryTest, SegmentsThatStopShortStartInsideOrHaveNoLengthMiss) {
  const Segment shortOne{{0.25f, 5, 0}, {0.25f, 1.1f, 0}};
  const Segment leaving{{0.25f, 0, 0}, {0.25f, 5, 0}};
  const Segment point{{0.25f, 5, 0}, {0.25f, 5, 0}};
  for (const Segment& segment : {shortOne, leaving, point}) {
    Vector3 hit(7, 7, 7);
    EXPECT_FALSE(shape_.rayHit(segment, hit));
    EXPECT_EQ(hit, Vector3(7, 7, 7));
    EXPECT_FALSE(shape_.segmentTest(segment));
  }
}

// A sphere overlaps when it reaches a face or when its centre is inside, found by following a ray
// upwards. The first sphere is 0.8 from the nearest face with radius 0.5, so the ray alone
// decides; the third is 0.4 from the bottom face and touches it.
TEST_F(MeshShapeQueryTest, SphereInsideTouchingOrOutside) {
  EXPECT_TRUE(shape_.sphereTest({{0.1f, 0.2f, 0.05f}, 0.5f})) << "wholly inside: one upward crossing";
  EXPECT_FALSE(shape_.sphereTest({{0.1f, -3, 0.05f}, 0.5f})) << "below: the upward ray crosses twice";
  EXPECT_TRUE(shape_.sphereTest({{0.1f, -1.4f, 0.05f}, 0.5f})) << "touching the bottom face";
  EXPECT_FALSE(shape_.sphereTest({{0.1f, 3, 0.05f}, 0.5f}));
}

// A ray straight up then runs into an edge or corner shared by several triangles. Counting each of
// them, or none, would give the wrong side.
TEST(MeshShapeInsideTest, CentreBelowAnEdgeOrAPoleIsStillInside) {
  // The box's top diagonal and the rock's pole both lie straight above the origin.
  Random random(6);
  for (const test::Soup& soup : {test::boxSoup({1, 1, 1}), test::rockSoup(random, 2, 10, 12, 0.2f)}) {
    const auto model = test::modelFromSoup(soup);
    const MeshShape shape(*model, 1, 1);
    const Vector3 offset = shape.centreOfMass();
    // The shape is recentred, so -offset is where the model's origin went.
    EXPECT_TRUE(shape.sphereTest({-offset, 0.1f}));
    EXPECT_FALSE(shape.sphereTest({Vector3(0, -5, 0) - offset, 0.1f}));
  }
}

// Plain even-odd counting fails here: from the origin, upwards, the ray leaves the wing at 0.2 and
// the box at 1, two crossings, yet the point is inside both. The points in the box alone, in the
// wing alone and beside them cover the other combinations.
TEST(MeshShapeInsideTest, PointsInsideOverlappingPartsAreInside) {
  // A box pierced by a wing that sticks out on both sides.
  test::Soup soup = test::boxSoup({1, 1, 1});
  const test::Soup wing = test::boxSoup({3, 0.2f, 0.5f});
  soup.insert(soup.end(), wing.begin(), wing.end());
  const auto model = test::modelFromSoup(soup);
  const MeshShape shape(*model, 1, 1);
  const struct {
    Vector3 point;
    bool inside;
  } cases[] = {
      {{0, 0, 0}, true},    {{0.1f, -0.1f, 0.2f}, true}, {{2, 0, 0}, true},     {{0, 0.6f, 0}, true},
      {{0, 0, 0.8f}, true}, {{0, 1.5f, 0}, false},       {{2, 0.5f, 0}, false}, {{4, 0, 0}, false},
  };
  for (const auto& c : cases) {
    // The radius is far smaller than the distance from these points to any face, so the inside
    // test decides and not contact.
    EXPECT_EQ(shape.sphereTest(Sphere{c.point - shape.centreOfMass(), 0.01f}), c.inside) << c.point;
  }
}

// Unlike sphereTest, boxTest asks just for contact with faces. The small box reaches at most 0.3 *
// sqrt(3) = 0.52 from its centre, so at the origin it touches nothing and the answer is false; at
// x = 0.9 it pokes through the face at 1.
TEST_F(MeshShapeQueryTest, BoxTouchesFacesButNotFromWhollyInside) {
  const Matrix3 turned = Matrix3::fromAxisAngle(0.5f, Vector3(1, 1, 0).normalized());
  EXPECT_FALSE(shape_.boxTest({{0, 0, 0}, {0.3f, 0.3f, 0.3f}, turned}));
  EXPECT_TRUE(shape_.boxTest({{0.9f, 0, 0}, {0.3f, 0.3f, 0.3f}, turned}));
  EXPECT_FALSE(shape_.boxTest({{3, 0, 0}, {0.3f, 0.3f, 0.3f}, turned}));
}

TEST(MeshShapeDegenerateTest, MeshesWithoutVolumeGetSafeMassWithAWarning) {
  // Empty: no level at all, and a level without triangles.
  Model noLevel;
  const auto emptyLevel = test::modelFromSoup({});
  // Flat: a two-sided square. Inside out: a box wound the wrong way.
  test::Soup flat;
  test::addQuad(flat, {-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1});
  // The same square wound the other way, so the two sides enclose nothing.
  test::addQuad(flat, {-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1});
  const auto flatModel = test::modelFromSoup(flat);
  test::Soup insideOut = test::boxSoup({1, 1, 1});
  // Swapping two corners of a triangle turns it over, which makes the signed volume of the box
  // negative.
  for (size_t t = 0; t < insideOut.size(); t += 3) std::swap(insideOut[t], insideOut[t + 2]);
  const auto insideOutModel = test::modelFromSoup(insideOut);

  for (const Model* model : {&noLevel, emptyLevel.get(), flatModel.get(), insideOutModel.get()}) {
    // A new capture per model, so one model's warning cannot stand in for another's.
    LogCapture capture;
    const MeshShape shape(*model, 1, 1);
    EXPECT_NE(capture.text().find("WARNING: Collision mesh of"), std::string::npos) << capture.text();
    EXPECT_GT(shape.volume(), 0);
    EXPECT_TRUE(std::isfinite(shape.volume()));
    EXPECT_TRUE(isFinite(shape.bodyInverseInertia()));
    EXPECT_GT(shape.bodyInverseInertia().c0.x, 0);
    EXPECT_TRUE(std::isfinite(shape.centreOfMass().x));
  }

  // The bounding sphere stands in: radius 1 when there is nothing at all, the corners' reach otherwise.
  const MeshShape empty(noLevel, 1, 1);
  // The sphere of radius 1 has volume 4.19, and a solid sphere's inertia is 0.4 m r^2, hence the
  // inverse 1 / (0.4 * 4.19), about 0.6.
  EXPECT_NEAR(empty.volume(), 4.0f / 3 * 3.14159265f, 1e-4f);
  EXPECT_NEAR(empty.bodyInverseInertia().c1.y, 1 / (0.4f * empty.volume()), 1e-4f);
  // The sphere stands in for mass alone: without triangles, queries find nothing, even through the
  // centre.
  EXPECT_FALSE(empty.sphereTest({{}, 5}));
  EXPECT_FALSE(empty.segmentTest({{0, -5, 0}, {0, 5, 0}}));
  const MeshShape square(*flatModel, 1, 1);
  // The corners lie at (1, 0, 1) and its mirror images, so the reach is sqrt(2) and the volume 4/3
  // pi sqrt(2)^3, about 11.85.
  EXPECT_NEAR(square.getRadius(), std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(square.volume(), 4.0f / 3 * 3.14159265f * std::pow(2.0f, 1.5f), 1e-3f);
}

// Density 0 would mean no mass and an infinite inverse; the shape behaves as with density 1,
// giving the unit cube's 6 again, and warns.
TEST(MeshShapeDegenerateTest, NonPositiveDensityFallsBackToOne) {
  const auto model = test::modelFromSoup(test::boxSoup({0.5f, 0.5f, 0.5f}));
  LogCapture capture;
  const MeshShape shape(*model, 0, 1);
  EXPECT_NE(capture.text().find("WARNING:"), std::string::npos);
  expectMatrixNear(shape.bodyInverseInertia(), Matrix3(6.0f), 1e-3f);
}

// The semi-axes differ from the mesh on purpose. The radius is sqrt(3), a corner of the box, and
// not 3; the ray from x = 2.5 starts inside the ellipsoid and still hits the box at x = 1. The
// last sphere reaches in to z = 1.3, within the semi-axis 2 but clear of the mesh.
TEST(EllipsoidShapeTest, AnswersWithItsMesh) {
  const auto model = test::modelFromSoup(test::boxSoup({1, 1, 1}));
  const EllipsoidShape shape(*model, 1, 1, {3, 0.5f, 2});
  EXPECT_EQ(shape.kind(), ShapeKind::Ellipsoid);
  EXPECT_EQ(shape.semiAxes(), Vector3(3, 0.5f, 2));
  EXPECT_NEAR(shape.getRadius(), std::sqrt(3.0f), 1e-5f);
  const CollisionShape& base = shape;
  Vector3 point;
  EXPECT_TRUE(base.rayHit({{2.5f, 0, 0}, {0, 0, 0}}, point));
  EXPECT_NEAR(point.x, 1, 1e-5f);
  EXPECT_FALSE(base.segmentTest({{2.9f, 0, 0}, {2.5f, 0, 0}})) << "inside the ellipsoid, outside the mesh";
  EXPECT_TRUE(base.sphereTest({{0.1f, 0.2f, 0.05f}, 0.1f}));
  EXPECT_FALSE(base.sphereTest({{0, 0, 1.8f}, 0.5f}));
}

// The inverse inertia is 2.5 / r, thus 1.25 for radius 2 and 12.5 for 0.2. It must follow
// setRadius, and stay finite at radius 0, where that quotient would not.
TEST(SphereShapeTest, InertiaLineHitAndStrictOverlap) {
  SphereShape shape(2);
  EXPECT_EQ(shape.kind(), ShapeKind::Sphere);
  expectMatrixNear(shape.bodyInverseInertia(), Matrix3(1.25f), 0);
  shape.setRadius(0.2f);
  expectMatrixNear(shape.bodyInverseInertia(), Matrix3(12.5f), 1e-5f);
  EXPECT_EQ(shape.kind(), ShapeKind::Sphere);
  shape.setRadius(0);
  EXPECT_TRUE(isFinite(shape.bodyInverseInertia()));

  const SphereShape unit(1);
  Vector3 point;
  // Both points lie before the sphere: the line still hits, beyond the segment's end.
  ASSERT_TRUE(unit.rayHit({{-10, 0, 0}, {-5, 0, 0}}, point));
  EXPECT_NEAR(point.x, -1, 1e-5f);
  EXPECT_FALSE(unit.rayHit({{-10, 2, 0}, {-5, 2, 0}}, point));
  // Without length there is no direction, so it misses even from the sphere's centre.
  EXPECT_FALSE(unit.rayHit({{0, 0, 0}, {0, 0, 0}}, point));
  // segmentTest takes the whole line too, unlike a mesh, which stops at the segment's end.
  EXPECT_TRUE(unit.segmentTest({{-10, 0, 0}, {-5, 0, 0}}));

  // The centres are 3 apart and the radii add up to 3; overlap needs a distance strictly below the
  // sum, as 2.99 is.
  EXPECT_FALSE(unit.sphereTest({{3, 0, 0}, 2})) << "exactly touching";
  EXPECT_TRUE(unit.sphereTest({{2.99f, 0, 0}, 2}));
}

}  // namespace
}  // namespace karvossa
