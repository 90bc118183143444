/*
 * Builds rotations from angles, axes or directions, repairs and inverts them, and combines them
 * with translations into column-major 4x4 transforms. Vectors are columns, so in a product the
 * right-hand factor acts first. Matrix4 multiplication tests the bottom rows of its operands and
 * takes a shorter path when they are exactly (0, 0, 0, 1), which fromRotationTranslation writes.
 */
#include "base/matrix.h"

#include <cmath>
#include <numbers>

namespace karvossa {

namespace {

// The braces list columns, not rows: a positive angle turns y towards z, so a quarter turn maps
// (0, 1, 0) to (0, 0, 1).
Matrix3 rotationX(float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
}

Matrix3 rotationY(float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
}

Matrix3 rotationZ(float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}

// These four elements are the bottom row. The comparison is exact because the shortcuts in
// operator* leave those terms out entirely.
bool isExactlyAffineRow(const float* m) { return m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1.0f; }

}  // namespace

Matrix3 Matrix3::fromEuler(Vector3 angles) { return rotationZ(angles.z) * rotationX(angles.y) * rotationY(angles.x); }

Vector3 Matrix3::toEuler() const {
  constexpr float halfPi = std::numbers::pi_v<float> / 2;
  const float x = -std::atan2(c0.z, c2.z);
  // With the fromEuler order, c1.z is the sine of the pitch. Rounding can push it just past 1,
  // where asin gives not-a-number, so the ends are pinned to a quarter turn.
  const float y = c1.z >= 1 ? halfPi : (c1.z <= -1 ? -halfPi : std::asin(c1.z));
  const float z = -std::atan2(c1.x, c1.y);
  return {x, y, z};
}

Matrix3 Matrix3::fromAxisAngle(float angle, Vector3 a) {
  const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  return {{c + a.x * a.x * t, a.x * a.y * t + a.z * s, a.x * a.z * t - a.y * s},
          {a.x * a.y * t - a.z * s, c + a.y * a.y * t, a.y * a.z * t + a.x * s},
          {a.x * a.z * t + a.y * s, a.y * a.z * t - a.x * s, c + a.z * a.z * t}};
}

Matrix3 Matrix3::fromForwardUp(Vector3 f, Vector3 u) {
  // With f and u nearly parallel their cross product vanishes and gives no right axis. Cycling the
  // components of f supplies another up: (0, 1, 0) becomes (0, 0, 1). The threshold presumes unit
  // vectors.
  if (std::fabs(dot(f, u)) > 0.999999f) u = {f.z, f.x, f.y};
  Matrix3 r;
  r.c0 = cross(f, u).normalized();
  r.c1 = cross(r.c0, f);
  r.c2 = -f;
  return r;
}

// The frame is mirrored (c1 points down for a horizontal direction); its users draw discs around the
// direction, where handedness makes no difference.
Matrix3 Matrix3::fromDirection(Vector3 d) {
  Matrix3 r;
  r.c2 = -d.normalized();
  // A vertical direction has no usable cross product with the y axis, so fixed axes stand in. A
  // zero direction also ends here, since normalized() turns it into (0, 1, 0).
  if (std::fabs(r.c2.y) > 0.999999f) {
    r.c0 = {0, 0, 1};
    r.c1 = {1, 0, 0};
  } else {
    r.c0 = cross(Vector3(0, 1, 0), r.c2).normalized();
    r.c1 = cross(r.c0, r.c2);
  }
  return r;
}

void Matrix3::orthonormalize() {
  c0 = c0.normalized();
  // The old c1 is never read: c0 keeps its direction, c1 is rebuilt from c2 and c0, and c2 follows
  // as the cross product of two perpendicular unit vectors.
  c1 = cross(c2, c0).normalized();
  c2 = cross(c0, c1);
}

bool Matrix3::invert() {
  // Each column step that reduces this matrix to the identity is repeated here, which turns the
  // identity into the inverse.
  Matrix3 inverse(1.0f);
  for (int k = 0; k < 3; ++k) {
    const float pivot = column(k)[k];
    if (pivot == 0.0f) return false;
    column(k) /= pivot;
    inverse.column(k) /= pivot;
    for (int j = 0; j < 3; ++j) {
      if (j == k) continue;
      const float factor = column(j)[k];
      column(j) -= column(k) * factor;
      inverse.column(j) -= inverse.column(k) * factor;
    }
  }
  *this = inverse;
  return true;
}

Matrix4 Matrix4::fromRotationTranslation(const Matrix3& r, Vector3 t) {
  Matrix4 out;
  for (int c = 0; c < 3; ++c) {
    const Vector3 col = r.column(c);
    out.m[4 * c] = col.x;
    out.m[4 * c + 1] = col.y;
    out.m[4 * c + 2] = col.z;
    out.m[4 * c + 3] = 0;
  }
  out.m[12] = t.x;
  out.m[13] = t.y;
  out.m[14] = t.z;
  out.m[15] = 1;
  return out;
}

Matrix4 Matrix4::operator*(const Matrix4& b) const {
  Matrix4 r;
  const float* a = m;
  if (!isExactlyAffineRow(a)) {
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += a[4 * k + row] * b.m[4 * c + k];
        r.m[4 * c + row] = sum;
      }
    return r;
  }
  // The left bottom row is (0, 0, 0, 1), so the bottom row of the product is simply that of b.
  if (!isExactlyAffineRow(b.m)) {
    for (int c = 0; c < 4; ++c) {
      for (int row = 0; row < 3; ++row) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += a[4 * k + row] * b.m[4 * c + k];
        r.m[4 * c + row] = sum;
      }
      r.m[4 * c + 3] = b.m[4 * c + 3];
    }
    return r;
  }
  // Both are affine: only the rotation parts are multiplied, the left translation is added to the
  // last column, and the bottom row is written exactly, so further products stay on this path.
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 3; ++row) {
      float sum = 0;
      for (int k = 0; k < 3; ++k) sum += a[4 * k + row] * b.m[4 * c + k];
      r.m[4 * c + row] = c == 3 ? sum + a[12 + row] : sum;
    }
    r.m[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
  }
  return r;
}

// Takes w as 1 and ignores the bottom row, so a projection has to go through transform() instead.
Vector3 Matrix4::transformPoint(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector4 Matrix4::transform(Vector4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

}  // namespace karvossa
