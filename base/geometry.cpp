#include "base/geometry.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace karvossa {

void solveCubic(float a, float b, float c, CubicRoots& roots) {
  const float m = a / 3.0f;
  const float x = a * (a * a - 4.5f * b) / 27.0f + c / 2.0f;
  const float p = (a * a / 3.0f - b) / 3.0f;
  const float p3 = p * p * p;
  const float x2 = x * x;

  if (x2 >= p3) {
    // u^3 and v^3 are the two roots of z^2 + 2 X z + P^3; the one of larger magnitude is computed
    // first, because sqrt(X^2 - P^3) - X cancels to nothing for X > 0 and small P (x^3 + 27 would
    // come out as three zeros). u keeps the meaning of the smaller-magnitude root when X > 0, so the
    // complex pair keeps its order.
    const float root = std::sqrt(x2 - p3);
    const float w = x > 0 ? -x - root : root - x;
    const float large = w < 0 ? -std::pow(-w, 1.0f / 3.0f) : std::pow(w, 1.0f / 3.0f);
    const float small = large == 0 ? 0.0f : p / large;
    const float u = x > 0 ? small : large;
    const float v = x > 0 ? large : small;
    const float realPart = -(u + v) / 2.0f - m;
    const float imaginaryPart = (u - v) * std::numbers::sqrt3_v<float> / 2.0f;
    roots[0] = {u + v - m, 0.0f};
    roots[1] = {realPart, imaginaryPart};
    roots[2] = {realPart, -imaginaryPart};
    return;
  }

  const float ratio = x / std::sqrt(p3);
  const float pi = std::numbers::pi_v<float>;
  const float theta = ratio <= -1.0f ? pi : (ratio >= 1.0f ? 0.0f : std::acos(ratio));
  const float r = -2.0f * std::sqrt(p);
  const float third = 2.0f * pi / 3.0f;
  roots[0] = {r * std::cos(theta / 3.0f) - m, 0.0f};
  roots[1] = {r * std::cos(theta / 3.0f + third) - m, 0.0f};
  roots[2] = {r * std::cos(theta / 3.0f - third) - m, 0.0f};
}

bool intersectLineSphere(const Sphere& sphere, const Line& line, Segment& points) {
  const Vector3 k = line.origin - sphere.centre;
  const float b = -dot(line.direction, k);
  const float a = dot(line.direction, line.direction);
  const float discriminant = b * b - a * (dot(k, k) - sphere.radius * sphere.radius);
  if (!(discriminant >= 0.0f) || a == 0.0f) return false;
  const float root = std::sqrt(discriminant);
  points.start = line.origin + line.direction * ((b - root) / a);
  points.end = line.origin + line.direction * ((b + root) / a);
  return true;
}

bool lineHitsSphere(const Sphere& sphere, const Line& line) {
  const Vector3 k = line.origin - sphere.centre;
  const float a = dot(line.direction, line.direction);
  const float b = dot(line.direction, k);
  return !((dot(k, k) - sphere.radius * sphere.radius) * a > b * b);
}

bool segmentHitsSphere(const Sphere& sphere, const Segment& segment) {
  const Vector3 d = segment.end - segment.start;
  const float lengthSq = dot(d, d);
  const Vector3 k = segment.start - sphere.centre;
  const float g = dot(k, k);
  const float radiusSq = sphere.radius * sphere.radius;
  if (lengthSq < 1e-6f) return g <= radiusSq;

  // m / lengthSq is the line parameter of the point closest to the centre.
  const float m = -dot(d, k);
  const float discriminant = m * m - lengthSq * (g - radiusSq);
  if (discriminant < 0.0f) return false;
  if (m > lengthSq && discriminant < (m - lengthSq) * (m - lengthSq)) return false;
  if (m < 0.0f && m * m > discriminant) return false;
  return true;
}

namespace {

// Positive when d lies on the side of the plane (a, b, c) that its normal (b - a) x (c - a) points to.
float orientation(Vector3 a, Vector3 b, Vector3 c, Vector3 d) { return dot(cross(b - a, c - a), d - a); }

float orientation2d(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

struct Vertices {
  Vector3 v[3];
  float distance[3];  // signed distances to the other triangle's plane
};

bool allOneStrictSign(const float d[3]) {
  return (d[0] > 0 && d[1] > 0 && d[2] > 0) || (d[0] < 0 && d[1] < 0 && d[2] < 0);
}

bool allZero(const float d[3]) { return d[0] == 0 && d[1] == 0 && d[2] == 0; }

// Rotates the vertices (keeping their winding) so that the first one lies alone on its side of the
// other plane, the two others on the opposite closed side and both distinct from it. Gives true when
// that lone vertex is on the negative side, so the other triangle must be turned over to put it on the
// positive side. The caller has ruled out all distances zero and all of one strict sign.
bool putLoneVertexFirst(Vertices& t) {
  int lone = 0;
  bool negative = false;
  for (int i = 0; i < 3; ++i) {
    const float di = t.distance[i];
    const float da = t.distance[(i + 1) % 3];
    const float db = t.distance[(i + 2) % 3];
    if ((di > 0 && da <= 0 && db <= 0) || (di == 0 && da < 0 && db < 0)) {
      lone = i;
      negative = false;
      break;
    }
    if ((di < 0 && da >= 0 && db >= 0) || (di == 0 && da > 0 && db > 0)) {
      lone = i;
      negative = true;
      break;
    }
  }
  Vertices rotated;
  for (int i = 0; i < 3; ++i) {
    rotated.v[i] = t.v[(lone + i) % 3];
    rotated.distance[i] = t.distance[(lone + i) % 3];
  }
  t = rotated;
  return negative;
}

// Reverses the winding by exchanging the second and third vertex; the normal turns over.
void turnOver(Vertices& t) {
  std::swap(t.v[1], t.v[2]);
  std::swap(t.distance[1], t.distance[2]);
}

// Where the edge from source to target crosses the plane through planePoint with the given normal.
Vector3 edgeCrossing(Vector3 source, Vector3 target, Vector3 planePoint, Vector3 normal) {
  const Vector3 edge = target - source;
  const float fraction = dot(source - planePoint, normal) / dot(edge, normal);
  return source - edge * fraction;
}

using Triangle2 = std::array<Vector2, 3>;

Vector2 dropAxis(Vector3 v, int axis) {
  if (axis == 0) return {v.y, v.z};
  if (axis == 1) return {v.x, v.z};
  return {v.x, v.y};
}

Triangle2 projectCounterClockwise(const Triangle& t, int axis) {
  Triangle2 projected{dropAxis(t.p, axis), dropAxis(t.q, axis), dropAxis(t.r, axis)};
  if (orientation2d(projected[0], projected[1], projected[2]) < 0) std::swap(projected[1], projected[2]);
  return projected;
}

// True when an edge line of 'edges' has every vertex of 'other' strictly on its outer side.
bool hasSeparatingEdge(const Triangle2& edges, const Triangle2& other) {
  for (int i = 0; i < 3; ++i) {
    const Vector2 a = edges[i];
    const Vector2 b = edges[(i + 1) % 3];
    if (orientation2d(a, b, other[0]) < 0 && orientation2d(a, b, other[1]) < 0 && orientation2d(a, b, other[2]) < 0)
      return true;
  }
  return false;
}

// Closed counter-clockwise triangles in one plane: convex sets are apart exactly when one of their
// edge lines separates them.
int coplanarOverlap(const Triangle& first, const Triangle& second, Vector3 normal) {
  const float nx = std::fabs(normal.x);
  const float ny = std::fabs(normal.y);
  const float nz = std::fabs(normal.z);
  int axis = 2;
  if (nx > nz && nx >= ny)
    axis = 0;
  else if (ny > nz && ny >= nx)
    axis = 1;
  const Triangle2 a = projectCounterClockwise(first, axis);
  const Triangle2 b = projectCounterClockwise(second, axis);
  if (hasSeparatingEdge(a, b) || hasSeparatingEdge(b, a)) return kTrianglesApart;
  return kTrianglesCoplanar;
}

}  // namespace

int intersectTriangles(const Triangle& first, const Triangle& second, Segment& intersection) {
  const Vector3 n2 = cross(second.p - second.r, second.q - second.r);
  const Vector3 n1 = cross(first.q - first.p, first.r - first.p);
  if (n1 == Vector3() || n2 == Vector3()) return kTrianglesApart;

  Vertices t1{{first.p, first.q, first.r}, {}};
  for (int i = 0; i < 3; ++i) t1.distance[i] = dot(t1.v[i] - second.r, n2);
  if (allOneStrictSign(t1.distance)) return kTrianglesApart;

  Vertices t2{{second.p, second.q, second.r}, {}};
  for (int i = 0; i < 3; ++i) t2.distance[i] = dot(t2.v[i] - first.p, n1);
  if (allOneStrictSign(t2.distance)) return kTrianglesApart;

  if (allZero(t1.distance) || allZero(t2.distance)) return coplanarOverlap(first, second, n1);

  // Canonical form: p1 alone on the positive side of the second plane, p2 alone on the positive side
  // of the first. Turning a triangle over negates the other's distances to its plane.
  if (putLoneVertexFirst(t1)) turnOver(t2);
  if (putLoneVertexFirst(t2)) turnOver(t1);

  const Vector3 p1 = t1.v[0], q1 = t1.v[1], r1 = t1.v[2];
  const Vector3 p2 = t2.v[0], q2 = t2.v[1], r2 = t2.v[2];

  // Along the planes' common line the first triangle covers [r1 side, q1 side] and the second
  // [q2 side, r2 side]; each comparison of two crossings is one orientation sign.
  if (orientation(p1, q1, p2, q2) > 0 || orientation(p1, r1, p2, r2) < 0) return kTrianglesApart;

  intersection.start = orientation(p1, r1, p2, q2) > 0 ? edgeCrossing(p2, q2, p1, n1) : edgeCrossing(p1, r1, p2, n2);
  intersection.end = orientation(p1, q1, p2, r2) < 0 ? edgeCrossing(p2, r2, p1, n1) : edgeCrossing(p1, q1, p2, n2);
  return kTrianglesCross;
}

float pointTriangleDistanceSquared(const Triangle& triangle, Vector3 point, float& s, float& t) {
  const Vector3 e0 = triangle.q - triangle.p;
  const Vector3 e1 = triangle.r - triangle.p;
  const Vector3 k = triangle.p - point;
  const float a = dot(e0, e0);
  const float b = dot(e0, e1);
  const float c = dot(e1, e1);
  const float d = dot(e0, k);
  const float e = dot(e1, k);
  const float f = dot(k, k);
  const float det = std::fabs(a * c - b * b);
  s = b * e - c * d;
  t = b * d - a * e;

  if (!(det > 0.0f)) {
    s = 0;
    t = 0;
    return f;
  }

  // Closest points on the edges s = 0 and t = 0, and their squared distances.
  const auto onEdgeS0 = [&]() {
    s = 0;
    if (e >= 0) {
      t = 0;
      return f;
    }
    if (-e >= c) {
      t = 1;
      return c + 2 * e + f;
    }
    t = -e / c;
    return f - e * e / c;
  };
  const auto onEdgeT0 = [&]() {
    t = 0;
    if (d >= 0) {
      s = 0;
      return f;
    }
    if (-d >= a) {
      s = 1;
      return a + 2 * d + f;
    }
    s = -d / a;
    return f - d * d / a;
  };
  const auto general = [&]() { return std::fabs(s * (a * s + b * t + 2 * d) + t * (b * s + c * t + 2 * e) + f); };
  const float hypotenuseDenominator = a - 2 * b + c;

  if (s + t <= det) {
    if (s >= 0 && t >= 0) {
      s /= det;
      t /= det;
      return general();
    }
    if (s < 0 && (t >= 0 || d >= 0)) return std::fabs(onEdgeS0());
    return std::fabs(onEdgeT0());
  }

  // Beyond the edge s + t = 1 with u < 0 (u, v being s, t or t, s): the hypotenuse, vertex v = 1 or edge u = 0.
  const auto beyondHypotenuse = [&](float& u, float& v, float near, float far, float uVertexDistance,
                                    float vVertexDistance, const auto& onEdgeU0) {
    if (far > near) {
      const float numerator = far - near;
      if (numerator >= hypotenuseDenominator) {
        u = 1;
        v = 0;
        return std::fabs(uVertexDistance);
      }
      u = numerator / hypotenuseDenominator;
      v = 1 - u;
      return general();
    }
    if (far <= 0) {
      u = 0;
      v = 1;
      return std::fabs(vVertexDistance);
    }
    return std::fabs(onEdgeU0());
  };
  if (s < 0) return beyondHypotenuse(s, t, b + d, c + e, a + 2 * d + f, c + 2 * e + f, onEdgeS0);
  if (t < 0) return beyondHypotenuse(t, s, b + e, a + d, c + 2 * e + f, a + 2 * d + f, onEdgeT0);

  const float numerator = c + e - b - d;
  if (numerator <= 0) {
    s = 0;
    t = 1;
    return std::fabs(c + 2 * e + f);
  }
  if (numerator >= hypotenuseDenominator) {
    s = 1;
    t = 0;
    return std::fabs(a + 2 * d + f);
  }
  s = numerator / hypotenuseDenominator;
  t = 1 - s;
  return general();
}

}  // namespace karvossa
