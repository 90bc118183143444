/*
 * Flies a ship by blending a wished course with a push away from things it may hit. update runs
 * plan, which does nothing until its next due time, and then steer, which turns the ship toward
 * the last planned direction. A plan gathers the avoidance sum, lets think state its wish, and
 * mixes the two by weight into direction, turn gain and throttle. handleMessage only queues
 * requests; the next plan of a collidable ship sweeps them like bodies and drops the expired ones.
 * attach must come before update, as it sets up the state both steps use.
 */
#include "world/ai_pilot.h"

#include <cmath>
#include <numbers>

#include "base/fast_inverse_sqrt.h"
#include "base/geometry.h"
#include "collision/sphere_collider.h"
#include "world/asteroid_field.h"
#include "world/collidable.h"
#include "world/field_asteroid.h"
#include "world/mesh_shape.h"
#include "world/message.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/sphere_tree.h"
#include "world/world.h"

namespace karvossa {
namespace {

// Seconds ahead within which a contact counts. The factor 0.6666667 in sweepSphere is its
// reciprocal, so the two must change together.
constexpr float kHorizon = 1.5f;

Vector3 unitOr(Vector3 v, Vector3 fallback) {
  const float size = length(v);
  return size < 1e-6f ? fallback : v / size;
}

// The velocity turned by the present turn rate over one second (the spin about the nose left out).
Vector3 lookAheadVelocity(const RigidBody& body) {
  if (body.proxy().kind != BodyProxy::ShipBody) return body.velocity();
  const Vector3 forward = body.forward();
  const Vector3 spin = body.angularVelocity() - forward * dot(body.angularVelocity(), forward);
  // A first-order turn, which also lengthens the vector: velocity (0, 0, 10) with spin (0, 0.5, 0)
  // gives (5, 0, 10).
  return body.velocity() + cross(spin, body.velocity());
}

}  // namespace

SweepHit sweepSphere(Vector3 ownPosition, float ownRadius, Vector3 ownVelocity, Vector3 otherPosition,
                     float otherRadius, Vector3 otherVelocity) {
  const Vector3 d = ownPosition - otherPosition;
  const Vector3 dv = ownVelocity - otherVelocity;
  const float reach = ownRadius + otherRadius;
  const float c = lengthSquared(d) - reach * reach;
  // Spheres that already overlap get weight 10, the value the formula at the end approaches as tau
  // nears 0.
  if (c <= 0) return {true, unitOr(d, {0, 1, 0}), 10};
  const float a = lengthSquared(dv);
  const float half = ownRadius + otherRadius / 2;
  // Taking half * half from b makes the squared reach grow by twice that per second, so later
  // contacts are judged with more margin. With both radii 2, the reach is 4 now and sqrt(16 + 18),
  // about 5.8, after one second.
  const float b = dot(d, dv) - half * half;
  const float discriminant = b * b - a * c;
  if (a <= 1e-6f || discriminant < 0) return {};
  // The smaller root is the first contact; it is negative when the spheres are drawing apart fast
  // enough never to meet.
  const float tau = (-b - std::sqrt(discriminant)) / a;
  if (!(tau > 0 && tau < kHorizon)) return {};
  // The weight falls with the square of the time left: contact in 0.75 seconds gives closeness 0.5
  // and weight 2.5.
  const float closeness = (kHorizon - tau) * 0.6666667f;
  return {true, unitOr(d + dv * tau, {0, 1, 0}), closeness * closeness * 10};
}

void AIPilot::update(float time) {
  plan(time);
  steer();
}

void AIPilot::attach(Ship& flown) {
  Controller::attach(flown);
  flown.setThrottle(0);
  flown.setSteering(0, 0, 0);
  // A random delay spreads out the plans of pilots attached together. A 32-bit draw times this
  // factor stays within about a tenth of a second.
  nextThink_ = flown.world().time() + static_cast<float>(flown.world().random().next()) * 2.3283065e-11f;
  // With the nose as the target, steer finds no angle to turn until the first plan.
  desiredDirection_ = flown.forward();
  turnGain_ = 1.0f;
}

// True only when a request was queued; it takes effect at the next plan, not at once.
bool AIPilot::handleMessage(const Message& message) {
  SteeringRequest request;
  switch (message.kind) {
    case MessageKind::ProjectileWarning:
      request = {RequestKind::ProjectileWarning, message.warning.position,  message.warning.velocity,
                 message.warning.radius,         params().projectileWeight, message.warning.time};
      break;
    case MessageKind::MineWarning:
      request = {RequestKind::MineWarning,
                 message.warning.position,
                 message.warning.velocity,
                 message.warning.radius,
                 params().mineWeight * message.warning.weight,
                 message.warning.time};
      break;
    case MessageKind::SteerToPoint:
      request = {RequestKind::AvoidPoint, message.steer.point, {}, message.steer.radius, 10, message.steer.expiry};
      break;
    case MessageKind::AvoidBody: {
      const RigidBody* body = message.avoid.body;
      if (!body) return false;
      // Copies position and velocity and keeps no pointer, so the body need not outlive the
      // request.
      request = {RequestKind::AvoidBody, body->position(),     body->velocity(),
                 1.2f * body->radius(),  params().avoidWeight, message.avoid.startTime + message.avoid.duration};
      break;
    }
    default:
      return false;
  }
  requests_.push_back(request);
  return true;
}

// Wishing for no speed leaves the throttle to avoidance alone.
void AIPilot::think(float, SteeringWish& wish, AvoidanceSum&) { wish.speed = 0; }

const AIParams& AIPilot::params() const {
  static const AIParams defaults;
  return defaults;
}

// The direction must be a unit vector, as its dot product with the nose is used as a cosine.
void AIPilot::requestToward(SteeringWish& wish, Vector3 direction) const {
  wish.direction = direction;
  const float c = dot(ship->forward(), direction);
  wish.speed = 1.0f;
  // Eases the turn off near the target: a cosine of 0.9 gives 0.5 and dead ahead gives 0. Both
  // branches meet at 1 for 0.8, so the gain does not jump.
  wish.turnGain = c > 0.8f ? (1 - c) * 5 : 1.0f;
}

void AIPilot::seek(SteeringWish& wish, Vector3 vector) const { requestToward(wish, unitOr(vector, ship->forward())); }

void AIPilot::plan(float time) {
  if (!(time > nextThink_)) return;
  static AvoidanceSum avoidance;
  // Must come before think, which is handed the sum and may read or change it before the blend.
  avoidCollisions(time, avoidance);
  const Vector3 forward = ship->forward();
  SteeringWish wish{forward, 0, ship->throttle(), 0, 1};
  think(time, wish, avoidance);
  // Each side pulls by its weight, so an avoidance weight of 2.5 outweighs a wish of weight 1. If
  // the two cancel out, the nose direction is kept.
  desiredDirection_ = unitOr(wish.direction * wish.weight + avoidance.direction * avoidance.weight, forward);
  turnGain_ = wish.weight * wish.turnGain + avoidance.weight;
  ship->setThrottle(std::min(wish.weight * wish.speed + avoidance.weight, kSafeSpeed));
  rollCommand_ = wish.roll;
  // A pilot hidden behind another controller (the launch autopilot) falls behind: it skips the missed plans in
  // whole intervals, keeping its phase, rather than catching up with a plan in every step.
  nextThink_ += kPlanInterval;
  // When the due time is 2.5 intervals behind, floor(2.5 + 1) adds 3, which puts it half an
  // interval ahead.
  if (nextThink_ <= time) nextThink_ += std::floor((time - nextThink_) / kPlanInterval + 1) * kPlanInterval;
}

void AIPilot::steer() {
  const Vector3 forward = ship->forward();
  // With the target dead astern the cross product vanishes; the fallback axis still gives the ship
  // something to turn about.
  const Vector3 axis = unitOr(cross(desiredDirection_, forward), {0, 1, 0});
  const float c = dot(forward, desiredDirection_);
  // Rounding can push the cosine past 1 or -1, where acos would return NaN.
  const float angle = c <= -1 ? std::numbers::pi_v<float> : (c >= 1 ? 0.0f : std::acos(c));
  const float rate = dot(ship->angularVelocity(), axis);
  // The angle covered while braking from the present rate at TurnAcc: rate 1 and TurnAcc 2 give
  // 0.25 radians. Once no more than that is left, yaw and pitch are released so the ship does not
  // swing past.
  const float stopping = rate * rate * 0.5f / ship->type().params.TurnAcc;
  float yaw = 0, pitch = 0;
  if (std::fmod(angle - stopping, 2 * std::numbers::pi_v<float>) > 1e-6f && angle > 0.001f) {
    yaw = turnGain_ * dot(axis, ship->orientation().c1);
    pitch = -turnGain_ * dot(axis, ship->orientation().c0);
  }
  ship->setSteering(yaw, pitch, rollCommand_);
}

void AIPilot::avoidCollisions(float time, AvoidanceSum& sum) {
  Ship& own = *ship;
  const Vector3 forward = own.forward();
  if (!own.isCollidable()) {
    sum.weight = 0;
    sum.direction = sum.heading = forward;
    sum.parallelCount = 1;
    return;
  }
  const Vector3 ownVelocity = lookAheadVelocity(own);
  sum = {};
  sum.heading = forward;
  const float ownRadius = own.radius();
  // Bodies and asteroids count in both weight and bodyWeight. The requests further down add to
  // weight, and projectile warnings to warningWeight as well.
  const auto addHit = [&sum](const SweepHit& hit, float factor) {
    sum.direction += hit.direction * (hit.weight * factor);
    sum.weight += hit.weight * factor;
    sum.bodyWeight += hit.weight * factor;
  };

  const Vector3 ownCentre = own.position() + own.velocity() * 2;
  // Spans the flight from here to four seconds ahead: at speed 50 and radius 5 the centre lies 100
  // ahead with radius 105. This only gathers candidates; the sweeps decide.
  const Sphere ownSphere{ownCentre, ownRadius + length(own.velocity() * 2)};
  SphereTreeCursor cursor;
  SphereTree& tree = own.world().proximityTree;
  while (SphereTreeLeaf* leaf = tree.nextLeafInSphere(cursor, ownSphere)) {
    const auto* proxy = static_cast<const BodyProxy*>(leaf->user);
    if (!proxy || !proxy->body || proxy->body == &own) continue;
    const RigidBody& other = *proxy->body;
    const float otherRadius = other.radius();
    Vector3 otherVelocity = other.velocity();
    if (proxy->kind == BodyProxy::ShipBody) {
      otherVelocity = lookAheadVelocity(other);
      const auto& otherShip = static_cast<const Ship&>(other);
      if (otherShip.team() == own.team()) {
        // Teammates heading within about 10 degrees of the own course join the average heading,
        // but are still swept for collision below.
        if (dot(other.forward(), forward) > 0.985f) {
          sum.heading += other.forward();
          ++sum.parallelCount;
        }
      } else if (ownRadius > 10 * otherRadius) {
        // A ship of another team less than a tenth of the own radius is not dodged.
        continue;
      }
    }
    // A bounding sphere is too coarse for a body over ten times the own radius, so its triangles
    // are tested instead. The first test keeps a zero radius out of the division.
    const bool muchLarger = otherRadius > 0 && ownRadius / otherRadius < 0.1f;
    const bool hasMesh = other.shape() && other.shape()->kind() != ShapeKind::Sphere;
    const SweepHit hit = muchLarger && hasMesh ? sweepMesh(other, ownVelocity)
                                               : sweepSphere(own.position(), ownRadius, ownVelocity, other.position(),
                                                             otherRadius, otherVelocity);
    if (hit.hit) addHit(hit, 1);
  }

  if (AsteroidField* field = own.world().asteroidField.get()) {
    AsteroidField::SphereQuery query;
    field->beginSphereQuery(query, ownSphere);
    while (FieldAsteroid* asteroid = field->nextInSphere(query)) {
      const Collidable& rock = asteroid->poseBody(own.world());
      const float rockRadius = rock.shape() ? rock.shape()->getRadius() : 0;
      const SweepHit hit = sweepSphere(own.position(), ownRadius, ownVelocity, rock.position(), rockRadius, {});
      // Asteroids are swept as standing still and count double.
      if (hit.hit) addHit(hit, 2);
    }
  }

  const float horizon = time + 1.0f / 30;
  std::erase_if(requests_, [horizon](const SteeringRequest& request) { return !(request.expiry > horizon); });
  for (const SteeringRequest& request : requests_) {
    const SweepHit hit =
        sweepSphere(own.position(), ownRadius, ownVelocity, request.position, request.radius, request.velocity);
    if (!hit.hit) continue;
    float weight = hit.weight * request.weight;
    if (request.kind == RequestKind::ProjectileWarning) {
      const Vector3 toward = request.position - own.position();
      const float squared = lengthSquared(toward);
      const float cosine = squared > 0 ? dot(forward, toward) * fastInverseSqrt(squared) : 1.0f;
      // A projectile behind the ship matters less: a cosine of -0.5 leaves a quarter of the
      // weight, and one dead astern leaves nothing.
      if (cosine < 0) weight *= (1 + cosine) * (1 + cosine);
      sum.warningWeight += weight;
    }
    sum.direction += hit.direction * weight;
    sum.weight += weight;
  }
  sum.heading = unitOr(sum.heading, {0, 1, 0});
  // Pushes from opposite sides can cancel in direction while their weights still add up; the ship
  // then holds its nose direction at the full weight.
  sum.direction = unitOr(sum.direction, forward);
}

// Casts the other body's shape to MeshShape unchecked, so the caller must have ruled out a missing
// or sphere shape.
SweepHit AIPilot::sweepMesh(const RigidBody& other, Vector3 ownVelocity) const {
  const auto& mesh = static_cast<const MeshShape&>(*other.shape());
  const Vector3 relative = ownVelocity - other.velocityAtPoint(ship->position());
  const Vector3 centreWorld = ship->position() + relative * 0.8f;
  // The sphere reaches from the ship to 1.6 seconds along the relative course.
  const float radius = ship->radius() + length(relative * 0.8f);
  const Matrix4 pose = Matrix4::fromRotationTranslation(other.orientation(), other.position());
  SphereCollider collider;
  collider.collide(centreWorld, radius, mesh.collisionModel(), &pose);
  if (collider.touchedTriangles().empty()) return {};
  // In the other's body axes.
  const Vector3 centre = other.orientation().transformTransposed(centreWorld - other.position());
  const Vector3 approach = other.orientation().transformTransposed(relative);
  Vector3 sum;
  float largest = 0;
  for (uint32_t t : collider.touchedTriangles()) {
    const auto& v = mesh.vertices();
    const Triangle triangle{v[3 * t], v[3 * t + 1], v[3 * t + 2]};
    float s = 0, u = 0;
    pointTriangleDistanceSquared(triangle, centre, s, u);
    const Vector3 nearest = triangle.p + (triangle.q - triangle.p) * s + (triangle.r - triangle.p) * u;
    const Vector3 normal = mesh.faceNormal(t);
    const Vector3 away = centre - nearest;
    const float speed = -dot(normal, approach);
    const float distance = length(away);
    // Counts only faces seen from their front and being approached; the distance test avoids a
    // division by zero.
    if (dot(normal, away) > 0 && speed > 0 && distance > 0) {
      const float rate = speed / distance;
      // The push from each face has the length of its closing speed, while the final weight uses
      // the largest speed over distance: 50 at distance 100 gives 0.5, so weight 500.
      sum += away * rate;
      largest = std::max(largest, rate);
    }
  }
  // If triangles were touched but none counted, this is a hit of weight 0, which adds nothing to
  // the caller's sum.
  return {true, unitOr(other.orientation().transform(sum), {0, 1, 0}), 1000 * largest};
}

}  // namespace karvossa
