/*
 * Checks the flight clock, the order of the passes in a step, and the start and end of a flight.
 * The clock tests set now, which the World reads through a callback, then call advance and count
 * the counter object's entries in the log. The step tests mostly call step directly and compare
 * what the objects logged. Both fixtures reset the flight in SetUp and end it in TearDown, which
 * deletes the objects the tests made with plain new.
 */
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/block_pool.h"
#include "render/render_parameters.h"
#include "test_bodies.h"
#include "world/asteroid_field.h"
#include "world/field_asteroid_body.h"
#include "world/object_handle.h"

namespace karvossa {
namespace {

constexpr float kStep = World::kStepLength;

class WorldClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flight.setClock([this] { return now; });
    flight.reset();
    flight.seedRandom(now, 17);
    // Released at the same now that seeding took as the clock base, so flight time starts from
    // zero.
    flight.setPaused(false, now);
    counter = new RecordingObject(flight, "counter", &log);
  }
  void TearDown() override { flight.endFlight(); }
  int stepsRun() const { return static_cast<int>(std::count(log.begin(), log.end(), "counter.step")); }

  double now = 0;
  World flight;
  std::vector<std::string> log;
  RecordingObject* counter = nullptr;
};

TEST_F(WorldClockTest, StepsOnlyWhenAWholeStepIsDue) {
  now = 0.02f;
  flight.advance();
  EXPECT_EQ(stepsRun(), 0);
  EXPECT_EQ(flight.time(), 0.0f);

  // 0.11 s holds three whole steps of 1/30 s, 0.1 s together. The 0.01 s left over shows in the
  // render time but not in the simulation time.
  now = 0.11f;
  flight.advance();
  EXPECT_EQ(stepsRun(), 3);
  EXPECT_FLOAT_EQ(flight.time(), 3 * kStep);
  EXPECT_FALSE(flight.isBehind());
  EXPECT_FLOAT_EQ(flight.frameRenderTime(), 0.11f);
}

TEST_F(WorldClockTest, ALateFrameRunsEightStepsAndDropsTheRest) {
  // About 15 steps are due in 0.5 s. Eight run and bring the time to about 0.267 s, then the clock
  // base moves forward so that the others never come due.
  now = 0.5f;
  flight.advance();
  EXPECT_EQ(stepsRun(), World::kMaxStepsPerFrame);
  EXPECT_TRUE(flight.isBehind());
  // Summed one step at a time because the comparison is exact: a single multiplication could round
  // differently in the last bit.
  float expected = 0;
  for (int i = 0; i < World::kMaxStepsPerFrame; ++i) expected += kStep;
  EXPECT_EQ(flight.time(), expected) << "every step is exactly 1/30";
  EXPECT_EQ(flight.frameRenderTime(), flight.time());
  EXPECT_DOUBLE_EQ(flight.clockBase(), now - flight.time());

  log.clear();
  now += 0.01;
  flight.advance();
  EXPECT_EQ(stepsRun(), 0) << "no backlog is left after the re-base";
  EXPECT_FALSE(flight.isBehind());
  // With the 0.01 s from before, the clock is now about 0.043 s past the last step, enough for one
  // step but not two.
  now += kStep;
  flight.advance();
  EXPECT_EQ(stepsRun(), 1);
}

TEST_F(WorldClockTest, PauseFreezesTheClockAndResumeContinuesIt) {
  now = 0.3f;
  flight.advance();
  const float simTime = flight.time();
  // Measured from the clock base after the advance, since a long frame may have moved the base.
  const auto wall = static_cast<float>(now - flight.clockBase());

  flight.setPaused(true, now);
  EXPECT_FLOAT_EQ(flight.pausedTime(), wall);
  now = 5;
  flight.setPaused(true, now);
  EXPECT_FLOAT_EQ(flight.pausedTime(), wall) << "pausing twice keeps the first paused time";
  log.clear();
  flight.advance();
  EXPECT_EQ(stepsRun(), 0);
  EXPECT_FLOAT_EQ(flight.frameRenderTime(), wall);

  now = 10.3;
  flight.setPaused(false, now);
  // Resuming moves the clock base by the length of the pause: simulation time is unchanged, and
  // now minus the base is again what it was when the pause began.
  EXPECT_EQ(flight.time(), simTime);
  EXPECT_NEAR(now - flight.clockBase(), wall, 1e-5f);
}

// A battle ends inside a step: the rest of a slow frame's steps must not run on the paused flight.
struct PausingStepCase {
  double frameTime;
  // Counted from 1: the step whose listener call pauses the flight.
  int pausingStep;
};

// GoogleTest finds this overload by argument type and uses it to describe a failing case.
void PrintTo(const PausingStepCase& c, std::ostream* os) {
  *os << "step " << c.pausingStep << " of a frame of " << c.frameTime << " s";
}

class WorldPausedInAStepTest : public WorldClockTest, public ::testing::WithParamInterface<PausingStepCase> {};

TEST_P(WorldPausedInAStepTest, IsTheLastStepOfItsFrame) {
  const PausingStepCase& c = GetParam();
  int listened = 0;
  flight.setStepListener([&](float) {
    // The listener runs after the objects' step pass, so the step that pauses the flight is itself
    // complete and counts.
    if (++listened == c.pausingStep) flight.setPaused(true, now);
  });
  now = c.frameTime;
  flight.advance();
  EXPECT_EQ(stepsRun(), c.pausingStep);
  EXPECT_FLOAT_EQ(flight.time(), static_cast<float>(c.pausingStep) * kStep);
  EXPECT_TRUE(flight.isPaused());
}

// A frame of 0.11 s has three steps due and one of 0.5 s reaches the limit. The last case pauses
// in the step that would have ended the frame anyway.
INSTANTIATE_TEST_SUITE_P(Table, WorldPausedInAStepTest,
                         ::testing::Values(PausingStepCase{0.11, 1}, PausingStepCase{0.11, 2}, PausingStepCase{0.5, 1},
                                           PausingStepCase{0.5, 3}, PausingStepCase{0.5, World::kMaxStepsPerFrame}));

// Four and a half hours into the run, where a float wall clock would be off by 2 ms.
class WorldLongRunTest : public WorldClockTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, because that takes now as the clock base.
    now = 4.5 * 3600 + 0.0005;
    WorldClockTest::SetUp();
  }
};

TEST_F(WorldLongRunTest, KeepsTheFlightClockExactAfterHoursOfPlay) {
  const double start = now;
  now = start + 0.1105;
  flight.advance();
  EXPECT_EQ(stepsRun(), 3);
  EXPECT_NEAR(flight.frameRenderTime(), 0.1105f, 1e-6f);

  flight.setPaused(true, now);
  now += 600;
  flight.setPaused(false, now);
  now += 0.001;
  // No advance has run since the resume, so the render time follows the clock by itself. The 600 s
  // of pause do not count: 0.1105 + 0.001 = 0.1115.
  EXPECT_NEAR(flight.frameRenderTime(), 0.1115f, 1e-6f);
}

TEST(WorldTest, ResetLeavesAPausedActiveFlightAtTimeZero) {
  World flight;
  EXPECT_FALSE(flight.isActive());
  flight.reset();
  EXPECT_TRUE(flight.isActive());
  EXPECT_TRUE(flight.isPaused());
  EXPECT_EQ(flight.time(), 0.0f);
  EXPECT_EQ(flight.camera.mode, CameraMode::Fixed);
  EXPECT_EQ(flight.camera.position(), Vector3());
}

TEST(WorldTest, SeedRandomDerivesBothGeneratorsFromTheBattleSeed) {
  World first, second;
  first.seedRandom(3, 12345);
  // A different start time with the same seed: it moves the clock base but must not change the
  // random sequence.
  second.seedRandom(7, 12345);
  EXPECT_EQ(first.clockBase(), 3.0);
  EXPECT_EQ(first.time(), 0.0f);
  Random expected(12345u ^ kRandomSeedConstant);
  const uint32_t firstDraw = expected.next();
  // One draw links the generators. The main one starts from the seed XOR the constant and is drawn
  // from once; that value is the state it is left in and, XORed with the constant again, the state
  // of the effects generator.
  EXPECT_EQ(first.effectsRandom.state(), firstDraw ^ kRandomSeedConstant);
  EXPECT_EQ(first.random().state(), firstDraw);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(first.random().next(), second.random().next());
}

class WorldStepTest : public ::testing::Test {
 protected:
  void SetUp() override { flight.reset(); }
  void TearDown() override { flight.endFlight(); }
  RecordingObject* make(const std::string& name) { return new RecordingObject(flight, name, &log); }
  // Keeps the object names from the step pass, in order: a.step becomes a, while a.preStep does
  // not match because of the dot and the small s.
  std::vector<std::string> stepsOnly() const {
    std::vector<std::string> steps;
    for (const std::string& entry : log)
      if (entry.ends_with(".step")) steps.push_back(entry.substr(0, entry.size() - 5));
    return steps;
  }

  World flight;
  std::vector<std::string> log;
};

TEST_F(WorldStepTest, PassesRunInOrderOverTheRegistryInCreationOrderAndTheListenerLast) {
  make("a");
  make("b");
  make("c");
  flight.setStepListener([this](float time) { log.push_back("listener@" + std::to_string(time)); });
  flight.step(2 * kStep);
  const std::vector<std::string> expected = {
      "a.think",   "b.think", "c.think", "a.preStep", "b.preStep",
      "c.preStep", "a.step",  "b.step",  "c.step",    "listener@" + std::to_string(2 * kStep)};
  EXPECT_EQ(log, expected);
}

TEST_F(WorldStepTest, CollisionResponseComesBetweenPreStepAndStep) {
  const TestSphereShape shape(1.0f);
  auto* a = new LoggingBody(flight, Vector3(0, 0, 0), &shape, "a", &log);
  // Two spheres of radius 1 with centres 1.5 apart overlap by 0.5, and the velocities below drive
  // them together.
  auto* b = new LoggingBody(flight, Vector3(1.5f, 0, 0), &shape, "b", &log);
  a->setVelocity(Vector3(1, 0, 0));
  b->setVelocity(Vector3(-1, 0, 0));
  flight.step(kStep);
  // An entry that was not logged gives the log's size, which the assertion below rules out for the
  // impulse before any order is compared.
  const auto position = [&](const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) - log.begin();
  };
  ASSERT_NE(position("a.impulse"), static_cast<std::ptrdiff_t>(log.size())) << "the touching pair collided";
  for (const char* name : {"a.impulse", "b.impulse"}) {
    // b has the last preStep and a the first step, so these two bounds place the response between
    // the whole passes.
    EXPECT_GT(position(name), position("b.preStep"));
    EXPECT_LT(position(name), position("a.step"));
  }
  EXPECT_LT(a->velocity().x, 1.0f);
  EXPECT_GT(b->velocity().x, -1.0f);
}

TEST_F(WorldStepTest, StepPassSurvivesDeletionsAndVisitsNewObjects) {
  RecordingObject* a = make("a");
  RecordingObject* b = make("b");
  RecordingObject* c = make("c");
  RecordingObject* d = make("d");
  RecordingObject* e = make("e");
  a->onStep = [a] { delete a; };                           // itself
  b->onStep = [&c] { delete std::exchange(c, nullptr); };  // its successor
  d->onStep = [&b] { delete std::exchange(b, nullptr); };  // an earlier object
  e->onStep = [this] { make("late"); };                    // appended during the pass
  flight.step(kStep);
  // c is deleted before its turn and never steps; b has already stepped when d deletes it; the
  // object e appends is still reached by the same pass.
  EXPECT_EQ(stepsOnly(), (std::vector<std::string>{"a", "b", "d", "e", "late"}));

  log.clear();
  flight.step(2 * kStep);
  // a, b and c are gone, d finds b already null and deletes nothing, and e appends a second late
  // object behind the first.
  EXPECT_EQ(stepsOnly(), (std::vector<std::string>{"d", "e", "late", "late"}));
}

TEST_F(WorldStepTest, EndFlightDeletesEveryObjectAndReturnsEveryHandle) {
  const int handlesBefore = handlePool().liveCount();
  RecordingObject* a = make("a");
  make("b");
  // An object whose destructor deletes another one: both go.
  a->onDestroy = [this] { make("made-while-dying"); };
  {
    ObjectRef ref(a);
    // a's destructor registers a new object while the flight is ending, so endFlight has to go on
    // until the registry is empty, not just through the objects it started with. The reference's
    // scope closes before the pool is counted because it still holds a handle.
    flight.endFlight();
    EXPECT_EQ(ref.object(), nullptr);
    EXPECT_EQ(flight.registryHead(), nullptr);
  }
  EXPECT_EQ(flight.registryTail(), nullptr);
  EXPECT_FALSE(flight.isActive());
  EXPECT_EQ(handlePool().liveCount(), handlesBefore);
}

TEST_F(WorldStepTest, EndFlightLeavesBothTreesWithoutLeavesOrNodes) {
  const TestSphereShape shape(1.0f);
  // Spaced 3 apart with radius 1, the bodies do not touch, so the step fills the trees without
  // collisions.
  for (int i = 0; i < 40; ++i) new RigidBody(flight, Vector3(static_cast<float>(i) * 3.0f, 0, 0), &shape, false);
  flight.step(kStep);
  ASSERT_GT(flight.collisionTree.nodeCount(), 0) << "enough bodies to split the trees";
  ASSERT_GT(flight.proximityTree.nodeCount(), 0);
  flight.endFlight();
  for (const SphereTree* tree : {&flight.collisionTree, &flight.proximityTree}) {
    EXPECT_EQ(tree->leafCount(), 0);
    EXPECT_EQ(tree->nodeCount(), 0);
  }
}

TEST_F(WorldStepTest, AsteroidFieldComesWithItsBodyAndGoesWithTheFlight) {
  const TestSphereShape shape(1.0f);
  auto* before = new RigidBody(flight, Vector3(), &shape, true);
  EXPECT_FALSE(before->hasFieldRegion()) << "no field, no region";
  flight.createAsteroidField(5, 100, Vector3(10, 0, 0), 700);
  ASSERT_NE(flight.asteroidField, nullptr);
  EXPECT_EQ(flight.asteroidField->seed(), 5u);
  EXPECT_EQ(flight.asteroidField->asteroidsPerCell(), 100);
  EXPECT_EQ(flight.asteroidField->centre(), Vector3(10, 0, 0));
  EXPECT_EQ(flight.asteroidField->radius(), 700.0f);
  EXPECT_EQ(&flight.asteroidField->world(), &flight);
  EXPECT_EQ(flight.cameraRegion().centre, flight.camera.position());
  EXPECT_EQ(flight.cameraRegion().radius, viewRange);
  ASSERT_NE(flight.fieldAsteroidBody, nullptr);
  // The field's body is registered like other objects, at the tail as the newest, and so endFlight
  // deletes it with them.
  EXPECT_EQ(flight.registryTail()->object, flight.fieldAsteroidBody);
  EXPECT_EQ(flight.fieldAsteroidBody->kind(), RigidBody::AsteroidKind);
  EXPECT_FALSE(flight.fieldAsteroidBody->isCollidable());
  auto* after = new RigidBody(flight, Vector3(), &shape, true);
  EXPECT_TRUE(after->hasFieldRegion());
  flight.step(kStep);

  flight.endFlight();
  EXPECT_EQ(flight.asteroidField, nullptr);
  EXPECT_EQ(flight.fieldAsteroidBody, nullptr);
  EXPECT_EQ(flight.registryHead(), nullptr);
}

TEST_F(WorldStepTest, EndFlightWithoutAnActiveFlightChangesNothing) {
  // Ends the flight SetUp began, so the second call meets an inactive one and must leave the
  // survivor alone.
  flight.endFlight();
  RecordingObject* survivor = make("survivor");
  flight.endFlight();
  ASSERT_NE(flight.registryHead(), nullptr);
  EXPECT_EQ(flight.registryHead()->object, survivor);
  // Deleted by hand because TearDown's endFlight does nothing on a flight that is no longer
  // active.
  delete survivor;
}

}  // namespace
}  // namespace karvossa
