/*
 * Each function starts from a default Message, sets its kind and fills at most one payload. The
 * two warning kinds share a payload, so a receiver can tell them apart only by the kind.
 */
#include "world/message.h"

namespace karvossa {

Message Message::projectileWarning(Vector3 position, Vector3 velocity, float radius, float time) {
  Message message;
  message.kind = MessageKind::ProjectileWarning;
  // The values follow the declaration order of the Warning fields, so swapping radius and time
  // there would swap them here without an error.
  message.warning = {position, velocity, radius, time, 0.0f};
  return message;
}

Message Message::mineWarning(Vector3 position, Vector3 velocity, float radius, float time, float weight) {
  Message message;
  message.kind = MessageKind::MineWarning;
  message.warning = {position, velocity, radius, time, weight};
  return message;
}

Message Message::steerToPoint(Vector3 point, float radius, float expiry) {
  Message message;
  message.kind = MessageKind::SteerToPoint;
  message.steer = {point, radius, expiry};
  return message;
}

Message Message::avoidBody(RigidBody* body, float startTime, float duration) {
  Message message;
  message.kind = MessageKind::AvoidBody;
  // The body is kept as a plain pointer, so the record is usable only while that body lives.
  message.avoid = {body, startTime, duration};
  return message;
}

Message Message::cameraFollows() {
  Message message;
  message.kind = MessageKind::CameraFollows;
  return message;
}

Message Message::cameraLeaves() {
  Message message;
  message.kind = MessageKind::CameraLeaves;
  return message;
}

Message Message::weaponsOffIn(Vector3 centre, float radius, float until) {
  Message message;
  message.kind = MessageKind::WeaponsOff;
  message.weaponsOff = {centre, radius, until};
  return message;
}

}  // namespace karvossa
