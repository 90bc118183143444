/*
 * Checks how world objects, their counted handles and the references to them live and die
 * together, and how messages are filled and delivered. The registry holds one count on a live
 * object's handle and an ObjectRef adds another, so a handle can outlast its object with a null
 * object pointer. The fixture compares the handle pool's live count before and after a test, so a
 * count that is never given back fails the test that took it.
 */
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/block_pool.h"
#include "test_bodies.h"
#include "world/message.h"
#include "world/object_handle.h"
#include "world/world.h"

namespace karvossa {
namespace {

class WorldObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flight.reset();
    handlesBefore = handlePool().liveCount();
  }
  void TearDown() override {
    flight.endFlight();
    // The test body's local references are gone by now, so once the flight has ended the pool must
    // be back at its starting count.
    EXPECT_EQ(handlePool().liveCount(), handlesBefore);
  }

  World flight;
  std::vector<std::string> log;
  int handlesBefore = 0;
};

TEST_F(WorldObjectTest, RegistryHoldsOneCountedHandlePerObjectInCreationOrder) {
  auto* a = new RecordingObject(flight, "a", &log);
  auto* b = new RecordingObject(flight, "b", &log);
  EXPECT_EQ(flight.registryHead(), a->handle());
  EXPECT_EQ(flight.registryTail(), b->handle());
  EXPECT_EQ(a->handle()->next, b->handle());
  EXPECT_EQ(b->handle()->prev, a->handle());
  EXPECT_EQ(a->handle()->refCount, 1);
  EXPECT_EQ(a->handle()->object, a);
  EXPECT_EQ(&a->world(), &flight);
  delete a;
  EXPECT_EQ(flight.registryHead(), b->handle());
  EXPECT_EQ(b->handle()->prev, nullptr);
  // Deleting a gave up the registry's count, the only one on its handle, so just b's handle is
  // still live.
  EXPECT_EQ(handlePool().liveCount(), handlesBefore + 1);
}

TEST_F(WorldObjectTest, HandleOutlivesItsObjectUntilTheLastReferenceGoes) {
  auto* a = new RecordingObject(flight, "a", &log);
  ObjectHandle* handle = a->handle();
  // Held by pointer so that the test can end this reference before the second one and watch the
  // count fall in between.
  auto first = std::make_unique<ObjectRef>(a);
  ObjectRef second(a);
  // One count for the registry and one for each of the two references.
  EXPECT_EQ(handle->refCount, 3);
  delete a;
  EXPECT_EQ(first->object(), nullptr);
  EXPECT_EQ(second.object(), nullptr);
  // The registry's count goes with the object, 3 - 1 = 2, and the handle leaves the linked list
  // while the two references still hold it.
  EXPECT_EQ(handle->refCount, 2);
  EXPECT_EQ(handle->next, nullptr);
  EXPECT_EQ(handle->prev, nullptr);
  first.reset();
  EXPECT_EQ(handle->refCount, 1);
  EXPECT_EQ(handlePool().liveCount(), handlesBefore + 1);
  second.reset();
  EXPECT_EQ(handlePool().liveCount(), handlesBefore);
}

TEST_F(WorldObjectTest, RePointingMovesOneCountFromTheOldObjectToTheNew) {
  auto* a = new RecordingObject(flight, "a", &log);
  auto* b = new RecordingObject(flight, "b", &log);
  ObjectRef ref(a);
  ObjectRef copy = ref;
  EXPECT_EQ(a->handle()->refCount, 3);
  ref.reset(b);
  EXPECT_EQ(a->handle()->refCount, 2);
  EXPECT_EQ(b->handle()->refCount, 2);
  EXPECT_EQ(ref.object(), b);
  EXPECT_EQ(ref.objectAs<RecordingObject>(), b);
  // The move drops ref's count on b, 2 to 1, and takes over the count copy had on a, so a stays at
  // 2.
  ref = std::move(copy);
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(ref.object(), a);
  EXPECT_EQ(a->handle()->refCount, 2);
  EXPECT_EQ(b->handle()->refCount, 1);
  ref.reset(b);
  ref.reset(b);
  EXPECT_EQ(b->handle()->refCount, 2) << "re-pointing to the same object keeps one count";
}

TEST_F(WorldObjectTest, DestroyObjectDeletesALiveObjectAndOnlyReleasesADeadOne) {
  auto* a = new RecordingObject(flight, "a", &log);
  bool destroyed = false;
  a->onDestroy = [&] { destroyed = true; };
  ObjectRef ref(a);
  ref.destroyObject();
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(ref.empty());
  EXPECT_EQ(flight.registryHead(), nullptr);

  // This object is deleted first, so destroyObject has only the handle's count to give back. A
  // reference that never pointed at anything must accept the call as well.
  auto* b = new RecordingObject(flight, "b", &log);
  ObjectRef dead(b);
  delete b;
  dead.destroyObject();
  EXPECT_TRUE(dead.empty());
  ObjectRef empty;
  empty.destroyObject();
  EXPECT_EQ(empty.object(), nullptr);
  EXPECT_EQ(ObjectHandle::get(nullptr), nullptr);
}

TEST_F(WorldObjectTest, ObjectsActOnNoMessageByDefault) {
  // Lives on the stack, so it leaves the registry at the end of the test body, before TearDown's
  // endFlight deletes what is still registered.
  RecordingObject object(flight, "a", &log);
  const Message messages[] = {
      Message::projectileWarning(Vector3(1, 2, 3), Vector3(4, 5, 6), 1, 2),
      Message::mineWarning(Vector3(1, 2, 3), Vector3(), 40, 2, 0.5f),
      Message::steerToPoint(Vector3(7, 8, 9), 3, 4),
      Message::avoidBody(nullptr, 1, 2),
      Message::cameraFollows(),
      Message::cameraLeaves(),
      Message::weaponsOffIn(Vector3(1, 1, 1), 10, 5),
  };
  for (const Message& message : messages) EXPECT_FALSE(object.handleMessage(message));
  EXPECT_EQ(object.teamMember(), nullptr);
}

TEST(MessageTest, EachKindFillsItsPayloadAndLeavesTheOthersZero) {
  const Message warning = Message::mineWarning(Vector3(1, 2, 3), Vector3(4, 5, 6), 40, 2, 0.5f);
  EXPECT_EQ(warning.kind, MessageKind::MineWarning);
  EXPECT_EQ(warning.warning.position, Vector3(1, 2, 3));
  EXPECT_EQ(warning.warning.velocity, Vector3(4, 5, 6));
  EXPECT_EQ(warning.warning.radius, 40.0f);
  EXPECT_EQ(warning.warning.time, 2.0f);
  EXPECT_EQ(warning.warning.weight, 0.5f);
  EXPECT_EQ(warning.steer.point, Vector3());
  EXPECT_EQ(warning.avoid.body, nullptr);
  EXPECT_EQ(warning.weaponsOff.until, 0.0f);

  const Message steer = Message::steerToPoint(Vector3(7, 8, 9), 3, 4);
  EXPECT_EQ(steer.kind, MessageKind::SteerToPoint);
  EXPECT_EQ(steer.steer.point, Vector3(7, 8, 9));
  EXPECT_EQ(steer.steer.expiry, 4.0f);
  EXPECT_EQ(steer.warning.radius, 0.0f);

  const Message off = Message::weaponsOffIn(Vector3(1, 1, 1), 10, 5);
  // The kinds are compared as plain numbers here and below, so reordering the enumeration fails
  // the test even if every name still compiles.
  EXPECT_EQ(static_cast<uint32_t>(off.kind), 7u);
  EXPECT_EQ(off.weaponsOff.radius, 10.0f);
  EXPECT_EQ(off.weaponsOff.until, 5.0f);
  EXPECT_EQ(static_cast<uint32_t>(Message::projectileWarning({}, {}, 1, 0).kind), 0u);
  EXPECT_EQ(static_cast<uint32_t>(Message::avoidBody(nullptr, 0, 0).kind), 4u);
  EXPECT_EQ(static_cast<uint32_t>(Message::cameraFollows().kind), 5u);
  EXPECT_EQ(static_cast<uint32_t>(Message::cameraLeaves().kind), 6u);
}

// The camera tells the object it leaves and the one it starts to follow.
class MessageLog : public WorldObject {
 public:
  MessageLog(World& world, std::vector<MessageKind>* log) : WorldObject(world), log_(log) {}
  bool handleMessage(const Message& message) override {
    log_->push_back(message.kind);
    return false;
  }

 private:
  std::vector<MessageKind>* log_;
};

TEST_F(WorldObjectTest, CameraSendsLeavesBeforeFollows) {
  std::vector<MessageKind> first, second;
  auto* a = new MessageLog(flight, &first);
  auto* b = new MessageLog(flight, &second);
  flight.camera.setTarget(a);
  // Setting the same target again must send nothing, so the first log still has one entry.
  flight.camera.setTarget(a);
  EXPECT_EQ(first, (std::vector<MessageKind>{MessageKind::CameraFollows}));
  flight.camera.setTarget(b);
  EXPECT_EQ(first, (std::vector<MessageKind>{MessageKind::CameraFollows, MessageKind::CameraLeaves}));
  EXPECT_EQ(second, (std::vector<MessageKind>{MessageKind::CameraFollows}));
  EXPECT_EQ(flight.camera.followedObject(), b);
  // The camera holds a counted reference to what it follows, which adds one to the registry's
  // count.
  EXPECT_EQ(b->handle()->refCount, 2);
}

}  // namespace
}  // namespace karvossa
