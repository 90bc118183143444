// Writes .model files (render/model_format.h): one 'Shdr' chunk (the materials) followed by one 'Mesh' chunk
// per level of detail. The description is written as given; the generators keep the format's
// limits (indices in range, a second layer with a texture, textured materials with coordinates).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/vector.h"
#include "render/model.h"
#include "render/model_format.h"

namespace karvossa {

struct ModelFileLayer {
  std::string texture;  // colour picture; empty for a layer of plain colour
  Vector3 color{1, 1, 1};
  TextureTransform transform;
  int32_t type = LayerLit;  // a type block is written for any type but lit
  float pulsePhase = 0;
  float pulseOnTime = 0;
  float pulseOffTime = 0;
  uint32_t pulseShape = 0;
  float pulseMinimum = 0;
  uint32_t animationMode = 0;  // an animation block is written when not 0
  float animationPhase = 0;
  float speedU = 0;
  float speedV = 0;
  std::string alpha;  // second and glow layers only
  bool blend = false;
};

struct ModelFileMaterial {
  ModelFileLayer base;
  bool hasSecond = false;
  ModelFileLayer second;
  bool hasGlow = false;
  ModelFileLayer glow;
  std::string bumpHeight;  // a bump block is written when not empty
  TextureTransform bumpTransform;
  float bumpHeightScale = 0;
  bool textureCoordinates = false;
};

struct ModelFileGroup {
  uint16_t kind = kGroupTriangles;
  uint32_t material = 0;
  float smoothingAngle = 0;
  // Three corners per triangle; texture-coordinate indices only for materials with coordinates.
  std::vector<uint32_t> positionIndices;
  std::vector<uint32_t> texCoordIndices;
};

struct ModelFileLevel {
  float switchDistance = 0;
  std::vector<Vector3> positions;
  std::vector<Vector2> texCoords;
  std::vector<ModelFileGroup> groups;
};

struct ModelFile {
  std::vector<ModelFileMaterial> materials;
  std::vector<ModelFileLevel> levels;
};

std::vector<uint8_t> writeModelFile(const ModelFile& model);

}  // namespace karvossa
