// Small value types for geometry, screen positions and colours. Plain values, single precision.
#pragma once

#include <cmath>
#include <cstdint>
#include <ostream>

namespace karvossa {

// A pair of whole numbers. The arithmetic is plain int32 without checks, so results must fit the
// range: signed overflow is undefined.
struct Vector2i {
  int32_t x = 0;
  int32_t y = 0;

  constexpr Vector2i() = default;
  // Explicit, so a lone integer is not silently taken for a vector with two equal coordinates.
  constexpr explicit Vector2i(int32_t both) : x(both), y(both) {}
  constexpr Vector2i(int32_t x_, int32_t y_) : x(x_), y(y_) {}

  constexpr Vector2i operator+(Vector2i o) const { return {x + o.x, y + o.y}; }
  // Shifts both coordinates by the same amount: (3, 5).plus(2) is (5, 7).
  constexpr Vector2i plus(int32_t n) const { return {x + n, y + n}; }
  constexpr Vector2i minus(int32_t n) const { return {x - n, y - n}; }
  constexpr Vector2i times(int32_t n) const { return {x * n, y * n}; }
  // Truncates toward zero, as integer division does.
  constexpr Vector2i dividedBy(int32_t n) const { return {x / n, y / n}; }
  constexpr bool operator==(const Vector2i&) const = default;
};

std::ostream& operator<<(std::ostream& out, Vector2i v);

struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison without tolerance: -0 equals 0, and a vector holding not-a-number differs
  // from itself.
  constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr explicit Vector3(float all) : x(all), y(all), z(all) {}
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Divides without testing for 0; normalized() checks the length before it comes here.
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  // The compound operators go through the binary ones, so a += b and a = a + b agree exactly.
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr Vector3& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vector3&) const = default;

  // There is no range check: any index other than 0 or 1 selects z. The reference allows writing a
  // component by index.
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  // Right-handed: x cross y gives z, so (1, 0, 0) and (0, 1, 0) give (0, 0, 1). Swapping the
  // operands flips the sign, so their order matters to the frames built in Matrix3.
  static constexpr Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // v / |v|, or (0, 1, 0) when |v| < 1e-6 so callers never divide by zero.
  Vector3 normalized() const;
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector3 cross(Vector3 a, Vector3 b) { return Vector3::cross(a, b); }
// Saves the square root where lengths are only compared, provided the other side is squared as
// well.
constexpr float lengthSquared(Vector3 v) { return dot(v, v); }
inline float length(Vector3 v) { return std::sqrt(lengthSquared(v)); }

std::ostream& operator<<(std::ostream& out, Vector3 v);

// In Matrix4::transform, w scales the translation column: 1 moves the vector as a point, 0 leaves
// the translation out, as suits a direction.
struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr bool operator==(const Vector4&) const = default;

  // The homogeneous point divided by w; w exactly 1 or 0 leaves (x, y, z) as it is.
  constexpr Vector3 toVector3() const {
    // Dividing by 0 would give infinities or not-a-number, and dividing by 1 changes nothing.
    // Otherwise (2, 4, 6) with w = 2 gives (1, 2, 3).
    if (w == 1.0f || w == 0.0f) return {x, y, z};
    return {x / w, y / w, z / w};
  }
};

// The order of the ends carries meaning: intersectLineSphere puts the entry point in start and the
// exit point in end. Equal ends are valid, as for a tangent line.
struct Segment {
  Vector3 start;
  Vector3 end;

  constexpr Segment() = default;
  constexpr Segment(Vector3 s, Vector3 e) : start(s), end(e) {}
};

}  // namespace karvossa
