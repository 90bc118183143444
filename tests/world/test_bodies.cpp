/*
 * Supplies a simple sphere shape and objects that write each pass they go through to a log owned
 * by the test. Many objects can share one log, so its order shows how the world interleaves their
 * passes.
 */
#include "test_bodies.h"

#include <cmath>

#include "base/geometry.h"

namespace karvossa {

TestSphereShape::TestSphereShape(float radius, Matrix3 inverseInertia) : CollisionShape(ShapeKind::Sphere) {
  radius_ = radius;
  bodyInverseInertia_ = inverseInertia;
}

bool TestSphereShape::rayHit(const Segment& segment, Vector3& point) const {
  const Sphere sphere{Vector3(), radius_};
  // Needed because the crossing below is computed on the endless line, which may meet the sphere
  // beyond the segment's ends.
  if (!segmentHitsSphere(sphere, segment)) return false;
  // A segment that starts inside or on the surface hits at its start; the line's entry point would
  // lie behind it.
  if (lengthSquared(segment.start) <= radius_ * radius_) {
    point = segment.start;
    return true;
  }
  Segment crossing;
  if (!intersectLineSphere(sphere, Line{segment.start, segment.end - segment.start}, crossing)) return false;
  point = crossing.start;
  return true;
}

bool TestSphereShape::sphereTest(const Sphere& sphere) const {
  const float r = radius_ + sphere.radius;
  return lengthSquared(sphere.centre) <= r * r;
}

RecordingObject::RecordingObject(World& world, std::string name, std::vector<std::string>* log)
    : WorldObject(world), name_(std::move(name)), log_(log) {}

RecordingObject::~RecordingObject() {
  // Runs while the members still exist, so a hook can observe the moment of destruction.
  if (onDestroy) onDestroy();
}

void RecordingObject::think(float) { log_->push_back(name_ + ".think"); }

void RecordingObject::preStep(float) { log_->push_back(name_ + ".preStep"); }

void RecordingObject::stepAfterCollision(float) {
  log_->push_back(name_ + ".step");
  if (onStep) onStep();
}

LoggingBody::LoggingBody(World& world, Vector3 position, const CollisionShape* shape, std::string name,
                         std::vector<std::string>* log)
    : RigidBody(world, position, shape, false), name_(std::move(name)), log_(log) {}

void LoggingBody::think(float time) {
  // Logged before the base class runs, so anything logged during its work comes after this entry.
  log_->push_back(name_ + ".think");
  RigidBody::think(time);
}

void LoggingBody::preStep(float time) {
  log_->push_back(name_ + ".preStep");
  RigidBody::preStep(time);
}

void LoggingBody::stepAfterCollision(float time) {
  log_->push_back(name_ + ".step");
  RigidBody::stepAfterCollision(time);
}

void LoggingBody::applyImpulse(const Impulse& impulse) {
  log_->push_back(name_ + ".impulse");
  RigidBody::applyImpulse(impulse);
}

}  // namespace karvossa
