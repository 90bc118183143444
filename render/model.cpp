/*
 * Reads a chunked model file and turns its indexed triangles into flat vertex arrays ready for
 * drawing. Model::load opens the container and hands it to a ModelReader, which reads the
 * materials first and then one level per mesh chunk; expandLevel then writes out three vertices
 * per triangle and derives normals, layer coordinates and tangents. Failures travel up as false
 * with the text kept in error_, and load logs it and empties the model. Groups hold raw pointers
 * to the model's materials and into their level's arrays, so neither may be reallocated once a
 * level is read.
 */
#include "render/model.h"

#include <GL/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <sstream>

#include "core/log.h"
#include "render/chunk_file.h"
#include "render/model_format.h"
#include "render/resource_cache.h"

namespace karvossa {

namespace {

// Assembles the value from little-endian bytes, so neither the host's byte order nor the alignment
// of p matters: 00 00 80 3F gives 0x3F800000, which is 1.0.
float floatAt(const uint8_t* p) {
  return std::bit_cast<float>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// A range test, which holds only while the reflection types keep consecutive values.
bool isReflection(int32_t type) { return type >= LayerSkyReflection && type <= LayerSkyReflectionAlt; }

// The position and texture-coordinate indices of one group as read, kept until the level is expanded.
struct GroupIndices {
  std::vector<uint32_t> positions;
  // Stays empty when the material uses no texture coordinates or the group is not of the triangle
  // kind; expandLevel tests for that.
  std::vector<uint32_t> texCoords;
  // In radians, as it goes straight into std::cos. At 0 or below the group keeps its flat face
  // normals.
  float smoothingAngle = 0;
};

// Reads one opened container into the model; every failure leaves a message for the error line.
class ModelReader {
 public:
  ModelReader(Model& model, ChunkFile& chunks) : model_(model), chunks_(chunks), file_(chunks.file()) {}

  bool read();
  const std::string& error() const { return error_; }

 private:
  // Returns false so that a caller can record the message and give up in one return statement.
  bool fail(const std::string& text) {
    error_ = text;
    return false;
  }
  bool need(uint64_t bytes, const char* what);
  bool readBytes(uint64_t count, std::vector<uint8_t>& bytes, const char* what);
  bool readString16(std::string& text, const char* what);
  bool readIndices(uint32_t count, uint32_t limit, std::vector<uint32_t>& indices, const char* what);

  bool readMaterials();
  bool readMaterial(Material& material);
  bool readLayer(MaterialLayer& layer, bool extra);
  bool readMesh(ModelMesh& mesh);
  bool readGroup(ModelGroup& group, GroupIndices& indices, uint32_t positionCount, uint32_t texCoordCount);

  Model& model_;
  ChunkFile& chunks_;
  ResourceFile& file_;
  std::string error_;
  std::vector<Vector3> filePositions_;
  std::vector<Vector2> fileTexCoords_;
};

// Called before memory is sized from a count in the file, so that a damaged count ends in a
// message instead of a huge allocation. The size is 64 bits wide to hold products of 32-bit
// counts.
bool ModelReader::need(uint64_t bytes, const char* what) {
  if (bytes <= file_.bytesLeft()) return true;
  std::ostringstream text;
  text << "file ends inside " << what << " (" << bytes << " bytes needed, " << file_.bytesLeft() << " left)";
  return fail(text.str());
}

bool ModelReader::readBytes(uint64_t count, std::vector<uint8_t>& bytes, const char* what) {
  if (!need(count, what)) return false;
  bytes.resize(count);
  // A count of 0 skips the read, as an empty vector may have no data pointer to pass.
  if (count > 0 && file_.read(bytes.data(), count) != count) return fail(std::string("short read in ") + what);
  return true;
}

// The text is stored as a 16-bit byte count followed by that many bytes, so the second check can
// only be made once the count is read.
bool ModelReader::readString16(std::string& text, const char* what) {
  if (!need(2, what)) return false;
  const uint16_t length = file_.readUint16();
  if (!need(length, what)) return false;
  text = file_.readString(length);
  return true;
}

bool ModelReader::readIndices(uint32_t count, uint32_t limit, std::vector<uint32_t>& indices, const char* what) {
  // The index width is not stored with the indices; it follows from how many elements they can
  // point at. The reader has to choose as the file's writer did, or whatever comes after is read
  // from the wrong position.
  const uint64_t width = limit < kShortIndexLimit ? 2 : 4;
  std::vector<uint8_t> bytes;
  if (!readBytes(width * count, bytes, what)) return false;
  indices.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes.data() + width * i;
    // Low byte first: the bytes 34 12 give 0x1234, or 4660.
    uint32_t value = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
    if (width == 4) value |= static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    // This is the one range check on indices: expandLevel and layerCoordinates use them unchecked.
    // With a limit of 8, 7 passes and 8 fails; with a limit of 0 even one index fails.
    if (value >= limit) {
      std::ostringstream text;
      text << what << " " << value << " out of range (" << limit << ")";
      return fail(text.str());
    }
    indices[i] = value;
  }
  return true;
}

bool ModelReader::read() {
  if (chunks_.directory().size() != chunks_.declaredCount()) return fail("directory cut short");
  // Sized once for all mesh chunks, so filling the levels in directory order moves none of them
  // while their groups hold pointers.
  model_.levels.resize(static_cast<size_t>(chunks_.countChunks(kModelMeshTag)));
  size_t nextLevel = 0;
  bool materialsRead = false;
  for (const ChunkEntry& entry : chunks_.directory()) {
    // Chunks with other tags are skipped, so they may stand anywhere in the directory.
    if (entry.tag != kModelShaderTag && entry.tag != kModelMeshTag) continue;
    if (!chunks_.seekTo(entry)) return fail("chunk offset past the end of the file");
    if (entry.tag == kModelShaderTag) {
      // Groups point at materials while levels are read, so the materials come first, once.
      if (materialsRead) return fail("more than one 'Shdr' chunk");
      if (nextLevel > 0) return fail("'Shdr' chunk after a 'Mesh' chunk");
      if (!readMaterials()) return false;
      materialsRead = true;
    } else {
      if (!materialsRead) return fail("'Mesh' chunk before the 'Shdr' chunk");
      if (!readMesh(model_.levels[nextLevel++])) return false;
    }
  }
  return true;
}

bool ModelReader::readMaterials() {
  if (!need(4, "the material count")) return false;
  const uint32_t count = file_.readUint32();
  // The count is held against the bytes left, at kMinimumMaterialBytes each, before the vector is
  // sized from it.
  if (!need(kMinimumMaterialBytes * count, "the materials")) return false;
  model_.materials.resize(count);
  for (auto& material : model_.materials) {
    // Each material has its own allocation, so the plain pointers the groups keep to it stay valid
    // even if the vector itself moves.
    material = std::make_unique<Material>();
    if (!readMaterial(*material)) return false;
  }
  return true;
}

// The parts have no markers of their own: the header's flags and layer count tell which follow, in
// the fixed order base layer, second layer, glow layer, bump block. Reordering these reads would
// misread everything after them.
bool ModelReader::readMaterial(Material& material) {
  if (!need(4, "a material")) return false;
  const uint16_t flags = file_.readUint16();
  const uint16_t layerCount = file_.readUint16();
  material.usesTextureCoordinates = (flags & kMaterialTextureCoordinates) != 0;
  if (!readLayer(material.layers[Material::kBase], false)) return false;

  MaterialLayer& second = material.layers[Material::kSecond];
  if (layerCount >= 2) {
    if (!readLayer(second, true)) return false;
    // The two-layer paths weigh the layers by the second layer's texture alpha.
    if (!second.texture && !isReflection(second.type)) return fail("second layer without a texture");
  } else {
    second.type = LayerAbsent;
  }

  MaterialLayer& glow = material.layers[Material::kGlow];
  if (flags & kMaterialGlow) {
    if (!readLayer(glow, true)) return false;
  } else {
    // Without a glow block the layer is black and unlit, so it still has defined values.
    glow.color = {0, 0, 0};
    glow.type = LayerUnlit;
  }

  if (flags & kMaterialBump) {
    std::string heightName;
    // The 20 bytes are five floats: the four of the transform and the height scale.
    if (!readString16(heightName, "a bump block") || !need(20, "a bump block")) return false;
    material.bumpTransform.scaleU = file_.readFloat();
    material.bumpTransform.scaleV = file_.readFloat();
    material.bumpTransform.offsetU = file_.readFloat();
    material.bumpTransform.offsetV = file_.readFloat();
    material.bumpHeightScale = file_.readFloat();
    // The normal-map cache orders its keys by scale, which a value that is not a number would break.
    if (!std::isfinite(material.bumpHeightScale)) return fail("bump height scale not a finite number");
    // A scale of 0 means no bump map; building a normal map of it would divide by zero.
    if (material.hasBumpMap())
      material.bumpTexture.reset(ResourceCache::acquireNormalMap(heightName, material.bumpHeightScale));
  }

  const bool textured = std::any_of(material.layers.begin(), material.layers.end(),
                                    [](const MaterialLayer& layer) { return static_cast<bool>(layer.texture); });
  // readGroup reads texture-coordinate indices only for materials with this flag, so a texture
  // without it would be left with no coordinates to sample by.
  if ((textured || material.hasBumpMap()) && !material.usesTextureCoordinates) {
    return fail("textured material without texture coordinates");
  }
  return true;
}

// The base layer is read with extra false, the second and glow layers with extra true. An extra
// layer has a transform even when untextured, and ends with an alpha texture name and a blend
// flag; the base layer has neither of these two. The type and animation blocks depend on the
// layer's own flags.
bool ModelReader::readLayer(MaterialLayer& layer, bool extra) {
  if (!need(4, "a layer")) return false;
  const uint32_t flags = file_.readUint32();
  const bool textured = (flags & kLayerTextured) != 0;
  if (textured || extra) {
    if (!need(16, "a layer transform")) return false;
    layer.transform.scaleU = file_.readFloat();
    layer.transform.scaleV = file_.readFloat();
    layer.transform.offsetU = file_.readFloat();
    layer.transform.offsetV = file_.readFloat();
  }
  std::string textureName;
  if (textured) {
    if (!readString16(textureName, "a layer texture name")) return false;
    // A textured layer has no colour in the file; white leaves the texture unchanged when the two
    // are multiplied.
    layer.color = {1, 1, 1};
    layer.colorGiven = false;
  } else {
    if (!need(12, "a layer colour")) return false;
    layer.color.x = file_.readFloat();
    layer.color.y = file_.readFloat();
    layer.color.z = file_.readFloat();
    layer.colorGiven = true;
  }
  layer.type = LayerLit;
  if (flags & kLayerTypeBlock) {
    if (!need(24, "a layer type block")) return false;
    layer.type = file_.readInt32();
    layer.pulsePhase = file_.readFloat();
    layer.pulseOnTime = file_.readFloat();
    layer.pulseOffTime = file_.readFloat();
    layer.pulseShape = file_.readUint32();
    layer.pulseMinimum = file_.readFloat();
    // The type is signed, so both ends are tested. The shape is checked only for pulsing layers,
    // and other types may carry any value there.
    if (layer.type < LayerAbsent || layer.type > LayerSkyReflectionAlt) return fail("unknown layer type");
    if (layer.type == LayerPulsing && layer.pulseShape > 3) return fail("unknown pulse shape");
  }
  layer.animationMode = 0;
  if (flags & kLayerAnimationBlock) {
    if (!need(16, "a layer animation block")) return false;
    layer.animationMode = file_.readUint32();
    layer.animationPhase = file_.readFloat();
    layer.speedU = file_.readFloat();
    layer.speedV = file_.readFloat();
  }
  std::string alphaName;
  if (extra) {
    if (!readString16(alphaName, "a layer alpha name") || !need(4, "a layer blend flag")) return false;
    layer.blend = file_.readUint32() != 0;
  }
  // A reflection layer counts as having no given colour, even if one was read above.
  if (isReflection(layer.type)) layer.colorGiven = false;
  layer.hasAlphaTexture = !alphaName.empty();

  // The alpha name can be filled only for an extra layer, so a base layer takes either the first
  // branch or the last. An alpha name alone loads that picture as a pure alpha texture.
  if (textured && alphaName.empty()) {
    layer.texture.reset(ResourceCache::acquireTexture(textureName, 0, 0));
  } else if (textured) {
    layer.texture.reset(ResourceCache::acquireAlphaTexture(textureName, alphaName, 0, 0));
  } else if (!alphaName.empty()) {
    layer.texture.reset(ResourceCache::acquireTexture(alphaName, GL_ALPHA, 0));
  } else {
    layer.texture.release();
  }
  return true;
}

bool ModelReader::readGroup(ModelGroup& group, GroupIndices& indices, uint32_t positionCount, uint32_t texCoordCount) {
  if (!need(kGroupHeaderBytes, "a group header")) return false;
  const uint16_t kind = file_.readUint16();
  // Not used, but it must be read to reach the material index behind it.
  file_.readUint16();
  const uint32_t materialIndex = file_.readUint32();
  indices.smoothingAngle = file_.readFloat();
  const uint32_t triangles = file_.readUint32();
  if (materialIndex >= model_.materials.size()) return fail("material index out of range");
  group.material = model_.materials[materialIndex].get();
  group.inList = {};
  // For another kind only the header is consumed: no indices are read, and the index lists stay
  // empty.
  if (kind != kGroupTriangles) return true;

  group.primitive = GL_TRIANGLES;
  group.triangleCount = triangles;
  const uint64_t corners = 3ull * triangles;
  // The corner count must fit 32 bits: 1431655765 triangles give exactly 4294967295 corners and
  // pass, one more fails.
  if (corners > 0xFFFFFFFFull) return fail("triangle count too large");
  group.vertexCount = static_cast<uint32_t>(corners);
  if (!readIndices(group.vertexCount, positionCount, indices.positions, "position index")) return false;
  if (group.material->usesTextureCoordinates &&
      !readIndices(group.vertexCount, texCoordCount, indices.texCoords, "texture-coordinate index")) {
    return false;
  }
  return true;
}

// The argument is the cosine of the angle inside the corner. Rounding can push the dot product of
// two unit vectors slightly past 1 or -1, where acos gives no number, so the ends are answered
// directly.
float cornerAngle(float negatedCosine) {
  if (negatedCosine <= -1) return std::numbers::pi_v<float>;
  if (negatedCosine >= 1) return 0;
  return std::acos(negatedCosine);
}

// Per-vertex layer coordinates (u * scaleU + offsetU, v * scaleV + offsetV) through the group's indices.
std::vector<Vector2> layerCoordinates(const std::vector<Vector2>& fileTexCoords, const std::vector<uint32_t>& indices,
                                      const TextureTransform& transform) {
  // One entry per corner, not per file coordinate, to run parallel to the group's vertices. With
  // scale 2 and offset 0.25, u = 0.5 becomes 1.25.
  std::vector<Vector2> coordinates(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    const Vector2 uv = fileTexCoords[indices[i]];
    coordinates[i] = {uv.x * transform.scaleU + transform.offsetU, uv.y * transform.scaleV + transform.offsetV};
  }
  return coordinates;
}

// S and T per triangle from the bump coordinates, solved one axis at a time.
void computeTangents(ModelGroup& group) {
  // Needs the group's positions and bump coordinates filled in, so expandLevel calls it last.
  const std::vector<Vector2>& st = group.texCoords[ModelGroup::kBumpCoordinates];
  group.tangentBasis.assign(group.vertexCount, TangentBasis{});
  for (uint32_t triangle = 0; triangle < group.triangleCount; ++triangle) {
    const uint32_t v = 3 * triangle;
    const Vector3* p = group.positions + v;
    Vector3 s;
    Vector3 t;
    for (int k = 0; k < 3; ++k) {
      // For one axis the triangle is a plane in (position, s, t) space. The cross product of two
      // edges is its normal c, and the slope of position along s is -c.y / c.x, along t -c.z /
      // c.x. For corners (0,0,0), (1,0,0), (0,1,0) with matching coordinates, the x axis gives c =
      // (1, -1, 0): S.x is 1 and T.x is 0.
      const Vector3 e1(p[1][k] - p[0][k], st[v + 1].x - st[v].x, st[v + 1].y - st[v].y);
      const Vector3 e2(p[2][k] - p[0][k], st[v + 2].x - st[v].x, st[v + 2].y - st[v].y);
      const Vector3 c = cross(e1, e2);
      // c.x is 0 when the texture coordinates span no area; the component then keeps its initial
      // value instead of being divided by zero.
      if (c.x != 0 && length(c) >= 1e-6f) {
        s[k] = -c.y / c.x;
        t[k] = -c.z / c.x;
      }
    }
    s = s.normalized();
    t = t.normalized();
    // The three corners share one basis, whose third vector is not filled in here.
    for (uint32_t corner = 0; corner < 3; ++corner) group.tangentBasis[v + corner] = {s, t, Vector3()};
  }
}

// Expands the indexed groups into the level's soup, with face normals, angle-weighted smoothing across the
// whole level (by the file's position index), layer coordinates and tangents.
void expandLevel(ModelMesh& mesh, const std::vector<Vector3>& filePositions, const std::vector<Vector2>& fileTexCoords,
                 const std::vector<GroupIndices>& groupIndices) {
  // The arrays get their full size before the groups take pointers into them; a later resize would
  // leave those pointers dangling.
  mesh.positions.resize(mesh.vertexCount);
  mesh.normals.resize(mesh.vertexCount);
  mesh.faceNormals.resize(mesh.triangleCount);
  // One sum per file position, shared by the groups, so smoothing crosses group borders. Two file
  // positions at the same place but with different indices are not smoothed together.
  std::vector<Vector3> accumulators(filePositions.size());

  uint32_t firstVertex = 0;
  uint32_t firstTriangle = 0;
  for (size_t g = 0; g < mesh.groups.size(); ++g) {
    ModelGroup& group = mesh.groups[g];
    const std::vector<uint32_t>& indices = groupIndices[g].positions;
    group.positions = mesh.positions.data() + firstVertex;
    group.normals = mesh.normals.data() + firstVertex;
    group.faceNormals = mesh.faceNormals.data() + firstTriangle;
    for (uint32_t triangle = 0; triangle < group.triangleCount; ++triangle) {
      const uint32_t v = firstVertex + 3 * triangle;
      const Vector3 p0 = filePositions[indices[3 * triangle]];
      const Vector3 p1 = filePositions[indices[3 * triangle + 1]];
      const Vector3 p2 = filePositions[indices[3 * triangle + 2]];
      mesh.positions[v] = p0;
      mesh.positions[v + 1] = p1;
      mesh.positions[v + 2] = p2;
      // The three edges run around the triangle: p0 to p1, p1 to p2, p2 to p0.
      const Vector3 a = (p1 - p0).normalized();
      const Vector3 b = (p2 - p1).normalized();
      const Vector3 c = (p0 - p2).normalized();
      // The normal points to the side from which the corners run clockwise: for (0,0,0), (1,0,0),
      // (0,1,0), a is (1,0,0), c is (0,-1,0) and the result is (0,0,-1). Swapping the operands
      // would turn the model's normals inward.
      const Vector3 face = cross(a, c).normalized();
      mesh.faceNormals[firstTriangle + triangle] = face;
      mesh.normals[v] = mesh.normals[v + 1] = mesh.normals[v + 2] = face;
      // Each face counts by its angle at the corner, so splitting a flat face into more triangles
      // does not change the smooth normal: one corner of 90 degrees weighs as much as two of 45.
      // The edges run head to tail, hence the minus sign; the third angle is what remains of 180
      // degrees.
      const float angle0 = cornerAngle(-dot(a, c));
      const float angle1 = cornerAngle(-dot(a, b));
      const float angle2 = std::numbers::pi_v<float> - angle0 - angle1;
      accumulators[indices[3 * triangle]] += face * angle0;
      accumulators[indices[3 * triangle + 1]] += face * angle1;
      accumulators[indices[3 * triangle + 2]] += face * angle2;
    }
    firstVertex += group.vertexCount;
    firstTriangle += group.triangleCount;
  }
  for (Vector3& sum : accumulators) sum = sum.normalized();

  for (size_t g = 0; g < mesh.groups.size(); ++g) {
    ModelGroup& group = mesh.groups[g];
    const GroupIndices& indices = groupIndices[g];
    if (indices.smoothingAngle > 0) {
      // A corner turns smooth only if the averaged normal lies within the angle of its own face
      // normal. At 45 degrees the limit is about 0.707: a cube corner, whose average gives 0.577
      // against each face, stays flat, while an average 30 degrees away gives 0.866 and is taken.
      const float threshold = std::cos(indices.smoothingAngle) + 1e-6f;
      // Positions and normals run parallel, so the group's offset in one array is its offset in
      // the other.
      Vector3* normals = mesh.normals.data() + (group.positions - mesh.positions.data());
      for (uint32_t v = 0; v < group.vertexCount; ++v) {
        const Vector3 smooth = accumulators[indices.positions[v]];
        // Corners 6, 7 and 8 belong to triangle 2, hence v / 3.
        if (dot(smooth, group.faceNormals[v / 3]) > threshold) normals[v] = smooth;
      }
    }
    const Material& material = *group.material;
    if (!material.usesTextureCoordinates || indices.texCoords.empty()) continue;
    for (int layer = 0; layer < 3; ++layer) {
      const MaterialLayer& source = material.layers[layer];
      // A layer without a texture gets no coordinates.
      if (source.texture) group.texCoords[layer] = layerCoordinates(fileTexCoords, indices.texCoords, source.transform);
    }
    if (material.bumpTexture) {
      group.texCoords[ModelGroup::kBumpCoordinates] =
          layerCoordinates(fileTexCoords, indices.texCoords, material.bumpTransform);
      computeTangents(group);
    }
  }
}

bool ModelReader::readMesh(ModelMesh& mesh) {
  if (!need(kMeshHeaderBytes, "a level header")) return false;
  // Not used, but it must be read to reach the distance behind it.
  file_.readUint32();
  const float switchDistance = file_.readFloat();
  // Kept squared so that it can be compared with a squared distance without a root: 50 is stored
  // as 2500.
  mesh.switchDistanceSquared = switchDistance * switchDistance;
  const uint32_t positionCount = file_.readUint32();
  const uint32_t texCoordCount = file_.readUint32();
  const uint32_t groupCount = file_.readUint32();
  // The bounds below start from the first position, so there must be one.
  if (positionCount == 0) return fail("level without positions");

  std::vector<uint8_t> bytes;
  // A position is three floats and a texture coordinate two: 4 of each take 48 + 32 = 80 bytes.
  // The arrays are read in one piece and decoded afterwards.
  if (!readBytes(12ull * positionCount + 8ull * texCoordCount, bytes, "the vertex arrays")) return false;
  std::vector<Vector3> positions(positionCount);
  for (uint32_t i = 0; i < positionCount; ++i) {
    const uint8_t* p = bytes.data() + 12ull * i;
    positions[i] = {floatAt(p), floatAt(p + 4), floatAt(p + 8)};
  }
  std::vector<Vector2> texCoords(texCoordCount);
  const uint8_t* uv = bytes.data() + 12ull * positionCount;
  for (uint32_t i = 0; i < texCoordCount; ++i) texCoords[i] = {floatAt(uv + 8ull * i), floatAt(uv + 8ull * i + 4)};

  if (!need(kGroupHeaderBytes * groupCount, "the groups")) return false;
  mesh.groups.resize(groupCount);
  std::vector<GroupIndices> groupIndices(groupCount);
  // Summed in 64 bits, since groups that each fit 32 bits can exceed them together.
  uint64_t vertexCount = 0;
  uint64_t triangleCount = 0;
  for (uint32_t g = 0; g < groupCount; ++g) {
    if (!readGroup(mesh.groups[g], groupIndices[g], positionCount, texCoordCount)) return false;
    vertexCount += mesh.groups[g].vertexCount;
    triangleCount += mesh.groups[g].triangleCount;
  }
  if (vertexCount > 0xFFFFFFFFull) return fail("too many vertices");
  mesh.vertexCount = static_cast<uint32_t>(vertexCount);
  mesh.triangleCount = static_cast<uint32_t>(triangleCount);
  expandLevel(mesh, positions, texCoords, groupIndices);

  float radiusSquared = 0;
  // Each level overwrites the model's bounds, so the values left after loading come from the last
  // mesh chunk. They cover the positions in the file, whether or not a triangle uses them.
  model_.boundsMinimum = model_.boundsMaximum = positions.front();
  for (const Vector3& p : positions) {
    // The radius is measured from the model's origin, not from the centre of the box: a lone point
    // at (3, 4, 0) gives 5.
    radiusSquared = std::max(radiusSquared, lengthSquared(p));
    model_.boundsMinimum = {std::min(model_.boundsMinimum.x, p.x), std::min(model_.boundsMinimum.y, p.y),
                            std::min(model_.boundsMinimum.z, p.z)};
    model_.boundsMaximum = {std::max(model_.boundsMaximum.x, p.x), std::max(model_.boundsMaximum.y, p.y),
                            std::max(model_.boundsMaximum.z, p.z)};
  }
  model_.boundingRadius = std::sqrt(radiusSquared);
  return true;
}

}  // namespace

Model::~Model() { clear(); }

// Runs before a load, after a failed one and on destruction, and may be repeated without harm.
// Deleting display lists needs the GL context to be current.
void Model::clear() {
  for (ModelMesh& level : levels) {
    for (uint32_t& list : level.displayLists) {
      // 0 stands for a list that was not built.
      if (list != 0) glDeleteLists(list, 1);
      list = 0;
    }
  }
  // The levels go before the materials their groups point at.
  levels.clear();
  materials.clear();
  boundingRadius = 0;
  boundsMinimum = boundsMaximum = Vector3();
}

bool Model::load(const std::string& name) {
  // The former content goes first, so a failed load leaves an empty model, not the previous one.
  clear();
  ChunkFile chunks;
  if (!chunks.open(name)) {
    // A file that opened has no container header: it is there, but it is no model.
    const char* reason = chunks.file().isOpen() ? "no chunk container header" : "ResourceFile not found";
    log.error() << "Reading model \"" << name << "\": " << reason << std::endl;
    return false;
  }
  ModelReader reader(*this, chunks);
  if (!reader.read()) {
    log.error() << "Reading model \"" << name << "\": " << reader.error() << std::endl;
    // The reader may have stopped halfway through a material or level, so what it filled in is
    // dropped.
    clear();
    return false;
  }
  return true;
}

}  // namespace karvossa
