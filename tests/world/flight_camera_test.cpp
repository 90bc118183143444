/*
 * Puts the flight's camera into its fixed, attached, orbiting, chasing and free modes, calls
 * update with chosen times, and checks where the view places known points. The followed bodies log
 * the camera's notices into one shared list, so their order across bodies can be compared. Those
 * bodies can also be turned without the camera being told, which leaves the smoothed chase offset
 * at the old orientation and makes the lag measurable.
 */
#include "world/flight_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/gl_caps.h"
#include "test_bodies.h"
#include "world/message.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr float kQuarterTurn = 1.5707964f;

void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Turns about the y axis: a quarter turn takes the right axis c0 to (0, 0, -1) and the back axis
// c2 to (1, 0, 0).
Matrix3 yawed(float angle) { return Matrix3::fromEuler({angle, 0, 0}); }

// The rotation angle between two orientations.
float angleBetween(const Matrix3& a, const Matrix3& b) {
  // The trace of a rotation is 1 + 2 cos(angle). For a quarter turn it is 1, so acos gets 0 and
  // gives pi / 2; the clamp keeps rounding from handing acos a value just beyond 1, which would
  // give NaN.
  const Matrix3 r = a.transposed() * b;
  return std::acos(std::clamp((r.c0.x + r.c1.y + r.c2.z - 1) / 2, -1.0f, 1.0f));
}

// A body that logs the camera notices it gets and can be turned without telling the camera.
class FollowedBody : public RigidBody {
 public:
  FollowedBody(World& world, Vector3 position, const CollisionShape* shape, std::string name,
               std::vector<std::string>* log)
      : RigidBody(world, position, shape, false), name_(std::move(name)), log_(log) {}

  bool handleMessage(const Message& message) override {
    if (message.kind == MessageKind::CameraFollows) log_->push_back(name_ + ".follows");
    if (message.kind == MessageKind::CameraLeaves) log_->push_back(name_ + ".leaves");
    return true;
  }
  // Writes the fields directly, since setOrientation would tell the camera and carry its smoothed
  // offset along. Both fields are set so that the current and previous orientation agree.
  void turnUnnoticed(const Matrix3& orientation) { orientation_ = previousOrientation_ = orientation; }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class FlightCameraTest : public ::testing::Test {
 protected:
  void SetUp() override { flight.reset(); }
  // sphere and log are declared after flight and so destroyed before it; the flight has to end
  // here, while the bodies' pointers to them are still valid.
  void TearDown() override { flight.endFlight(); }
  FollowedBody* makeBody(Vector3 position, std::string name = "body") {
    return new FollowedBody(flight, position, &sphere, std::move(name), &log);
  }
  // Where the camera's view puts a world point.
  Vector3 seen(Vector3 point) const { return camera().viewMatrix().transformPoint(point); }
  // The cast lets the const helper above reach the camera; flight itself is not const, so changing
  // the camera through it is allowed.
  FlightCamera& camera() const { return const_cast<World&>(flight).camera; }

  World flight;
  TestSphereShape sphere{1.0f};
  std::vector<std::string> log;
};

TEST_F(FlightCameraTest, FixedViewPutsThePoseAtTheEye) {
  const Matrix3 turned = yawed(0.7f);
  camera().setPose({5, 6, 7}, turned);
  camera().update(0);
  EXPECT_EQ(camera().mode, CameraMode::Fixed);
  expectNear(seen({5, 6, 7}), {0, 0, 0});
  expectNear(seen(Vector3(5, 6, 7) + turned.c0), {1, 0, 0});
  // The view looks along its own -z, so a point 3 ahead of the pose lands at z = -3.
  expectNear(seen(Vector3(5, 6, 7) - turned.c2 * 3), {0, 0, -3});
}

TEST_F(FlightCameraTest, AttachedViewRidesOnTheExtrapolatedBody) {
  FollowedBody* body = makeBody({10, 0, 0});
  body->setOrientation(yawed(kQuarterTurn));
  body->setVelocity({0, 4, 0});
  camera().attach(body, {0, 2, 5}, Matrix3());
  camera().update(0.5f);  // half a second after the last step: the body is at (10, 2, 0)
  EXPECT_EQ(camera().mode, CameraMode::Attached);
  expectNear(seen({10, 2, 0}), {0, -2, -5});
  expectNear(camera().velocity(), {0, 4, 0});
  expectNear(camera().orientation().c2, yawed(kQuarterTurn).c2);
}

TEST_F(FlightCameraTest, OrbitCirclesTheBodyAboutItsUpAxisLookingAtIt) {
  FollowedBody* body = makeBody({3, -4, 8});
  camera().orbit(body, {0, 30, 100}, 0.8f, 2);
  Vector3 previous;
  for (float t : {0.0f, 0.4f, 1.7f, 5.3f}) {
    camera().update(t);
    EXPECT_NE(camera().position(), previous) << t;
    previous = camera().position();
    const Vector3 fromBody = camera().position() - Vector3(3, -4, 8);
    // The horizontal part of the offset, 100, is the radius and 30 the height, and neither changes
    // with time; the distance is about 104.4.
    EXPECT_NEAR(std::hypot(fromBody.x, fromBody.z), 100, 1e-3f) << t;
    EXPECT_NEAR(fromBody.y, 30, 1e-3f) << t;
    const float distance = length(fromBody);
    expectNear(seen({3, -4, 8}), {0, 0, -distance}, 2e-3f);
  }
}

TEST_F(FlightCameraTest, ChaseViewKeepsTheOffsetBehindTheBody) {
  FollowedBody* body = makeBody({0, 0, -20});
  body->setVelocity({0, 0, -6});
  camera().chase(0.5f, body, {1, 2, 10}, Matrix3());
  camera().update(0);
  EXPECT_EQ(camera().mode, CameraMode::Chase);
  expectNear(seen({0, 0, -20}), {-1, -2, -10});
  expectNear(camera().velocity(), {0, 0, -6});
}

TEST_F(FlightCameraTest, SmoothingDecidesHowMuchOfTheOffsetLagsBehindATurn) {
  struct Case {
    float smoothing;
    float lateralLag;  // along the turned body's right axis
    CameraMode mode;
  };
  // The old offset (0, 0, 10) is -10 along the turned right axis. Smoothing 0.5 keeps all of that
  // lag, 0.05 half of it and 0 none, while the full 10 behind the turned body is there in each
  // case.
  const Case cases[] = {{0, 0, CameraMode::Attached}, {0.05f, 5, CameraMode::Chase}, {0.5f, 10, CameraMode::Chase}};
  for (const Case& c : cases) {
    FollowedBody* body = makeBody({0, 0, 0});
    camera().chase(c.smoothing, body, {0, 0, 10}, Matrix3());
    body->turnUnnoticed(yawed(kQuarterTurn));
    camera().update(0);
    EXPECT_EQ(camera().mode, c.mode) << c.smoothing;
    const Matrix3 turned = yawed(kQuarterTurn);
    EXPECT_NEAR(dot(camera().position(), turned.c0), -c.lateralLag, 1e-4f) << c.smoothing;
    EXPECT_NEAR(dot(camera().position(), turned.c2), 10, 1e-4f) << c.smoothing;
    // Lets go of the body while it is alive, so the next case starts from a camera that follows
    // nothing.
    camera().setPose({}, Matrix3());
    delete body;
  }
}

TEST_F(FlightCameraTest, ChasingAgainWithTheSameSmoothingKeepsTheLag) {
  FollowedBody* body = makeBody({0, 0, 0});
  const Matrix3 turned = yawed(kQuarterTurn);
  camera().chase(0.5f, body, {0, 0, 10}, Matrix3());
  body->turnUnnoticed(turned);
  camera().chase(0.5f, body, {0, 0, 10}, Matrix3());
  camera().update(0);
  EXPECT_NEAR(dot(camera().position(), turned.c0), -10, 1e-4f);
  // A different smoothing value starts the chase anew, with the offset at the body's present
  // orientation, so the lag is gone.
  camera().chase(0.6f, body, {0, 0, 10}, Matrix3());
  camera().update(0);
  EXPECT_NEAR(dot(camera().position(), turned.c0), 0, 1e-4f);
}

TEST_F(FlightCameraTest, SmoothingStepsMoveTheLagTowardTheBodyAndAnOutrightTurnCarriesIt) {
  FollowedBody* body = makeBody({0, 0, 0});
  const Matrix3 turned = yawed(kQuarterTurn);
  camera().chase(0.5f, body, {0, 0, 10}, Matrix3());
  body->turnUnnoticed(turned);
  // One step at smoothing 0.5 halves the sideways lag from 10 to 5.
  camera().smoothChase(0);
  camera().update(World::kStepLength);  // the whole step: the latest smoothed offset
  EXPECT_NEAR(dot(camera().position(), turned.c0), -5, 1e-3f);

  body->setOrientation(Matrix3());  // told: the smoothed offsets turn back with the body
  camera().update(World::kStepLength);
  EXPECT_NEAR(dot(camera().position(), Vector3(1, 0, 0)), -5, 1e-3f);
}

TEST_F(FlightCameraTest, FreeCameraFliesOnTheWallClockAlsoWhileTheFlightIsPaused) {
  double now = 100;
  camera().setClock([&now] { return now; });
  camera().setPose({1, 0, 0}, Matrix3());
  camera().setFreeFly();
  camera().setVelocity({0, 0, -2});
  flight.setPaused(true, 0);
  // The clock captures this variable by reference, so three seconds pass here: 3 * -2 moves the
  // camera to z = -6. The time given to update stays 0 and the flight is paused, so the movement
  // can come only from the clock.
  now += 3;
  camera().update(0);
  expectNear(camera().position(), {1, 0, -6});
  expectNear(seen({1, 0, -10}), {0, 0, -4});
}

TEST_F(FlightCameraTest, FreeCameraDropsTheRollAndIsSteeredByTheMouse) {
  // The drag of 20 in 200 and 10 in 100 is a tenth of the window both ways, hence the equal speeds
  // of 8 below; an upward drag, with negative yrel, flies forward along the camera's -z.
  windowSize = {200, 100};
  camera().setPose({}, Matrix3::fromEuler({0.3f, 0.2f, 0.5f}).transposed());
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.state = SDL_BUTTON(SDL_BUTTON_RIGHT);
  motion.motion.xrel = 20;
  motion.motion.yrel = -10;
  // Outside free flight the mouse motion is left unhandled.
  EXPECT_FALSE(camera().handleMouseMotion(motion));

  camera().setFreeFly();
  EXPECT_NEAR(camera().orientation().c0.y, 0, 1e-6f);  // right axis level: no roll
  EXPECT_TRUE(camera().handleMouseMotion(motion));
  EXPECT_NEAR(dot(camera().velocity(), camera().orientation().c0), 8, 1e-4f);
  EXPECT_NEAR(dot(camera().velocity(), camera().orientation().c2), -8, 1e-4f);

  // Turning keeps the velocity in the camera's own axes.
  motion.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
  EXPECT_TRUE(camera().handleMouseMotion(motion));
  EXPECT_GT(angleBetween(camera().orientation(), Matrix3::fromEuler({0.3f, 0.2f, 0}).transposed()), 0.1f);
  EXPECT_NEAR(dot(camera().velocity(), camera().orientation().c0), 8, 1e-4f);

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  EXPECT_TRUE(camera().handleMouseButton(press));
  EXPECT_EQ(camera().velocity(), Vector3());
}

TEST_F(FlightCameraTest, TargetChangesNotifyBothObjectsAndReselectingSendsNothing) {
  FollowedBody* a = makeBody({}, "a");
  FollowedBody* b = makeBody({}, "b");
  camera().attach(a, {}, Matrix3());
  camera().addShake(0.05f, 0, 0.1f, 1, 1);
  // Same body, new offset: no notice is sent and the shake stays.
  camera().attach(a, {0, 0, 3}, Matrix3());
  EXPECT_EQ(camera().shakes().size(), 1u);
  camera().attach(b, {}, Matrix3());
  EXPECT_TRUE(camera().shakes().empty());
  camera().setPose({}, Matrix3());
  EXPECT_EQ(log, (std::vector<std::string>{"a.follows", "a.leaves", "b.follows", "b.leaves"}));
  EXPECT_EQ(camera().getTargetOffset(), Vector3());
}

TEST_F(FlightCameraTest, LosingTheBodyLeavesTheCameraStandingAtItsLastPose) {
  FollowedBody* body = makeBody({0, 5, 0});
  camera().chase(0.5f, body, {0, 0, 10}, Matrix3());
  camera().update(0);
  const Vector3 last = camera().position();
  delete body;
  camera().update(0.1f);
  EXPECT_EQ(camera().mode, CameraMode::Fixed);
  EXPECT_EQ(camera().position(), last);
  EXPECT_EQ(camera().followedObject(), nullptr);
}

// Once the followed body is gone the camera follows none: leaving for none again changes nothing and keeps the
// shakes (those of a dying ship's own blast go on); leaving a living body for none clears them.
TEST_F(FlightCameraTest, LeavingAGoneBodyKeepsTheShakesAndLeavingALivingOneClearsThem) {
  struct Case {
    const char* name;
    bool gone;
    void (*leave)(FlightCamera&);
  };
  const Case cases[] = {
      {"gone, then posed", true, [](FlightCamera& c) { c.setPose({}, Matrix3()); }},
      {"gone, then flown free", true, [](FlightCamera& c) { c.setFreeFly(); }},
      {"gone, found so by the update", true, [](FlightCamera& c) { c.update(0.1f); }},
      {"living, then posed", false, [](FlightCamera& c) { c.setPose({}, Matrix3()); }},
      {"living, then flown free", false, [](FlightCamera& c) { c.setFreeFly(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FollowedBody* body = makeBody({0, 5, 0});
    camera().chase(0.5f, body, {0, 0, 10}, Matrix3());
    // Ends at 0 + 0 + 1 + 1 = 2, so the update at 0.1 cannot expire it. A shake left by an earlier
    // case must be dropped when the chase begins, or the count below would be 2.
    camera().addShake(0.05f, 0, 0, 1, 1);
    log.clear();
    if (c.gone) delete body;
    c.leave(camera());
    EXPECT_EQ(camera().followedObject(), nullptr);
    EXPECT_EQ(camera().shakes().size(), c.gone ? 1u : 0u);
    EXPECT_EQ(log, c.gone ? std::vector<std::string>{} : std::vector<std::string>{"body.leaves"});
    if (!c.gone) delete body;
  }
}

TEST_F(FlightCameraTest, ExpiredEnvelopesGoInTheSameUpdateAndTheOthersKeepTheirOrder) {
  camera().addShake(0.01f, 0, 0.1f, 0.1f, 5);
  camera().addShake(0.02f, 0, 0.1f, 0.1f, 0.3f);  // over at 0.5
  const CameraShake third = camera().addShake(0.03f, 0.2f, 0.1f, 0.1f, 5);
  EXPECT_FLOAT_EQ(third.releaseEnd, 5.4f);
  // Each end is the start plus the three durations: 5.2, 0.5 and 5.4. An end exactly at the
  // update's time counts as over.
  camera().update(0.5f);
  ASSERT_EQ(camera().shakes().size(), 2u);
  EXPECT_FLOAT_EQ(camera().shakes()[0].amplitude, 0.01f);
  EXPECT_FLOAT_EQ(camera().shakes()[1].amplitude, 0.03f);
}

TEST_F(FlightCameraTest, ShakeRocksTheViewByAtMostTheCapHoweverManyEnvelopesOverlap) {
  FollowedBody* body = makeBody({});
  camera().attach(body, {}, Matrix3());
  // Without a cap, 20 envelopes of 0.5 could add up to 10. They end at 11, long after the last
  // frame at about 3.29, so none expires during the loop.
  for (int i = 0; i < 20; ++i) camera().addShake(0.5f, 0, 0, 10, 1);
  float largest = 0;
  for (int frame = 0; frame < 300; ++frame) {
    camera().update(frame * 0.011f);
    const float angle = angleBetween(camera().orientation(), Matrix3());
    EXPECT_LE(angle, Camera::kMaxShakeAngle + 1e-4f) << frame;
    largest = std::max(largest, angle);
  }
  // Keeps the test from passing because nothing shook at all.
  EXPECT_GT(largest, 0.02f);
}

TEST_F(FlightCameraTest, WithoutEnvelopesTheOrientationStaysExactlyAsSet) {
  const Matrix3 turned = yawed(0.4f);
  camera().setPose({}, turned);
  for (int frame = 0; frame < 20; ++frame) camera().update(frame * 0.02f);
  // Compared exactly: without shakes no rounding may creep in over repeated updates.
  EXPECT_EQ(camera().orientation(), turned);
}

TEST_F(FlightCameraTest, DustIsRegeneratedOnlyAfterAMoveOfMoreThanSixtyOnAnAxis) {
  camera().update(0);
  const std::vector<Vector3> first = camera().dustPoints();
  ASSERT_EQ(first.size(), static_cast<size_t>(Camera::kDustPointCount));
  for (Vector3 p : first) {
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(p[axis], -60);
      EXPECT_LT(p[axis], 60);
    }
  }
  camera().setPose({0, 59, 0}, Matrix3());
  camera().update(0.1f);
  EXPECT_EQ(camera().dustPoints(), first);
  // Still 59 on y, now 61 on z: one axis beyond 60 is enough, while 59 alone kept the points.
  camera().setPose({0, 59, -61}, Matrix3());
  camera().update(0.2f);
  EXPECT_NE(camera().dustPoints(), first);
}

}  // namespace
}  // namespace karvossa
