/*
 * Places the camera for each frame and draws the dust streaks around it. update carries the
 * target's last step state forward to the render time, lets the current mode set position,
 * orientation and velocities, then rebuilds the dust after a jump and adds the shake. smoothChase
 * supplies the older and newer chase values that placeChase blends between. drawSpaceDust reads
 * the position and velocities left by update, so it belongs after it in a frame.
 */
#include "render/camera.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "render/gl_caps.h"

namespace karvossa {

namespace {

// A thirtieth of a second, the time over which placeChase blends from the previous chase values to
// the current ones.
constexpr float kStepLength = 0.033333335f;
constexpr float kDustExtent = 60;
constexpr int kDustLineVertexCount = 2 * Camera::kDustPointCount;
constexpr float kShakeSampleSpacing = 0.03f;
// The reciprocal of kShakeSampleSpacing; change both together, or the blend between samples no
// longer ends at 1.
constexpr float kShakeSampleRate = 33.333336f;
constexpr float kShakeAxisSpread = 0.75f;
// Below this smoothing the offset is partly rigid: only 10 s of it lags behind.
constexpr float kPartlyRigidSmoothing = 0.1f;

// Tested on each axis, not by distance. A dust point within 60 of the old centre is within 120 of
// the new one after a move of up to 60, so a single wrap still brings it back.
bool movedFar(Vector3 from, Vector3 to) {
  const Vector3 d = to - from;
  return std::fabs(d.x) > kDustExtent || std::fabs(d.y) > kDustExtent || std::fabs(d.z) > kDustExtent;
}

Vector3 lerp(Vector3 a, Vector3 b, float f) { return a * (1 - f) + b * f; }

float lerp(float a, float b, float f) { return a * (1 - f) + b * f; }

// Brings a dust coordinate into [centre - 60, centre + 60) by at most one wrap per frame.
float wrapTowards(float coordinate, float centre) {
  // Around a centre of 100, a coordinate of 30 becomes 150 and one of 160 becomes 40.
  if (coordinate < centre - kDustExtent) return coordinate + 2 * kDustExtent;
  if (coordinate >= centre + kDustExtent) return coordinate - 2 * kDustExtent;
  return coordinate;
}

Matrix3 freeFlyOrientation(Vector3 angles) { return Matrix3::fromEuler(angles).transposed(); }

}  // namespace

Camera::Camera() : freeFlyTime_(secondsSinceStart()) {
  dustRandom_.seedFromTime();
  shakeRandom_.seedFromTime();
}

void Camera::setClock(WallClock clock) {
  clock_ = std::move(clock);
  // Restarted on the new clock, since a difference between times of two clocks would throw the
  // free camera away.
  freeFlyTime_ = wallNow();
}

double Camera::wallNow() const { return clock_ ? clock_() : secondsSinceStart(); }

void Camera::setPose(Vector3 position, const Matrix3& orientation) {
  leaveTarget();
  // Compared before position_ is overwritten.
  if (movedFar(position_, position)) dustRebuild_ = true;
  position_ = position;
  orientation_ = orientation;
  mode = CameraMode::Fixed;
  velocity_ = Vector3();
  angularVelocity_ = Vector3();
}

void Camera::setFreeFly() {
  leaveTarget();
  mode = CameraMode::FreeFly;
  // Inverts freeFlyOrientation to carry on from the current view. The third angle is then dropped
  // and the orientation rebuilt without it. velocity_ is kept, so the camera drifts on at its
  // former speed.
  freeAngles_ = orientation_.transposed().toEuler();
  freeAngles_.z = 0;
  orientation_ = freeFlyOrientation(freeAngles_);
  angularVelocity_ = Vector3();
  freeFlyTime_ = wallNow();
}

void Camera::setFollowOffset(Vector3 offset, const Matrix3& relativeOrientation) {
  offset_ = offset;
  relativeOrientation_ = relativeOrientation;
}

// Returns the part of the offset that lags. At a smoothing of 0.05 that is half of it, and
// placeChase adds the other half rigidly; at 0 nothing lags.
Vector3 Camera::chaseOffsetFromTarget(const Matrix3& targetOrientation) const {
  const Vector3 smoothed = chaseSmoothing_ < kPartlyRigidSmoothing ? offset_ * (10 * chaseSmoothing_) : offset_;
  return targetOrientation.transform(smoothed);
}

void Camera::prepareChase(float smoothing, bool sameTarget, const CameraTargetState& target) {
  // Repeating the same chase keeps the lag built up so far.
  if (mode == CameraMode::Chase && sameTarget && smoothing == chaseSmoothing_) return;
  // Reads the follow offset the caller has just set.
  chaseSmoothing_ = smoothing;
  // Previous and current values start equal, so the first blend has no swing in it.
  chaseOffset_ = chasePrevOffset_ = chaseOffsetFromTarget(target.orientation);
  chaseVelocity_ = chasePrevVelocity_ = target.velocity;
}

void Camera::setOrbit(Vector3 offset, float speed, float phase) {
  offset_ = offset;
  orbitSpeed_ = speed;
  orbitPhase_ = phase;
}

void Camera::onTargetChanged(bool hasTarget) {
  clearShakes();
  if (hasTarget) return;
  offset_ = Vector3();
  relativeOrientation_ = Matrix3();
}

bool Camera::handleMouseMotion(const SDL_Event& event) {
  if (mode != CameraMode::FreeFly) return false;
  const float gx = static_cast<float>(event.motion.xrel) / static_cast<float>(windowSize.x);
  const float gy = static_cast<float>(event.motion.yrel) / static_cast<float>(windowSize.y);
  // The velocity is taken into the camera's frame before the drag turns it and back out
  // afterwards, so the flight turns with the view. A right drag across the full window width adds
  // 80 to the sideways speed, and drags add up until a right press stops the camera.
  Vector3 local = orientation_.transformTransposed(velocity_);
  if (event.motion.state & SDL_BUTTON(SDL_BUTTON_RIGHT)) {
    local.x += 80 * gx;
    local.z += 80 * gy;
  }
  if (event.motion.state & SDL_BUTTON(SDL_BUTTON_LEFT)) {
    freeAngles_.x += 4 * gx;
    freeAngles_.y += 4 * gy;
    orientation_ = freeFlyOrientation(freeAngles_);
  }
  velocity_ = orientation_.transform(local);
  return true;
}

// In free flight every button event is reported as handled, though only the right press acts.
bool Camera::handleMouseButton(const SDL_Event& event) {
  if (mode != CameraMode::FreeFly) return false;
  if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_RIGHT) velocity_ = Vector3();
  return true;
}

void Camera::update(float renderTime) {
  CameraTargetState target;
  Vector3 p;
  Matrix3 m;
  if (mode == CameraMode::Attached || mode == CameraMode::Orbit || mode == CameraMode::Chase) {
    if (targetState(target)) {
      const float span = renderTime - target.stepTime;
      p = target.position + target.velocity * span;
      m = predictTargetOrientation(span);
    } else {
      // Switches the mode to Fixed, so the switch below does not use p and m, which were not
      // computed.
      setPose(position_, orientation_);
    }
  }
  const Vector3 before = position_;
  switch (mode) {
    case CameraMode::Fixed:
      break;
    case CameraMode::Attached:
      placeAttached(p, m, target);
      break;
    case CameraMode::Orbit:
      placeOrbit(renderTime, p, m);
      break;
    case CameraMode::Chase:
      placeChase(renderTime, p, m, target);
      break;
    case CameraMode::FreeFly:
      moveFree();
      break;
  }
  if (movedFar(before, position_)) dustRebuild_ = true;
  if (dustRebuild_) rebuildDust();
  // Applied last, because the modes that follow a target set orientation_ afresh and would wipe it
  // out.
  applyShake(renderTime);
}

void Camera::placeAttached(Vector3 p, const Matrix3& m, const CameraTargetState& target) {
  position_ = p + m.transform(offset_);
  orientation_ = m * relativeOrientation_;
  velocity_ = target.velocity;
  angularVelocity_ = target.angularVelocity;
}

// Turns the offset about the body's y axis: (10, 2, 0) after a quarter turn is (0, 2, 10).
Vector3 Camera::orbitOffset(float renderTime) const {
  const float a = (renderTime + orbitPhase_) * orbitSpeed_;
  const float c = std::cos(a), s = std::sin(a);
  return {offset_.x * c - offset_.z * s, offset_.y, offset_.x * s + offset_.z * c};
}

FollowPose Camera::followPose(float renderTime) const {
  if (mode != CameraMode::Orbit) return {offset_, relativeOrientation_};
  // The orbit looks at the body with the body's up: in the body's frame, at the offset towards its centre.
  const Vector3 offset = orbitOffset(renderTime);
  return {offset, Matrix3::fromForwardUp((-offset).normalized(), {0, 1, 0})};
}

void Camera::placeOrbit(float renderTime, Vector3 p, const Matrix3& m) {
  position_ = p + m.transform(orbitOffset(renderTime));
  orientation_ = Matrix3::fromForwardUp((p - position_).normalized(), m.c1);
  // With both velocities zero the dust brightness falls below zero, so no streaks are drawn while
  // orbiting.
  velocity_ = Vector3();
  angularVelocity_ = Vector3();
}

void Camera::placeChase(float renderTime, Vector3 p, const Matrix3& m, const CameraTargetState& target) {
  // 0 at the step time and 1 a full step later; 1/60 s after the step it is 0.5.
  const float f = (renderTime - target.stepTime) / kStepLength;
  position_ = p + lerp(chasePrevOffset_, chaseOffset_, f);
  if (chaseSmoothing_ < kPartlyRigidSmoothing) position_ += m.transform(offset_ * (1 - 10 * chaseSmoothing_));
  orientation_ = m * relativeOrientation_;
  // The distance behind the target along the view axis never lags.
  const Vector3 back = orientation_.c2;
  // Replaces only the component along the view axis, so that it equals the target's plus
  // offset_.z; the sideways and vertical lag stays.
  position_ += back * (dot(p, back) + offset_.z - dot(position_, back));
  velocity_ = lerp(chasePrevVelocity_, chaseVelocity_, f);
  angularVelocity_ = target.angularVelocity;
}

// Driven by the wall clock and not by renderTime, so free flight goes on while renderTime stands
// still.
void Camera::moveFree() {
  const double now = wallNow();
  position_ += velocity_ * static_cast<float>(now - freeFlyTime_);
  freeFlyTime_ = now;
}

void Camera::smoothChase(float) {
  CameraTargetState target;
  if (mode != CameraMode::Chase || !targetState(target)) return;
  // The share of the old value kept per call, whatever time has passed: at 0.9 a gap of 10 shrinks
  // to 9. The old values are saved first, as placeChase blends from them.
  const float s = chaseSmoothing_;
  chasePrevOffset_ = chaseOffset_;
  chaseOffset_ = chaseOffset_ * s + chaseOffsetFromTarget(target.orientation) * (1 - s);
  chasePrevVelocity_ = chaseVelocity_;
  chaseVelocity_ = chaseVelocity_ * s + target.velocity * (1 - s);
}

void Camera::onTargetFrameChanged(const Matrix3& oldOrientation, const Matrix3& newOrientation) {
  CameraTargetState target;
  if (!targetState(target)) return;
  // Goes into the old frame and out through the new one, so the lag keeps its place relative to
  // the target when its orientation is replaced.
  chasePrevOffset_ = newOrientation.transform(oldOrientation.transformTransposed(chasePrevOffset_));
  chaseOffset_ = newOrientation.transform(oldOrientation.transformTransposed(chaseOffset_));
}

void Camera::rebuildDust() {
  // The arrays get their size here; until the first rebuild drawSpaceDust finds them empty and
  // returns.
  dustPoints_.resize(kDustPointCount);
  dustLines_.resize(kDustLineVertexCount);
  for (Vector3& point : dustPoints_) {
    point.x = dustRandom_.signedUnit() * kDustExtent;
    point.y = dustRandom_.signedUnit() * kDustExtent;
    point.z = dustRandom_.signedUnit() * kDustExtent;
  }
  dustRebuild_ = false;
}

CameraShake Camera::addShake(float amplitude, float start, float attack, float hold, float release) {
  // Stored as absolute times: start 10, attack 0.1, hold 0.2 and release 0.5 end at 10.1, 10.3 and
  // 10.8.
  const CameraShake shake{amplitude, start, start + attack, start + attack + hold, start + attack + hold + release};
  shakes_.push_back(shake);
  return shake;
}

void Camera::clearShakes() {
  shakes_.clear();
  shakeSampleTime_ = 0;
  shakeFrom_ = ShakeSample();
  shakeTo_ = ShakeSample();
}

float Camera::shakeSum(float t) {
  float sum = 0;
  // Ended shakes are erased for good, so time must not run backwards. Erasing them first also
  // keeps a zero release from dividing by zero below.
  std::erase_if(shakes_, [t](const CameraShake& shake) { return t >= shake.releaseEnd; });
  for (const CameraShake& shake : shakes_) {
    // Nothing before the start, so a zero attack never divides by zero.
    if (t < shake.start) continue;
    if (t < shake.attackEnd)
      sum += shake.amplitude * (t - shake.start) / (shake.attackEnd - shake.start);
    else if (t < shake.holdEnd)
      sum += shake.amplitude;
    else
      sum += shake.amplitude * (shake.releaseEnd - t) / (shake.releaseEnd - shake.holdEnd);
  }
  return std::min(sum, kMaxShakeAngle);
}

void Camera::applyShake(float t) {
  const float sum = shakeSum(t);
  if (t > shakeSampleTime_ + kShakeSampleSpacing) {
    // Stays on the 0.03 grid instead of restarting at t: from a sample at 1.00, t = 1.07 gives
    // 1.06, and the blend starts a third of the way in.
    shakeSampleTime_ = t - std::fmod(t - shakeSampleTime_, kShakeSampleSpacing);
    shakeFrom_ = shakeTo_;
    const float x = kShakeAxisSpread * shakeRandom_.signedUnit();
    const float y = kShakeAxisSpread * shakeRandom_.signedUnit();
    // The axis lies mostly along the view, which makes the shake largely a roll. The sum scales
    // only the new sample, so the view swings towards it and does not jump.
    shakeTo_ = {shakeRandom_.signedUnit() * sum, {x, y, -1}};
  }
  const float f = (t - shakeSampleTime_) * kShakeSampleRate;
  const Vector3 axis = lerp(shakeFrom_.axis, shakeTo_.axis, f).normalized();
  const float angle = lerp(shakeFrom_.angle, shakeTo_.angle, f);
  orientation_ = orientation_ * Matrix3::fromAxisAngle(angle, axis);
}

Matrix4 Camera::viewMatrix() const {
  const Matrix3 inverse = orientation_.transposed();
  // The inverse of a rotation is its transpose; the translation brings the camera's position to
  // the origin.
  return Matrix4::fromRotationTranslation(inverse, -inverse.transform(position_));
}

// Multiplies into the current GL matrix without loading it, so the caller's matrix mode and
// contents count.
void Camera::applyView() const { glMultMatrixf(viewMatrix().m); }

void Camera::drawSpaceDust(float) {
  const float speedSquared = lengthSquared(velocity_);
  // Rises from 0 at speed 0.3 to 0.4 at speed 5 and stays there. Spin above 1 dims it: at 4 the
  // factor is 0.8, and at 36 it is 0.
  float brightness = speedSquared >= 25 ? 0.4f : (std::sqrt(speedSquared) - 0.3f) * 0.08510639f;
  const float spin = length(angularVelocity_);
  if (spin > 1) brightness *= (6 - std::sqrt(spin)) * 0.2f;
  // Written as a negation so that a brightness that is not a number also returns.
  if (!(brightness > 0.000001f) || dustPoints_.empty()) return;

  glDisable(GL_CULL_FACE);
  // Streaks are still hidden by nearer objects, but write no depth and so hide nothing themselves.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glColor4f(1, 1, 1, brightness);
  glLineWidth(1);
  const Vector3 c = position_;
  for (int i = 0; i < kDustPointCount; ++i) {
    Vector3& point = dustPoints_[i];
    for (int axis = 0; axis < 3; ++axis) point[axis] = wrapTowards(point[axis], c[axis]);
    // Half the streak: at speed 100 it reaches 0.5 to each side of the point. The cross product
    // adds the motion that the camera's spin gives a point at that distance.
    const Vector3 streak = (velocity_ + cross(angularVelocity_, point - c) * 0.6f) * 0.005f;
    dustLines_[2 * i] = point - streak;
    dustLines_[2 * i + 1] = point + streak;
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, dustLines_.data());
  glDrawArrays(GL_LINES, 0, kDustLineVertexCount);
  glDisableClientState(GL_VERTEX_ARRAY);
  // Sets fixed states, not the caller's earlier ones: blending off, depth writes and culling on.
  // The blend function, colour and line width stay as set above.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace karvossa
