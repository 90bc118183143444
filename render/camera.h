// The viewpoint of the flight, placed by five modes: standing at a pose (Fixed), rigidly attached to a followed
// body (Attached), circling it (Orbit), chasing it with a smoothed lag (Chase) or flying free under the mouse
// (FreeFly). Explosions and ships add shake envelopes that rock the view by at most 0.1 radians. The camera also
// draws the space dust, streaks that show the motion of the viewpoint.
//
// What the camera follows, and how losing it is seen, is supplied by the camera of the World
// (world/flight_camera.h), so this class knows nothing of the flight objects: it reads the followed body's state
// through targetState and predictTargetOrientation. It is placed per frame (update), smoothed per simulation
// step (smoothChase) and applies its view before drawing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "base/matrix.h"
#include "base/random.h"
#include "base/vector.h"
#include "core/clock.h"
#include "render/view.h"

namespace karvossa {

enum class CameraMode : int32_t { Fixed = 0, Attached = 1, Orbit = 2, Chase = 3, FreeFly = 4 };

// One shake: rises over the attack, holds, then falls to zero at releaseEnd (all absolute render times).
struct CameraShake {
  float amplitude = 0;  // radians
  float start = 0;
  float attackEnd = 0;
  float holdEnd = 0;
  float releaseEnd = 0;
};

// Where a following camera stands in the followed body's frame, and its turn from the body's axes.
struct FollowPose {
  Vector3 offset;
  Matrix3 turn;
};

struct ShakeSample {
  float angle = 0;
  Vector3 axis{0, 0, -1};  // not necessarily of unit length
};

// The followed body after the World's last step.
struct CameraTargetState {
  Vector3 position;
  Matrix3 orientation;
  Vector3 velocity;
  Vector3 angularVelocity;  // radians per second, world axes
  float stepTime = 0;       // the World's simulation time of that step
};

class Camera {
 public:
  static constexpr int kDustPointCount = 200;
  static constexpr float kMaxShakeAngle = 0.1f;

  // Stands at the pose, following nothing; mode Fixed, velocities zero.
  void setPose(Vector3 position, const Matrix3& orientation);
  // The free camera: it leaves what it follows and flies under the mouse from where it is, keeping its velocity
  // and dropping its roll.
  void setFreeFly();
  // Mouse input for the free camera; false (not handled) outside FreeFly.
  bool handleMouseMotion(const SDL_Event& event);
  bool handleMouseButton(const SDL_Event& event);
  // Places the camera for the frame at render time t; a following camera that has lost its body stands where
  // it was, now Fixed.
  void update(float renderTime);
  // One chase smoothing step per simulation step (the time is not read).
  void smoothChase(float time);
  // The followed body was turned outright from `oldOrientation` to `newOrientation`: the smoothed chase offsets
  // turn with it.
  void onTargetFrameChanged(const Matrix3& oldOrientation, const Matrix3& newOrientation);
  // Multiplies the model-view matrix by viewMatrix().
  void applyView() const;
  // The inverse of the camera's pose: world space to eye space.
  Matrix4 viewMatrix() const;
  // The dust streaks, additive, around the camera (the time is not read).
  void drawSpaceDust(float renderTime);

  // Appends an envelope starting at `start` (render time) and returns it.
  CameraShake addShake(float amplitude, float start, float attack, float hold, float release);
  void clearShakes();

  // The wall clock the free camera moves on (secondsSinceStart unless replaced).
  void setClock(WallClock clock);

  Vector3 position() const { return position_; }
  Vector3 velocity() const { return velocity_; }
  Vector3 angularVelocity() const { return angularVelocity_; }
  Vector3 getTargetOffset() const { return offset_; }
  // The camera's turn from the followed body's axes.
  const Matrix3& relativeOrientation() const { return relativeOrientation_; }
  // The camera's place in the followed body's frame at render time t, leaving out the chase lag and the shakes:
  // the follow offset and turn, or in Orbit the circling offset looking at the body.
  FollowPose followPose(float renderTime) const;
  const Matrix3& orientation() const { return orientation_; }
  View view() const { return {position_, orientation_}; }
  // The frame driver stops the free camera by writing its velocity.
  void setVelocity(Vector3 velocity) { velocity_ = velocity; }
  const std::vector<CameraShake>& shakes() const { return shakes_; }
  // Empty until the first update.
  const std::vector<Vector3>& dustPoints() const { return dustPoints_; }

  CameraMode mode = CameraMode::Fixed;

 protected:
  Camera();
  ~Camera() = default;

  // The pieces of the World's camera's mode operations, which change the followed body themselves.
  void setFollowOffset(Vector3 offset, const Matrix3& relativeOrientation);
  // Restarts the smoothed offsets and velocities from the body about to be chased and the follow offset just
  // set, unless the camera already chases it (`sameTarget`) with the same smoothing.
  void prepareChase(float smoothing, bool sameTarget, const CameraTargetState& target);
  void setOrbit(Vector3 offset, float speed, float phase);
  // The followed body changed: shakes cleared, and without a body no follow offset.
  void onTargetChanged(bool hasTarget);

  // Stops following (setPose and setFreeFly call it first).
  virtual void leaveTarget() = 0;
  // The followed body's state after the last step; false when nothing is followed or it is gone.
  virtual bool targetState(CameraTargetState& state) const = 0;
  // The followed body's orientation extrapolated over `span` seconds.
  virtual Matrix3 predictTargetOrientation(float span) const = 0;

 private:
  Vector3 chaseOffsetFromTarget(const Matrix3& targetOrientation) const;
  void placeAttached(Vector3 p, const Matrix3& m, const CameraTargetState& target);
  Vector3 orbitOffset(float renderTime) const;
  void placeOrbit(float renderTime, Vector3 p, const Matrix3& m);
  void placeChase(float renderTime, Vector3 p, const Matrix3& m, const CameraTargetState& target);
  void moveFree();
  double wallNow() const;
  void rebuildDust();
  void applyShake(float renderTime);
  float shakeSum(float renderTime);

  Vector3 position_;
  Matrix3 orientation_;
  Vector3 freeAngles_;
  Vector3 velocity_;
  Vector3 angularVelocity_;
  Vector3 offset_;
  Matrix3 relativeOrientation_;
  double freeFlyTime_ = 0;
  float orbitPhase_ = 0;
  float orbitSpeed_ = 0;
  std::vector<Vector3> dustPoints_;
  std::vector<Vector3> dustLines_;
  Random dustRandom_;
  bool dustRebuild_ = true;
  std::vector<CameraShake> shakes_;
  float shakeSampleTime_ = 0;
  ShakeSample shakeFrom_;
  ShakeSample shakeTo_;
  Random shakeRandom_;
  Vector3 chasePrevOffset_;
  Vector3 chasePrevVelocity_;
  Vector3 chaseOffset_;
  Vector3 chaseVelocity_;
  float chaseSmoothing_ = 0;
  WallClock clock_;
};

}  // namespace karvossa
