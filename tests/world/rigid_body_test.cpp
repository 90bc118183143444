/*
 * Steps single bodies by hand through a small world and compares their state with figures that can
 * be worked out on paper. A step has two halves: preStep takes the flight time, gathers the timed
 * forces and moves the collision leaf ahead, then stepAfterCollision takes the step length, turns
 * the summed forces into velocity and pose, clears them and moves the proxy's leaf. Tests that
 * need only one half call it alone. Each test gets a world that is reset before it and ended after
 * it, and most leave their bodies to that end.
 */
#include "world/rigid_body.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/geometry.h"
#include "test_bodies.h"
#include "world/sphere_tree.h"
#include "world/world.h"

namespace karvossa {
namespace {

// The figures below count on 30 steps a second: a force of 30 on a mass of 1 adds exactly 1 to the
// velocity in one step.
constexpr float kStep = World::kStepLength;

void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool isFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class RigidBodyTest : public ::testing::Test {
 protected:
  void SetUp() override { flight.reset(); }
  void TearDown() override { flight.endFlight(); }
  // The shape goes in by pointer. The fixture's unitSphere outlives the bodies' use of it, since
  // TearDown ends the flight before the members are destroyed.
  RigidBody* makeBody(Vector3 position, const CollisionShape* shape) {
    return new RigidBody(flight, position, shape, false);
  }

  World flight;
  // The matrix is the inverse inertia in body axes. Its three different factors 1, 2 and 4 make a
  // mixed-up axis show in the results.
  TestSphereShape unitSphere{1.0f, Matrix3(Vector3(1, 0, 0), Vector3(0, 2, 0), Vector3(0, 0, 4))};
};

TEST_F(RigidBodyTest, ForcesAndTorquesIntegrateOverOneStep) {
  struct Case {
    float mass, inverseMass;
    Vector3 force, torque;
    Vector3 velocity, angularVelocity;
  };
  // Velocity gains force * inverseMass / 30 and spin gains torque * inverse inertia / 30. In the
  // second row 60 * 0.5 / 30 = 1 along y, and a torque of 3 about x gives 3 * 1 / 30 = 0.1. An
  // inverse mass of 0 cancels the force but not the torque: 30 * 4 / 30 = 4 about z.
  const Case cases[] = {
      {1, 1, {30, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
      {2, 0.5f, {0, 60, -30}, {3, 0, 0}, {0, 1, -0.5f}, {0.1f, 0, 0}},
      {1, 1, {0, 0, 0}, {0, 3, 3}, {0, 0, 0}, {0, 0.2f, 0.4f}},
      {0, 0, {300, 300, 300}, {0, 0, 30}, {0, 0, 0}, {0, 0, 4}},  // immovable, but it still turns
  };
  for (const Case& c : cases) {
    RigidBody* body = makeBody(Vector3(1, 2, 3), &unitSphere);
    body->setMass(c.mass, c.inverseMass);
    body->addForce(c.force);
    body->addTorque(c.torque);
    body->stepAfterCollision(kStep);
    expectNear(body->velocity(), c.velocity);
    expectNear(body->angularVelocity(), c.angularVelocity);
    // The position moves by the velocity after the force has acted, so a body at rest already
    // moves in its first step.
    expectNear(body->position(), Vector3(1, 2, 3) + c.velocity * kStep);
    EXPECT_EQ(body->previousPosition(), Vector3(1, 2, 3));
    // The sums must be empty after a step, or the same force would act again in the next one.
    EXPECT_EQ(body->force(), Vector3());
    EXPECT_EQ(body->torque(), Vector3());
    delete body;
  }
}

TEST_F(RigidBodyTest, LocalForcesFollowTheBodyAxes) {
  RigidBody* body = makeBody(Vector3(), &unitSphere);
  // A quarter turn about +y carries local -z, the forward direction, to world -x, and local x to
  // world -z.
  body->setOrientation(Matrix3::fromAxisAngle(1.5707964f, Vector3(0, 1, 0)));
  body->addForceLocal(Vector3(0, 0, -1));
  expectNear(body->force(), Vector3(-1, 0, 0));
  expectNear(body->forward(), Vector3(-1, 0, 0));
  body->addTorqueLocal(Vector3(1, 0, 0));
  expectNear(body->torque(), Vector3(0, 0, -1));
}

TEST_F(RigidBodyTest, TimedForcesActBeforeTheirExpiryAndAreDroppedAtIt) {
  RigidBody* body = makeBody(Vector3(), &unitSphere);
  // The last argument is the flight time at which the force ends, not how long it lasts.
  body->addTimedForce(Vector3(1, 0, 0), Vector3(0, 1, 0), 2 * kStep);
  body->addTimedForce(Vector3(0, 0, 5), Vector3(), 10);
  body->preStep(kStep);
  EXPECT_EQ(body->force(), Vector3(1, 0, 5));
  EXPECT_EQ(body->torque(), Vector3(0, 1, 0));
  ASSERT_EQ(body->timedForces().size(), 2u);
  // Empties the force sum, so that the next check sees only what the second preStep adds.
  body->stepAfterCollision(kStep);

  body->preStep(2 * kStep);
  EXPECT_EQ(body->force(), Vector3(0, 0, 5)) << "a force expiring at the step time no longer acts";
  ASSERT_EQ(body->timedForces().size(), 1u);
  EXPECT_EQ(body->timedForces()[0].expiry, 10.0f);
}

TEST_F(RigidBodyTest, ImpulsesChangeVelocitiesAndImmovableBodiesOnlyTurn) {
  RigidBody* body = makeBody(Vector3(), &unitSphere);
  Impulse impulse;
  impulse.linear = Vector3(2, 0, 0);
  impulse.angular = Vector3(0, 0, 1);
  body->setMass(2, 0.5f);
  body->applyImpulse(impulse);
  // An impulse acts at once, without a time step: 2 * 0.5 = 1 along x, and 1 * 4 = 4 about z.
  EXPECT_EQ(body->velocity(), Vector3(1, 0, 0));
  EXPECT_EQ(body->angularVelocity(), Vector3(0, 0, 4));

  body->setMass(0, 0);
  body->applyImpulse(impulse);
  EXPECT_EQ(body->velocity(), Vector3(1, 0, 0));
  EXPECT_EQ(body->angularVelocity(), Vector3(0, 0, 8));
}

TEST_F(RigidBodyTest, VelocityAtAPointAddsTheSpin) {
  RigidBody* body = makeBody(Vector3(1, 0, 0), &unitSphere);
  body->setVelocity(Vector3(0, 0, 1));
  body->setAngularVelocity(Vector3(0, 2, 0));
  // The point lies 1 along x from the centre, so a spin of 2 about y adds -2 along z to the body's
  // own 1.
  expectNear(body->velocityAtPoint(Vector3(2, 0, 0)), Vector3(0, 0, -1));
  expectNear(body->positionAfter(0.5f), Vector3(1, 0, 0.5f));
}

TEST_F(RigidBodyTest, WorldInverseInertiaTurnsWithTheBody) {
  RigidBody* body = makeBody(Vector3(), &unitSphere);
  EXPECT_EQ(body->inverseInertiaWorld(), unitSphere.bodyInverseInertia());
  body->setOrientation(Matrix3::fromAxisAngle(1.5707964f, Vector3(0, 0, 1)));
  const Matrix3& world = body->inverseInertiaWorld();
  // Body x now points along world y, so the body's x and y inertias swap places.
  expectNear(world.c0, Vector3(2, 0, 0));
  expectNear(world.c1, Vector3(0, 1, 0));
  expectNear(world.c2, Vector3(0, 0, 4));
}

TEST_F(RigidBodyTest, OrientationStaysPutWithoutSpinAndTurnsWithIt) {
  RigidBody* body = makeBody(Vector3(), &unitSphere);
  body->stepAfterCollision(kStep);
  // Compared exactly: a step without spin must not let rounding creep into the axes.
  EXPECT_EQ(body->orientation(), Matrix3());

  body->setAngularVelocity(Vector3(0, 3, 0));
  for (int i = 0; i < 10; ++i) body->stepAfterCollision(kStep);
  const Matrix3& m = body->orientation();
  // A linearised turn of 0.1 rad stretches the turned axes by sqrt(1.01), so they must be brought
  // back to unit length and right angles, or the body would grow with each step.
  EXPECT_NEAR(length(m.c0), 1, 1e-5f);
  EXPECT_NEAR(dot(m.c0, m.c1), 0, 1e-5f);
  EXPECT_NEAR(dot(m.c1, m.c2), 0, 1e-5f);
  // Ten linearised steps of 0.1 rad about +y, each atan(0.1).
  const float angle = 10 * std::atan(0.1f);
  expectNear(m.c0, Vector3(std::cos(angle), 0, -std::sin(angle)), 1e-4f);
  // The previous orientation lags by one step, here nine turns out of ten.
  expectNear(body->previousOrientation().c0,
             Vector3(std::cos(angle - std::atan(0.1f)), 0, -std::sin(angle - std::atan(0.1f))), 1e-4f);
  const Matrix3 predicted = body->predictOrientation(0);
  expectNear(predicted.c0, m.c0);
}

TEST_F(RigidBodyTest, CollidableBodiesKeepOneLeafInEachTree) {
  RigidBody* body = makeBody(Vector3(5, 0, 0), &unitSphere);
  EXPECT_TRUE(body->isCollidable());
  // The body is collidable from construction; asking again must not add a second leaf.
  body->setCollidable(true);
  EXPECT_EQ(flight.collisionTree.leafCount(), 1);
  EXPECT_EQ(flight.proximityTree.leafCount(), 1);
  // The leaf holds the address of the Collidable base, which may differ from that of the
  // RigidBody, so the cast comes before the comparison.
  EXPECT_EQ(body->collisionLeaf()->user, static_cast<Collidable*>(body));
  EXPECT_EQ(body->proxy().leaf->user, &body->proxy());
  EXPECT_EQ(body->proxy().body, body);
  EXPECT_EQ(body->proxy().kind, BodyProxy::PlainBody);

  body->setCollidable(false);
  body->setCollidable(false);
  EXPECT_EQ(flight.collisionTree.leafCount(), 0);
  EXPECT_EQ(flight.proximityTree.leafCount(), 0);
  body->setCollidable(true);
  // Deleted while still collidable: the destructor has to take both leaves out, or the trees would
  // point to a dead body.
  delete body;
  EXPECT_EQ(flight.collisionTree.leafCount(), 0);
  EXPECT_EQ(flight.proximityTree.leafCount(), 0);
}

TEST_F(RigidBodyTest, LeavesLookOneStepAheadAndTheProxyTwoSeconds) {
  RigidBody* body = makeBody(Vector3(), &unitSphere);
  body->setVelocity(Vector3(3, 0, 4));
  body->preStep(kStep);
  // The collision leaf sits where the body will be after the step: 3 / 30 and 4 / 30.
  expectNear(body->collisionLeaf()->centre, Vector3(0.1f, 0, 4 / 30.0f));
  EXPECT_EQ(body->collisionLeaf()->radius, 1.0f);
  body->stepAfterCollision(kStep);
  expectNear(body->proxy().leaf->centre, body->position() + Vector3(6, 0, 8));
  // The centre lies two seconds ahead, 10 away, and the radius is 1 + 10, so the leaf still
  // encloses the body where it is now.
  EXPECT_NEAR(body->proxy().leaf->radius, 11, 1e-5f);
}

TEST_F(RigidBodyTest, SweptSegmentFollowsTheMotionOfTheStep) {
  RigidBody* body = makeBody(Vector3(), &unitSphere);
  body->setVelocity(Vector3(60, 0, 0));
  body->stepAfterCollision(kStep);
  expectNear(body->position(), Vector3(2, 0, 0));
  const Segment crossing(Vector3(0, 0, 0.5f), Vector3(0, 0, -0.5f));
  Vector3 hit;
  EXPECT_FALSE(body->segmentHit(crossing, hit)) << "the segment misses the body where it is now";
  EXPECT_FALSE(body->segmentTest(crossing));
  // The body covered the segment before it moved by 2. The segment's start at z = 0.5 was already
  // inside, so it is the hit, given shifted by the same 2 along x to fit the body's present place.
  ASSERT_TRUE(body->sweptSegmentHit(crossing, hit));
  expectNear(hit, Vector3(2, 0, 0.5f));

  const Segment through(Vector3(-5, 0, 0), Vector3(5, 0, 0));
  ASSERT_TRUE(body->segmentHit(through, hit));
  expectNear(hit, Vector3(1, 0, 0));
  // The centres are 1.5 apart: radii 1 + 0.6 reach that far, 1 + 0.4 do not.
  EXPECT_TRUE(body->sphereTest(Sphere{Vector3(3.5f, 0, 0), 0.6f}));
  EXPECT_FALSE(body->sphereTest(Sphere{Vector3(3.5f, 0, 0), 0.4f}));
}

TEST_F(RigidBodyTest, SegmentClearanceAsksTheBodiesOnTheSegment) {
  RigidBody* blocker = makeBody(Vector3(0, 0, -10), &unitSphere);
  makeBody(Vector3(50, 0, 0), &unitSphere);
  // The clearance queries go through this tree, so it is brought up to date with the new bodies
  // first.
  flight.collisionTree.update();
  const Segment line(Vector3(), Vector3(0, 0, -20));
  EXPECT_FALSE(flight.isSegmentClear(line, nullptr));
  // The second argument names a body to ignore, so the only body on the line no longer blocks it.
  EXPECT_TRUE(flight.isSegmentClear(line, blocker));
  EXPECT_TRUE(flight.isSegmentClear(Segment(Vector3(), Vector3(0, 20, 0)), nullptr));
}

TEST_F(RigidBodyTest, SetPositionAndOrientationResetThePreviousPose) {
  RigidBody* body = makeBody(Vector3(), &unitSphere);
  body->setVelocity(Vector3(1, 0, 0));
  body->stepAfterCollision(kStep);
  // A placement is not motion. If the old pose stayed, a swept test would cover the whole jump as
  // if the body had flown it.
  body->setPosition(Vector3(9, 9, 9));
  EXPECT_EQ(body->previousPosition(), Vector3(9, 9, 9));
  const Matrix3 turned = Matrix3::fromAxisAngle(0.5f, Vector3(1, 0, 0));
  body->setOrientation(turned);
  EXPECT_EQ(body->previousOrientation(), turned);
  EXPECT_EQ(body->kind(), RigidBody::PlainKind);
  EXPECT_EQ(body->restitution(), 1.0f);
  EXPECT_EQ(body->health(), 0.0f);
  EXPECT_TRUE(body->isDynamic());
  EXPECT_EQ(body->damageable(), nullptr);
  EXPECT_EQ(body->radius(), 1.0f);
}

TEST_F(RigidBodyTest, ZeroVectorsAndSpansGiveFiniteStates) {
  RigidBody* body = makeBody(Vector3(), &unitSphere);
  // All three axes have length 0, so scaling them to unit length unguarded would divide by zero
  // and spread NaN through the pose.
  body->setOrientation(Matrix3(0.0f));
  body->stepAfterCollision(kStep);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(isFinite(body->orientation().column(i)));
  Vector3 position;
  Matrix3 orientation;
  body->predictPose(0, position, orientation);
  EXPECT_TRUE(isFinite(position));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(isFinite(orientation.column(i)));
  Vector3 hit;
  // A segment of no length inside the sphere counts as a hit, and the point must come out finite
  // although the segment has no direction.
  EXPECT_TRUE(body->segmentHit(Segment(Vector3(0.5f, 0, 0), Vector3(0.5f, 0, 0)), hit));
  EXPECT_TRUE(isFinite(hit));
  EXPECT_TRUE(isFinite(body->proxy().leaf->centre));
  EXPECT_TRUE(std::isfinite(body->proxy().leaf->radius));
}

TEST_F(RigidBodyTest, BareBodyHasNoShapeAndDoesNotIntegrate) {
  // Without a shape the body has no inertia and is not collidable; a step leaves both its position
  // and its velocity as they were, even with a force waiting.
  RigidBody* body = new RigidBody(flight);
  EXPECT_FALSE(body->isCollidable());
  EXPECT_EQ(body->shape(), nullptr);
  EXPECT_EQ(body->inverseInertiaWorld(), Matrix3(0.0f));
  body->setVelocity(Vector3(1, 0, 0));
  body->addForce(Vector3(1, 0, 0));
  body->stepAfterCollision(kStep);
  EXPECT_EQ(body->position(), Vector3());
  EXPECT_EQ(body->velocity(), Vector3(1, 0, 0));
  Vector3 hit;
  EXPECT_FALSE(body->segmentHit(Segment(Vector3(-1, 0, 0), Vector3(1, 0, 0)), hit));
  // The sphere is centred on the body itself and still misses, as there is no shape to touch.
  EXPECT_FALSE(body->sphereTest(Sphere{Vector3(), 5}));
}

}  // namespace
}  // namespace karvossa
