// The World's camera: the viewpoint of render/camera.h following a flight body (its `target`). The object it
// starts to follow gets CameraFollows and the one it leaves CameraLeaves; when the body dies the weak reference
// yields nothing and the camera stands where it was. What it follows must be a rigid body; any other object
// counts as gone.
#pragma once

#include "render/camera.h"
#include "world/object_handle.h"

namespace karvossa {

class RigidBody;
class WorldObject;

class FlightCamera final : public Camera {
 public:
  FlightCamera() = default;
  ~FlightCamera() = default;
  FlightCamera(const FlightCamera&) = delete;
  FlightCamera& operator=(const FlightCamera&) = delete;

  // Rigidly at `offset` in the target's frame (+z behind it), turned by `relativeOrientation` from its axes.
  void attach(RigidBody* target, Vector3 offset, const Matrix3& relativeOrientation);
  // Behind the target with a smoothed lag: each step keeps `smoothing` of the offset and velocity it had. Below
  // 0.1 only 10 x smoothing of the offset lags and the rest is rigid; at 0 the camera attaches.
  void chase(float smoothing, RigidBody* target, Vector3 offset, const Matrix3& relativeOrientation);
  // Circles the target about its y axis at `speed` radians per second, looking at it.
  void orbit(RigidBody* target, Vector3 offset, float speed, float phase);
  // Changes the followed object (null for none), clearing the shakes and sending CameraLeaves and CameraFollows;
  // nothing when it is already followed, and none again after the followed object is gone (the stale reference
  // goes at the next real change).
  void setTarget(WorldObject* object);
  // The followed object, or null.
  WorldObject* followedObject() const { return target.object(); }

  ObjectRef target;

 private:
  void leaveTarget() override { setTarget(nullptr); }
  bool targetState(CameraTargetState& state) const override;
  Matrix3 predictTargetOrientation(float span) const override;
};

}  // namespace karvossa
