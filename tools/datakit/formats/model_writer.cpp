/*
 * Turns a model into a chunk container: one shader chunk with the materials, then one mesh chunk
 * for each level in the model's order. Mesh groups name their material by its index in the shader
 * chunk's list. Flag words written ahead of a material or layer say which optional blocks follow,
 * so each flag and its block must be kept in step.
 */
#include "tools/datakit/formats/model_writer.h"

#include "tools/datakit/formats/byte_writer.h"
#include "tools/datakit/formats/chunk_writer.h"

namespace karvossa {

namespace {

void writeTransform(ByteWriter& out, const TextureTransform& t) {
  out.f32(t.scaleU);
  out.f32(t.scaleV);
  out.f32(t.offsetU);
  out.f32(t.offsetV);
}

// The extra form, used for second and glow layers, has a transform even without a texture and ends
// with an alpha name and a blend word. Base layers have neither of those two.
void writeLayer(ByteWriter& out, const ModelFileLayer& layer, bool extra) {
  const bool textured = !layer.texture.empty();
  const bool typeBlock = layer.type != LayerLit;
  const bool animationBlock = layer.animationMode != 0;
  // A plain base layer that is lit, untextured and not animated writes flags of 0 and three colour
  // floats, 16 bytes in all.
  out.u32((textured ? kLayerTextured : 0) | (typeBlock ? kLayerTypeBlock : 0) |
          (animationBlock ? kLayerAnimationBlock : 0));
  if (textured || extra) writeTransform(out, layer.transform);
  if (textured) {
    out.string16(layer.texture);
  } else {
    out.f32(layer.color.x);
    out.f32(layer.color.y);
    out.f32(layer.color.z);
  }
  if (typeBlock) {
    out.i32(layer.type);
    out.f32(layer.pulsePhase);
    out.f32(layer.pulseOnTime);
    out.f32(layer.pulseOffTime);
    out.u32(layer.pulseShape);
    out.f32(layer.pulseMinimum);
  }
  if (animationBlock) {
    out.u32(layer.animationMode);
    out.f32(layer.animationPhase);
    out.f32(layer.speedU);
    out.f32(layer.speedV);
  }
  if (extra) {
    out.string16(layer.alpha);
    out.u32(layer.blend ? 1 : 0);
  }
}

std::vector<uint8_t> shaderChunk(const ModelFile& model) {
  ByteWriter out;
  out.u32(static_cast<uint32_t>(model.materials.size()));
  for (const ModelFileMaterial& material : model.materials) {
    const bool bump = !material.bumpHeight.empty();
    out.u16(static_cast<uint16_t>((material.hasGlow ? kMaterialGlow : 0) | (bump ? kMaterialBump : 0) |
                                  (material.textureCoordinates ? kMaterialTextureCoordinates : 0)));
    // Counts only the base and second layers. A material with a base and a glow writes 1 here and
    // announces the glow through its flag.
    out.u16(material.hasSecond ? 2 : 1);
    writeLayer(out, material.base, false);
    if (material.hasSecond) writeLayer(out, material.second, true);
    if (material.hasGlow) writeLayer(out, material.glow, true);
    if (bump) {
      out.string16(material.bumpHeight);
      writeTransform(out, material.bumpTransform);
      out.f32(material.bumpHeightScale);
    }
  }
  return out.take();
}

// The limit is the number of items the indices point into, not the number of indices. Positions
// and texture coordinates are judged separately, so one group can hold both index widths.
void writeIndices(ByteWriter& out, const std::vector<uint32_t>& indices, size_t limit) {
  for (uint32_t index : indices) {
    if (limit < kShortIndexLimit) {
      out.u16(static_cast<uint16_t>(index));
    } else {
      out.u32(index);
    }
  }
}

std::vector<uint8_t> meshChunk(const ModelFile& model, const ModelFileLevel& level) {
  ByteWriter out;
  out.u32(0);
  out.f32(level.switchDistance);
  out.u32(static_cast<uint32_t>(level.positions.size()));
  out.u32(static_cast<uint32_t>(level.texCoords.size()));
  out.u32(static_cast<uint32_t>(level.groups.size()));
  for (const Vector3& p : level.positions) {
    out.f32(p.x);
    out.f32(p.y);
    out.f32(p.z);
  }
  for (const Vector2& t : level.texCoords) {
    out.f32(t.x);
    out.f32(t.y);
  }
  for (const ModelFileGroup& group : level.groups) {
    out.u16(group.kind);
    out.u16(0);
    out.u32(group.material);
    out.f32(group.smoothingAngle);
    out.u32(static_cast<uint32_t>(group.positionIndices.size() / 3));
    // Groups of other kinds end after their header, though the triangle count in it is still
    // written.
    if (group.kind != kGroupTriangles) continue;
    writeIndices(out, group.positionIndices, level.positions.size());
    // Uses the same material setting that shaderChunk writes as a flag, which is how a reader
    // knows these indices are there. They have no count of their own, so there must be as many as
    // position indices. The range check comes first to keep a bad material index from reading past
    // the list.
    if (group.material < model.materials.size() && model.materials[group.material].textureCoordinates) {
      writeIndices(out, group.texCoordIndices, level.texCoords.size());
    }
  }
  return out.take();
}

}  // namespace

std::vector<uint8_t> writeModelFile(const ModelFile& model) {
  ChunkWriter chunks;
  chunks.addChunk(kModelShaderTag, shaderChunk(model));
  for (const ModelFileLevel& level : model.levels) chunks.addChunk(kModelMeshTag, meshChunk(model, level));
  return chunks.bytes();
}

}  // namespace karvossa
