#include "tests/world/test_models.h"

#include <utility>

namespace karvossa::test {

std::unique_ptr<Model> modelFromSoup(const Soup& soup) {
  auto model = std::make_unique<Model>();
  ModelMesh& level = model->levels.emplace_back();
  level.positions = soup;
  for (size_t t = 0; t + 2 < soup.size(); t += 3) {
    std::swap(level.positions[t], level.positions[t + 2]);
    const Vector3 p0 = level.positions[t], p1 = level.positions[t + 1], p2 = level.positions[t + 2];
    level.faceNormals.push_back(cross(p1 - p0, p0 - p2).normalized());
  }
  level.vertexCount = static_cast<uint32_t>(level.positions.size());
  level.triangleCount = static_cast<uint32_t>(level.faceNormals.size());
  for (const Vector3& p : level.positions) model->boundingRadius = std::max(model->boundingRadius, length(p));
  return model;
}

}  // namespace karvossa::test
