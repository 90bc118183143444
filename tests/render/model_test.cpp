#include "render/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

#include "render/resource_cache.h"
#include "tests/render/data_root_fixture.h"
#include "tools/datakit/formats/model_writer.h"

namespace karvossa {
namespace {

using ModelTest = testing::DataRootTest;

// Appends the two triangles of a quad, wound clockwise seen from the side `outward` points to.
void addQuad(ModelFileLevel& level, ModelFileGroup& group, std::array<uint32_t, 4> corners, Vector3 outward) {
  const Vector3 a = level.positions[corners[0]];
  const Vector3 n = cross(level.positions[corners[1]] - a, level.positions[corners[2]] - a);
  if (dot(n, outward) > 0) std::swap(corners[1], corners[3]);
  for (uint32_t i : {0, 1, 2, 0, 2, 3}) {
    group.positionIndices.push_back(corners[i]);
    group.texCoordIndices.push_back(i == 0 ? 0 : i);
  }
}

// A cube of half size `half`: corner i has x, y, z = +-half from bits 0, 1, 2. Faces alternate between two
// groups (materials 0 and 1) so smoothing across groups can be seen.
ModelFileLevel cubeLevel(float half, float switchDistance, float smoothing) {
  ModelFileLevel level;
  level.switchDistance = switchDistance;
  for (uint32_t i = 0; i < 8; ++i) {
    level.positions.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
  }
  level.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  level.groups.resize(2);
  level.groups[0].material = 0;
  level.groups[1].material = 1;
  for (auto& group : level.groups) group.smoothingAngle = smoothing;
  for (int axis = 0; axis < 3; ++axis) {
    const uint32_t bit = 1u << axis;
    // The other two axes' bits, in cyclic order around the face.
    const uint32_t u = 1u << ((axis + 1) % 3);
    const uint32_t v = 1u << ((axis + 2) % 3);
    for (uint32_t side = 0; side < 2; ++side) {
      const uint32_t base = side ? bit : 0;
      Vector3 outward;
      outward[axis] = side ? 1.0f : -1.0f;
      addQuad(level, level.groups[(axis + side) % 2], {base, base | u, base | u | v, base | v}, outward);
    }
  }
  return level;
}

ModelFileMaterial texturedMaterial(const std::string& texture) {
  ModelFileMaterial material;
  material.base.texture = texture;
  material.textureCoordinates = true;
  return material;
}

ModelFile oneGroupModel(const ModelFileMaterial& material, ModelFileLevel level, const ModelFileGroup& group) {
  ModelFile file;
  file.materials.push_back(material);
  level.groups.push_back(group);
  file.levels.push_back(level);
  return file;
}

ModelFile cubeModel() {
  ModelFile file;
  file.materials.push_back(texturedMaterial("Images/hull.png"));
  ModelFileMaterial red;
  red.base.color = {1, 0, 0};
  red.textureCoordinates = true;
  file.materials.push_back(red);
  file.levels.push_back(cubeLevel(1, 0, 0));
  return file;
}

TEST_F(ModelTest, CubeRoundTripsWithOutwardFaceNormals) {
  put("Models/cube.model", writeModelFile(cubeModel()));
  Model model;
  ASSERT_TRUE(model.load("Models/cube.model")) << logText();
  ASSERT_EQ(model.levels.size(), 1u);
  ASSERT_EQ(model.materials.size(), 2u);
  EXPECT_EQ(model.vertexCount(), 36u);
  EXPECT_EQ(model.triangleCount(), 12u);
  EXPECT_FLOAT_EQ(model.boundingRadius, std::sqrt(3.0f));
  EXPECT_EQ(model.boundsMinimum, Vector3(-1, -1, -1));
  EXPECT_EQ(model.boundsMaximum, Vector3(1, 1, 1));
  for (uint32_t t = 0; t < model.triangleCount(); ++t) {
    const Vector3* p = model.vertices() + 3 * t;
    const Vector3 centre = (p[0] + p[1] + p[2]) / 3;
    // The face normal of a clockwise face points outward: along the centre's largest axis.
    EXPECT_GT(dot(model.faceNormals()[t], centre), 0.99f) << t;
  }
  const ModelMesh& level = model.levels[0];
  ASSERT_EQ(level.groups.size(), 2u);
  EXPECT_EQ(level.groups[0].positions, level.positions.data());
  EXPECT_EQ(level.groups[1].positions, level.positions.data() + level.groups[0].vertexCount);
  EXPECT_EQ(level.groups[0].material, model.materials[0].get());
  EXPECT_EQ(level.groups[0].texCoords[Material::kBase].size(), level.groups[0].vertexCount);
  EXPECT_TRUE(level.groups[1].texCoords[Material::kBase].empty());

  const Material& red = *model.materials[1];
  EXPECT_TRUE(red.layers[0].colorGiven);
  EXPECT_EQ(red.layers[0].color, Vector3(1, 0, 0));
  EXPECT_EQ(red.layers[Material::kSecond].type, LayerAbsent);
  EXPECT_EQ(red.layers[Material::kGlow].type, LayerUnlit);
  EXPECT_EQ(red.layers[Material::kGlow].color, Vector3(0, 0, 0));
  EXPECT_TRUE(red.layers[Material::kGlow].colorGiven);
  EXPECT_FALSE(model.materials[0]->layers[0].colorGiven);
  EXPECT_EQ(model.materials[0]->layers[0].color, Vector3(1, 1, 1));
}

TEST_F(ModelTest, SmoothingFollowsTheAngleAcrossGroups) {
  for (float angle : {0.0f, std::numbers::pi_v<float>}) {
    ModelFile file = cubeModel();
    file.levels[0] = cubeLevel(1, 0, angle);
    put("Models/cube.model", writeModelFile(file));
    Model model;
    ASSERT_TRUE(model.load("Models/cube.model"));
    const ModelMesh& level = model.levels[0];
    for (uint32_t v = 0; v < level.vertexCount; ++v) {
      const Vector3 normal = level.normals[v];
      if (angle == 0) {
        EXPECT_EQ(normal, level.faceNormals[v / 3]);
      } else {
        // Every corner of a cube averages to its diagonal, whichever group its faces are in.
        const Vector3 diagonal = level.positions[v].normalized();
        EXPECT_NEAR(dot(normal, diagonal), 1.0f, 1e-5f) << v;
      }
    }
  }
}

TEST_F(ModelTest, LevelsKeepSwitchDistancesAndTheLastLevelSetsTheBounds) {
  ModelFile file = cubeModel();
  file.levels.push_back(cubeLevel(2, 50, 0));
  file.levels.push_back(cubeLevel(0.5f, 20, 0));
  put("m.model", writeModelFile(file));
  Model model;
  ASSERT_TRUE(model.load("m.model"));
  ASSERT_EQ(model.levels.size(), 3u);
  EXPECT_FLOAT_EQ(model.levels[1].switchDistanceSquared, 2500);
  EXPECT_FLOAT_EQ(model.levels[2].switchDistanceSquared, 400);
  EXPECT_EQ(model.boundsMaximum, Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(model.boundingRadius, std::sqrt(0.75f));
}

TEST_F(ModelTest, LayersReadTheirBlocksAndAcquireTheirTextures) {
  ModelFile file = cubeModel();
  ModelFileMaterial& material = file.materials[0];
  material.hasSecond = true;
  material.second.texture = "Images/detail.png";
  material.second.alpha = "Images/detail_alpha.png";
  material.second.blend = true;
  material.second.type = LayerPulsing;
  material.second.pulseOnTime = 1;
  material.second.pulseOffTime = 2;
  material.second.pulseShape = 3;
  material.second.pulseMinimum = 0.25f;
  material.hasGlow = true;
  material.glow.color = {0, 0.5f, 1};
  material.glow.alpha = "Images/glow.png";
  material.glow.animationMode = 1;
  material.glow.speedU = 0.5f;
  material.base.transform = {2, 3, 0.5f, 0.25f};
  material.bumpHeight = "Images/bump.png";
  material.bumpHeightScale = 4;
  file.materials[1].base.type = LayerSkyReflection;
  put("m.model", writeModelFile(file));

  const size_t before = ResourceCache::resourceCount();
  {
    Model model;
    ASSERT_TRUE(model.load("m.model")) << logText();
    const Material& m = *model.materials[0];
    EXPECT_TRUE(m.layers[1].hasAlphaTexture);
    EXPECT_TRUE(m.layers[1].blend);
    EXPECT_EQ(m.layers[1].type, LayerPulsing);
    EXPECT_EQ(m.layers[1].pulseShape, 3u);
    EXPECT_FLOAT_EQ(m.layers[1].pulseMinimum, 0.25f);
    EXPECT_TRUE(m.layers[2].texture);
    EXPECT_TRUE(m.layers[2].colorGiven);
    EXPECT_EQ(m.layers[2].animationMode, 1u);
    EXPECT_FLOAT_EQ(m.layers[2].speedU, 0.5f);
    EXPECT_TRUE(m.hasBumpMap());
    EXPECT_TRUE(m.bumpTexture);
    EXPECT_FALSE(model.materials[1]->layers[0].colorGiven);

    const ModelGroup& group = model.levels[0].groups[0];
    for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(group.texCoords[layer].size(), group.vertexCount) << layer;
    EXPECT_EQ(group.tangentBasis.size(), group.vertexCount);
    // Base coordinates go through the base transform: texture coordinate (1, 1) becomes (2.5, 3.25).
    bool sawCorner = false;
    for (const Vector2& uv : group.texCoords[0]) sawCorner |= uv == Vector2(2.5f, 3.25f);
    EXPECT_TRUE(sawCorner);

    std::ostringstream described;
    ResourceCache::describe(described);
    const std::string text = described.str();
    EXPECT_NE(text.find("\"Images/hull.png\""), std::string::npos) << text;
    EXPECT_NE(text.find("alpha \"Images/detail_alpha.png\""), std::string::npos) << text;
    EXPECT_NE(text.find("normal map: \"Images/bump.png\""), std::string::npos) << text;
  }
  // Destroying the model gave every texture back.
  EXPECT_EQ(ResourceCache::resourceCount(), before);
}

TEST_F(ModelTest, TangentsFollowTheBumpCoordinates) {
  ModelFileMaterial material = texturedMaterial("Images/hull.png");
  material.bumpHeight = "Images/bump.png";
  material.bumpHeightScale = 1;
  ModelFileLevel level;
  // A flat square in the xy plane with s = x and t = y.
  level.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  level.texCoords = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  ModelFileGroup group;
  group.positionIndices = {0, 1, 2, 0, 2, 3};
  group.texCoordIndices = {0, 1, 2, 0, 2, 3};
  put("flat.model", writeModelFile(oneGroupModel(material, level, group)));
  Model model;
  ASSERT_TRUE(model.load("flat.model"));
  for (const TangentBasis& basis : model.levels[0].groups[0].tangentBasis) {
    EXPECT_EQ(basis.s, Vector3(1, 0, 0));
    EXPECT_EQ(basis.t, Vector3(0, 1, 0));
  }
  // Clockwise seen from +z, so the face normal points to +z.
  EXPECT_EQ(model.faceNormals()[0], Vector3(0, 0, 1));
}

TEST_F(ModelTest, DegenerateTriangleGetsTheFallbackNormal) {
  ModelFile file = cubeModel();
  ModelFileGroup degenerate;
  degenerate.material = 1;
  degenerate.smoothingAngle = 1;
  degenerate.positionIndices = {3, 3, 3};
  degenerate.texCoordIndices = {0, 0, 0};
  file.levels[0].groups.push_back(degenerate);
  put("m.model", writeModelFile(file));
  Model model;
  ASSERT_TRUE(model.load("m.model"));
  EXPECT_EQ(model.faceNormals()[12], Vector3(0, 1, 0));
}

// Three coincident corners at their own position indices: the corner angles pi, pi and -pi each weigh the
// fallback normal into their own sum, and the last sum is shared with a right-angled corner of a real triangle.
TEST_F(ModelTest, ADegenerateTrianglesCornersWeighItsNormalByPiPiAndMinusPi) {
  ModelFileMaterial grey;
  grey.base.color = {0.5f, 0.5f, 0.5f};
  ModelFileLevel level;
  level.positions = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  ModelFileGroup group;
  group.smoothingAngle = std::numbers::pi_v<float>;
  group.positionIndices = {0, 1, 2, 2, 3, 4};
  put("m.model", writeModelFile(oneGroupModel(grey, level, group)));
  Model model;
  ASSERT_TRUE(model.load("m.model"));
  EXPECT_EQ(model.faceNormals()[0], Vector3(0, 1, 0));
  EXPECT_EQ(model.faceNormals()[1], Vector3(1, 0, 0));
  // pi / 2 along the real triangle's normal and pi against the fallback one.
  const Vector3 shared = Vector3(1, -2, 0).normalized();
  const Vector3 expected[] = {{0, 1, 0}, {0, 1, 0}, shared, shared, {1, 0, 0}, {1, 0, 0}};
  const Vector3* normals = model.levels[0].normals.data();
  for (int v = 0; v < 6; ++v) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(normals[v][k], expected[v][k], 1e-5f) << v << " " << k;
  }
}

TEST_F(ModelTest, LargeLevelsUseWideIndicesOnlyWhereNeeded) {
  ModelFile file = cubeModel();
  ModelFileLevel& level = file.levels[0];
  const uint32_t offset = 70000;
  std::vector<Vector3> padded(offset, Vector3(0, 0, 0));
  padded.insert(padded.end(), level.positions.begin(), level.positions.end());
  level.positions = padded;
  for (auto& group : level.groups) {
    for (uint32_t& index : group.positionIndices) index += offset;
  }
  put("big.model", writeModelFile(file));
  Model model;
  ASSERT_TRUE(model.load("big.model")) << logText();
  EXPECT_EQ(model.vertexCount(), 36u);
  EXPECT_EQ(model.boundsMaximum, Vector3(1, 1, 1));
}

TEST_F(ModelTest, OtherPrimitiveKindsConsumeOnlyTheirHeader) {
  ModelFile file = cubeModel();
  ModelFileGroup strip;
  strip.kind = 1;
  strip.material = 0;
  file.levels[0].groups.insert(file.levels[0].groups.begin(), strip);
  put("m.model", writeModelFile(file));
  Model model;
  ASSERT_TRUE(model.load("m.model")) << logText();
  EXPECT_EQ(model.levels[0].groups[0].vertexCount, 0u);
  EXPECT_EQ(model.vertexCount(), 36u);
}

TEST_F(ModelTest, OnlyMaterialsLoadsWithoutLevels) {
  ModelFile file = cubeModel();
  file.levels.clear();
  put("m.model", writeModelFile(file));
  Model model;
  EXPECT_TRUE(model.load("m.model"));
  EXPECT_TRUE(model.levels.empty());
}

TEST_F(ModelTest, MissingFileIsReported) {
  Model model;
  EXPECT_FALSE(model.load("Models/none.model"));
  EXPECT_NE(logText().find("Reading model \"Models/none.model\": ResourceFile not found"), std::string::npos);
}

TEST_F(ModelTest, FilesBreakingTheLimitsAreRejected) {
  const struct {
    const char* name;
    void (*spoil)(ModelFile&);
    const char* message;
  } cases[] = {
      {"material index", [](ModelFile& f) { f.levels[0].groups[0].material = 2; }, "material index out of range"},
      {"position index", [](ModelFile& f) { f.levels[0].groups[0].positionIndices[4] = 8; }, "position index 8"},
      {"coordinate index", [](ModelFile& f) { f.levels[0].groups[0].texCoordIndices[0] = 4; },
       "texture-coordinate index 4"},
      {"no positions", [](ModelFile& f) { f.levels[0] = ModelFileLevel(); }, "level without positions"},
      {"second layer", [](ModelFile& f) { f.materials[0].hasSecond = true; }, "second layer without a texture"},
      {"pulse shape",
       [](ModelFile& f) {
         f.materials[1].base.type = LayerPulsing;
         f.materials[1].base.pulseShape = 4;
       },
       "unknown pulse shape"},
      {"coordinates", [](ModelFile& f) { f.materials[0].textureCoordinates = false; },
       "textured material without texture coordinates"},
      {"bump scale not a number",
       [](ModelFile& f) {
         f.materials[0].bumpHeight = "Images/height.png";
         f.materials[0].bumpHeightScale = std::numeric_limits<float>::quiet_NaN();
       },
       "bump height scale not a finite number"},
      {"infinite bump scale",
       [](ModelFile& f) {
         f.materials[0].bumpHeight = "Images/height.png";
         f.materials[0].bumpHeightScale = -std::numeric_limits<float>::infinity();
       },
       "bump height scale not a finite number"},
  };
  for (const auto& c : cases) {
    ModelFile file = cubeModel();
    c.spoil(file);
    put("bad.model", writeModelFile(file));
    Model model;
    EXPECT_FALSE(model.load("bad.model")) << c.name;
    EXPECT_TRUE(model.levels.empty() && model.materials.empty()) << c.name;
    EXPECT_NE(logText().find(std::string("Reading model \"bad.model\": ") + c.message), std::string::npos)
        << c.name << "\n"
        << logText();
  }
}

TEST_F(ModelTest, MeshBeforeShaderIsRejected) {
  std::vector<uint8_t> bytes = writeModelFile(cubeModel());
  // Swap the two directory entries: 'Mesh' first, then 'Shdr'.
  std::swap_ranges(bytes.begin() + 16, bytes.begin() + 24, bytes.begin() + 24);
  put("swapped.model", bytes);
  Model model;
  EXPECT_FALSE(model.load("swapped.model"));
  EXPECT_NE(logText().find("'Mesh' chunk before the 'Shdr' chunk"), std::string::npos);
}

TEST_F(ModelTest, EveryTruncationIsReportedWithoutReadingPastTheEnd) {
  ModelFile file = cubeModel();
  file.materials[0].hasGlow = true;
  file.materials[0].glow.texture = "Images/glow.png";
  file.levels.push_back(cubeLevel(2, 30, 1));
  const std::vector<uint8_t> bytes = writeModelFile(file);
  for (size_t length = 0; length < bytes.size(); ++length) {
    put("cut.model", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
    Model model;
    EXPECT_FALSE(model.load("cut.model")) << length;
  }
  EXPECT_EQ(ResourceCache::pendingCount(), 0u);
}

TEST_F(ModelTest, CorruptedBytesNeverCrashTheLoader) {
  ModelFile file = cubeModel();
  file.levels.push_back(cubeLevel(2, 30, 1));
  const std::vector<uint8_t> bytes = writeModelFile(file);
  uint32_t state = 12345;
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> spoiled = bytes;
    for (int flips = 0; flips < 1 + round % 4; ++flips) {
      state = state * 1664525u + 1013904223u;
      spoiled[(state >> 8) % spoiled.size()] ^= static_cast<uint8_t>(1u << (state >> 29));
    }
    put("spoiled.model", spoiled);
    Model model;
    if (model.load("spoiled.model") && !model.levels.empty()) {
      // Whatever loaded is consistent with itself.
      EXPECT_EQ(model.levels[0].positions.size(), model.vertexCount());
      EXPECT_EQ(model.levels[0].faceNormals.size(), model.triangleCount());
    }
  }
}

}  // namespace
}  // namespace karvossa
