// Shapes and objects for the flight world's tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/matrix.h"
#include "base/vector.h"
#include "world/collision_shape.h"
#include "world/rigid_body.h"
#include "world/world_object.h"

namespace karvossa {

// A sphere shape with a chosen inverse inertia; rays report the entry point of the segment into the sphere.
class TestSphereShape : public CollisionShape {
 public:
  explicit TestSphereShape(float radius, Matrix3 inverseInertia = Matrix3(1.0f));

  bool rayHit(const Segment& segment, Vector3& point) const override;
  bool sphereTest(const Sphere& sphere) const override;
};

// An object that writes "<name>.<pass>" to a shared log and runs optional hooks in its passes.
class RecordingObject : public WorldObject {
 public:
  RecordingObject(World& world, std::string name, std::vector<std::string>* log);
  ~RecordingObject() override;

  void think(float time) override;
  void preStep(float time) override;
  void stepAfterCollision(float time) override;

  std::function<void()> onStep;
  std::function<void()> onDestroy;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// A rigid body that logs its passes and the impulses it receives as "<name>.<event>".
class LoggingBody : public RigidBody {
 public:
  LoggingBody(World& world, Vector3 position, const CollisionShape* shape, std::string name,
              std::vector<std::string>* log);

  void think(float time) override;
  void preStep(float time) override;
  void stepAfterCollision(float time) override;
  void applyImpulse(const Impulse& impulse) override;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

}  // namespace karvossa
