// Messages between flight objects (threat warnings, steering hints, camera notices, weapon jamming).
//
// A sender fills one record and hands it by reference to each receiver in turn; receivers copy what they need
// and never keep the record. Every field of every payload is initialised, whatever the kind, so a receiver that
// reads the wrong payload sees zeros rather than garbage. Build records with the named constructors.
#pragma once

#include <cstdint>

#include "base/vector.h"

namespace karvossa {

class RigidBody;

enum class MessageKind : uint32_t {
  ProjectileWarning = 0,
  MineWarning = 1,
  SteerToPoint = 3,
  AvoidBody = 4,
  CameraFollows = 5,
  CameraLeaves = 6,
  WeaponsOff = 7,
};

struct Message {
  // Kinds 0 and 1: a bullet or mine that may hit the receiver.
  struct Warning {
    Vector3 position;
    Vector3 velocity;
    float radius = 0;  // 1.0 for bullets, the warning radius for mines
    float time = 0;    // the sender's next warning time
    float weight = 0;  // mines only
  };
  // Kind 3: an engine wash asks pilots to keep clear of a point until `expiry`.
  struct SteerToPoint {
    Vector3 point;
    float radius = 0;
    float expiry = 0;
  };
  // Kind 4: keep away from `body` from `startTime` for `duration` seconds.
  struct AvoidBody {
    RigidBody* body = nullptr;
    float startTime = 0;
    float duration = 0;
  };
  // Kind 7: weapons mounted inside the sphere stay off until `until`.
  struct WeaponsOff {
    Vector3 centre;
    float radius = 0;
    float until = 0;
  };

  MessageKind kind = MessageKind::CameraFollows;
  Warning warning;
  SteerToPoint steer;
  AvoidBody avoid;
  WeaponsOff weaponsOff;

  static Message projectileWarning(Vector3 position, Vector3 velocity, float radius, float time);
  static Message mineWarning(Vector3 position, Vector3 velocity, float radius, float time, float weight);
  static Message steerToPoint(Vector3 point, float radius, float expiry);
  static Message avoidBody(RigidBody* body, float startTime, float duration);
  static Message cameraFollows();
  static Message cameraLeaves();
  static Message weaponsOffIn(Vector3 centre, float radius, float until);
};

}  // namespace karvossa
