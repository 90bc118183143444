// The collision kit's trees against brute-force loops over every triangle, on 2,000-triangle rocks: the ray
// query of a mesh shape (closest hit, culling on), the sphere query of the contact code (touched list), and
// two rocks in contact (touched triangle pairs).
#include <benchmark/benchmark.h>

#include <vector>

#include "base/geometry.h"
#include "collision/aabb_tree_collider.h"
#include "collision/primitive_tests.h"
#include "collision/ray_collider.h"
#include "collision/rigid_frame.h"
#include "collision/sphere_collider.h"
#include "tests/collision/test_meshes.h"

namespace karvossa {
namespace {

// Tree and brute-force benchmarks of a kind take their input from the same rock and the same
// stored query list, so their times compare like with like. The lists come from fixed seeds and
// are built once, on first use. Each benchmark steps through its list with a counter taken modulo
// the list's length: pass 257 of a ray benchmark uses query 0 again.
constexpr int kQueries = 256;

const test::TestMesh& rock() {
  static Random random(2026);
  static const test::TestMesh mesh(test::rockSoup(random, 10, 26, 40, 0.25f));
  return mesh;
}

// kQueries queries drawn by `make` from a generator seeded with `seed`.
template <class Make>
auto drawQueries(uint32_t seed, const Make& make) {
  Random random(seed);
  std::vector<decltype(make(random))> list;
  for (int i = 0; i < kQueries; ++i) list.push_back(make(random));
  return list;
}

struct RayQuery {
  Ray ray;
  float maxDistance;
};

// Rays from a shell around the rock towards points inside it, so that most of them hit.
const std::vector<RayQuery>& rays() {
  static const std::vector<RayQuery> queries = drawQueries(7, [](Random& random) {
    const Vector3 origin = randomPointInBall(random).normalized() * 25;
    const Vector3 aim = randomPointInBall(random) * 8;
    // The origin is 25 from the centre. With aim points at most 8 from it, the aim lies 17 to 33
    // away, so a reach of 40 carries each ray past its aim point.
    return RayQuery{{origin, (aim - origin).normalized()}, 40};
  });
  return queries;
}

struct SphereQuery {
  Vector3 centre;
  float radius;
};

// Spheres of radius 2 centred near the rock's surface.
const std::vector<SphereQuery>& spheres() {
  static const std::vector<SphereQuery> queries = drawQueries(8, [](Random& random) {
    // Normalising puts each centre exactly 10 from the rock's origin, so the sphere spans
    // distances 8 to 12.
    return SphereQuery{randomPointInBall(random).normalized() * 10, 2};
  });
  return queries;
}

// Poses of the second rock, each moved in along a random direction until the surfaces meet and then one unit
// further, so that every pose is a real contact of some dozens of triangle pairs.
const std::vector<Matrix4>& contactPoses() {
  static const std::vector<Matrix4> poses = [] {
    Random random(9);
    AABBTreeCollider collider;
    // The search needs only a yes or no for each distance, not the full list of pairs.
    collider.setFirstContact(true);
    std::vector<Matrix4> list;
    for (int i = 0; i < 16; ++i) {
      const Vector3 direction = randomPointInBall(random).normalized();
      const Matrix3 orientation = randomOrientation(random);
      float distance = 30;
      // Each candidate pose is built in the list itself, as collide takes a pointer to it. A miss
      // is popped before the next try; a hit ends the loop with its pose still last, for the line
      // below to replace. First contact at 18.2, say, stores a pose at 17.2. Nothing but contact
      // ends this loop.
      while (!collider.collide(
          rock().model, nullptr, rock().model,
          &(list.emplace_back(Matrix4::fromRotationTranslation(orientation, direction * distance))))) {
        list.pop_back();
        distance -= 0.1f;
      }
      list.back() = Matrix4::fromRotationTranslation(orientation, direction * (distance - 1));
    }
    return list;
  }();
  return poses;
}

void rayTree(benchmark::State& state) {
  const test::TestMesh& mesh = rock();
  RayCollider collider;
  collider.setCulling(true);
  collider.setClosestHit(true);
  size_t i = 0;
  for (auto _ : state) {
    const RayQuery& query = rays()[i++ % kQueries];
    RayHit closest;
    collider.setMaxDistance(query.maxDistance);
    // The hit record is new on every pass, so the callback has to be bound to it again before
    // collide runs.
    collider.setHitCallback(keepClosestHit(closest));
    benchmark::DoNotOptimize(collider.collide(query.ray, mesh.model));
    benchmark::DoNotOptimize(closest);
  }
}

void rayBruteForce(benchmark::State& state) {
  const test::TestMesh& mesh = rock();
  size_t i = 0;
  for (auto _ : state) {
    const RayQuery& query = rays()[i++ % kQueries];
    RayHit closest;
    for (uint32_t t = 0; t < mesh.mesh.triangleCount; ++t) {
      Vector3 p0, p1, p2;
      mesh.mesh.corners(t, p0, p1, p2);
      RayHit hit;
      // The `true` asks for culling, matching setCulling in rayTree; without it the two would
      // answer different questions.
      if (rayHitsTriangle(query.ray.origin, query.ray.direction, query.maxDistance, p0, p1, p2, true, hit.distance,
                          hit.u, hit.v) &&
          hit.distance < closest.distance) {
        closest = hit;
        // The test fills in only distance, u and v, so the index is set after the copy. The strict
        // comparison keeps the lower index when distances tie.
        closest.triangle = t;
      }
    }
    benchmark::DoNotOptimize(closest);
  }
}

void sphereTree(benchmark::State& state) {
  const test::TestMesh& mesh = rock();
  SphereCollider collider;
  size_t i = 0;
  double touched = 0;
  for (auto _ : state) {
    const SphereQuery& query = spheres()[i++ % kQueries];
    benchmark::DoNotOptimize(collider.collide(query.centre, query.radius, mesh.model));
    touched += static_cast<double>(collider.touchedTriangles().size());
  }
  // The sum is divided by the iterations: 300 triangles over 100 queries reports 3.
  state.counters["touched"] = benchmark::Counter(touched, benchmark::Counter::kAvgIterations);
}

void sphereBruteForce(benchmark::State& state) {
  const test::TestMesh& mesh = rock();
  std::vector<uint32_t> touched;
  size_t i = 0;
  for (auto _ : state) {
    const SphereQuery& query = spheres()[i++ % kQueries];
    touched.clear();
    for (uint32_t t = 0; t < mesh.mesh.triangleCount; ++t) {
      Triangle triangle;
      mesh.mesh.corners(t, triangle.p, triangle.q, triangle.r);
      float s, u;
      // Comparing squares saves a root: radius 2 gives a limit of 4, and a triangle exactly at the
      // limit counts as touched.
      if (pointTriangleDistanceSquared(triangle, query.centre, s, u) <= query.radius * query.radius) {
        touched.push_back(t);
      }
    }
    benchmark::DoNotOptimize(touched.data());
  }
}

void meshMeshTree(benchmark::State& state) {
  const test::TestMesh& mesh = rock();
  AABBTreeCollider collider;
  size_t i = 0;
  double pairs = 0;
  for (auto _ : state) {
    const Matrix4& pose = contactPoses()[i++ % contactPoses().size()];
    // The null pose leaves the first rock in its own coordinates; only the second is moved.
    benchmark::DoNotOptimize(collider.collide(mesh.model, nullptr, mesh.model, &pose));
    pairs += static_cast<double>(collider.pairs().size());
  }
  state.counters["pairs"] = benchmark::Counter(pairs, benchmark::Counter::kAvgIterations);
}

void meshMeshBruteForce(benchmark::State& state) {
  const test::TestMesh& mesh = rock();
  std::vector<TrianglePair> pairs;
  size_t i = 0;
  for (auto _ : state) {
    const RigidFrame frame = RigidFrame::fromWorldMatrix(&contactPoses()[i++ % contactPoses().size()]);
    pairs.clear();
    std::vector<Triangle> second(mesh.mesh.triangleCount);
    for (uint32_t t = 0; t < mesh.mesh.triangleCount; ++t) {
      mesh.mesh.corners(t, second[t].p, second[t].q, second[t].r);
      // Moving the second rock's corners once per pass costs about 2,000 triangle transforms,
      // where doing it in the inner loop would cost about 4 million.
      for (Vector3* p : {&second[t].p, &second[t].q, &second[t].r}) *p = frame.toWorld(*p);
    }
    for (uint32_t a = 0; a < mesh.mesh.triangleCount; ++a) {
      Triangle first;
      mesh.mesh.corners(a, first.p, first.q, first.r);
      for (uint32_t b = 0; b < mesh.mesh.triangleCount; ++b) {
        Segment meeting;
        // Every result other than apart counts as a touch; the meeting segment is required by the
        // call but not used.
        if (intersectTriangles(first, second[b], meeting) != kTrianglesApart) pairs.push_back({a, b});
      }
    }
    benchmark::DoNotOptimize(pairs.data());
  }
}

BENCHMARK(rayTree);
BENCHMARK(rayBruteForce);
BENCHMARK(sphereTree);
BENCHMARK(sphereBruteForce);
BENCHMARK(meshMeshTree);
// Some 4 million pair tests a pass make milliseconds the readable unit here.
BENCHMARK(meshMeshBruteForce)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvossa
