// A .model file held in memory: materials and levels of detail, each level a triangle soup split into
// groups that share one material. Models are created empty by the resource cache, filled by load() in a
// batch load, drawn by the model renderer (render/model_render.cpp and its neighbours: draw, drawGlow, display lists)
// and read as a plain triangle mesh (level 0) by the collision shapes.
//
// Ownership: the model owns its materials and levels; a material owns its texture handles (references in
// the resource cache); a group points at its material and views its level's vertex arrays.
// load() returns false, with an error line, for a file that cannot be opened, has a bad header, is cut
// short or breaks the format's limits (indices out of range, a 'Mesh' before the 'Shdr' chunk, ...); it
// never reads past the end of the file, and every count is checked against the bytes left before
// anything is allocated. The cache turns false into the fatal "Failed to load model " + name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/vector.h"
#include "render/resource_handle.h"

namespace karvossa {

struct DrawContext;

enum LayerType : int32_t {
  LayerAbsent = -1,
  LayerLit = 0,
  LayerUnlit = 1,
  LayerPulsing = 2,
  LayerSkyReflection = 3,
  LayerAmbientReflection = 4,
  LayerSkyReflectionAlt = 5,
};

// Texture-coordinate transform: (u * scaleU + offsetU, v * scaleV + offsetV).
struct TextureTransform {
  float scaleU = 1;
  float scaleV = 1;
  float offsetU = 0;
  float offsetV = 0;
};

struct MaterialLayer {
  TextureHandle texture;
  TextureTransform transform;
  // True when the colour below is the layer's colour (no colour picture); false for reflections.
  bool colorGiven = true;
  Vector3 color{1, 1, 1};
  int32_t type = LayerLit;
  float pulsePhase = 0;
  float pulseOnTime = 0;
  float pulseOffTime = 0;
  uint32_t pulseShape = 0;
  float pulseMinimum = 0;
  uint32_t animationMode = 0;
  float animationPhase = 0;
  float speedU = 0;
  float speedV = 0;
  bool blend = false;
  bool hasAlphaTexture = false;
};

struct Material {
  static constexpr int kBase = 0;
  static constexpr int kSecond = 1;
  static constexpr int kGlow = 2;

  std::array<MaterialLayer, 3> layers;
  TextureHandle bumpTexture;
  TextureTransform bumpTransform;
  // 0 when the material has no bump map.
  float bumpHeightScale = 0;
  bool usesTextureCoordinates = false;

  bool hasBumpMap() const { return bumpHeightScale != 0; }
};

// Per vertex of a bump-mapped group: the tangents S and T (unit) and the tangent-space light vector that
// the renderer writes before each bump draw.
struct TangentBasis {
  Vector3 s;
  Vector3 t;
  Vector3 light;
};

struct ModelGroup {
  // Index into texCoords: the base, second and glow layers, then the bump map.
  static constexpr int kBumpCoordinates = 3;

  // Two floats per vertex for each layer with a texture (and the bump map); empty when none.
  std::array<std::vector<Vector2>, 4> texCoords;
  // One record per vertex when the material has a bump map; empty otherwise.
  std::vector<TangentBasis> tangentBasis;
  const Material* material = nullptr;
  uint32_t primitive = 0;  // GL_TRIANGLES for kind 0, else 0 (nothing to draw)
  uint32_t vertexCount = 0;
  uint32_t triangleCount = 0;
  // Views into the level's arrays at the group's first vertex and first triangle.
  const Vector3* positions = nullptr;
  const Vector3* normals = nullptr;
  const Vector3* faceNormals = nullptr;
  // Owned by the renderer: the group is drawn by display list 0, 1 or 2 of its level.
  std::array<bool, 3> inList{};
};

struct ModelMesh {
  ModelMesh() = default;
  ModelMesh(ModelMesh&&) = default;
  ModelMesh& operator=(ModelMesh&&) = default;
  ModelMesh(const ModelMesh&) = delete;
  ModelMesh& operator=(const ModelMesh&) = delete;

  float switchDistanceSquared = 0;
  std::vector<ModelGroup> groups;
  // The expanded soup of all groups, group after group, three vertices per triangle.
  uint32_t vertexCount = 0;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  uint32_t triangleCount = 0;
  std::vector<Vector3> faceNormals;
  // Owned by the renderer: display lists 0 (static base), 1 (static bump-capable base), 2 (static glow).
  std::array<uint32_t, 3> displayLists{};
  std::array<bool, 3> wholeLevel{};
};

class Model {
 public:
  Model() = default;
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Clears, then reads the named .model through the search roots. False with an error line (see above).
  bool load(const std::string& name);
  // Deletes the display lists, frees levels and groups, and releases the materials' textures.
  void clear();

  // Level 0 as a triangle soup: triangle i owns vertices 3i to 3i + 2 and face normal i. Only for a model
  // with at least one level.
  uint32_t vertexCount() const { return levels.front().vertexCount; }
  const Vector3* vertices() const { return levels.front().positions.data(); }
  uint32_t triangleCount() const { return levels.front().triangleCount; }
  const Vector3* faceNormals() const { return levels.front().faceNormals.data(); }

  // Drawing, defined by the model renderer, with what the context hands it: its light is in model space
  // (w = 0 a direction, else a position).
  void draw(const DrawContext& context, float distanceSquared);
  void drawGlow(const DrawContext& context, float distanceSquared);
  void drawStaticLists(float time, Vector4 light, float distanceSquared);
  void drawGlowList(float time, float distanceSquared);
  void drawSolidColor(float r, float g, float b, float distanceSquared);
  void drawUnlit(float time, float distanceSquared);
  void compileDisplayLists();
  void forgetDisplayLists();

  std::vector<std::unique_ptr<Material>> materials;
  std::vector<ModelMesh> levels;
  // From the positions of the last 'Mesh' chunk read: the largest distance from the origin and the box.
  float boundingRadius = 0;
  Vector3 boundsMinimum;
  Vector3 boundsMaximum;
};

}  // namespace karvossa
