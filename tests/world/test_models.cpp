/*
 * Turns triangle soups, three corners per triangle, into models: one directly in memory, the other
 * as the bytes of a model file. Both reverse the corner order of each triangle.
 */
#include "tests/world/test_models.h"

#include <utility>

#include "tools/datakit/formats/model_writer.h"

namespace karvossa::test {

std::unique_ptr<Model> modelFromSoup(const Soup& soup) {
  auto model = std::make_unique<Model>();
  ModelMesh& level = model->levels.emplace_back();
  level.positions = soup;
  for (size_t t = 0; t + 2 < soup.size(); t += 3) {
    std::swap(level.positions[t], level.positions[t + 2]);
    const Vector3 p0 = level.positions[t], p1 = level.positions[t + 1], p2 = level.positions[t + 2];
    // The second factor is p0 - p2, not p2 - p0, which undoes the swap's sign change: the normal
    // points as the soup's original order gives it.
    level.faceNormals.push_back(cross(p1 - p0, p0 - p2).normalized());
  }
  level.vertexCount = static_cast<uint32_t>(level.positions.size());
  level.triangleCount = static_cast<uint32_t>(level.faceNormals.size());
  // Measured from the model's origin, not from the middle of its points.
  for (const Vector3& p : level.positions) model->boundingRadius = std::max(model->boundingRadius, length(p));
  return model;
}

std::vector<uint8_t> boxModelFile(Vector3 half, Vector3 centre) {
  ModelFileLevel level;
  ModelFileGroup group;
  const Soup soup = boxSoup(half, centre);
  for (size_t t = 0; t + 2 < soup.size(); t += 3)
    level.positions.insert(level.positions.end(), {soup[t], soup[t + 2], soup[t + 1]});
  // Corners are not shared, so the indices simply count up.
  for (uint32_t i = 0; i < level.positions.size(); ++i) group.positionIndices.push_back(i);
  level.groups.push_back(group);
  ModelFile model;
  model.materials.resize(1);
  model.levels.push_back(level);
  return writeModelFile(model);
}

}  // namespace karvossa::test
