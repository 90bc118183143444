#include "render/sphere_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace karvossa {
namespace {

struct Triangle {
  Vector3 a, b, c;
};

// The triangles of a run in the order OpenGL winds them (a strip's quad i is v2i, v2i+1, v2i+3, v2i+2).
std::vector<Triangle> trianglesOf(const SphereRun& run) {
  const std::vector<Vector3>& v = run.vertices;
  std::vector<Triangle> triangles;
  if (run.kind == SphereRunKind::TriangleFan) {
    for (size_t i = 1; i + 1 < v.size(); ++i) triangles.push_back({v[0], v[i], v[i + 1]});
  } else {
    for (size_t i = 0; i + 3 < v.size(); i += 2) {
      triangles.push_back({v[i], v[i + 1], v[i + 3]});
      triangles.push_back({v[i], v[i + 3], v[i + 2]});
    }
  }
  return triangles;
}

TEST(SphereMeshTest, FinenessSetsTheRingsAndSlicesUpToSixteen) {
  struct Case {
    int fineness;
    size_t runs;       // two bands per ring above the equator, then two caps
    size_t capLength;  // the pole and the closed ring of slices
  };
  const Case cases[] = {{1, 2, 6}, {2, 4, 10}, {7, 14, 30}, {16, 32, 66}, {40, 32, 66}};
  for (const Case& c : cases) {
    const std::vector<SphereRun> runs = buildSphereMesh(2, c.fineness);
    ASSERT_EQ(runs.size(), c.runs) << c.fineness;
    for (size_t i = 0; i + 2 < runs.size(); ++i) {
      EXPECT_EQ(runs[i].kind, SphereRunKind::QuadStrip);
      EXPECT_EQ(runs[i].vertices.size(), 2 * (c.capLength - 1));
    }
    for (size_t i = runs.size() - 2; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].kind, SphereRunKind::TriangleFan);
      EXPECT_EQ(runs[i].vertices.size(), c.capLength) << c.fineness;
    }
    EXPECT_EQ(runs[runs.size() - 2].vertices[0], Vector3(0, -2, 0));
    EXPECT_EQ(runs.back().vertices[0], Vector3(0, 2, 0));
  }
}

TEST(SphereMeshTest, VerticesLieOnTheSphereAreTheirOwnNormalsAndFacesAreClockwiseFromOutside) {
  for (int fineness : {1, 2, 5, 7}) {
    double area = 0;
    for (const SphereRun& run : buildSphereMesh(3, fineness)) {
      ASSERT_EQ(run.normals.size(), run.vertices.size());
      for (size_t i = 0; i < run.vertices.size(); ++i) {
        EXPECT_NEAR(length(run.vertices[i]), 3, 1e-4f);
        const bool pole = std::fabs(run.vertices[i].y) == 3 && run.normals[i] != run.vertices[i];
        EXPECT_EQ(run.normals[i], pole ? run.vertices[i] / 3 : run.vertices[i]) << fineness << " " << i;
      }
      for (const Triangle& t : trianglesOf(run)) {
        const Vector3 towardViewer = cross(t.b - t.a, t.c - t.a);
        if (lengthSquared(towardViewer) < 1e-10f) continue;  // the closing repeats
        EXPECT_LT(dot(towardViewer, t.a + t.b + t.c), 0) << fineness;
        area += length(towardViewer) / 2;
      }
    }
    // A closed surface: from the octahedron up to nearly the sphere's 4 pi r^2.
    EXPECT_GT(area, 0.55 * 4 * 3.14159 * 9) << fineness;
    EXPECT_LT(area, 4 * 3.14159 * 9) << fineness;
  }
}

}  // namespace
}  // namespace karvossa
