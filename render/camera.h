// The viewpoint of the flight. It stands at a pose or follows something; what it follows, and how losing it
// is seen, is supplied by the camera of the World (world/flight_camera.h), so this class knows nothing of the
// flight objects. It is placed per frame (update), smooths the chase per step (smoothChase) and applies its view
// before drawing.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "base/matrix.h"
#include "base/vector.h"
#include "render/view.h"

namespace karvossa {

enum class CameraMode : int32_t { Fixed = 0, Attached = 1, Orbit = 2, Chase = 3, FreeFly = 4 };

class Camera {
 public:
  // Stands at the pose, following nothing; mode Fixed, velocities zero.
  void setPose(Vector3 position, const Matrix3& orientation);
  // The free camera: it leaves what it follows and flies under the mouse from where it is.
  void setFreeFly();
  // Mouse input for the free camera while no menu is shown.
  void handleMouseMotion(const SDL_Event& event);
  void handleMouseButton(const SDL_Event& event);
  // Places the camera for the frame at render time t.
  void update(float renderTime);
  // One chase smoothing step per simulation step.
  void smoothChase(float time);
  // The followed body was turned outright from `oldOrientation` to `newOrientation`.
  void onTargetFrameChanged(const Matrix3& oldOrientation, const Matrix3& newOrientation);
  // Multiplies the model-view matrix by the camera's inverse pose.
  void applyView() const;
  void drawSpaceDust(float renderTime);

  Vector3 position() const { return position_; }
  Vector3 velocity() const { return velocity_; }
  const Matrix3& orientation() const { return orientation_; }
  View view() const { return {position_, orientation_}; }
  void setVelocity(Vector3 velocity) { velocity_ = velocity; }

  CameraMode mode = CameraMode::Fixed;

 protected:
  Camera() = default;
  ~Camera() = default;
  // Stops following (setPose and setFreeFly call it first).
  virtual void leaveTarget() = 0;
  // True while the followed thing lives; a following camera that has lost it stands where it was.
  virtual bool hasTarget() const = 0;

 private:
  Vector3 position_;
  Matrix3 orientation_;
  Vector3 velocity_;
  Vector3 angularVelocity_;
};

}  // namespace karvossa
