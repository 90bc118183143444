/*
 * Calls the contact functions directly on hand-placed bodies, without stepping the world, and
 * checks the impulses each side receives. The bodies made by the fixture share one record list, so
 * its order is the order of delivery, and the pair check reads two neighbouring entries. A second
 * log, kept per body, holds the spans asked of pose prediction and so shows how the time of impact
 * was searched. A test that resolves again clears the records before it reads the first pair
 * afresh.
 */
#include "world/contact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/world/test_models.h"
#include "world/ellipsoid_shape.h"
#include "world/impulse.h"
#include "world/mesh_shape.h"
#include "world/rigid_body.h"
#include "world/sphere_shape.h"
#include "world/sphere_tree.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr float kStep = World::kStepLength;

struct Record {
  const RigidBody* body;
  Impulse impulse;
};

// A rigid body that records the impulses it receives and the spans its pose is predicted for.
class ContactBody : public RigidBody {
 public:
  ContactBody(World& world, Vector3 position, const CollisionShape& shape, std::vector<Record>* records)
      : RigidBody(world, position, &shape, false), records_(records) {}

  void applyImpulse(const Impulse& impulse) override {
    records_->push_back({this, impulse});
    RigidBody::applyImpulse(impulse);
  }
  void predictPose(float span, Vector3& position, Matrix3& orientation) const override {
    spans.push_back(span);
    RigidBody::predictPose(span, position, orientation);
  }

  mutable std::vector<float> spans;

 private:
  std::vector<Record>* records_;
};

bool isFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class ContactTest : public ::testing::Test {
 protected:
  void SetUp() override { flight.reset(); }
  void TearDown() override { flight.endFlight(); }

  ContactBody* body(Vector3 position, const CollisionShape& shape, Vector3 velocity = {}) {
    auto* made = new ContactBody(flight, position, shape, &records);
    made->setVelocity(velocity);
    return made;
  }
  // The two records of one delivery: the first body's, with the sound, then the second's with the opposite
  // linear impulse at the same point.
  void expectPair(const RigidBody* first, const RigidBody* second, size_t at = 0) {
    // Stops before indexing a list that is too short. A fatal assertion leaves only this function,
    // so callers wrap the call in ASSERT_NO_FATAL_FAILURE before they read the records themselves.
    ASSERT_GE(records.size(), at + 2);
    const Impulse& a = records[at].impulse;
    const Impulse& b = records[at + 1].impulse;
    EXPECT_EQ(records[at].body, first);
    EXPECT_EQ(records[at + 1].body, second);
    EXPECT_TRUE(a.playSound);
    EXPECT_FALSE(b.playSound);
    EXPECT_EQ(a.other, second);
    EXPECT_EQ(b.other, first);
    EXPECT_EQ(a.linear + b.linear, Vector3());
    EXPECT_EQ(a.point, b.point);
    EXPECT_TRUE(isFinite(a.linear) && isFinite(a.angular) && isFinite(b.angular) && isFinite(a.point));
  }

  // The order of these members matters: the models must exist before the shapes built from them,
  // and flight comes last so that it is destroyed first, while the shapes and the record list its
  // bodies point to still exist.
  std::unique_ptr<Model> cubeModel = test::modelFromSoup(test::boxSoup({1, 1, 1}));
  std::unique_ptr<Model> slabModel = test::modelFromSoup(test::boxSoup({1, 1, 0.5f}));
  MeshShape cube{*cubeModel, 1, 1};
  MeshShape slab{*slabModel, 1, 1};
  EllipsoidShape ellipsoid{*cubeModel, 1, 1, {1, 0.5f, 0.8f}};
  SphereShape ball{0.5f};
  std::vector<Record> records;
  World flight;
};

// The slab turned 45 degrees about z leads with an edge; it reaches the cube's +x face when its centre is at
// x = 1 + sqrt(2).
const Matrix3 kDiamond = Matrix3::fromAxisAngle(0.78539816f, {0, 0, 1});
// The slab's half extents in x and y are 1, so turned by 45 degrees it reaches sqrt(2), about
// 1.414, along x; with the cube's 1 that makes 2.414.
const float kTouchX = 1 + std::sqrt(2.0f);

// The slab starts speed * touchTime away from contact, so the true time of impact is known, and
// the last predicted span shows which time the search settled on.
TEST_F(ContactTest, MeshesBisectToWithinASixtyFourthOfTheStep) {
  ContactBody* still = body({}, cube);
  for (float touchTime : {0.1f * kStep, 0.37f * kStep, 0.93f * kStep}) {
    records.clear();
    const float speed = 30;
    ContactBody* moving = body({kTouchX + speed * touchTime, 0.2f, 0.1f}, slab, {-speed, 0, 0});
    moving->setOrientation(kDiamond);
    still->spans.clear();
    // The previous pass pushed this body; without the reset its leftover velocity would change the
    // closing speed and so the time of contact.
    still->setVelocity({});
    still->setAngularVelocity({});
    collideMeshes(*still, *moving, kStep);
    ASSERT_EQ(still->spans.size(), 8u) << "end of step, six halvings, final pose; touch at " << touchTime;
    EXPECT_EQ(still->spans.front(), kStep);
    const float taken = still->spans.back();
    EXPECT_GE(taken, touchTime - 1e-5f);
    // Six halvings narrow the step to kStep / 2^6, and the later end of that interval is taken, so
    // the result may be late by up to a 64th but not early.
    EXPECT_LE(taken, touchTime + kStep / 64 + 1e-5f);
    ASSERT_NO_FATAL_FAILURE(expectPair(still, moving));
    EXPECT_LT(records[0].impulse.linear.x, 0) << "pushed apart along x";
    EXPECT_NEAR(records[0].impulse.point.x, 1, 0.05f);
    delete moving;
  }
}

TEST_F(ContactTest, MeshesThatMissDuringTheStepGetNothing) {
  ContactBody* still = body({}, cube);
  // Closing the gap of 1.2 at speed 30 takes 0.04, which is longer than a step.
  ContactBody* moving = body({kTouchX + 1.2f, 0, 0}, slab, {-30, 0, 0});
  moving->setOrientation(kDiamond);
  collideMeshes(*still, *moving, kStep);
  EXPECT_TRUE(records.empty());
  // One span means that only the pose at the end of the step was tried and no halving followed.
  EXPECT_EQ(still->spans.size(), 1u);
}

TEST_F(ContactTest, SeparatingMeshesStillGetZeroImpulseRecords) {
  ContactBody* still = body({}, cube);
  ContactBody* leaving = body({kTouchX - 0.2f, 0, 0}, slab, {3, 0, 0});
  leaving->setOrientation(kDiamond);
  resolveContact(*still, *leaving, kStep);
  ASSERT_NO_FATAL_FAILURE(expectPair(still, leaving));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].impulse.linear, Vector3());
  EXPECT_EQ(records[0].impulse.angular, Vector3());
  EXPECT_EQ(records[1].impulse.angular, Vector3());
}

TEST_F(ContactTest, ClosingMeshesConserveMomentumAndSeparate) {
  ContactBody* a = body({}, cube, {1, 0, 0});
  ContactBody* b = body({kTouchX - 0.05f, 0.3f, 0}, slab, {-2, 0.5f, 0});
  b->setOrientation(kDiamond);
  b->setAngularVelocity({0, 0, 0.4f});
  resolveContact(*a, *b, kStep);
  ASSERT_NO_FATAL_FAILURE(expectPair(a, b));
  EXPECT_LT(a->velocity().x, 1);
  EXPECT_GT(b->velocity().x, -2);
}

TEST_F(ContactTest, ImmovablePairsAndABodyWithItselfAreSkipped) {
  ContactBody* a = body({}, cube, {1, 0, 0});
  ContactBody* b = body({kTouchX - 0.05f, 0, 0}, slab, {-1, 0, 0});
  b->setOrientation(kDiamond);
  resolveContact(*a, *a, kStep);
  EXPECT_TRUE(records.empty());
  a->setMass(0, 0);
  // The second argument is tiny but not zero, so this shows that nearly immovable bodies are
  // skipped too, not just those given exact zeros.
  b->setMass(1e6f, 1e-7f);
  resolveContact(*a, *b, kStep);
  EXPECT_TRUE(records.empty());
  // Poses and velocities are unchanged, so the contact that now appears shows that the masses
  // alone caused the skip above.
  b->setMass(1, 1);
  resolveContact(*a, *b, kStep);
  ASSERT_NO_FATAL_FAILURE(expectPair(a, b));
  EXPECT_EQ(a->velocity(), Vector3(1, 0, 0)) << "a static body keeps its velocity";
  EXPECT_GT(b->velocity().x, 0);
}

TEST_F(ContactTest, SphereCentredExactlyOnTrianglesGetsNoContactFromThem) {
  ContactBody* mesh = body({}, cube);
  // A corner of the cube as stored: every triangle there is at distance exactly 0, and no other is near.
  const Vector3 corner = cube.vertices()[0];
  ContactBody* onCorner = body(corner, ball);
  resolveContact(*mesh, *onCorner, kStep);
  // At distance 0 there is no direction from triangle to centre to push along, hence no contact,
  // even though the ball overlaps the cube.
  EXPECT_TRUE(records.empty());

  // Just outside the corner the same triangles count; the sphere is the first body.
  ContactBody* nearCorner = body(corner * 1.01f, ball);
  resolveContact(*mesh, *nearCorner, kStep);
  ASSERT_NO_FATAL_FAILURE(expectPair(nearCorner, mesh));
}

TEST_F(ContactTest, SphereFallingOntoAMeshIsStoppedAtItsSurface) {
  ContactBody* mesh = body({}, cube);
  mesh->setMass(0, 0);
  // The ball's lowest point starts at 1.6 - 0.5 = 1.1, so it is 0.1 above the face and reaches it
  // after 0.1 / 12, about 0.0083, which lies within the step.
  ContactBody* falling = body({0.3f, 1.6f, -0.2f}, ball, {0, -12, 0});
  resolveContact(*falling, *mesh, kStep);
  ASSERT_NO_FATAL_FAILURE(expectPair(falling, mesh));
  EXPECT_NEAR(records[0].impulse.point.y, 1, 1e-3f) << "on the top face";
  EXPECT_GT(records[0].impulse.linear.y, 0);
  EXPECT_GT(falling->velocity().y, 0) << "bounces (restitution 1 of both bodies)";

  // Resting on the surface with the mesh moving along: a sweep of zero length, poses at dt, no NaN.
  records.clear();
  ContactBody* riding = body({0.3f, 1.45f, -0.2f}, ball, {2, 0, 0});
  mesh->setVelocity({2, 0, 0});
  resolveContact(*riding, *mesh, kStep);
  ASSERT_NO_FATAL_FAILURE(expectPair(riding, mesh));
  EXPECT_EQ(records[0].impulse.linear, Vector3()) << "touching without closing";
}

TEST_F(ContactTest, SphereSphereNormalsAndRecords) {
  struct Case {
    Vector3 positionB, velocityA;
    bool touches;
    Vector3 expectedPoint;
    float linearY;  // sign of the first body's linear impulse along y
  };
  const Case cases[] = {
      {{0, 0.8f, 0}, {0, 1, 0}, true, {0, 0.4f, 0}, -1},  // closing along y
      {{0, 0.8f, 0}, {0, -1, 0}, true, {0, 0.4f, 0}, 0},  // overlapping, moving apart: zero impulse
      {{0, 0, 0}, {0, 1, 0}, true, {0, 0, 0}, -1},        // concentric: the normal is (0, 1, 0)
      {{0, 1, 0}, {0, 1, 0}, false, {}, 0},               // exactly touching: nothing
  };
  for (const Case& c : cases) {
    records.clear();
    ContactBody* a = body({}, ball, c.velocityA);
    ContactBody* b = body(c.positionB, ball);
    // Overlap is judged on the poses at the start of the step: the last case closes at speed 1
    // from a distance of exactly 1, the sum of the radii, and still gets nothing.
    collideSpheres(*a, *b, kStep);
    if (!c.touches) {
      EXPECT_TRUE(records.empty());
    } else {
      ASSERT_NO_FATAL_FAILURE(expectPair(a, b));
      EXPECT_EQ(records.size(), 2u);
      EXPECT_NEAR(records[0].impulse.point.y, c.expectedPoint.y, 1e-6f);
      if (c.linearY < 0) {
        EXPECT_LT(records[0].impulse.linear.y, 0);
      } else {
        EXPECT_EQ(records[0].impulse.linear, Vector3());
      }
      EXPECT_EQ(records[0].impulse.linear.x, 0);
      EXPECT_EQ(records[0].impulse.linear.z, 0);
    }
    delete a;
    delete b;
  }
}

TEST_F(ContactTest, EllipsoidComesFirstAndNeedsClosingSpeed) {
  ContactBody* mesh = body({}, cube);
  mesh->setMass(0, 0);
  // Sunk 0.1 into the top face but at rest: no record at all, whatever the push gathered.
  ContactBody* pressed = body({0.2f, 1.4f, 0.1f}, ellipsoid);
  // The semi-axis of 0.5 puts the lowest point at 0.9. Unlike a pair of meshes, which gets
  // zero-impulse records when not closing, this pair gets none.
  resolveContact(*mesh, *pressed, kStep);
  EXPECT_TRUE(records.empty());

  // Coming down onto the face: the ellipsoid's record is first and pushes it back up.
  pressed->setVelocity({0, -3, 0});
  resolveContact(*mesh, *pressed, kStep);
  ASSERT_NO_FATAL_FAILURE(expectPair(pressed, mesh));
  EXPECT_GT(records[0].impulse.linear.y, 0);
  EXPECT_NEAR(records[0].impulse.point.y, 1, 1e-3f);

  // Barely closing: the push out of the face (ten times the mean depth of 0.1) outweighs the impulse.
  records.clear();
  pressed->setVelocity({0, -0.01f, 0});
  pressed->setAngularVelocity({});
  mesh->setAngularVelocity({});
  resolveContact(*mesh, *pressed, kStep);
  ASSERT_NO_FATAL_FAILURE(expectPair(pressed, mesh));
  // Ten times 0.1 gives a push of 1, and the closing speed of 0.01 adds little, so the bounds sit
  // around 1.
  EXPECT_GT(records[0].impulse.linear.y, 0.8f);
  EXPECT_LT(records[0].impulse.linear.y, 1.3f);
}

TEST_F(ContactTest, EllipsoidWithAZeroSemiAxisStaysFinite) {
  const EllipsoidShape flat(*cubeModel, 1, 1, {1, 0, 0.8f});
  ContactBody* mesh = body({}, cube);
  ContactBody* disc = body({0.2f, 1.4f, 0.1f}, flat, {0, -3, 0});
  resolveContact(*mesh, *disc, kStep);
  for (const Record& record : records) {
    EXPECT_TRUE(isFinite(record.impulse.linear) && isFinite(record.impulse.angular) && isFinite(record.impulse.point));
  }
  EXPECT_TRUE(isFinite(disc->velocity()) && isFinite(disc->angularVelocity()));
}

TEST_F(ContactTest, EllipsoidsMeetAsMeshesAndMeshPairsRunBothWays) {
  ContactBody* a = body({}, ellipsoid, {1, 0, 0});
  // As ellipsoids the two would not touch: b reaches sqrt((1 + 0.25) / 2), about 0.79, along x, so
  // they would meet at a distance of 1.79, well short of 2.36. A record can therefore come only
  // from their meshes.
  ContactBody* b = body({kTouchX - 0.05f, 0, 0}, ellipsoid, {-1, 0, 0});
  b->setOrientation(kDiamond);
  resolveContact(*a, *b, kStep);
  ASSERT_NO_FATAL_FAILURE(expectPair(b, a));
  const size_t once = records.size();
  // Velocities have changed since the first call, but an overlapping mesh pair is recorded even
  // when separating, so the count still doubles.
  resolveContact(*b, *a, kStep);
  EXPECT_EQ(records.size(), 2 * once) << "a pair reported in each order is resolved each time";
}

TEST_F(ContactTest, CollisionPassVisitsOverlappingLeaves) {
  ContactBody* a = body({}, ball, {0, 1, 0});
  ContactBody* b = body({0, 0.8f, 0}, ball);
  // Far from the other two, so its leaf overlaps neither, and a record for it would fail the last
  // check.
  body({50, 0, 0}, ball, {-1, 0, 0});
  for (WorldObject* object : {static_cast<WorldObject*>(a), static_cast<WorldObject*>(b)}) object->preStep(0);
  flight.collisionTree.update();
  collideBodies(flight.collisionTree, nullptr, kStep);
  ASSERT_GE(records.size(), 2u);
  for (const Record& record : records) EXPECT_TRUE(record.body == a || record.body == b);
}

}  // namespace
}  // namespace karvossa
