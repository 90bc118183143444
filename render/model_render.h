// The decisions the model renderer makes on every draw, kept free of OpenGL so they can be checked with
// any set of capability flags: the level of detail, the pulse of a layer, and which of the eight per-group
// paths (and which pass layout inside a path) draws a group on the card at hand. The drawing itself is
// Model::draw and friends (render/model.h), defined in model_render.cpp and the files it is split into.
#pragma once

#include <cstdint>
#include <vector>

#include "render/combining_caps.h"
#include "render/model.h"

namespace karvossa {

// Index of the level drawn at a squared viewer distance: level 0, then each following level while its
// squared switch distance is at most distanceSquared x lodFactor. -1 for a model without levels.
int chooseLevel(const std::vector<ModelMesh>& levels, float distanceSquared, float lodFactor);

// The brightness factor of a pulsing layer at a time (the caller adds any per-object phase).
float layerPulseFactor(float time, const MaterialLayer& layer);

enum class GroupPath {
  Layer,                        // one layer, fixed function
  TwoPassLayer,                 // two layers, fixed function, the second blended over the first
  Combine,                      // two layers through GL_ARB_texture_env_combine
  RegisterCombiners,            // two layers through the NV register combiners
  BumpCrossbar,                 // dot3 bump, one layer, texture crossbar
  BumpSingleRegisterCombiners,  // dot3 bump, one layer, register combiners
  BumpCombine,                  // dot3 bump, two layers, texture combiners
  BumpRegisterCombiners,        // dot3 bump, two layers, register combiners
};

GroupPath chooseGroupPath(bool bump, bool hasSecondLayer, const CombiningCaps& caps);

// How the combine path lays out a two-layer group. A layer's factor is 1 (unlit or reflection), its pulse,
// or the fixed-function lighting; only one lighting factor fits into one pass.
enum class CombineLayout {
  OnePass,                 // base on unit 0, second layer interpolated over it on unit 1
  OnePassLightingOnUnit2,  // both layers lit: the mix is formed unlit and lit on unit 2
  LightingSecondPass,      // both layers lit on a two-unit card: the frame is multiplied by the lighting
  FixedFunctionTwoPass,    // the factors do not fit: the fixed-function passes
};
CombineLayout planCombine(const Material& material, int textureUnits);

// How the bump paths form D = lightColor x max(0, N . L) + ambient.
enum class BumpLightForm {
  ModulateAdd,     // one unit: GL_MODULATE_ADD_ATI
  Combine4,        // one unit: GL_COMBINE4_NV
  AmbientOnUnit2,  // N . L x E on unit 1, the ambient added on unit 2
  AmbientPass,     // N . L x E, the ambient added by a second pass
};
BumpLightForm planBumpLight(const CombiningCaps& caps);

// How the two-layer register-combiner bump path lays out a group.
enum class BumpCombinerLayout {
  BothLitOnePass,    // D x mix in one pass (combiners 1 and 2)
  BothLitTwoPass,    // D, then the frame multiplied by the mix
  OneLitOnePass,     // w x X1 + (1 - w) x X0 in one pass
  OneLitThenSecond,  // D x B of the lit layer, then the other layer laid over it
};
BumpCombinerLayout planBumpRegisterCombiners(const Material& material, const CombiningCaps& caps);

// Writes each vertex's tangent-space light vector (S . V, T . V, N . V), unnormalised, into the group's
// tangent basis. V is the light direction for w = 0, else the light position (divided by w unless w is 1)
// minus the vertex.
void computeLightVectors(ModelGroup& group, Vector4 light);

// True when the layer's colour comes from its texture (not a colour, an alpha-only texture or nothing).
inline bool hasColorTexture(const MaterialLayer& layer) { return !layer.colorGiven; }

}  // namespace karvossa
