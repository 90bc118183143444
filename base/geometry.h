// Stateless geometric queries shared by collision, targeting, the pilots and the campaign.
// Single precision throughout; results go into caller-provided records. Degenerate input (a zero line
// direction, a triangle of zero area) never crashes: triangle tests then report no contact and the
// point distance falls back to the distance to the first vertex.
#pragma once

#include <array>

#include "base/vector.h"

namespace karvossa {

struct Sphere {
  Vector3 centre;
  float radius = 0;
};

// An infinite line; the direction need not be unit length.
struct Line {
  Vector3 origin;
  Vector3 direction;
};

struct Triangle {
  Vector3 p;
  Vector3 q;
  Vector3 r;
};

struct CubicRoot {
  float real = 0;
  float imaginary = 0;
};

using CubicRoots = std::array<CubicRoot, 3>;

// Roots of x^3 + a x^2 + b x + c = 0. With one real root it comes first, followed by the complex pair
// (positive imaginary part first). With three real roots the order is fixed by the trigonometric
// form: for (x - 1)(x - 2)(x - 3) it is 1, 3, 2.
void solveCubic(float a, float b, float c, CubicRoots& roots);

// False when the line misses; otherwise the entry point (smaller line parameter) goes to
// points.start and the exit point to points.end. A tangent line hits with two equal points.
bool intersectLineSphere(const Sphere& sphere, const Line& line, Segment& points);

// True when the infinite line passes within the radius of the centre (touching counts).
bool lineHitsSphere(const Sphere& sphere, const Line& line);

// True when some point of the segment lies within the radius of the centre.
bool segmentHitsSphere(const Sphere& sphere, const Segment& segment);

enum TriangleContact : int {
  kTrianglesApart = 0,
  kTrianglesCross = 1,     // they meet in a segment, written to the record
  kTrianglesCoplanar = 5,  // they lie in one plane and overlap; nothing is written
};

// Exact sign tests on the orientation predicates, no tolerance: touching counts as meeting.
int intersectTriangles(const Triangle& first, const Triangle& second, Segment& intersection);

// Squared distance from the point to the triangle; the closest point is
// triangle.p + s (triangle.q - triangle.p) + t (triangle.r - triangle.p).
float pointTriangleDistanceSquared(const Triangle& triangle, Vector3 point, float& s, float& t);

}  // namespace karvossa
