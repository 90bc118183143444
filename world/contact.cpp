#include "world/contact.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/geometry.h"
#include "collision/aabb_tree_collider.h"
#include "collision/ray_collider.h"
#include "collision/sphere_collider.h"
#include "world/asteroid_field.h"
#include "world/collidable.h"
#include "world/ellipsoid_shape.h"
#include "world/field_asteroid.h"
#include "world/impulse.h"
#include "world/rigid_body.h"
#include "world/sphere_tree.h"

namespace karvossa {

namespace {

constexpr float kImmovable = 0.000001f;
constexpr int kBisections = 6;

struct Pose {
  Vector3 position;
  Matrix3 orientation;

  Vector3 toWorld(Vector3 p) const { return orientation.transform(p) + position; }
  Matrix4 matrix() const { return bodyMatrix(position, orientation); }
};

Pose currentPose(const Collidable& body) { return {body.position(), body.orientation()}; }

Pose predictedPose(const Collidable& body, float span) {
  Pose pose;
  body.predictPose(span, pose.position, pose.orientation);
  return pose;
}

// The kit objects shared by every pair for the whole run.
AABBTreeCollider& treeCollider() {
  static AABBTreeCollider collider;
  return collider;
}

SphereCollider& sphereCollider() {
  static SphereCollider collider;
  return collider;
}

RayCollider& sweepCollider() {
  static RayCollider collider;
  return collider;
}

// Triangle t of a shape, as stored, moved to the world with a pose.
Triangle worldTriangle(const MeshShape& shape, uint32_t t, const Pose& pose) {
  const Vector3* p = &shape.vertices()[3 * size_t{t}];
  return {pose.toWorld(p[0]), pose.toWorld(p[1]), pose.toWorld(p[2])};
}

Vector3 pointOn(const Triangle& triangle, float s, float t) {
  return triangle.p + (triangle.q - triangle.p) * s + (triangle.r - triangle.p) * t;
}

// The impulses of one pair, summed over its contacts, then handed to both bodies.
class ContactSums {
 public:
  ContactSums(RigidBody& first, RigidBody& second) : first_(first), second_(second) {}

  // The impulse of one contact at `point` with normal `n` (first towards second) and lever arms; only when the
  // bodies close along n. True when it applied.
  bool add(Vector3 point, Vector3 n, Vector3 armFirst, Vector3 armSecond) {
    const float closing = dot(first_.velocityAtPoint(point) - second_.velocityAtPoint(point), n);
    if (!(closing > 0)) return false;
    const float restitution = first_.restitution() * second_.restitution();
    const float inverseMass = first_.inverseMass() + second_.inverseMass();
    const Vector3 turnFirst = cross(first_.inverseInertiaWorld().transform(cross(armFirst, n)), armFirst);
    const Vector3 turnSecond = cross(second_.inverseInertiaWorld().transform(cross(armSecond, n)), armSecond);
    const float denominator = dot(n, n) * inverseMass + dot(n, turnFirst + turnSecond);
    if (!(denominator > 0) || !std::isfinite(denominator)) return false;
    const Vector3 impulse = n * (-(1 + restitution) * closing / denominator);
    linear_ += impulse;
    angularFirst_ += cross(armFirst, impulse);
    angularSecond_ += cross(impulse, armSecond);
    return true;
  }

  // Both records, first body first: sums divided by `count`, `push` added to the first body's linear impulse.
  void deliver(float count, Vector3 point, Vector3 push = {}) {
    Impulse first;
    first.playSound = true;
    first.other = &second_;
    first.linear = linear_ / count + push;
    first.angular = angularFirst_ / count;
    first.point = point;
    Impulse second;
    second.playSound = false;
    second.other = &first_;
    second.linear = -first.linear;
    second.angular = angularSecond_ / count;
    second.point = point;
    first_.applyImpulse(first);
    second_.applyImpulse(second);
  }

 private:
  RigidBody& first_;
  RigidBody& second_;
  Vector3 linear_;
  Vector3 angularFirst_;
  Vector3 angularSecond_;
};

// Every touched pair of facing triangles that meet is a contact; the pair is counted even when it does not
// close, so meshes that touch while separating still get two records with zero impulse.
void findContacts(const std::vector<TrianglePair>& pairs, const Pose& poseA, Collidable& a, const Pose& poseB,
                  Collidable& b) {
  const auto& shapeA = static_cast<const MeshShape&>(*a.shape());
  const auto& shapeB = static_cast<const MeshShape&>(*b.shape());
  ContactSums sums(a.body(), b.body());
  Vector3 pointSum;
  int count = 0;
  for (const TrianglePair& pair : pairs) {
    const Triangle triangleA = worldTriangle(shapeA, pair.first, poseA);
    const Triangle triangleB = worldTriangle(shapeB, pair.second, poseB);
    const Vector3 normalA = poseA.orientation.transform(shapeA.faceNormal(pair.first));
    const Vector3 normalB = poseB.orientation.transform(shapeB.faceNormal(pair.second));
    if (!(dot(normalA, normalB) < 0)) continue;
    Segment meeting;
    const int contact = intersectTriangles(triangleA, triangleB, meeting);
    if (contact == kTrianglesApart) continue;
    // Facing triangles in one plane give no segment: the middle of their centroids lies between them.
    const Vector3 point =
        contact == kTrianglesCross
            ? (meeting.start + meeting.end) * 0.5f
            : (triangleA.p + triangleA.q + triangleA.r + triangleB.p + triangleB.q + triangleB.r) / 6.0f;
    ++count;
    pointSum += point;
    sums.add(point, normalA - normalB, point - poseA.position, point - poseB.position);
  }
  if (count > 0) sums.deliver(static_cast<float>(count), pointSum / static_cast<float>(count));
}

// The closest hit of the sweep of a centre relative to a mesh, from now to dt, in the mesh's body space; false
// without a hit or when the centre does not move relative to the mesh.
bool sweepCentre(Vector3 centreNow, Vector3 centreLater, const Pose& meshNow, const Pose& meshLater,
                 const MeshShape& mesh, RayHit& hit, float& sweepLength) {
  const Vector3 start = meshNow.orientation.transformTransposed(centreNow - meshNow.position);
  const Vector3 end = meshLater.orientation.transformTransposed(centreLater - meshLater.position);
  sweepLength = length(end - start);
  if (!(sweepLength > 1e-6f)) return false;
  RayCollider& ray = sweepCollider();
  ray.setFirstContact(false);
  ray.setCulling(true);
  ray.setClosestHit(true);
  ray.setMaxDistance(sweepLength);
  hit = RayHit();
  ray.setHitCallback(keepClosestHit(hit));
  return ray.collide({start, (end - start) / sweepLength}, mesh.collisionModel());
}

// The ellipsoid against the touched triangles, in the space where it is the ball of radius a (its x semi-axis).
void applyContactImpulses(const std::vector<uint32_t>& touched, const Pose& ellipsoidPose, Collidable& ellipsoid,
                          Vector3 semiAxes, const Pose& meshPose, Collidable& mesh, const MeshShape& meshShape) {
  const float a = semiAxes.x;
  const Matrix3& axes = ellipsoidPose.orientation;
  const Vector3 scale(1, a / semiAxes.y, a / semiAxes.z);
  const auto toSphereSpace = [&](Vector3 p) {
    const Vector3 d = p - ellipsoidPose.position;
    return Vector3(dot(axes.c0, d) * scale.x, dot(axes.c1, d) * scale.y, dot(axes.c2, d) * scale.z);
  };
  ContactSums sums(ellipsoid.body(), mesh.body());
  Vector3 pointSum, pushSum;
  float count = 0, pushWeight = 0;
  for (uint32_t t : touched) {
    const Triangle world = worldTriangle(meshShape, t, meshPose);
    const Vector3 normal = -meshPose.orientation.transform(meshShape.faceNormal(t));
    const Triangle local{toSphereSpace(world.p), toSphereSpace(world.q), toSphereSpace(world.r)};
    float s, u;
    if (!(pointTriangleDistanceSquared(local, Vector3(), s, u) < a * a)) continue;
    const Vector3 point = pointOn(world, s, u);
    const Vector3 armEllipsoid = point - ellipsoidPose.position;
    if (sums.add(point, normal, armEllipsoid, point - meshPose.position)) {
      pointSum += point;
      count += 1;
    }
    if (dot(armEllipsoid, normal) > 0) {
      const Vector3 closest = pointOn(local, s, u);
      const float closestLength = length(closest);
      const Vector3 unit = closestLength < 0.000001f ? Vector3(0, 1, 0) : closest / closestLength;
      const Vector3 surface = ellipsoidPose.position + axes.c0 * (unit.x * semiAxes.x) +
                              axes.c1 * (unit.y * semiAxes.y) + axes.c2 * (unit.z * semiAxes.z);
      pushSum += point - surface;
      pushWeight += 0.1f;
    }
  }
  if (!(count > 0.000001f)) return;
  const Vector3 push = pushWeight > 0.000001f ? pushSum / pushWeight : Vector3();
  sums.deliver(count, pointSum / count, push);
}

void pairCallback(void* first, void* second, void* data) {
  resolveContact(*static_cast<Collidable*>(first), *static_cast<Collidable*>(second), *static_cast<float*>(data));
}

// Every leaf of the subtree against the field asteroids near it, a node's leaves before its children; an asteroid
// that was hit turns into a loose body and leaves the field.
void collideWithFieldAsteroids(const SphereTreeNode& node, AsteroidField& field, float dt) {
  for (SphereTreeLeaf* leaf = node.firstLeaf; leaf; leaf = leaf->next) {
    AsteroidField::SphereQuery query;
    field.beginSphereQuery(query, Sphere{leaf->centre, leaf->radius});
    while (FieldAsteroid* asteroid = field.nextInSphere(query)) {
      Collidable& posed = asteroid->poseBody(field.world());
      resolveContact(*static_cast<Collidable*>(leaf->user), posed, dt);
      if (asteroid->promoteIfHit(posed)) field.removeCurrent(query);
    }
  }
  for (const SphereTreeNode* child = node.firstChild; child; child = child->next)
    collideWithFieldAsteroids(*child, field, dt);
}

}  // namespace

Matrix4 bodyMatrix(Vector3 position, const Matrix3& orientation) {
  return Matrix4::fromRotationTranslation(orientation, position);
}

void collideBodies(SphereTree& collisionTree, AsteroidField* field, float dt) {
  float span = dt;
  collisionTree.forEachPair(collisionTree.root(), collisionTree.root(), pairCallback, &span);
  if (field != nullptr) collideWithFieldAsteroids(*collisionTree.root(), *field, dt);
}

void resolveContact(Collidable& a, Collidable& b, float dt) {
  RigidBody& bodyA = a.body();
  RigidBody& bodyB = b.body();
  if (&bodyA == &bodyB) return;
  if (!(bodyA.inverseMass() > kImmovable) && !(bodyB.inverseMass() > kImmovable)) return;
  if (a.shape() == nullptr || b.shape() == nullptr) return;
  const ShapeKind kindA = a.shape()->kind();
  const ShapeKind kindB = b.shape()->kind();

  if (kindA == ShapeKind::Sphere) {
    if (kindB == ShapeKind::Sphere) {
      collideSpheres(a, b, dt);
    } else {
      collideSphereMesh(a, b, dt);
    }
  } else if (kindB == ShapeKind::Sphere) {
    collideSphereMesh(b, a, dt);
  } else if (kindA == kindB) {
    // Two meshes, or two ellipsoids, which meet as meshes with the second argument first.
    if (kindA == ShapeKind::Mesh) {
      collideMeshes(a, b, dt);
    } else {
      collideMeshes(b, a, dt);
    }
  } else if (kindA == ShapeKind::Ellipsoid) {
    collideEllipsoidMesh(a, b, dt);
  } else {
    collideEllipsoidMesh(b, a, dt);
  }
}

void collideMeshes(Collidable& a, Collidable& b, float dt) {
  const auto& shapeA = static_cast<const MeshShape&>(*a.shape());
  const auto& shapeB = static_cast<const MeshShape&>(*b.shape());
  AABBTreeCollider& collider = treeCollider();
  const auto touching = [&](float span, Pose& poseA, Pose& poseB) {
    poseA = predictedPose(a, span);
    poseB = predictedPose(b, span);
    const Matrix4 worldA = poseA.matrix();
    const Matrix4 worldB = poseB.matrix();
    return collider.collide(shapeA.collisionModel(), &worldA, shapeB.collisionModel(), &worldB);
  };

  Pose poseA, poseB;
  collider.setFirstContact(true);
  if (!touching(dt, poseA, poseB)) return;
  float low = 0, high = dt, middle = dt;
  for (int i = 0; i < kBisections; ++i) {
    middle = (low + high) * 0.5f;
    if (touching(middle, poseA, poseB)) {
      high = middle;
    } else {
      low = middle;
    }
  }
  collider.setFirstContact(false);
  // The last test at `high` (again when the last middle missed) lists every touching pair.
  if (touching(high, poseA, poseB)) findContacts(collider.pairs(), poseA, a, poseB, b);
}

void collideEllipsoidMesh(Collidable& ellipsoid, Collidable& mesh, float dt) {
  const auto& ellipsoidShape = static_cast<const EllipsoidShape&>(*ellipsoid.shape());
  const auto& meshShape = static_cast<const MeshShape&>(*mesh.shape());
  // A zero or negative semi-axis would divide by zero in sphere space: each is kept to at least a thousandth
  // of the largest.
  const Vector3 given = ellipsoidShape.semiAxes();
  const float largest = std::max({std::fabs(given.x), std::fabs(given.y), std::fabs(given.z)});
  if (!(largest > 0)) return;
  const auto usable = [largest](float axis) { return std::max(std::fabs(axis), largest * 0.001f); };
  const Vector3 semiAxes(usable(given.x), usable(given.y), usable(given.z));
  const float smallest = std::min({semiAxes.x, semiAxes.y, semiAxes.z});

  const Pose ellipsoidNow = currentPose(ellipsoid), meshNow = currentPose(mesh);
  Pose ellipsoidPose = predictedPose(ellipsoid, dt), meshPose = predictedPose(mesh, dt);
  RayHit hit;
  float sweepLength;
  if (sweepCentre(ellipsoidNow.position, ellipsoidPose.position, meshNow, meshPose, meshShape, hit, sweepLength)) {
    const float t = (hit.distance - smallest) / sweepLength;
    if (t > 0) {
      ellipsoidPose = predictedPose(ellipsoid, t * dt);
      meshPose = predictedPose(mesh, t * dt);
    } else {
      ellipsoidPose = ellipsoidNow;
      meshPose = meshNow;
    }
  }

  SphereCollider& sphere = sphereCollider();
  sphere.setFirstContact(false);
  const Matrix4 meshWorld = meshPose.matrix();
  if (!sphere.collide(ellipsoidPose.position, largest, meshShape.collisionModel(), &meshWorld)) return;
  applyContactImpulses(sphere.touchedTriangles(), ellipsoidPose, ellipsoid, semiAxes, meshPose, mesh, meshShape);
}

void collideSphereMesh(Collidable& sphere, Collidable& mesh, float dt) {
  const auto& meshShape = static_cast<const MeshShape&>(*mesh.shape());
  const float radius = sphere.shape()->getRadius();
  const Pose meshNow = currentPose(mesh);
  const Pose meshLater = predictedPose(mesh, dt);
  Vector3 centre = predictedPose(sphere, dt).position;

  RayHit hit;
  float sweepLength;
  if (sweepCentre(sphere.position(), centre, meshNow, meshLater, meshShape, hit, sweepLength)) {
    const Vector3* p = &meshShape.vertices()[3 * size_t{hit.triangle}];
    const Vector3 onMesh = meshLater.toWorld(p[0] + (p[1] - p[0]) * hit.u + (p[2] - p[0]) * hit.v);
    const Vector3 normal = meshNow.orientation.transform(meshShape.faceNormal(hit.triangle));
    centre = onMesh + normal * (0.1f * radius);
  }

  SphereCollider& collider = sphereCollider();
  collider.setFirstContact(false);
  const Matrix4 meshWorld = meshLater.matrix();
  if (!collider.collide(centre, radius, meshShape.collisionModel(), &meshWorld)) return;

  ContactSums sums(sphere.body(), mesh.body());
  Vector3 pointSum;
  int count = 0;
  for (uint32_t t : collider.touchedTriangles()) {
    const Triangle world = worldTriangle(meshShape, t, meshLater);
    float s, u;
    // A centre exactly on the triangle gives no direction to push along.
    if (pointTriangleDistanceSquared(world, centre, s, u) == 0) continue;
    const Vector3 point = pointOn(world, s, u);
    ++count;
    pointSum += point;
    const Vector3 normal = -meshLater.orientation.transform(meshShape.faceNormal(t));
    sums.add(point, normal, point - centre, point - meshLater.position);
  }
  if (count > 0) sums.deliver(static_cast<float>(count), pointSum / static_cast<float>(count));
}

void collideSpheres(Collidable& a, Collidable& b, float) {
  const Vector3 positionA = a.position(), positionB = b.position();
  const float radiusA = a.shape()->getRadius(), radiusB = b.shape()->getRadius();
  const Vector3 d = positionB - positionA;
  const float reach = radiusA + radiusB;
  if (!(reach * reach > lengthSquared(d))) return;
  const float distance = length(d);
  const Vector3 n = distance < 0.000001f ? Vector3(0, 1, 0) : d / distance;
  const Vector3 point = (positionA + positionB + n * (radiusA - radiusB)) * 0.5f;
  ContactSums sums(a.body(), b.body());
  sums.add(point, n, point - positionA, point - positionB);
  sums.deliver(1, point);
}

}  // namespace karvossa
