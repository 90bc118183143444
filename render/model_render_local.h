// The model renderer's own pieces, shared by its files and by no one else: texture-unit tracking and the
// combiner stages (model_texture_units.cpp), vertex arrays and the single fixed-function layer
// (model_layer_draw.cpp), the combine paths (model_combine_paths.cpp), the register-combiner paths
// (model_register_combiners.cpp) and the dispatch with glow and display lists (model_render.cpp).
//
// Every path starts from and returns to the default texture state: unit 0 active with GL_MODULATE, identity
// texture matrices, each unit's alpha combine replacing with the constant colour, and texture targets,
// coordinate generation and client arrays off. GL_LIGHT0 is left as the last group set it (on after a plain
// group, off after a bump group). Multi-pass layouts redraw the same vertices with depth test GL_LEQUAL.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <vector>

#include "base/matrix.h"
#include "base/vector.h"
#include "render/draw_context.h"
#include "render/model.h"
#include "render/model_render.h"
#include "render/texture.h"

namespace karvossa::model_draw {

inline const MaterialLayer& baseLayer(const Material& m) { return m.layers[Material::kBase]; }
inline const MaterialLayer& secondLayer(const Material& m) { return m.layers[Material::kSecond]; }
inline const MaterialLayer& glowLayer(const Material& m) { return m.layers[Material::kGlow]; }

inline bool isReflection(const MaterialLayer& layer) {
  return layer.type == LayerSkyReflection || layer.type == LayerAmbientReflection ||
         layer.type == LayerSkyReflectionAlt;
}
inline bool needsNormals(const MaterialLayer& layer) { return layer.type == LayerLit || isReflection(layer); }
inline bool isStatic(const MaterialLayer& layer) {
  return (layer.type == LayerAbsent || layer.type == LayerLit || layer.type == LayerUnlit) && layer.animationMode == 0;
}

// ---------------------------------------------------------------------------------------------------------
// Texture-unit bookkeeping: what a path switched on, so that one reset returns to the default state.

class Units {
 public:
  Units() = default;
  Units(const Units&) = delete;
  Units& operator=(const Units&) = delete;
  ~Units() { reset(); }

  void bind(int unit, GLenum target, GLuint name);
  void bind(int unit, const Texture* texture);
  void coordinates(int unit, GLint size, GLsizei stride, const void* pointer);
  // Generated reflection coordinates turned by the orientation.
  void reflection(int unit, const Matrix3& orientation);
  void translateTexture(int unit, float u, float v);
  // Switches the unit to GL_COMBINE_ARB (or another combining mode) for the set-up that follows.
  void combineMode(int unit, GLenum mode = GL_COMBINE_ARB);
  // The unit's constant colour.
  void constant(int unit, float r, float g, float b, float a = 1);
  // Every unit back to the default state, unit 0 active.
  void reset();

 private:
  struct UnitState {
    GLenum target = 0;
    bool coordinates = false;
    bool generation = false;
    bool textureMatrix = false;
    bool combine = false;
  };
  std::array<UnitState, 8> state{};
};

// One argument of a combiner stage: a source and its operand.
struct Arg {
  GLenum source;
  GLenum operand = GL_SRC_COLOR;
};

// RGB function of the active unit (already in a combining mode).
void combineRgb(GLenum function, Arg a0, Arg a1 = {GL_PREVIOUS_ARB}, Arg a2 = {GL_PREVIOUS_ARB});
// Alpha function of the active unit: replace with one source.
void combineAlpha(GLenum source);

// ---------------------------------------------------------------------------------------------------------
// Vertex arrays, blending, colours and the single layer.

void drawVertices(const ModelGroup& group);
void setVertexArray(const ModelGroup& group);
void setNormalArray(const ModelGroup& group, bool on);
void lockArrays(const ModelGroup& group);
void unlockArrays();

// A blended pass over what the frame holds, undone afterwards.
class BlendPass {
 public:
  BlendPass(GLenum source, GLenum destination) {
    glEnable(GL_BLEND);
    glBlendFunc(source, destination);
  }
  ~BlendPass() { glDisable(GL_BLEND); }
  BlendPass(const BlendPass&) = delete;
  BlendPass& operator=(const BlendPass&) = delete;
};

// Blending of the second layer over the base: its texture alpha a weighs it by a (blend flag) or 1 - a.
BlendPass secondLayerBlend(const MaterialLayer& second);

void setColor(Vector3 c, float scale = 1);
float pulseOf(float time, const MaterialLayer& layer);
// The layer's B x P colour for the constant or primary colour of a combiner: its colour when it has no
// colour texture, else white; both times the pulse.
Vector3 factorColor(float time, const MaterialLayer& layer);
int layerIndex(const Material& material, const MaterialLayer& layer);
// Binds a layer's texture on a unit: a reflection cube map with generated coordinates turned by the camera,
// or its own texture over the given coordinates, scrolled in animation mode 1.
void bindLayerTexture(Units& units, int unit, const DrawContext& context, const MaterialLayer& layer,
                      const std::vector<Vector2>& coordinates);
bool hasTexture(const MaterialLayer& layer);
// One layer with the fixed-function pipeline. withColor is false for the whole-level lists, whose colour
// the caller sets once.
void drawLayer(const DrawContext& context, const ModelGroup& group, const MaterialLayer& layer, bool withColor);

// Units 0 and 1: the normal map and the normalisation cube map over the tangent-space light vectors.
void bindBumpUnits(Units& units, const ModelGroup& group);

// ---------------------------------------------------------------------------------------------------------
// The combine paths, and the passes the register-combiner bump paths share with them.

void drawTwoPassLayers(const DrawContext& context, const ModelGroup& group);
// Base on unit 0 (its texture or colour times its factor), the second layer interpolated over it on unit 1
// by its own texture alpha; optionally lit on unit 2.
void setUpCombineMix(Units& units, const DrawContext& context, const ModelGroup& group, bool withFactors);
void drawCombine(const DrawContext& context, const ModelGroup& group);
void drawBumpCrossbar(const DrawContext& context, const ModelGroup& group, const CombiningCaps& caps);
void drawBumpCombine(const DrawContext& context, const ModelGroup& group, const CombiningCaps& caps);
// Multiplies the frame by a layer's B (its texture or its colour), unlit.
void multiplyFrameByLayer(const DrawContext& context, const ModelGroup& group, const MaterialLayer& layer);
// Lays the layer that is not lit (B x P, unlit) over a frame holding the lit layer's term, weighted by the
// second layer's texture alpha, so that the frame ends as w x X1 + (1 - w) x X0.
void drawSecondLayerPass(const DrawContext& context, const ModelGroup& group, const MaterialLayer& other);
// Multiplies the frame by w x B1 + (1 - w) x B0, unlit.
void multiplyFrameByMix(const DrawContext& context, const ModelGroup& group);
const MaterialLayer& litLayerOf(const Material& m);
const MaterialLayer& otherLayerOf(const Material& m);

// ---------------------------------------------------------------------------------------------------------
// The NV register-combiner paths.

void drawRegisterCombiners(const DrawContext& context, const ModelGroup& group);
void drawBumpSingleRegisterCombiners(const DrawContext& context, const ModelGroup& group, const CombiningCaps& caps);
void drawBumpRegisterCombiners(const DrawContext& context, const ModelGroup& group, const CombiningCaps& caps);

}  // namespace karvossa::model_draw
