// Contact detection and response: once per World step, after the collision tree is updated, every pair of
// bodies whose collision leaves overlap (and every body against the field asteroids near it) finds where the
// two touch during the coming step and hands each body one Impulse, first body first (the first body plays
// the collision sound). Bodies are never moved here. The narrow phase picks a routine by the two shape kinds;
// contact normals point from the first body towards the second. Main thread only: the kit's colliders are
// shared by all pairs, so the pass is not re-entrant. Nothing here throws or logs.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

class AsteroidField;
class Collidable;
class SphereTree;

// The collision pass of World::step (dt = 1/30): the tree's root against itself, then, with a field, every
// leaf against the field asteroids.
void collideBodies(SphereTree& collisionTree, AsteroidField* field, float dt);

// The pair callback: skips a body against itself and pairs of two immovable bodies (inverse masses at most
// 1e-6), then dispatches on the shape kinds.
void resolveContact(Collidable& a, Collidable& b, float dt);

// Narrow phase. Meshes (also two ellipsoids): the time of first contact within dt is bisected six times and
// every touching pair of facing triangles gives a contact. Ellipsoid and sphere against a mesh: a sweep of the
// centre finds the pose of first touch (a sweep of zero length keeps the poses at dt). Spheres: the current
// positions.
void collideMeshes(Collidable& a, Collidable& b, float dt);
void collideEllipsoidMesh(Collidable& ellipsoid, Collidable& mesh, float dt);
void collideSphereMesh(Collidable& sphere, Collidable& mesh, float dt);
void collideSpheres(Collidable& a, Collidable& b, float dt);

// The kit's world matrix of a pose: body point p goes to position + orientation * p.
Matrix4 bodyMatrix(Vector3 position, const Matrix3& orientation);

}  // namespace karvossa
