/*
 * Checks the vector, matrix, random number, text comparison and inverse square root helpers
 * against values worked out by hand or by a second route. The matrix tests fix the conventions
 * callers rely on: columns are right, up and back, so forward is minus the third column, and a
 * product applies its right operand first. The random tests fix the exact sequence and the order
 * in which draws fill a vector, so changing either changes whatever is generated from a given
 * seed. Results that pass through rounding are compared with a tolerance, while constants and
 * copied values must match exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "base/fast_inverse_sqrt.h"
#include "base/matrix.h"
#include "base/random.h"
#include "base/text_compare.h"
#include "base/vector.h"

namespace karvossa {
namespace {

// The tolerance is absolute and applies to each component, so it suits values of about unit size;
// pass a wider eps for larger ones.
void expectClose(Vector3 a, Vector3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

void expectClose(const Matrix3& a, const Matrix3& b, float eps = 1e-5f) {
  for (int c = 0; c < 3; ++c) expectClose(a.column(c), b.column(c), eps);
}

// State 0 multiplies to 0 and rotates to 0, which leaves just the addend. State 1 leaves the
// multiplier itself, so its rotation by 19 bits shows up on its own.
TEST(RandomTest, SequenceIsRotateLeftForm) {
  Random zero(0);
  EXPECT_EQ(zero.next(), 1013904223u);
  Random one(1);
  const uint32_t p = 1664525u;
  EXPECT_EQ(one.next(), ((p << 19) | (p >> 13)) + 1013904223u);

  Random a(12345), b(12345);
  for (int i = 0; i < 100; ++i) {
    // The state has to be read before next(), which replaces it. The unsigned product wraps modulo
    // 2^32, as the generator needs.
    uint32_t expected = a.state() * 1664525u;
    expected = ((expected << 19) | (expected >> 13)) + 1013904223u;
    ASSERT_EQ(a.next(), expected);
    ASSERT_EQ(b.draw(), expected);
  }
}

TEST(RandomTest, DrawsAsNumbers) {
  Random r(7);
  for (int i = 0; i < 1000; ++i) {
    const float s = r.signedUnit();
    EXPECT_GE(s, -1.0f);
    EXPECT_LT(s, 1.0f);
    const Vector3 p = randomPointInBall(r);
    EXPECT_LE(lengthSquared(p), 1.0f);
  }
  Random first(99), second(99);
  // Declarators in one declaration are evaluated from left to right, so d1 is certain to be the
  // first draw. As arguments of one call their order would be unspecified.
  const float d1 = second.signedUnit(), d2 = second.signedUnit(), d3 = second.signedUnit();
  // The first draw becomes y, the second x and the third z.
  EXPECT_EQ(randomSignedVector(first), Vector3(d2, d1, d3));
}

TEST(RandomTest, FramesAroundAxisAreOrthonormalAndLookAlongAxis) {
  Random r(3);
  for (int i = 0; i < 200; ++i) {
    const Matrix3 m = randomOrientation(r);
    EXPECT_NEAR(length(m.c0), 1, 1e-4f);
    EXPECT_NEAR(length(m.c1), 1, 1e-4f);
    EXPECT_NEAR(dot(m.c0, m.c1), 0, 1e-4f);
    EXPECT_NEAR(dot(m.c1, m.c2), 0, 1e-4f);
    Matrix3 frame;
    // Normalized first because forward() is a unit vector and is compared with the axis itself.
    const Vector3 axis = Vector3(0.3f, -0.5f, 0.8f).normalized();
    randomFrameAroundAxis(r, frame, axis);
    expectClose(frame.forward(), axis, 1e-5f);
  }
}

TEST(VectorTest, EdgeCases) {
  // A vector this short gives the fixed direction (0, 1, 0) instead of being divided by its tiny
  // length.
  EXPECT_EQ(Vector3(0, 0, 1e-7f).normalized(), Vector3(0, 1, 0));
  EXPECT_EQ(Vector4(2, 4, 6, 2).toVector3(), Vector3(1, 2, 3));
  // With w = 0 there is nothing to divide by, so x, y and z pass through unchanged; with w = 2
  // above they are halved.
  EXPECT_EQ(Vector4(2, 4, 6, 0).toVector3(), Vector3(2, 4, 6));
  // Division truncates toward zero: -7 / 2 gives -3, where rounding down would give -4.
  EXPECT_EQ(Vector2i(-7, 7).dividedBy(2), Vector2i(-3, 3));
  EXPECT_EQ(cross(Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1));
  std::ostringstream text;
  text << Vector2i(640, 480);
  EXPECT_EQ(text.str(), "(640, 480)");
}

TEST(MatrixTest, ColumnsAreRightUpBackAndForwardIsMinusThird) {
  const Matrix3 identity = Matrix3::fromForwardUp({0, 0, -1}, {0, 1, 0});
  expectClose(identity, Matrix3(1.0f));
  EXPECT_EQ(identity.forward(), Vector3(0, 0, -1));
  // Looking straight up with up along the view: the up is replaced by (f.z, f.x, f.y) = (0, 0, 1).
  const Matrix3 up = Matrix3::fromForwardUp({0, 1, 0}, {0, 1, 0});
  // The cross product of (0, 1, 0) and (0, 0, 1) is (1, 0, 0), so right stays well defined
  // although the given up is parallel to the view.
  expectClose(up.c0, Vector3::cross({0, 1, 0}, {0, 0, 1}).normalized());
  expectClose(up.c2, {0, -1, 0});
}

TEST(MatrixTest, EulerRoundTripsAndOrder) {
  const Vector3 angles(0.3f, 0.7f, -0.4f);
  expectClose(Matrix3::fromEuler(angles).toEuler(), angles);
  // Heading alone turns forward about the y axis: a positive heading turns -z toward -x.
  const Matrix3 heading = Matrix3::fromEuler({0.5f, 0, 0});
  expectClose(heading.forward(), {-std::sin(0.5f), 0, -std::cos(0.5f)});
  // Pitch alone raises the nose.
  const Matrix3 pitch = Matrix3::fromEuler({0, 0.5f, 0});
  EXPECT_NEAR(pitch.forward().y, std::sin(0.5f), 1e-6f);
}

TEST(MatrixTest, AxisAngleMatchesEulerAboutY) {
  expectClose(Matrix3::fromAxisAngle(0.8f, {0, 1, 0}), Matrix3::fromEuler({0.8f, 0, 0}));
}

TEST(MatrixTest, InvertWithoutPivotSearch) {
  Matrix3 m({2, 0, 1}, {1, 3, 0}, {0, 1, 4});
  // invert() works in place, so the product below needs a copy of the input.
  const Matrix3 original = m;
  ASSERT_TRUE(m.invert());
  expectClose(original * m, Matrix3(1.0f));
  // A false result therefore does not prove that a matrix is singular: this one has determinant
  // -1. The matrix above has leading minors 2, 6 and 25, so it never needs a row exchange.
  Matrix3 swapped({0, 1, 0}, {1, 0, 0}, {0, 0, 1});  // invertible, but its first pivot is 0
  EXPECT_FALSE(swapped.invert());
}

TEST(MatrixTest, OrthonormalizeAndFromDirection) {
  Matrix3 m({1.1f, 0.1f, 0}, {0, 0.9f, 0.2f}, {0.05f, 0, 1.2f});
  m.orthonormalize();
  EXPECT_NEAR(dot(m.c0, m.c1), 0, 1e-6f);
  EXPECT_NEAR(length(m.c2), 1, 1e-6f);
  // The lengths 2 and 5 of the directions used here drop out, since the columns come out as unit
  // vectors.
  const Matrix3 d = Matrix3::fromDirection({2, 0, 0});
  expectClose(d.c2, {-1, 0, 0});
  expectClose(d.c1, {0, -1, 0});  // the mirrored frame
  // A vertical direction is the special case: its cross product with the y axis is zero, yet the
  // first column must still be defined.
  expectClose(Matrix3::fromDirection({0, 5, 0}).c0, {0, 0, 1});
}

TEST(Matrix4Test, ProductPaths) {
  const Matrix4 a = Matrix4::fromRotationTranslation(Matrix3::fromEuler({0.2f, 0.1f, 0.3f}), {1, 2, 3});
  const Matrix4 b = Matrix4::fromRotationTranslation(Matrix3::fromEuler({-0.4f, 0.5f, 0}), {-2, 0, 5});
  const Matrix4 ab = a * b;
  // Storage runs column by column, so elements 3, 7, 11 and 15 are the bottom row. They are
  // exactly 0, 0, 0, 1 for an affine product, not merely close.
  EXPECT_EQ(ab.m[3], 0.0f);
  EXPECT_EQ(ab.m[7], 0.0f);
  EXPECT_EQ(ab.m[11], 0.0f);
  EXPECT_EQ(ab.m[15], 1.0f);
  const Vector3 p(0.5f, -1, 2);
  expectClose(ab.transformPoint(p), a.transformPoint(b.transformPoint(p)));

  Matrix4 projective;
  projective.at(3, 2) = -1;
  projective.at(3, 3) = 0;
  const Matrix4 full = projective * a;      // left operand not affine: full product
  // The bottom row of a is 0, 0, 0, 1, so row 3 of the product is row 3 of the right operand,
  // copied without rounding.
  const Matrix4 knownRow = a * projective;  // right operand not affine: keeps its bottom row
  for (int c = 0; c < 4; ++c) EXPECT_EQ(knownRow.at(3, c), projective.at(3, c));
  const Vector4 q(p, 1);
  const Vector4 viaFull = full.transform(q), viaSteps = projective.transform(a.transform(q));
  EXPECT_NEAR(viaFull.w, viaSteps.w, 1e-5f);
  EXPECT_NEAR(viaFull.x, viaSteps.x, 1e-5f);
}

TEST(TextCompareTest, OrdersLikeNameTables) {
  // A name that is a prefix of another sorts before it.
  EXPECT_LT(compareNoCase("Ren.FullScreen", "Ren.FullScreenSize.x"), 0);
  EXPECT_EQ(compareNoCase("Ren.Bump", "ren.bump"), 0);
  EXPECT_GT(compareNoCase("b", "A"), 0);
  // '_' is 95, between 'A' at 65 and 'a' at 97, so folding to lower case would reverse this result
  // and the order of any table sorted by it.
  EXPECT_GT(compareNoCase("_", "a"), 0);  // letters fold to upper case, which sorts below '_'
}

TEST(FastInverseSqrtTest, CloseToExact) {
  // Multiplying by the exact root turns the error into a relative one, so one tolerance of 0.2%
  // serves both 0.01 and 12345.
  for (float x : {0.01f, 1.0f, 2.0f, 100.0f, 12345.0f}) EXPECT_NEAR(fastInverseSqrt(x) * std::sqrt(x), 1.0f, 2e-3f);
}

}  // namespace
}  // namespace karvossa
