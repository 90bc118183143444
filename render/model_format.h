// The .model format's tags, flag bits and record sizes, shared by the game's reader (render/model.h) and the
// data kit's writer (tools/datakit/formats/model_writer.h). A .model is a chunk container (render/chunk_format.h)
// with one 'Shdr' chunk (the materials) and one 'Mesh' chunk per level of detail.
#pragma once

#include <cstdint>

#include "render/chunk_format.h"

namespace karvossa {

constexpr uint32_t kModelShaderTag = makeChunkTag('S', 'h', 'd', 'r');
constexpr uint32_t kModelMeshTag = makeChunkTag('M', 'e', 's', 'h');

// A material record's 16-bit flags: which optional blocks follow its layers.
constexpr uint16_t kMaterialGlow = 1;
constexpr uint16_t kMaterialBump = 2;
constexpr uint16_t kMaterialTextureCoordinates = 4;

// A layer record's 32-bit flags: a colour picture instead of a plain colour, and the optional blocks.
constexpr uint32_t kLayerTextured = 1;
constexpr uint32_t kLayerTypeBlock = 2;
constexpr uint32_t kLayerAnimationBlock = 4;

// The group kind that holds triangles; groups of any other kind carry no indices.
constexpr uint16_t kGroupTriangles = 0;

// Indices into an array of fewer entries than this are 16 bits wide, others 32.
constexpr uint64_t kShortIndexLimit = 65536;

// The smallest material record: flags, layer count and an untextured base layer (flags and colour).
constexpr uint64_t kMinimumMaterialBytes = 20;
// A level: a reserved word, the switch distance and the position, coordinate and group counts.
constexpr uint64_t kMeshHeaderBytes = 20;
// A group: kind, a reserved half word, material index, smoothing angle and triangle count.
constexpr uint64_t kGroupHeaderBytes = 16;

}  // namespace karvossa
