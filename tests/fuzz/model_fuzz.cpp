// Chunk files and .model files from memory (the shapes built from models have collision_fuzz). A loaded model
// must be consistent: arrays as long as their counts say, groups viewing inside their level, every textured
// layer with one coordinate per vertex. Clearing it must give back every cache node it took.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/resource_locator.h"
#include "render/chunk_file.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-model/";
constexpr const char* kName = "Models/fuzz.model";
constexpr std::size_t kChunksVisited = 64;

void visitChunks() {
  ChunkFile chunks;
  if (!chunks.open(kName)) return;
  check(chunks.directory().size() <= chunks.declaredCount(), "the directory holds at most the declared entries");
  std::size_t visited = 0;
  for (const ChunkEntry& entry : chunks.directory()) {
    if (visited++ == kChunksVisited) break;
    if (chunks.seekTo(entry)) {
      check(chunks.file().position() == entry.offset, "a chunk starts at its offset");
      chunks.file().readUint32();
    }
  }
  chunks.countChunks(makeChunkTag('M', 'e', 's', 'h'));
}

bool ownsMaterial(const Model& model, const Material* material) {
  for (const auto& owned : model.materials) {
    if (owned.get() == material) return true;
  }
  return false;
}

float touch(const Vector3* values, std::size_t count) {
  float sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += values[i].x + values[i].y + values[i].z;
  return sum;
}

void checkGroup(const Model& model, const ModelMesh& level, const ModelGroup& group) {
  check(ownsMaterial(model, group.material), "a group's material belongs to the model");
  check(group.vertexCount == 3 * group.triangleCount, "a group has three vertices per triangle");
  if (group.vertexCount == 0) return;
  const std::size_t firstVertex = static_cast<std::size_t>(group.positions - level.positions.data());
  const std::size_t firstTriangle = static_cast<std::size_t>(group.faceNormals - level.faceNormals.data());
  check(firstVertex + group.vertexCount <= level.vertexCount, "a group's vertices lie inside its level");
  check(firstTriangle + group.triangleCount <= level.triangleCount, "a group's triangles lie inside its level");
  check(group.normals == level.normals.data() + firstVertex, "positions and normals view the same vertices");
  volatile float sum = touch(group.positions, group.vertexCount) + touch(group.normals, group.vertexCount) +
                       touch(group.faceNormals, group.triangleCount);
  (void)sum;
  const Material& material = *group.material;
  for (int layer = 0; layer < 3; ++layer) {
    if (material.layers[layer].texture) {
      check(group.texCoords[layer].size() == group.vertexCount, "a textured layer has a coordinate per vertex");
    }
  }
  if (material.bumpTexture) {
    check(group.texCoords[ModelGroup::kBumpCoordinates].size() == group.vertexCount,
          "a bump map has a coordinate per vertex");
    check(group.tangentBasis.size() == group.vertexCount, "a bump map has tangents per vertex");
  }
}

void checkModel(const Model& model) {
  for (const ModelMesh& level : model.levels) {
    check(level.positions.size() == level.vertexCount && level.normals.size() == level.vertexCount,
          "a level has a position and a normal per vertex");
    check(level.faceNormals.size() == level.triangleCount, "a level has a face normal per triangle");
    check(level.vertexCount == 3 * level.triangleCount, "a level has three vertices per triangle");
    std::size_t vertices = 0;
    for (const ModelGroup& group : level.groups) {
      checkGroup(model, level, group);
      vertices += group.vertexCount;
    }
    check(vertices == level.vertexCount, "the groups' vertices add up to the level's");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resourceLocator.addMemoryFile(std::string(kRoot) + kName, {data, data + size});
  resourceLocator.addSearchRoot(kRoot);
  visitChunks();
  {
    Model model;
    if (model.load(kName)) checkModel(model);
    model.clear();
    check(ResourceCache::resourceCount() == 0, "a cleared model holds no cache nodes");
  }
  resourceLocator.clear();
  return 0;
}
