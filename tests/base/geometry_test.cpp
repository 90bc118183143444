/*
 * Checks cubic roots, lines and segments against a sphere, triangle against triangle, and the
 * distance from a point to a triangle. Tables of hand-made cases pin down the edges, such as
 * touching, zero length and parallel planes. Thousands of random cases are then compared with
 * slower references written here in double precision or exact integers. The triangle reference
 * marks cases too close to call as ambiguous, and the test skips them. The random engines have
 * fixed seeds, so the number printed with a failure leads back to the same case in the same build.
 */
#include "base/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace karvossa {
namespace {

constexpr float kSqrt3 = 1.7320508f;

void expectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Segment ends compared as an unordered pair.
void expectSameSegment(const Segment& actual, Vector3 a, Vector3 b, float tolerance) {
  // Swapping the two triangles may swap the ends of their common segment, so both pairings are
  // accepted.
  const bool straight = length(actual.start - a) <= tolerance && length(actual.end - b) <= tolerance;
  const bool swapped = length(actual.start - b) <= tolerance && length(actual.end - a) <= tolerance;
  EXPECT_TRUE(straight || swapped) << "got " << actual.start << " - " << actual.end << ", expected " << a << " - " << b;
}

struct CubicCase {
  const char* name;
  // Coefficients of x^3 + a x^2 + b x + c, with the leading 1 left out. For example -6, 11, -6 is
  // (x - 1)(x - 2)(x - 3).
  float a, b, c;
  CubicRoots expected;
};

class SolveCubicTest : public testing::TestWithParam<CubicCase> {};

TEST_P(SolveCubicTest, GivesTheRootsInTheirFixedOrder) {
  const CubicCase& test = GetParam();
  CubicRoots roots;
  solveCubic(test.a, test.b, test.c, roots);
  // Roots are compared by index, so their order is part of what is tested. It is not sorted: the
  // three real roots 1, 2, 3 come as 1, 3, 2, and in a complex pair the positive imaginary part
  // comes first.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(roots[i].real, test.expected[i].real, 1e-4f) << "root " << i;
    EXPECT_NEAR(roots[i].imaginary, test.expected[i].imaginary, 1e-4f) << "root " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SolveCubicTest,
    testing::Values(CubicCase{"CubeOfEight", 0, 0, -8, {{{2, 0}, {-1, kSqrt3}, {-1, -kSqrt3}}}},
                    CubicCase{"DoubleRoot", 0, -3, 2, {{{-2, 0}, {1, 0}, {1, 0}}}},
                    CubicCase{"ThreeRealRoots", -6, 11, -6, {{{1, 0}, {3, 0}, {2, 0}}}},
                    CubicCase{"TripleZero", 0, 0, 0, {{{0, 0}, {0, 0}, {0, 0}}}},
                    CubicCase{"ImaginaryPair", 0, 1, 0, {{{0, 0}, {0, 1}, {0, -1}}}},
                    CubicCase{
                        "NegativeCubeRoot", 0, 0, 27, {{{-3, 0}, {1.5f, 1.5f * kSqrt3}, {1.5f, -1.5f * kSqrt3}}}}),
    [](const testing::TestParamInfo<CubicCase>& info) { return info.param.name; });

TEST(SolveCubic, FirstRootIsTheRealRootOfARisingCubic) {
  // Scaled so the leading coefficient is 1, as the campaign's level formula does.
  for (const float paid : {5200.0f, 1.0e6f, 5.0e8f, -5.0e6f, -1.0e8f}) {
    CubicRoots roots;
    // The cubic is 500x^3 + 850x^2 + 5200x - paid, divided by 500. Its derivative has no real
    // zero, since 1700^2 is less than 4 * 1500 * 5200, so it rises throughout and has exactly one
    // real root.
    solveCubic(850.0f / 500.0f, 5200.0f / 500.0f, -paid / 500.0f, roots);
    const double x = roots[0].real;
    EXPECT_FLOAT_EQ(roots[0].imaginary, 0.0f);
    const double value = 500 * x * x * x + 850 * x * x + 5200 * x - paid;
    // The error is taken relative to paid. For 5.0e8 the root is near 100, and there a tiny
    // rounding of x already shifts the value by far more than any fixed tolerance would allow.
    EXPECT_NEAR(value / std::fabs(paid), 0.0, 1e-4) << "paid " << paid << " root " << x;
  }
}

// The radius is 2 despite the name, so surface points in the tables below lie at 2.
const Sphere kUnitSphere2{{0, 0, 0}, 2};

struct LineSphereCase {
  const char* name;
  Line line;
  bool hits;
  Vector3 entry;
  Vector3 exit;
};

class IntersectLineSphereTest : public testing::TestWithParam<LineSphereCase> {};

TEST_P(IntersectLineSphereTest, GivesEntryThenExit) {
  const LineSphereCase& test = GetParam();
  // Starts at a point that no case expects, so ends that were left unwritten would fail the
  // comparison. After a miss the points are not looked at.
  Segment points{{9, 9, 9}, {9, 9, 9}};
  ASSERT_EQ(intersectLineSphere(kUnitSphere2, test.line, points), test.hits);
  EXPECT_EQ(lineHitsSphere(kUnitSphere2, test.line), test.hits);
  if (!test.hits) return;
  expectNear(points.start, test.entry, 1e-5f);
  expectNear(points.end, test.exit, 1e-5f);
}

// The line runs without end both ways and its direction need not have length 1, so a sphere behind
// the origin is hit too. Entry and exit follow the direction: "Backwards" enters at x = 2. In
// "Chord" the line passes 1.2 from the centre, which gives sqrt(4 - 1.44) = 1.6 to either side.
INSTANTIATE_TEST_SUITE_P(
    Table, IntersectLineSphereTest,
    testing::Values(LineSphereCase{"ThroughCentre", {{-5, 0, 0}, {1, 0, 0}}, true, {-2, 0, 0}, {2, 0, 0}},
                    LineSphereCase{"LongDirection", {{-5, 0, 0}, {4, 0, 0}}, true, {-2, 0, 0}, {2, 0, 0}},
                    LineSphereCase{"Backwards", {{5, 0, 0}, {-1, 0, 0}}, true, {2, 0, 0}, {-2, 0, 0}},
                    LineSphereCase{"OriginBeyondSphere", {{5, 0, 0}, {1, 0, 0}}, true, {-2, 0, 0}, {2, 0, 0}},
                    LineSphereCase{"StartsInside", {{0, 0, 0}, {0, 0, 1}}, true, {0, 0, -2}, {0, 0, 2}},
                    LineSphereCase{"Tangent", {{-5, 2, 0}, {1, 0, 0}}, true, {0, 2, 0}, {0, 2, 0}},
                    LineSphereCase{"Chord", {{-5, 0, 1.2f}, {1, 0, 0}}, true, {-1.6f, 0, 1.2f}, {1.6f, 0, 1.2f}},
                    LineSphereCase{"Misses", {{-5, 2.1f, 0}, {1, 0, 0}}, false, {}, {}},
                    LineSphereCase{"MissesDiagonally", {{3, 0, 0}, {0, 1, 1}}, false, {}, {}}),
    [](const testing::TestParamInfo<LineSphereCase>& info) { return info.param.name; });

struct SegmentSphereCase {
  const char* name;
  Segment segment;
  bool hits;
};

class SegmentHitsSphereTest : public testing::TestWithParam<SegmentSphereCase> {};

TEST_P(SegmentHitsSphereTest, MatchesTheTable) {
  EXPECT_EQ(segmentHitsSphere(kUnitSphere2, GetParam().segment), GetParam().hits);
}

// The sphere counts as solid and the segment includes its ends: lying wholly inside is a hit, and
// so is merely touching the surface. A segment of zero length is tested as a point.
INSTANTIATE_TEST_SUITE_P(Table, SegmentHitsSphereTest,
                         testing::Values(SegmentSphereCase{"EndsShortOfSphere", {{-5, 0, 0}, {-2.1f, 0, 0}}, false},
                                         SegmentSphereCase{"EndsOnSurface", {{-5, 0, 0}, {-2, 0, 0}}, true},
                                         SegmentSphereCase{"EndsInside", {{-5, 0, 0}, {-1, 0, 0}}, true},
                                         SegmentSphereCase{"PassesThrough", {{-5, 0, 0}, {5, 0, 0}}, true},
                                         SegmentSphereCase{"StartsInside", {{1, 0, 0}, {6, 0, 0}}, true},
                                         SegmentSphereCase{"WhollyInside", {{-1, 0, 0}, {1, 0.5f, 0}}, true},
                                         SegmentSphereCase{"StartsBeyondLeavingAway", {{2.1f, 0, 0}, {6, 0, 0}}, false},
                                         SegmentSphereCase{"PassesBesides", {{-5, 2.1f, 0}, {5, 2.1f, 0}}, false},
                                         SegmentSphereCase{"Grazes", {{-5, 2, 0}, {5, 2, 0}}, true},
                                         SegmentSphereCase{"PointInside", {{1, 1, 0}, {1, 1, 0}}, true},
                                         SegmentSphereCase{"PointOnSurface", {{0, 0, 2}, {0, 0, 2}}, true},
                                         SegmentSphereCase{"PointOutside", {{0, 0, 2.01f}, {0, 0, 2.01f}}, false}),
                         [](const testing::TestParamInfo<SegmentSphereCase>& info) { return info.param.name; });

// A triangle in the plane z = 0 used by several cases below.
const Triangle kFloor{{0, 0, 0}, {2, 0, 0}, {1, 2, 0}};

struct TriangleCase {
  const char* name;
  Triangle first;
  Triangle second;
  int result;
  Vector3 a;  // expected segment ends (either order) when result is kTrianglesCross
  Vector3 b;
};

class IntersectTrianglesTest : public testing::TestWithParam<TriangleCase> {};

TEST_P(IntersectTrianglesTest, MatchesTheTableInEitherArgumentOrderAndWinding) {
  const TriangleCase& test = GetParam();
  // Exchanging q and r reverses the winding and with it the normal. The rotated triangle below
  // keeps its winding and only starts at another vertex.
  const Triangle flipped{test.second.p, test.second.r, test.second.q};
  const Triangle rotated{test.first.q, test.first.r, test.first.p};
  const std::pair<Triangle, Triangle> orders[] = {
      {test.first, test.second}, {test.second, test.first}, {test.first, flipped}, {rotated, flipped}};
  for (const auto& [first, second] : orders) {
    // The segment may be written only when the triangles cross. For apart and coplanar results it
    // must come back with these values.
    const Vector3 untouched{7, 7, 7};
    Segment segment{untouched, untouched};
    ASSERT_EQ(intersectTriangles(first, second, segment), test.result);
    if (test.result == kTrianglesCross) {
      expectSameSegment(segment, test.a, test.b, 1e-5f);
    } else {
      EXPECT_EQ(segment.start, untouched);
      EXPECT_EQ(segment.end, untouched);
    }
  }
}

// In "ChainLinks" the second triangle cuts z = 0 from y = 1 to 3 along x = 1, and kFloor covers y
// = 0 to 2 there, so they share 1 to 2. At y = 1 kFloor spans x = 0.5 to 1.5: touching at 1.5 is a
// crossing of zero length, while 1.5625 is apart. A triangle without area counts as apart even
// though it runs through the floor.
INSTANTIATE_TEST_SUITE_P(
    Table, IntersectTrianglesTest,
    testing::Values(
        TriangleCase{
            "ChainLinks", kFloor, {{1, 1, -1}, {1, 1, 1}, {1, 4, 0.5f}}, kTrianglesCross, {1, 1, 0}, {1, 2, 0}},
        TriangleCase{"PiercesInterior",
                     kFloor,
                     {{1, 0.5f, -1}, {1, 0.5f, 1}, {1, 1.5f, 0}},
                     kTrianglesCross,
                     {1, 0.5f, 0},
                     {1, 1.5f, 0}},
        TriangleCase{"LinesCrossButApart", kFloor, {{1, 4, -1}, {1, 4, 1}, {1, 7, 0.5f}}, kTrianglesApart, {}, {}},
        TriangleCase{"AllAbove", kFloor, {{0, 0, 1}, {2, 0, 1}, {1, 2, 3}}, kTrianglesApart, {}, {}},
        TriangleCase{"ParallelPlanes", kFloor, {{0, 0, 1}, {2, 0, 1}, {1, 2, 1}}, kTrianglesApart, {}, {}},
        TriangleCase{"SharedEdge", kFloor, {{0, 0, 0}, {2, 0, 0}, {1, 0, 2}}, kTrianglesCross, {0, 0, 0}, {2, 0, 0}},
        TriangleCase{"VertexOnFace", kFloor, {{1, 1, 0}, {0, 0, 1}, {2, 0, 1}}, kTrianglesCross, {1, 1, 0}, {1, 1, 0}},
        TriangleCase{
            "EdgeOnFace", kFloor, {{0.5f, 1, 0}, {1.5f, 1, 0}, {1, 1, 2}}, kTrianglesCross, {0.5f, 1, 0}, {1.5f, 1, 0}},
        TriangleCase{"TouchesAtRightEnd",
                     kFloor,
                     {{1.5f, 1, -1}, {1.5f, 1, 1}, {4.5f, 1, 0}},
                     kTrianglesCross,
                     {1.5f, 1, 0},
                     {1.5f, 1, 0}},
        TriangleCase{"TouchesAtLeftEnd",
                     kFloor,
                     {{0.5f, 1, -1}, {0.5f, 1, 1}, {-2.5f, 1, 0}},
                     kTrianglesCross,
                     {0.5f, 1, 0},
                     {0.5f, 1, 0}},
        TriangleCase{
            "JustPastRightEnd", kFloor, {{1.5625f, 1, -1}, {1.5625f, 1, 1}, {4.5f, 1, 0}}, kTrianglesApart, {}, {}},
        TriangleCase{"VertexJustOff", kFloor, {{3, 1, 0}, {2.5f, 0, 1}, {4, 0, 1}}, kTrianglesApart, {}, {}},
        TriangleCase{"CoplanarOverlap", kFloor, {{1, 0.5f, 0}, {3, 0.5f, 0}, {2, 2, 0}}, kTrianglesCoplanar, {}, {}},
        TriangleCase{
            "CoplanarContained", kFloor, {{0.9f, 0.5f, 0}, {1.1f, 0.5f, 0}, {1, 0.7f, 0}}, kTrianglesCoplanar, {}, {}},
        TriangleCase{"CoplanarSharedVertex", kFloor, {{2, 0, 0}, {4, 0, 0}, {3, -2, 0}}, kTrianglesCoplanar, {}, {}},
        TriangleCase{"CoplanarApart", kFloor, {{2.5f, 0, 0}, {4, 0, 0}, {3, 2, 0}}, kTrianglesApart, {}, {}},
        TriangleCase{"CoplanarSideways",
                     {{0, 0, 0}, {0, 2, 0}, {0, 1, 2}},
                     {{0, 1, 1}, {0, 3, 1}, {0, 2, 3}},
                     kTrianglesCoplanar,
                     {},
                     {}},
        TriangleCase{"CoplanarSidewaysApart",
                     {{0, 0, 0}, {0, 2, 0}, {0, 1, 2}},
                     {{0, 3, 1}, {0, 5, 1}, {0, 4, 3}},
                     kTrianglesApart,
                     {},
                     {}},
        TriangleCase{"DegenerateTriangle", kFloor, {{1, 1, -1}, {1, 1, 1}, {1, 1, 0}}, kTrianglesApart, {}, {}}),
    [](const testing::TestParamInfo<TriangleCase>& info) { return info.param.name; });

// Double-precision reference for triangles in general position: the stretch of the planes' common
// line covered by each triangle, intersected.
struct D3 {
  double x, y, z;
};

D3 toD3(Vector3 v) { return {v.x, v.y, v.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dotD(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 crossD(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

struct ReferenceCut {
  // Set when the case lies too near a boundary for a float result to be held against it. Otherwise
  // an empty segment means that the triangles are apart.
  bool ambiguous = false;
  std::optional<std::pair<D3, D3>> segment;
};

// Parameter interval along 'direction' of where the triangle meets the other plane.
std::optional<std::pair<double, double>> planeCrossing(const D3 v[3], D3 planePoint, D3 normal, D3 direction,
                                                       bool& ambiguous) {
  double distance[3];
  const double scale = std::sqrt(dotD(normal, normal));
  for (int i = 0; i < 3; ++i) {
    // Dividing by the length of the normal gives a real distance, so the 1e-4 limit means the same
    // for large and small triangles. A vertex this near the plane could fall on either side in
    // float.
    distance[i] = dotD(v[i] - planePoint, normal) / scale;
    if (std::fabs(distance[i]) < 1e-4) ambiguous = true;
  }
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    // Only an edge with its ends on different sides crosses the plane. The crossing divides it in
    // the ratio of the distances: with 1 and -3 it lies 1 / (1 + 3), a quarter of the way along.
    if ((distance[i] > 0) == (distance[j] > 0)) continue;
    const D3 point = v[i] + (v[j] - v[i]) * (distance[i] / (distance[i] - distance[j]));
    low = std::min(low, dotD(point, direction));
    high = std::max(high, dotD(point, direction));
  }
  // Still the infinities set at the start, so no edge crossed the plane.
  if (low > high) return std::nullopt;
  return std::pair{low, high};
}

ReferenceCut referenceCut(const Triangle& first, const Triangle& second) {
  const D3 a[3] = {toD3(first.p), toD3(first.q), toD3(first.r)};
  const D3 b[3] = {toD3(second.p), toD3(second.q), toD3(second.r)};
  const D3 n1 = crossD(a[1] - a[0], a[2] - a[0]);
  const D3 n2 = crossD(b[1] - b[0], b[2] - b[0]);
  D3 direction = crossD(n1, n2);
  const double directionLength = std::sqrt(dotD(direction, direction));
  ReferenceCut cut;
  // The length of the cross product is the product of both lengths times the sine of the angle
  // between them. The test therefore asks for a sine below 1e-3, whatever the size of the
  // triangles.
  if (directionLength < 1e-3 * std::sqrt(dotD(n1, n1) * dotD(n2, n2))) {
    cut.ambiguous = true;  // nearly parallel planes: not what this reference is for
    return cut;
  }
  // With unit length the positions along the line are distances, which the 1e-4 check and the
  // final end points both rely on.
  direction = direction * (1.0 / directionLength);
  const auto firstStretch = planeCrossing(a, b[0], n2, direction, cut.ambiguous);
  const auto secondStretch = planeCrossing(b, a[0], n1, direction, cut.ambiguous);
  if (!firstStretch || !secondStretch) return cut;
  const double low = std::max(firstStretch->first, secondStretch->first);
  const double high = std::min(firstStretch->second, secondStretch->second);
  // A gap this small and an overlap this small are equally doubtful, hence the absolute value and
  // the check before the early return.
  if (std::fabs(high - low) < 1e-4) cut.ambiguous = true;
  if (low > high) return cut;

  // A point on the common line: the least-norm solution of n1.x = n1.a0, n2.x = n2.b0.
  const double h1 = dotD(n1, a[0]);
  const double h2 = dotD(n2, b[0]);
  const D3 n12 = crossD(n1, n2);
  // The product of n1 with the first term is h1 times the squared length of n12, and with the
  // second term it is zero, so the division leaves n1.x = h1. The same holds for n2 and h2.
  const D3 base = (crossD(n2, n12) * h1 + crossD(n12, n1) * h2) * (1.0 / dotD(n12, n12));
  // Takes out the position that base itself has along the line, since low and high are measured
  // from the coordinate origin.
  const double offset = dotD(base, direction);
  cut.segment = std::pair{base + direction * (low - offset), base + direction * (high - offset)};
  return cut;
}

Vector3 randomPoint(std::mt19937& engine) {
  std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
  // The braces fix the order of the three draws from left to right, which the arguments of an
  // ordinary call would not. This keeps the random sequence the same between compilers.
  return {coordinate(engine), coordinate(engine), coordinate(engine)};
}

TEST(IntersectTriangles, AgreesWithAReferenceOnRandomTriangles) {
  std::mt19937 engine(20261215);
  int crossings = 0;
  int misses = 0;
  for (int i = 0; i < 20000; ++i) {
    const Triangle first{randomPoint(engine), randomPoint(engine), randomPoint(engine)};
    const Triangle second{randomPoint(engine), randomPoint(engine), randomPoint(engine)};
    const ReferenceCut expected = referenceCut(first, second);
    if (expected.ambiguous) continue;
    Segment segment;
    const int result = intersectTriangles(first, second, segment);
    ASSERT_EQ(result, expected.segment ? kTrianglesCross : kTrianglesApart) << "pair " << i;
    if (!expected.segment) {
      ++misses;
      continue;
    }
    ++crossings;
    const auto [a, b] = *expected.segment;
    expectSameSegment(segment, Vector3(float(a.x), float(a.y), float(a.z)), Vector3(float(b.x), float(b.y), float(b.z)),
                      2e-3f);
    float s, t;
    // A common segment must lie on both triangles, so one end is checked against each. The limit
    // is a squared distance and allows about 0.003. The s and t values are not used.
    EXPECT_LT(pointTriangleDistanceSquared(first, segment.start, s, t), 1e-5f);
    EXPECT_LT(pointTriangleDistanceSquared(second, segment.end, s, t), 1e-5f);
  }
  // Guards against a test that passes because nearly all pairs were skipped or gave the same
  // answer.
  EXPECT_GT(crossings, 1000);
  EXPECT_GT(misses, 1000);
}

// Exact reference for triangles with small integer coordinates in one plane: closed triangles
// overlap when two edges meet or a vertex of one lies in the other.
using P2 = std::array<int64_t, 2>;

// Twice the signed area of the triangle: positive when a, b, c turn counter-clockwise, zero when
// they lie on one line. For (0,0), (2,0), (0,2) it gives 4. Integers keep the sign exact.
int64_t orient(P2 a, P2 b, P2 c) { return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]); }

bool onSegment(P2 a, P2 b, P2 p) {
  // Checks only the box around the segment, so the caller must already know that p lies on the
  // line through a and b.
  return std::min(a[0], b[0]) <= p[0] && p[0] <= std::max(a[0], b[0]) && std::min(a[1], b[1]) <= p[1] &&
         p[1] <= std::max(a[1], b[1]);
}

bool segmentsMeet(P2 a, P2 b, P2 c, P2 d) {
  const int64_t o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  // A true crossing: each segment has its ends strictly on opposite sides of the other. Touching
  // ends and overlapping collinear segments have a zero among the four values and are left to the
  // return below.
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  return (o1 == 0 && onSegment(a, b, c)) || (o2 == 0 && onSegment(a, b, d)) || (o3 == 0 && onSegment(c, d, a)) ||
         (o4 == 0 && onSegment(c, d, b));
}

bool insideClosed(const std::array<P2, 3>& t, P2 p) {
  const int64_t o1 = orient(t[0], t[1], p), o2 = orient(t[1], t[2], p), o3 = orient(t[2], t[0], p);
  // Accepts both windings, since the random triangles come in either. A zero puts the point on an
  // edge line, which still counts as inside.
  return (o1 >= 0 && o2 >= 0 && o3 >= 0) || (o1 <= 0 && o2 <= 0 && o3 <= 0);
}

bool overlap2d(const std::array<P2, 3>& a, const std::array<P2, 3>& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (segmentsMeet(a[i], a[(i + 1) % 3], b[j], b[(j + 1) % 3])) return true;
  // When no edges meet, one triangle lies wholly inside the other or they are apart, so a single
  // vertex of each decides it.
  return insideClosed(a, b[0]) || insideClosed(b, a[0]);
}

TEST(IntersectTriangles, CoplanarOverlapAgreesWithAnExactReference) {
  std::mt19937 engine(7);
  std::uniform_int_distribution<int> coordinate(-4, 4);
  // z = kx x + ky y: the three planes make each of the three axes the dropped one.
  const std::array<std::array<int, 2>, 3> planes{{{2, 1}, {1, 3}, {0, 0}}};
  int overlaps = 0;
  int apart = 0;
  for (int i = 0; i < 6000; ++i) {
    // The normal is (kx, ky, -1) up to its sign, so its largest component is x for (2, 1), y for
    // (1, 3) and z for (0, 0).
    const auto [kx, ky] = planes[i % 3];
    std::array<P2, 3> flat[2];
    Triangle triangles[2];
    for (int k = 0; k < 2; ++k) {
      // Draws again until the triangle has an area, because the inside test above means nothing
      // for three points on a line.
      do {
        for (auto& p : flat[k]) p = {coordinate(engine), coordinate(engine)};
      } while (orient(flat[k][0], flat[k][1], flat[k][2]) == 0);
      Vector3 v[3];
      for (int n = 0; n < 3; ++n) {
        const float x = float(flat[k][n][0]), y = float(flat[k][n][1]);
        // The small whole numbers, at most 16 in size here, are exact in float, so both triangles
        // lie in one plane without rounding.
        v[n] = {x, y, kx * x + ky * y};
      }
      triangles[k] = {v[0], v[1], v[2]};
    }
    Segment unused;
    // The flat triangles can stand for the tilted ones because each (x, y) belongs to exactly one
    // point of the plane, so overlap is the same in both.
    const bool expected = overlap2d(flat[0], flat[1]);
    ASSERT_EQ(intersectTriangles(triangles[0], triangles[1], unused), expected ? kTrianglesCoplanar : kTrianglesApart)
        << "pair " << i;
    (expected ? overlaps : apart) += 1;
  }
  EXPECT_GT(overlaps, 500);
  EXPECT_GT(apart, 500);
}

struct DistanceCase {
  const char* name;
  Vector3 point;
  float distanceSquared;
  // The closest point is p + s (q - p) + t (r - p), so s = 1 is q and t = 1 is r.
  float s;
  float t;
};

class PointTriangleDistanceTest : public testing::TestWithParam<DistanceCase> {};

// Covers every region around the triangle (0,0,0), (2,0,0), (0,2,0), plus its interior.
TEST_P(PointTriangleDistanceTest, GivesDistanceAndClosestPoint) {
  const Triangle triangle{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  const DistanceCase& test = GetParam();
  // Values outside the valid range of 0 to 1, so outputs that were not written are noticed.
  float s = -9, t = -9;
  EXPECT_NEAR(pointTriangleDistanceSquared(triangle, test.point, s, t), test.distanceSquared, 1e-5f);
  EXPECT_NEAR(s, test.s, 1e-6f);
  EXPECT_NEAR(t, test.t, 1e-6f);
}

// In "BesideEdgeQR" the point (2, 2, 0) is nearest to (1, 1, 0), the middle of the long edge: the
// squared distance is 1 + 1 = 2, and s and t are both 0.5.
INSTANTIATE_TEST_SUITE_P(Table, PointTriangleDistanceTest,
                         testing::Values(DistanceCase{"AboveInterior", {0.5f, 0.5f, 3}, 9, 0.25f, 0.25f},
                                         DistanceCase{"OnTheTriangle", {0.5f, 1, 0}, 0, 0.25f, 0.5f},
                                         DistanceCase{"BeyondQ", {3, -1, 0}, 2, 1, 0},
                                         DistanceCase{"BeyondR", {-1, 3, 1}, 3, 0, 1},
                                         DistanceCase{"BeyondP", {-1, -1, 0}, 2, 0, 0},
                                         DistanceCase{"BesideEdgePQ", {1, -1, 1}, 2, 0.5f, 0},
                                         DistanceCase{"BesideEdgePR", {-2, 0.5f, 0}, 4, 0, 0.25f},
                                         DistanceCase{"BesideEdgeQR", {2, 2, 0}, 2, 0.5f, 0.5f},
                                         DistanceCase{"PastQAlongPQ", {2.5f, 0, 0}, 0.25f, 1, 0},
                                         DistanceCase{"PastRAlongPR", {0, 2.5f, 0}, 0.25f, 0, 1},
                                         DistanceCase{"AtVertexP", {0, 0, 0}, 0, 0, 0}),
                         [](const testing::TestParamInfo<DistanceCase>& info) { return info.param.name; });

TEST(PointTriangleDistance, DegenerateTriangleGivesDistanceToP) {
  // The three points lie on one line, so there is no plane to project onto. The point (1, 2, 0) is
  // 2 away from p, which gives 4 when squared.
  const Triangle line{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  float s = -9, t = -9;
  EXPECT_FLOAT_EQ(pointTriangleDistanceSquared(line, {1, 2, 0}, s, t), 4);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(t, 0);
}

// Brute-force reference in double: the plane projection when it falls inside, else the best of the
// three edges.
double referenceDistanceSquared(const Triangle& triangle, Vector3 point) {
  const D3 v[3] = {toD3(triangle.p), toD3(triangle.q), toD3(triangle.r)};
  const D3 x = toD3(point);
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 3; ++i) {
    const D3 a = v[i];
    const D3 edge = v[(i + 1) % 3] - a;
    // The clamp keeps the nearest point on the edge itself: beyond an end, u becomes 0 or 1 and
    // the vertex is used.
    const double u = std::clamp(dotD(x - a, edge) / dotD(edge, edge), 0.0, 1.0);
    const D3 offset = a + edge * u - x;
    best = std::min(best, dotD(offset, offset));
  }
  const D3 normal = crossD(v[1] - v[0], v[2] - v[0]);
  const D3 projected = x - normal * (dotD(x - v[0], normal) / dotD(normal, normal));
  bool inside = true;
  // The normal is built from the same vertices, so the sign test works for either winding.
  for (int i = 0; i < 3; ++i) inside = inside && dotD(crossD(v[(i + 1) % 3] - v[i], projected - v[i]), normal) >= 0;
  if (inside) best = std::min(best, dotD(projected - x, projected - x));
  return best;
}

TEST(PointTriangleDistance, AgreesWithBruteForceOnRandomTriangles) {
  std::mt19937 engine(99);
  for (int i = 0; i < 20000; ++i) {
    const Triangle triangle{randomPoint(engine), randomPoint(engine), randomPoint(engine)};
    // Doubling spreads the points over -2 to 2, so many fall outside the triangle and reach its
    // edge and corner regions.
    const Vector3 point = randomPoint(engine) * 2.0f;
    float s, t;
    const float distanceSquared = pointTriangleDistanceSquared(triangle, point, s, t);
    const double expected = referenceDistanceSquared(triangle, point);
    // The tolerance is about 1e-4 for small distances and grows with large ones, as the rounding
    // error of float does.
    ASSERT_NEAR(distanceSquared, expected, 1e-4 * (1 + expected)) << "case " << i;
    EXPECT_GE(s, -1e-6f);
    EXPECT_GE(t, -1e-6f);
    EXPECT_LE(s + t, 1 + 1e-5f);
    // Rebuilds the point from s and t, because the distance alone could be right while the
    // coordinates name another point.
    const Vector3 closest = triangle.p + (triangle.q - triangle.p) * s + (triangle.r - triangle.p) * t;
    EXPECT_NEAR(lengthSquared(closest - point), expected, 1e-4 * (1 + expected)) << "case " << i;
  }
}

}  // namespace
}  // namespace karvossa
