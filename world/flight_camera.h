// The World's camera: the viewpoint of render/camera.h following a flight object (its `target`). The object it
// starts to follow gets CameraFollows and the one it leaves CameraLeaves; when the object dies the weak
// reference empties and the camera stands where it was.
#pragma once

#include "render/camera.h"
#include "world/object_handle.h"

namespace karvossa {

class WorldObject;

class FlightCamera final : public Camera {
 public:
  FlightCamera() = default;
  ~FlightCamera() = default;
  FlightCamera(const FlightCamera&) = delete;
  FlightCamera& operator=(const FlightCamera&) = delete;

  // Changes the followed object (null for none), sending CameraLeaves and CameraFollows.
  void setTarget(WorldObject* object);
  // The followed object, or null.
  WorldObject* followedObject() const { return target.object(); }

  ObjectRef target;

 private:
  void leaveTarget() override { setTarget(nullptr); }
  bool hasTarget() const override { return target.object() != nullptr; }
};

}  // namespace karvossa
