#include "render/camera.h"

#include <GL/gl.h>

#include "base/matrix.h"
#include "world/message.h"
#include "world/world_object.h"

namespace karvossa {

void Camera::setPose(Vector3 position, const Matrix3& orientation) {
  setTarget(nullptr);
  position_ = position;
  orientation_ = orientation;
  mode = CameraMode::Fixed;
  velocity_ = Vector3();
  angularVelocity_ = Vector3();
}

void Camera::setFreeFly() {
  setTarget(nullptr);
  mode = CameraMode::FreeFly;
}

void Camera::handleMouseMotion(const SDL_Event&) {}

void Camera::handleMouseButton(const SDL_Event&) {}

void Camera::setTarget(WorldObject* object) {
  WorldObject* old = target.object();
  if (object == old && (object || target.empty())) return;
  target.reset(object);
  if (old) old->handleMessage(Message::cameraLeaves());
  if (object) object->handleMessage(Message::cameraFollows());
}

void Camera::update(float) {
  // A followed object that died leaves the camera standing where it was.
  if (mode != CameraMode::Fixed && mode != CameraMode::FreeFly && !target.object()) setPose(position_, orientation_);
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
