// Orientation and transform matrices. A Matrix3 holds a body's right, up and back axes as its three columns;
// forward is minus the third column. A Matrix4 is column-major as OpenGL takes it (row r, column c at 4c + r).
#pragma once

#include "base/vector.h"

namespace karvossa {

struct Matrix3 {
  Vector3 c0{1, 0, 0};
  Vector3 c1{0, 1, 0};
  Vector3 c2{0, 0, 1};

  constexpr Matrix3() = default;
  constexpr Matrix3(Vector3 a, Vector3 b, Vector3 c) : c0(a), c1(b), c2(c) {}
  // The diagonal matrix with `diagonal` on the diagonal (the identity for 1).
  constexpr explicit Matrix3(float diagonal) : c0(diagonal, 0, 0), c1(0, diagonal, 0), c2(0, 0, diagonal) {}
  constexpr bool operator==(const Matrix3&) const = default;

  constexpr Vector3& column(int i) { return i == 0 ? c0 : (i == 1 ? c1 : c2); }
  constexpr const Vector3& column(int i) const { return i == 0 ? c0 : (i == 1 ? c1 : c2); }

  constexpr Vector3 transform(Vector3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
  // The inverse rotation for an orthonormal matrix.
  constexpr Vector3 transformTransposed(Vector3 v) const { return {dot(c0, v), dot(c1, v), dot(c2, v)}; }
  constexpr Matrix3 operator*(const Matrix3& b) const { return {transform(b.c0), transform(b.c1), transform(b.c2)}; }
  constexpr Matrix3 transposed() const { return {{c0.x, c1.x, c2.x}, {c0.y, c1.y, c2.y}, {c0.z, c1.z, c2.z}}; }
  constexpr Vector3 forward() const { return -c2; }

  // Heading x about the y axis, then pitch y about the x axis, then roll z about the z axis: Rz(z) Rx(y) Ry(x).
  static Matrix3 fromEuler(Vector3 angles);
  Vector3 toEuler() const;
  static Matrix3 fromAxisAngle(float angle, Vector3 unitAxis);
  // c2 = -forward (not normalised), c1 = up made orthogonal, c0 = right.
  static Matrix3 fromForwardUp(Vector3 forward, Vector3 up);
  // A frame whose third column is the negated unit direction (a mirrored frame; see the .cpp).
  static Matrix3 fromDirection(Vector3 direction);
  void orthonormalize();
  // Gauss-Jordan without pivot search: false (matrix partly reduced) when a pivot is exactly 0.
  bool invert();
};

struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Matrix4 identity() { return {}; }
  static Matrix4 fromRotationTranslation(const Matrix3& rotation, Vector3 translation);

  constexpr float& at(int row, int col) { return m[4 * col + row]; }
  constexpr float at(int row, int col) const { return m[4 * col + row]; }
  constexpr bool operator==(const Matrix4&) const = default;

  Matrix4 operator*(const Matrix4& b) const;
  Vector3 transformPoint(Vector3 p) const;
  Vector4 transform(Vector4 v) const;
};

}  // namespace karvossa
