#include "render/camera.h"

#include <GL/gl.h>

namespace karvossa {

void Camera::setPose(Vector3 position, const Matrix3& orientation) {
  leaveTarget();
  position_ = position;
  orientation_ = orientation;
  mode = CameraMode::Fixed;
  velocity_ = Vector3();
  angularVelocity_ = Vector3();
}

void Camera::setFreeFly() {
  leaveTarget();
  mode = CameraMode::FreeFly;
}

void Camera::handleMouseMotion(const SDL_Event&) {}

void Camera::handleMouseButton(const SDL_Event&) {}

void Camera::update(float) {
  // A followed object that died leaves the camera standing where it was.
  if (mode != CameraMode::Fixed && mode != CameraMode::FreeFly && !hasTarget()) setPose(position_, orientation_);
}

void Camera::smoothChase(float) {}

void Camera::onTargetFrameChanged(const Matrix3&, const Matrix3&) {}

void Camera::applyView() const {
  const Matrix4 view = Matrix4::fromRotationTranslation(orientation_.transposed(), Vector3());
  glMultMatrixf(view.m);
  glTranslatef(-position_.x, -position_.y, -position_.z);
}

void Camera::drawSpaceDust(float) {}

}  // namespace karvossa
