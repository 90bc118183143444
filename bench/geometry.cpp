// The triangle queries of contact detection on random triangles in a unit cube: the triangle-triangle test
// (about one pair in five meets) and the point-triangle distance.
#include "base/geometry.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace karvossa {
namespace {

constexpr int kTriangles = 1024;

const std::vector<Triangle>& triangles() {
  static const std::vector<Triangle> all = [] {
    std::mt19937 engine(31);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    const auto point = [&] { return Vector3(coordinate(engine), coordinate(engine), coordinate(engine)); };
    std::vector<Triangle> made;
    for (int i = 0; i < kTriangles; ++i) made.push_back({point(), point(), point()});
    return made;
  }();
  return all;
}

void BM_IntersectTriangles(benchmark::State& state) {
  const std::vector<Triangle>& all = triangles();
  std::size_t i = 0;
  for (auto _ : state) {
    Segment meeting;
    benchmark::DoNotOptimize(intersectTriangles(all[i % kTriangles], all[(i * 7 + 3) % kTriangles], meeting));
    benchmark::DoNotOptimize(meeting);
    ++i;
  }
}
BENCHMARK(BM_IntersectTriangles);

void BM_PointTriangleDistanceSquared(benchmark::State& state) {
  const std::vector<Triangle>& all = triangles();
  std::size_t i = 0;
  for (auto _ : state) {
    float s, t;
    const Triangle& triangle = all[i % kTriangles];
    benchmark::DoNotOptimize(pointTriangleDistanceSquared(triangle, all[(i + 1) % kTriangles].p * 2.0f, s, t));
    ++i;
  }
}
BENCHMARK(BM_PointTriangleDistanceSquared);

}  // namespace
}  // namespace karvossa
