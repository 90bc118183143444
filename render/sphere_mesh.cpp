#include "render/sphere_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace karvossa {

namespace {

Vector3 mirrored(Vector3 v) { return {v.x, -v.y, v.z}; }

class SphereRings {
 public:
  SphereRings(float radius, int rings) : radius_(radius), rings_(rings), slices_(4 * rings) {}

  int slices() const { return slices_; }
  Vector3 vertex(int ring, int slice) const {
    const float latitude = static_cast<float>(ring) * (std::numbers::pi_v<float> / 2) / static_cast<float>(rings_);
    const float longitude = static_cast<float>(slice) * 2 * std::numbers::pi_v<float> / static_cast<float>(slices_);
    const float rho = radius_ * std::cos(latitude);
    return {rho * std::cos(longitude), radius_ * std::sin(latitude), rho * std::sin(longitude)};
  }

 private:
  float radius_;
  int rings_;
  int slices_;
};

void addVertex(SphereRun& run, Vector3 v) {
  run.normals.push_back(v);
  run.vertices.push_back(v);
}

void addPole(SphereRun& run, float radius, float sign) {
  run.normals.push_back({0, sign, 0});
  run.vertices.push_back({0, sign * radius, 0});
}

}  // namespace

std::vector<SphereRun> buildSphereMesh(float radius, int fineness) {
  const int k = std::clamp(fineness, 1, kMaxSphereFineness);
  const SphereRings rings(radius, k);
  const int n = rings.slices();
  std::vector<SphereRun> runs;
  for (int i = 1; i < k; ++i) {
    SphereRun& upper = runs.emplace_back();
    for (int j = 0; j <= n; ++j) {
      addVertex(upper, rings.vertex(i, j % n));
      addVertex(upper, rings.vertex(i - 1, j % n));
    }
    SphereRun& lower = runs.emplace_back();
    for (int j = 0; j <= n; ++j) {
      addVertex(lower, mirrored(rings.vertex(i - 1, j % n)));
      addVertex(lower, mirrored(rings.vertex(i, j % n)));
    }
  }
  SphereRun& bottom = runs.emplace_back();
  bottom.kind = SphereRunKind::TriangleFan;
  addPole(bottom, radius, -1);
  addVertex(bottom, mirrored(rings.vertex(k - 1, 0)));
  for (int j = n - 1; j >= 0; --j) addVertex(bottom, mirrored(rings.vertex(k - 1, j)));
  SphereRun& top = runs.emplace_back();
  top.kind = SphereRunKind::TriangleFan;
  addPole(top, radius, 1);
  for (int j = 0; j <= n; ++j) addVertex(top, rings.vertex(k - 1, j % n));
  return runs;
}

}  // namespace karvossa
