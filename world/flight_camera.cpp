/*
 * Points the camera at a rigid body and hands that body's state to the base camera. Attaching,
 * chasing and orbiting each switch the target through setTarget and then set the mode. The base
 * reads the target back through targetState, which returns false once the reference yields no
 * rigid body.
 */
#include "world/flight_camera.h"

#include "world/message.h"
#include "world/rigid_body.h"
#include "world/world.h"
#include "world/world_object.h"

namespace karvossa {

namespace {

CameraTargetState stateOf(const RigidBody* body) {
  if (!body) return {};
  return {body->position(), body->orientation(), body->velocity(), body->angularVelocity(), body->world().time()};
}

}  // namespace

void FlightCamera::setTarget(WorldObject* object) {
  WorldObject* old = target.object();
  // A followed object that is gone counts as none: losing it already left the camera standing, with its shakes.
  if (object == old) return;
  // Runs while `target` still refers to the old object. The messages go out after the reference
  // has changed, so a handler that asks for the followed object gets the new one.
  onTargetChanged(object != nullptr);
  target.reset(object);
  if (old) old->handleMessage(Message::cameraLeaves());
  if (object) object->handleMessage(Message::cameraFollows());
}

void FlightCamera::attach(RigidBody* body, Vector3 offset, const Matrix3& relativeOrientation) {
  setFollowOffset(offset, relativeOrientation);
  setTarget(body);
  mode = CameraMode::Attached;
}

void FlightCamera::chase(float smoothing, RigidBody* body, Vector3 offset, const Matrix3& relativeOrientation) {
  if (smoothing <= 0.000001f) {
    attach(body, offset, relativeOrientation);
    return;
  }
  // Compared before setTarget replaces the target; afterwards it would be true for every non-null
  // body.
  const bool sameTarget = body && body == followedObject();
  setFollowOffset(offset, relativeOrientation);
  prepareChase(smoothing, sameTarget, stateOf(body));
  setTarget(body);
  mode = CameraMode::Chase;
}

void FlightCamera::orbit(RigidBody* body, Vector3 offset, float speed, float phase) {
  setTarget(body);
  mode = CameraMode::Orbit;
  setOrbit(offset, speed, phase);
}

bool FlightCamera::targetState(CameraTargetState& state) const {
  const RigidBody* body = target.objectAs<RigidBody>();
  if (!body) return false;
  state = stateOf(body);
  return true;
}

Matrix3 FlightCamera::predictTargetOrientation(float span) const {
  const RigidBody* body = target.objectAs<RigidBody>();
  return body ? body->predictOrientation(span) : Matrix3();
}

}  // namespace karvossa
