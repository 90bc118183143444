// Model drawing: level choice, the three static display lists per level and the eight per-group paths.
//
// Every path starts from and returns to the default texture state: unit 0 active with GL_MODULATE, identity
// texture matrices, each unit's alpha combine replacing with the constant colour, and texture targets,
// coordinate generation and client arrays off. GL_LIGHT0 is left as the last group set it (on after a plain
// group, off after a bump group). Multi-pass layouts redraw the same vertices with depth test GL_LEQUAL.
#include "render/model_render.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cmath>
#include <numbers>

#include "core/settings.h"
#include "render/gl_caps.h"
#include "render/render_parameters.h"
#include "render/shared_media.h"
#include "render/texture.h"
#include "world/world.h"

namespace karvossa {

int chooseLevel(const std::vector<ModelMesh>& levels, float distanceSquared, float lodFactor) {
  if (levels.empty()) return -1;
  const float scaled = distanceSquared * lodFactor;
  size_t chosen = 0;
  while (chosen + 1 < levels.size() && levels[chosen + 1].switchDistanceSquared <= scaled) ++chosen;
  return static_cast<int>(chosen);
}

float layerPulseFactor(float time, const MaterialLayer& layer) {
  const float onTime = layer.pulseOnTime;
  const float t = std::fmod(time + layer.pulsePhase, onTime + layer.pulseOffTime);
  // Also catches a zero period, whose remainder is not a number.
  if (!(t < onTime)) return layer.pulseMinimum;
  float f = 1;
  switch (layer.pulseShape) {
    case 0:
      f = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * t / onTime);
      break;
    case 1:
      f = 2 * t < onTime ? 2 * t / onTime : 1 - (2 * t - onTime) / onTime;
      break;
    case 2:
      f = t / onTime;
      break;
    case 3:
      f = 1 - t / onTime;
      break;
    default:
      break;  // unknown shapes stay at full brightness
  }
  return layer.pulseMinimum + f * (1 - layer.pulseMinimum);
}

CombiningCaps currentCombiningCaps() {
  CombiningCaps caps;
  caps.registerCombiners = glCaps.glCombinerParameterfvNV != nullptr;
  caps.registerCombiners2 = glCaps.glCombinerStageParameterfvNV != nullptr;
  caps.envCombine = glCaps.hasTextureEnvCombine;
  caps.atiCombine3 = glCaps.hasAtiCombine3;
  caps.nvCombine4 = glCaps.hasNvCombine4;
  caps.textureUnits = glCaps.textureUnits;
  return caps;
}

GroupPath chooseGroupPath(bool bump, bool hasSecondLayer, const CombiningCaps& caps) {
  if (bump) {
    if (hasSecondLayer) return caps.registerCombiners ? GroupPath::BumpRegisterCombiners : GroupPath::BumpCombine;
    return caps.registerCombiners ? GroupPath::BumpSingleRegisterCombiners : GroupPath::BumpCrossbar;
  }
  if (!hasSecondLayer) return GroupPath::Layer;
  if (caps.registerCombiners) return GroupPath::RegisterCombiners;
  if (caps.envCombine) return GroupPath::Combine;
  return GroupPath::TwoPassLayer;
}

namespace {

const MaterialLayer& baseLayer(const Material& m) { return m.layers[Material::kBase]; }
const MaterialLayer& secondLayer(const Material& m) { return m.layers[Material::kSecond]; }
const MaterialLayer& glowLayer(const Material& m) { return m.layers[Material::kGlow]; }

bool isReflection(const MaterialLayer& layer) {
  return layer.type == LayerSkyReflection || layer.type == LayerAmbientReflection ||
         layer.type == LayerSkyReflectionAlt;
}
bool needsNormals(const MaterialLayer& layer) { return layer.type == LayerLit || isReflection(layer); }
bool isStatic(const MaterialLayer& layer) {
  return (layer.type == LayerAbsent || layer.type == LayerLit || layer.type == LayerUnlit) && layer.animationMode == 0;
}

}  // namespace

CombineLayout planCombine(const Material& material, int textureUnits) {
  const MaterialLayer& base = baseLayer(material);
  const MaterialLayer& second = secondLayer(material);
  if (base.type == LayerLit && second.type == LayerLit) {
    return textureUnits >= 3 ? CombineLayout::OnePassLightingOnUnit2 : CombineLayout::LightingSecondPass;
  }
  // Unit 1 interpolates its own texture over the base, so a factor on the second layer fits only into the
  // constant or primary colour that stands in for an untextured colour.
  const bool secondFactor = second.type == LayerLit || second.type == LayerPulsing;
  if (!secondFactor || !hasColorTexture(second)) return CombineLayout::OnePass;
  return CombineLayout::FixedFunctionTwoPass;
}

BumpLightForm planBumpLight(const CombiningCaps& caps) {
  if (caps.atiCombine3) return BumpLightForm::ModulateAdd;
  if (caps.nvCombine4) return BumpLightForm::Combine4;
  return caps.textureUnits >= 3 ? BumpLightForm::AmbientOnUnit2 : BumpLightForm::AmbientPass;
}

// Unnormalised: the cube map normalises it per pixel.
void computeLightVectors(ModelGroup& group, Vector4 light) {
  const Vector3 direction(light.x, light.y, light.z);
  const bool isPosition = light.w != 0;
  const Vector3 position = light.w == 1.0f ? direction : direction / light.w;
  for (uint32_t i = 0; i < group.vertexCount; ++i) {
    TangentBasis& basis = group.tangentBasis[i];
    const Vector3 v = isPosition ? position - group.positions[i] : direction;
    basis.light = {dot(basis.s, v), dot(basis.t, v), dot(group.normals[i], v)};
  }
}

BumpCombinerLayout planBumpRegisterCombiners(const Material& material, const CombiningCaps& caps) {
  const MaterialLayer& base = baseLayer(material);
  const MaterialLayer& second = secondLayer(material);
  const bool baseTextured = hasColorTexture(base);
  if (base.type == LayerLit && second.type == LayerLit) {
    bool onePass = caps.textureUnits >= 3;
    if (baseTextured) onePass = onePass && caps.textureUnits >= 4;
    if (!baseTextured && !hasColorTexture(second)) onePass = onePass && caps.registerCombiners2;
    return onePass ? BumpCombinerLayout::BothLitOnePass : BumpCombinerLayout::BothLitTwoPass;
  }
  const MaterialLayer& lit = base.type == LayerLit ? base : second;
  const MaterialLayer& other = base.type == LayerLit ? second : base;
  const bool onePass = !hasColorTexture(lit) && !hasColorTexture(other)
                           ? caps.registerCombiners2
                           : caps.textureUnits >= 3 && (!baseTextured || caps.textureUnits >= 4);
  return onePass ? BumpCombinerLayout::OneLitOnePass : BumpCombinerLayout::OneLitThenSecond;
}

namespace {

// ---------------------------------------------------------------------------------------------------------
// Texture-unit bookkeeping: what a path switched on, so that one reset returns to the default state.

struct UnitState {
  GLenum target = 0;
  bool coordinates = false;
  bool generation = false;
  bool textureMatrix = false;
  bool combine = false;
};

void activeUnit(int unit) {
  if (glCaps.glActiveTextureARB) glCaps.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
}
void clientUnit(int unit) {
  if (glCaps.glClientActiveTextureARB) glCaps.glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
}

class Units {
 public:
  Units() = default;
  Units(const Units&) = delete;
  Units& operator=(const Units&) = delete;
  ~Units() { reset(); }

  void bind(int unit, GLenum target, GLuint name) {
    activeUnit(unit);
    UnitState& s = state[unit];
    if (s.target != 0 && s.target != target) glDisable(s.target);
    s.target = target;
    glEnable(target);
    glBindTexture(target, name);
  }
  void bind(int unit, const Texture* texture) {
    bind(unit, texture && texture->target ? texture->target : GL_TEXTURE_2D, texture ? texture->name : 0);
  }
  void coordinates(int unit, GLint size, GLsizei stride, const void* pointer) {
    clientUnit(unit);
    glTexCoordPointer(size, GL_FLOAT, stride, pointer);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    state[unit].coordinates = true;
  }
  void reflection(int unit, const Matrix3& orientation) {
    activeUnit(unit);
    for (GLenum coordinate : {GL_S, GL_T, GL_R}) glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_ARB);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    const GLfloat m[16] = {orientation.c0.x,
                           orientation.c0.y,
                           orientation.c0.z,
                           0,
                           orientation.c1.x,
                           orientation.c1.y,
                           orientation.c1.z,
                           0,
                           orientation.c2.x,
                           orientation.c2.y,
                           orientation.c2.z,
                           0,
                           0,
                           0,
                           0,
                           1};
    glMatrixMode(GL_TEXTURE);
    glMultMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
    state[unit].generation = true;
    state[unit].textureMatrix = true;
  }
  void translateTexture(int unit, float u, float v) {
    activeUnit(unit);
    glMatrixMode(GL_TEXTURE);
    glTranslatef(u, v, 0);
    glMatrixMode(GL_MODELVIEW);
    state[unit].textureMatrix = true;
  }
  // Switches the unit to GL_COMBINE_ARB (or another combining mode) for the set-up that follows.
  void combineMode(int unit, GLenum mode = GL_COMBINE_ARB) {
    activeUnit(unit);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    state[unit].combine = true;
  }
  // The unit's constant colour.
  void constant(int unit, float r, float g, float b, float a = 1) {
    activeUnit(unit);
    const GLfloat colour[4] = {r, g, b, a};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
  }

  // Every unit back to the default state, unit 0 active.
  void reset() {
    for (int unit = static_cast<int>(state.size()) - 1; unit >= 0; --unit) {
      UnitState& s = state[unit];
      if (s.target == 0 && !s.coordinates && !s.generation && !s.textureMatrix && !s.combine) continue;
      activeUnit(unit);
      if (s.target != 0) {
        glBindTexture(s.target, 0);
        glDisable(s.target);
      }
      if (s.generation) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
      }
      if (s.textureMatrix) {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
      }
      if (s.combine) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_CONSTANT_ARB);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
      }
      if (s.coordinates) {
        clientUnit(unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      }
      s = UnitState();
    }
    activeUnit(0);
    clientUnit(0);
  }

 private:
  std::array<UnitState, 8> state{};
};

// One argument of a combiner stage: a source and its operand.
struct Arg {
  GLenum source;
  GLenum operand = GL_SRC_COLOR;
};

// RGB function of the active unit (already in a combining mode).
void combineRgb(GLenum function, Arg a0, Arg a1 = {GL_PREVIOUS_ARB}, Arg a2 = {GL_PREVIOUS_ARB}) {
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, function);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, a0.source);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, a0.operand);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, a1.source);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, a1.operand);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, a2.source);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, a2.operand);
}

// Alpha function of the active unit: replace with one source.
void combineAlpha(GLenum source) {
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, source);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
}

// ---------------------------------------------------------------------------------------------------------
// Vertex arrays.

void drawVertices(const ModelGroup& group) {
  glDrawArrays(group.primitive, 0, static_cast<GLsizei>(group.vertexCount));
}

void setVertexArray(const ModelGroup& group) {
  glVertexPointer(3, GL_FLOAT, 0, group.positions);
  glEnableClientState(GL_VERTEX_ARRAY);
}

void setNormalArray(const ModelGroup& group, bool on) {
  if (on) {
    glNormalPointer(GL_FLOAT, 0, group.normals);
    glEnableClientState(GL_NORMAL_ARRAY);
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
  }
}

void lockArrays(const ModelGroup& group) {
  if (glCaps.glLockArraysEXT) glCaps.glLockArraysEXT(0, static_cast<GLsizei>(group.vertexCount));
}
void unlockArrays() {
  if (glCaps.glUnlockArraysEXT) glCaps.glUnlockArraysEXT();
}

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
BlendPass secondLayerBlend(const MaterialLayer& second) {
  return second.blend ? BlendPass(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
                      : BlendPass(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
}

void setColor(Vector3 c, float scale = 1) { glColor4f(c.x * scale, c.y * scale, c.z * scale, 1); }

float pulseOf(float time, const MaterialLayer& layer) {
  return layer.type == LayerPulsing ? layerPulseFactor(time, layer) : 1.0f;
}

// The layer's B x P colour for the constant or primary colour of a combiner: its colour when it has no
// colour texture, else white; both times the pulse.
Vector3 factorColor(float time, const MaterialLayer& layer) {
  const float p = pulseOf(time, layer);
  return hasColorTexture(layer) ? Vector3(p, p, p) : layer.color * p;
}

const Texture* cubeMapOf(const MaterialLayer& layer) {
  return layer.type == LayerAmbientReflection ? &world.environment().ambientCubeMap : &world.environment().skyCubeMap;
}

int layerIndex(const Material& material, const MaterialLayer& layer) {
  return static_cast<int>(&layer - material.layers.data());
}

// Binds a layer's texture on a unit: a reflection cube map with generated coordinates turned by the camera,
// or its own texture over the given coordinates, scrolled in animation mode 1.
void bindLayerTexture(Units& units, int unit, float time, const MaterialLayer& layer,
                      const std::vector<Vector2>& coordinates) {
  if (isReflection(layer)) {
    units.bind(unit, cubeMapOf(layer));
    units.reflection(unit, world.camera.orientation());
    return;
  }
  units.bind(unit, layer.texture.get());
  if (!coordinates.empty()) units.coordinates(unit, 2, 0, coordinates.data());
  if (layer.animationMode == 1) {
    const float t = time + layer.animationPhase;
    units.translateTexture(unit, t * layer.speedU, t * layer.speedV);
  }
}

bool hasTexture(const MaterialLayer& layer) { return layer.texture.get() != nullptr || isReflection(layer); }

// One layer with the fixed-function pipeline. withColor is false for the whole-level lists, whose colour
// the caller sets once.
void drawLayer(float time, const ModelGroup& group, const MaterialLayer& layer, bool withColor) {
  const int index = layerIndex(*group.material, layer);
  if (layer.type == LayerLit) glEnable(GL_LIGHTING);
  setNormalArray(group, needsNormals(layer));
  if (withColor) setColor(layer.color, pulseOf(time, layer));
  if (!hasTexture(layer)) {
    drawVertices(group);
  } else {
    Units units;
    bindLayerTexture(units, 0, time, layer, group.texCoords[index]);
    drawVertices(group);
  }
  setNormalArray(group, false);
  if (layer.type == LayerLit) glDisable(GL_LIGHTING);
}

// ---------------------------------------------------------------------------------------------------------
// Two layers without bump mapping.

void drawTwoPassLayers(float time, const ModelGroup& group) {
  const Material& m = *group.material;
  drawLayer(time, group, baseLayer(m), true);
  BlendPass blend = secondLayerBlend(secondLayer(m));
  drawLayer(time, group, secondLayer(m), true);
}

// Base on unit 0 (its texture or colour times its factor), the second layer interpolated over it on unit 1
// by its own texture alpha; optionally lit on unit 2.
void setUpCombineMix(Units& units, float time, const ModelGroup& group, bool withFactors) {
  const Material& m = *group.material;
  const MaterialLayer& base = baseLayer(m);
  const MaterialLayer& second = secondLayer(m);
  const float p0 = withFactors ? pulseOf(time, base) : 1.0f;
  const bool baseLit = withFactors && base.type == LayerLit;
  const bool secondLit = withFactors && second.type == LayerLit;

  // Unit 0: the base term.
  if (hasTexture(base)) {
    bindLayerTexture(units, 0, time, base, group.texCoords[Material::kBase]);
  } else {
    bindLayerTexture(units, 0, time, second, group.texCoords[Material::kSecond]);
  }
  units.combineMode(0);
  if (hasColorTexture(base)) {
    if (baseLit) {
      combineRgb(GL_MODULATE, {GL_TEXTURE}, {GL_PRIMARY_COLOR_ARB});
    } else {
      units.constant(0, p0, p0, p0);
      combineRgb(GL_MODULATE, {GL_TEXTURE}, {GL_CONSTANT_ARB});
    }
  } else if (baseLit) {
    combineRgb(GL_REPLACE, {GL_PRIMARY_COLOR_ARB});
  } else {
    const Vector3 c = base.color * p0;
    units.constant(0, c.x, c.y, c.z);
    combineRgb(GL_REPLACE, {GL_CONSTANT_ARB});
  }
  combineAlpha(GL_PRIMARY_COLOR_ARB);

  // Unit 1: w x S1 + (1 - w) x previous, w from this unit's texture alpha.
  bindLayerTexture(units, 1, time, second, group.texCoords[Material::kSecond]);
  units.combineMode(1);
  Arg secondColor{GL_TEXTURE};
  if (!hasColorTexture(second)) {
    if (secondLit) {
      secondColor = {GL_PRIMARY_COLOR_ARB};
    } else {
      const Vector3 c = second.color * (withFactors ? pulseOf(time, second) : 1.0f);
      units.constant(1, c.x, c.y, c.z);
      secondColor = {GL_CONSTANT_ARB};
    }
  }
  combineRgb(GL_INTERPOLATE_ARB, secondColor, {GL_PREVIOUS_ARB},
             {GL_TEXTURE, second.blend ? GLenum(GL_SRC_ALPHA) : GLenum(GL_ONE_MINUS_SRC_ALPHA)});
  combineAlpha(GL_TEXTURE);

  // The primary colour: the lit base or second colour, or white when something is lit and textured.
  if (baseLit && !hasColorTexture(base)) {
    setColor(base.color);
  } else if (secondLit && !hasColorTexture(second)) {
    setColor(second.color);
  } else {
    setColor({1, 1, 1});
  }
}

void drawCombine(float time, const ModelGroup& group) {
  const Material& m = *group.material;
  const MaterialLayer& base = baseLayer(m);
  const MaterialLayer& second = secondLayer(m);
  const CombineLayout layout = planCombine(m, glCaps.textureUnits);
  if (layout == CombineLayout::FixedFunctionTwoPass) {
    drawTwoPassLayers(time, group);
    return;
  }
  const bool bothLit = layout != CombineLayout::OnePass;
  const bool lit = base.type == LayerLit || second.type == LayerLit;
  setNormalArray(group, lit || isReflection(base) || isReflection(second));
  {
    Units units;
    setUpCombineMix(units, time, group, !bothLit);
    if (layout == CombineLayout::OnePassLightingOnUnit2) {
      // Any texture enables the unit; its colour is not used.
      units.bind(2, second.texture.get());
      units.combineMode(2);
      combineRgb(GL_MODULATE, {GL_PREVIOUS_ARB}, {GL_PRIMARY_COLOR_ARB});
      setColor({1, 1, 1});
    }
    if (lit && layout != CombineLayout::LightingSecondPass) glEnable(GL_LIGHTING);
    drawVertices(group);
    glDisable(GL_LIGHTING);
  }
  if (layout == CombineLayout::LightingSecondPass) {
    BlendPass multiply(GL_DST_COLOR, GL_ZERO);
    glEnable(GL_LIGHTING);
    setColor({1, 1, 1});
    drawVertices(group);
    glDisable(GL_LIGHTING);
  }
  setNormalArray(group, false);
}

// ---------------------------------------------------------------------------------------------------------
// NV register combiners.

void combinerInput(GLenum stage, GLenum variable, GLenum input, GLenum mapping = GL_UNSIGNED_IDENTITY_NV,
                   GLenum usage = GL_RGB) {
  glCaps.glCombinerInputNV(stage, GL_RGB, variable, input, mapping, usage);
}
// The constant 1 for a combiner variable.
void combinerOne(GLenum stage, GLenum variable) { combinerInput(stage, variable, GL_ZERO, GL_UNSIGNED_INVERT_NV); }
void combinerOutput(GLenum stage, GLenum ab, GLenum cd, GLenum sum, bool abDot = false) {
  glCaps.glCombinerOutputNV(stage, GL_RGB, ab, cd, sum, GL_NONE, GL_NONE, abDot, GL_FALSE, GL_FALSE);
}
void finalInput(GLenum variable, GLenum input, GLenum mapping = GL_UNSIGNED_IDENTITY_NV, GLenum usage = GL_RGB) {
  glCaps.glFinalCombinerInputNV(variable, input, mapping, usage);
}
void setCombinerCount(int count) { glCaps.glCombinerParameteriNV(GL_NUM_GENERAL_COMBINERS_NV, count); }
void combinerConstant(GLenum which, float r, float g, float b, float a = 1) {
  const GLfloat c[4] = {r, g, b, a};
  glCaps.glCombinerParameterfvNV(which, c);
}
void stageConstant(GLenum stage, GLenum which, Vector3 c) {
  const GLfloat v[4] = {c.x, c.y, c.z, 1};
  glCaps.glCombinerStageParameterfvNV(stage, which, v);
}

// Register-combiner set-ups switched on for one draw.
class CombinerPass {
 public:
  explicit CombinerPass(bool perStageConstants) : perStage(perStageConstants) {
    glEnable(GL_REGISTER_COMBINERS_NV);
    if (perStage) glEnable(GL_PER_STAGE_CONSTANTS_NV);
    finalInput(GL_VARIABLE_G_NV, GL_ZERO, GL_UNSIGNED_IDENTITY_NV, GL_ALPHA);
  }
  ~CombinerPass() {
    if (perStage) glDisable(GL_PER_STAGE_CONSTANTS_NV);
    glDisable(GL_REGISTER_COMBINERS_NV);
  }
  CombinerPass(const CombinerPass&) = delete;
  CombinerPass& operator=(const CombinerPass&) = delete;

 private:
  bool perStage;
};

// The factor F of a layer's term in combiner inputs: primary colour (lit), the constant's alpha (pulsing), 1.
void combinerFactor(GLenum stage, GLenum variable, const MaterialLayer& layer, GLenum constant) {
  if (layer.type == LayerLit) {
    combinerInput(stage, variable, GL_PRIMARY_COLOR_NV);
  } else if (layer.type == LayerPulsing) {
    combinerInput(stage, variable, constant, GL_UNSIGNED_IDENTITY_NV, GL_ALPHA);
  } else {
    combinerOne(stage, variable);
  }
}

// Final combiner mix w x spare0 + (1 - w) x spare1, w from the second layer's texture alpha on unit.
void finalMix(const MaterialLayer& second, GLenum secondUnit, GLenum x1, GLenum x0) {
  finalInput(GL_VARIABLE_A_NV, secondUnit, second.blend ? GL_UNSIGNED_IDENTITY_NV : GL_UNSIGNED_INVERT_NV, GL_ALPHA);
  finalInput(GL_VARIABLE_B_NV, x1);
  finalInput(GL_VARIABLE_C_NV, x0);
  finalInput(GL_VARIABLE_D_NV, GL_ZERO);
}

void drawRegisterCombiners(float time, const ModelGroup& group) {
  const Material& m = *group.material;
  const MaterialLayer& base = baseLayer(m);
  const MaterialLayer& second = secondLayer(m);
  const bool lit = base.type == LayerLit || second.type == LayerLit;
  setNormalArray(group, lit || isReflection(base) || isReflection(second));
  Units units;
  bindLayerTexture(units, 0, time, second, group.texCoords[Material::kSecond]);
  if (hasTexture(base)) bindLayerTexture(units, 1, time, base, group.texCoords[Material::kBase]);
  CombinerPass pass(false);
  combinerConstant(GL_CONSTANT_COLOR0_NV, second.color.x, second.color.y, second.color.z, pulseOf(time, second));
  combinerConstant(GL_CONSTANT_COLOR1_NV, base.color.x, base.color.y, base.color.z, pulseOf(time, base));
  setCombinerCount(1);
  combinerInput(GL_COMBINER0_NV, GL_VARIABLE_A_NV, hasColorTexture(second) ? GL_TEXTURE0_ARB : GL_CONSTANT_COLOR0_NV);
  combinerFactor(GL_COMBINER0_NV, GL_VARIABLE_B_NV, second, GL_CONSTANT_COLOR0_NV);
  combinerInput(GL_COMBINER0_NV, GL_VARIABLE_C_NV, hasColorTexture(base) ? GL_TEXTURE1_ARB : GL_CONSTANT_COLOR1_NV);
  combinerFactor(GL_COMBINER0_NV, GL_VARIABLE_D_NV, base, GL_CONSTANT_COLOR1_NV);
  combinerOutput(GL_COMBINER0_NV, GL_SPARE0_NV, GL_SPARE1_NV, GL_DISCARD_NV);
  finalMix(second, GL_TEXTURE0_ARB, GL_SPARE0_NV, GL_SPARE1_NV);
  if (lit) glEnable(GL_LIGHTING);
  setColor({1, 1, 1});
  drawVertices(group);
  glDisable(GL_LIGHTING);
  setNormalArray(group, false);
}

// ---------------------------------------------------------------------------------------------------------
// Dot3 bump mapping: D = lightColor x max(0, N . L) + ambient, the ambient being the lighting of white with
// GL_LIGHT0 off (the caller has turned it off).

Vector3 lightColor() { return world.environment().lightColor; }

// Units 0 and 1: the normal map and the normalisation cube map over the tangent-space light vectors.
void bindBumpUnits(Units& units, const ModelGroup& group) {
  units.bind(0, group.material->bumpTexture.get());
  units.coordinates(0, 2, 0, group.texCoords[ModelGroup::kBumpCoordinates].data());
  units.bind(1, &normalizationCubeMap);
  units.coordinates(1, 3, sizeof(TangentBasis), &group.tangentBasis.front().light);
}

// Forms D (or only N . L x E when the ambient needs its own pass) on the first units; returns the next free
// unit, or -1 when the ambient must be added by a second pass.
int setUpBumpLight(Units& units, const ModelGroup& group, BumpLightForm form) {
  bindBumpUnits(units, group);
  const Vector3 e = lightColor();
  units.combineMode(0);
  combineRgb(GL_DOT3_RGB_ARB, {GL_TEXTURE}, {GL_TEXTURE1_ARB});
  combineAlpha(GL_PRIMARY_COLOR_ARB);
  units.constant(1, e.x, e.y, e.z);
  switch (form) {
    case BumpLightForm::ModulateAdd:
      units.combineMode(1);
      combineRgb(GL_MODULATE_ADD_ATI, {GL_PREVIOUS_ARB}, {GL_PRIMARY_COLOR_ARB}, {GL_CONSTANT_ARB});
      combineAlpha(GL_PRIMARY_COLOR_ARB);
      return 2;
    case BumpLightForm::Combine4:
      units.combineMode(1, GL_COMBINE4_NV);
      combineRgb(GL_ADD, {GL_PREVIOUS_ARB}, {GL_CONSTANT_ARB}, {GL_PRIMARY_COLOR_ARB});
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE3_RGB_NV, GL_ZERO);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND3_RGB_NV, GL_ONE_MINUS_SRC_COLOR);
      // Combine4 allows only sums for alpha as well: primary alpha x 1 + 0 x 0.
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_ADD);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PRIMARY_COLOR_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, GL_ZERO);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA_ARB, GL_ONE_MINUS_SRC_ALPHA);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_ALPHA_ARB, GL_ZERO);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA_ARB, GL_SRC_ALPHA);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE3_ALPHA_NV, GL_ZERO);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND3_ALPHA_NV, GL_SRC_ALPHA);
      return 2;
    case BumpLightForm::AmbientOnUnit2:
      units.combineMode(1);
      combineRgb(GL_MODULATE, {GL_PREVIOUS_ARB}, {GL_CONSTANT_ARB});
      combineAlpha(GL_PRIMARY_COLOR_ARB);
      units.bind(2, &normalizationCubeMap);
      units.combineMode(2);
      combineRgb(GL_ADD, {GL_PREVIOUS_ARB}, {GL_PRIMARY_COLOR_ARB});
      combineAlpha(GL_PRIMARY_COLOR_ARB);
      return 3;
    case BumpLightForm::AmbientPass:
      units.combineMode(1);
      combineRgb(GL_MODULATE, {GL_PREVIOUS_ARB}, {GL_CONSTANT_ARB});
      combineAlpha(GL_PRIMARY_COLOR_ARB);
      return -1;
  }
  return -1;
}

// Multiplies what the active unit receives by a layer's B on that unit (its texture, or its colour).
void setUpLayerFactor(Units& units, int unit, float time, const ModelGroup& group, const MaterialLayer& layer) {
  const int index = layerIndex(*group.material, layer);
  if (hasColorTexture(layer)) {
    bindLayerTexture(units, unit, time, layer, group.texCoords[index]);
    units.combineMode(unit);
    combineRgb(GL_MODULATE, {GL_TEXTURE}, {GL_PREVIOUS_ARB});
  } else {
    units.bind(unit, group.material->bumpTexture.get());
    units.combineMode(unit);
    units.constant(unit, layer.color.x, layer.color.y, layer.color.z);
    combineRgb(GL_MODULATE, {GL_CONSTANT_ARB}, {GL_PREVIOUS_ARB});
  }
  combineAlpha(GL_PRIMARY_COLOR_ARB);
}

// Adds the ambient lighting of white to the frame.
void addAmbientPass(const ModelGroup& group) {
  BlendPass add(GL_ONE, GL_ONE);
  drawVertices(group);
}

// Multiplies the frame by a layer's B (its texture or its colour), unlit.
void multiplyFrameByLayer(float time, const ModelGroup& group, const MaterialLayer& layer) {
  BlendPass multiply(GL_DST_COLOR, GL_ZERO);
  glDisable(GL_LIGHTING);
  setColor(hasColorTexture(layer) ? Vector3(1, 1, 1) : layer.color);
  if (hasColorTexture(layer)) {
    Units units;
    bindLayerTexture(units, 0, time, layer, group.texCoords[layerIndex(*group.material, layer)]);
    drawVertices(group);
  } else {
    drawVertices(group);
  }
  glEnable(GL_LIGHTING);
}

// Writes D x B of one layer: D on the first units, B on the next free one or by a multiplying pass.
void drawBumpLit(float time, const ModelGroup& group, const MaterialLayer& layer, const CombiningCaps& caps) {
  bool multiplyAfter = true;
  bool ambientPass = false;
  {
    Units units;
    const int next = setUpBumpLight(units, group, planBumpLight(caps));
    ambientPass = next < 0;
    if (next >= 0 && next < caps.textureUnits) {
      setUpLayerFactor(units, next, time, group, layer);
      multiplyAfter = false;
    }
    drawVertices(group);
  }
  if (ambientPass) addAmbientPass(group);
  if (multiplyAfter) multiplyFrameByLayer(time, group, layer);
}

void drawBumpCrossbar(float time, const ModelGroup& group, const CombiningCaps& caps) {
  glEnable(GL_LIGHTING);
  setColor({1, 1, 1});
  drawBumpLit(time, group, baseLayer(*group.material), caps);
  glDisable(GL_LIGHTING);
}

// Lays the layer that is not lit (B x P, unlit) over a frame holding the lit layer's term, weighted by the
// second layer's texture alpha, so that the frame ends as w x X1 + (1 - w) x X0.
void drawSecondLayerPass(float time, const ModelGroup& group, const MaterialLayer& other) {
  const Material& m = *group.material;
  const MaterialLayer& second = secondLayer(m);
  const bool drawsSecond = &other == &second;
  glDisable(GL_LIGHTING);
  const bool sourceAlpha = drawsSecond ? second.blend : !second.blend;
  BlendPass blend =
      sourceAlpha ? BlendPass(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) : BlendPass(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
  Units units;
  setColor(factorColor(time, other));
  bindLayerTexture(units, 0, time, second, group.texCoords[Material::kSecond]);
  units.combineMode(0);
  combineRgb(drawsSecond && hasColorTexture(second) ? GL_MODULATE : GL_REPLACE, {GL_PRIMARY_COLOR_ARB}, {GL_TEXTURE});
  combineAlpha(GL_TEXTURE);
  if (!drawsSecond && hasColorTexture(other)) {
    bindLayerTexture(units, 1, time, other, group.texCoords[Material::kBase]);
    units.combineMode(1);
    combineRgb(GL_MODULATE, {GL_TEXTURE}, {GL_PREVIOUS_ARB});
    combineAlpha(GL_PREVIOUS_ARB);
  }
  drawVertices(group);
}

// Multiplies the frame by w x B1 + (1 - w) x B0, unlit.
void multiplyFrameByMix(float time, const ModelGroup& group) {
  glDisable(GL_LIGHTING);
  BlendPass multiply(GL_DST_COLOR, GL_ZERO);
  Units units;
  setUpCombineMix(units, time, group, false);
  drawVertices(group);
}

const MaterialLayer& litLayerOf(const Material& m) {
  return baseLayer(m).type == LayerLit ? baseLayer(m) : secondLayer(m);
}
const MaterialLayer& otherLayerOf(const Material& m) {
  return baseLayer(m).type == LayerLit ? secondLayer(m) : baseLayer(m);
}

void drawBumpCombine(float time, const ModelGroup& group, const CombiningCaps& caps) {
  const Material& m = *group.material;
  glEnable(GL_LIGHTING);
  setColor({1, 1, 1});
  if (baseLayer(m).type == LayerLit && secondLayer(m).type == LayerLit) {
    {
      Units units;
      if (setUpBumpLight(units, group, planBumpLight(caps)) < 0) {
        drawVertices(group);
        units.reset();
        addAmbientPass(group);
      } else {
        drawVertices(group);
      }
    }
    multiplyFrameByMix(time, group);
  } else {
    drawBumpLit(time, group, litLayerOf(m), caps);
    drawSecondLayerPass(time, group, otherLayerOf(m));
  }
  glDisable(GL_LIGHTING);
}

// Register-combiner stages 0 and 1: spare0 = expand(normal) . expand(light), then spare0 x E + primary.
// tint multiplies E; with the primary colour's material tinted alike this forms D x tint.
void combinersFormLight(bool perStage, Vector3 tint = {1, 1, 1}) {
  combinerInput(GL_COMBINER0_NV, GL_VARIABLE_A_NV, GL_TEXTURE0_ARB, GL_EXPAND_NORMAL_NV);
  combinerInput(GL_COMBINER0_NV, GL_VARIABLE_B_NV, GL_TEXTURE1_ARB, GL_EXPAND_NORMAL_NV);
  combinerOutput(GL_COMBINER0_NV, GL_SPARE0_NV, GL_DISCARD_NV, GL_DISCARD_NV, true);
  const Vector3 light = lightColor();
  const Vector3 e(light.x * tint.x, light.y * tint.y, light.z * tint.z);
  if (perStage) {
    stageConstant(GL_COMBINER1_NV, GL_CONSTANT_COLOR0_NV, e);
  } else {
    combinerConstant(GL_CONSTANT_COLOR0_NV, e.x, e.y, e.z);
  }
  combinerInput(GL_COMBINER1_NV, GL_VARIABLE_A_NV, GL_SPARE0_NV);
  combinerInput(GL_COMBINER1_NV, GL_VARIABLE_B_NV, GL_CONSTANT_COLOR0_NV);
  combinerInput(GL_COMBINER1_NV, GL_VARIABLE_C_NV, GL_PRIMARY_COLOR_NV);
  combinerOne(GL_COMBINER1_NV, GL_VARIABLE_D_NV);
  combinerOutput(GL_COMBINER1_NV, GL_DISCARD_NV, GL_DISCARD_NV, GL_SPARE0_NV);
}

// Final combiner: spare0 x factor.
void finalProduct(GLenum factor) {
  finalInput(GL_VARIABLE_A_NV, GL_SPARE0_NV);
  finalInput(GL_VARIABLE_B_NV, factor);
  finalInput(GL_VARIABLE_C_NV, GL_ZERO);
  finalInput(GL_VARIABLE_D_NV, GL_ZERO);
}

// The source of a layer's B in the combiners: its unit's texture, or constant 1 holding its colour.
GLenum layerSource(float time, Units& units, int unit, const ModelGroup& group, const MaterialLayer& layer) {
  if (!hasColorTexture(layer)) {
    combinerConstant(GL_CONSTANT_COLOR1_NV, layer.color.x, layer.color.y, layer.color.z);
    return GL_CONSTANT_COLOR1_NV;
  }
  bindLayerTexture(units, unit, time, layer, group.texCoords[layerIndex(*group.material, layer)]);
  return GL_TEXTURE0_ARB + unit;
}

void drawBumpSingleRegisterCombiners(float time, const ModelGroup& group, const CombiningCaps& caps) {
  const MaterialLayer& layer = baseLayer(*group.material);
  const bool separateTexturePass = hasColorTexture(layer) && caps.textureUnits < 3;
  glEnable(GL_LIGHTING);
  setColor({1, 1, 1});
  {
    Units units;
    bindBumpUnits(units, group);
    CombinerPass pass(false);
    combinerInput(GL_COMBINER0_NV, GL_VARIABLE_A_NV, GL_TEXTURE0_ARB, GL_EXPAND_NORMAL_NV);
    combinerInput(GL_COMBINER0_NV, GL_VARIABLE_B_NV, GL_TEXTURE1_ARB, GL_EXPAND_NORMAL_NV);
    combinerOutput(GL_COMBINER0_NV, GL_SPARE0_NV, GL_DISCARD_NV, GL_DISCARD_NV, true);
    const Vector3 e = lightColor();
    combinerConstant(GL_CONSTANT_COLOR0_NV, e.x, e.y, e.z);
    if (separateTexturePass) {
      setCombinerCount(1);
      finalInput(GL_VARIABLE_A_NV, GL_SPARE0_NV);
      finalInput(GL_VARIABLE_B_NV, GL_CONSTANT_COLOR0_NV);
      finalInput(GL_VARIABLE_C_NV, GL_ZERO);
      finalInput(GL_VARIABLE_D_NV, GL_PRIMARY_COLOR_NV);
    } else {
      setCombinerCount(2);
      combinersFormLight(false);
      finalProduct(layerSource(time, units, 2, group, layer));
    }
    drawVertices(group);
  }
  if (separateTexturePass) {
    BlendPass multiply(GL_ZERO, GL_SRC_COLOR);
    Units units;
    bindLayerTexture(units, 0, time, layer, group.texCoords[Material::kBase]);
    glDisable(GL_LIGHTING);
    drawVertices(group);
  }
  glDisable(GL_LIGHTING);
}

// Writes D with the combiners (then the caller lays the layers over it).
void drawCombinerLight(const ModelGroup& group) {
  Units units;
  bindBumpUnits(units, group);
  CombinerPass pass(false);
  setCombinerCount(2);
  combinersFormLight(false);
  finalProduct(GL_ZERO);
  finalInput(GL_VARIABLE_B_NV, GL_ZERO, GL_UNSIGNED_INVERT_NV);
  drawVertices(group);
}

void drawBumpRegisterCombiners(float time, const ModelGroup& group, const CombiningCaps& caps) {
  const Material& m = *group.material;
  const MaterialLayer& base = baseLayer(m);
  const MaterialLayer& second = secondLayer(m);
  const BumpCombinerLayout layout = planBumpRegisterCombiners(m, caps);
  glEnable(GL_LIGHTING);
  setColor({1, 1, 1});
  switch (layout) {
    case BumpCombinerLayout::BothLitOnePass: {
      Units units;
      bindBumpUnits(units, group);
      CombinerPass pass(caps.registerCombiners2);
      setCombinerCount(3);
      combinersFormLight(caps.registerCombiners2);
      bindLayerTexture(units, 2, time, second, group.texCoords[Material::kSecond]);
      GLenum secondSource = GL_TEXTURE2_ARB;
      GLenum baseSource = GL_TEXTURE3_ARB;
      if (caps.registerCombiners2) {
        stageConstant(GL_COMBINER2_NV, GL_CONSTANT_COLOR0_NV, second.color);
        stageConstant(GL_COMBINER2_NV, GL_CONSTANT_COLOR1_NV, base.color);
        if (!hasColorTexture(second)) secondSource = GL_CONSTANT_COLOR0_NV;
        if (!hasColorTexture(base)) baseSource = GL_CONSTANT_COLOR1_NV;
      } else if (!hasColorTexture(base)) {
        combinerConstant(GL_CONSTANT_COLOR1_NV, base.color.x, base.color.y, base.color.z);
        baseSource = GL_CONSTANT_COLOR1_NV;
      }
      if (hasColorTexture(base)) bindLayerTexture(units, 3, time, base, group.texCoords[Material::kBase]);
      combinerInput(GL_COMBINER2_NV, GL_VARIABLE_A_NV, GL_SPARE0_NV);
      combinerInput(GL_COMBINER2_NV, GL_VARIABLE_B_NV, secondSource);
      combinerInput(GL_COMBINER2_NV, GL_VARIABLE_C_NV, GL_SPARE0_NV);
      combinerInput(GL_COMBINER2_NV, GL_VARIABLE_D_NV, baseSource);
      combinerOutput(GL_COMBINER2_NV, GL_SPARE0_NV, GL_SPARE1_NV, GL_DISCARD_NV);
      finalMix(second, GL_TEXTURE2_ARB, GL_SPARE0_NV, GL_SPARE1_NV);
      drawVertices(group);
      break;
    }
    case BumpCombinerLayout::BothLitTwoPass:
      drawCombinerLight(group);
      multiplyFrameByMix(time, group);
      break;
    case BumpCombinerLayout::OneLitOnePass: {
      const MaterialLayer& lit = litLayerOf(m);
      const MaterialLayer& other = otherLayerOf(m);
      const bool litTextured = hasColorTexture(lit);
      Units units;
      bindBumpUnits(units, group);
      CombinerPass pass(caps.registerCombiners2);
      setCombinerCount(3);
      // An untextured lit layer's colour goes into the light term itself (E and the ambient's material), so
      // the constants stay free for the other layer: D x B comes out of combiner 1.
      if (!litTextured) setColor(lit.color);
      combinersFormLight(caps.registerCombiners2, litTextured ? Vector3(1, 1, 1) : lit.color);
      // The second layer (for its alpha and perhaps its colour) on unit 2, a textured base on unit 3.
      bindLayerTexture(units, 2, time, second, group.texCoords[Material::kSecond]);
      if (hasColorTexture(base)) bindLayerTexture(units, 3, time, base, group.texCoords[Material::kBase]);
      const auto textureOf = [&](const MaterialLayer& layer) {
        return &layer == &second ? GLenum(GL_TEXTURE2_ARB) : GLenum(GL_TEXTURE3_ARB);
      };
      const Vector3 otherColor = factorColor(time, other);
      if (caps.registerCombiners2) {
        stageConstant(GL_COMBINER2_NV, GL_CONSTANT_COLOR1_NV, otherColor);
      } else {
        combinerConstant(GL_CONSTANT_COLOR1_NV, otherColor.x, otherColor.y, otherColor.z);
      }
      // spare1 = B x P of the other layer (its texture times the pulse, or its colour times the pulse).
      combinerInput(GL_COMBINER2_NV, GL_VARIABLE_A_NV,
                    hasColorTexture(other) ? textureOf(other) : GLenum(GL_CONSTANT_COLOR1_NV));
      if (hasColorTexture(other)) {
        combinerInput(GL_COMBINER2_NV, GL_VARIABLE_B_NV, GL_CONSTANT_COLOR1_NV);
      } else {
        combinerOne(GL_COMBINER2_NV, GL_VARIABLE_B_NV);
      }
      combinerOutput(GL_COMBINER2_NV, GL_SPARE1_NV, GL_DISCARD_NV, GL_DISCARD_NV);
      // The final E x F product gives D x B of the lit layer.
      finalInput(GL_VARIABLE_E_NV, GL_SPARE0_NV);
      if (litTextured) {
        finalInput(GL_VARIABLE_F_NV, textureOf(lit));
      } else {
        finalInput(GL_VARIABLE_F_NV, GL_ZERO, GL_UNSIGNED_INVERT_NV);
      }
      const bool litIsSecond = &lit == &second;
      finalMix(second, GL_TEXTURE2_ARB, litIsSecond ? GL_E_TIMES_F_NV : GL_SPARE1_NV,
               litIsSecond ? GL_SPARE1_NV : GL_E_TIMES_F_NV);
      drawVertices(group);
      break;
    }
    case BumpCombinerLayout::OneLitThenSecond: {
      const MaterialLayer& lit = litLayerOf(m);
      if (caps.textureUnits >= 3) {
        Units units;
        bindBumpUnits(units, group);
        CombinerPass pass(false);
        setCombinerCount(2);
        combinersFormLight(false);
        finalProduct(layerSource(time, units, 2, group, lit));
        drawVertices(group);
      } else {
        drawCombinerLight(group);
        multiplyFrameByLayer(time, group, lit);
      }
      drawSecondLayerPass(time, group, otherLayerOf(m));
      break;
    }
  }
  glDisable(GL_LIGHTING);
}

// ---------------------------------------------------------------------------------------------------------

bool bumpUsable(const ModelGroup& group) {
  return group.material->hasBumpMap() && !group.tangentBasis.empty() &&
         !group.texCoords[ModelGroup::kBumpCoordinates].empty();
}

void drawGroup(float time, ModelGroup& group, bool bump, Vector4 light) {
  if (group.primitive == 0 || group.vertexCount == 0) return;
  bump = bump && bumpUsable(group);
  setVertexArray(group);
  lockArrays(group);
  if (bump) {
    computeLightVectors(group, light);
    glDisable(GL_LIGHT0);
  } else {
    glEnable(GL_LIGHT0);
  }
  const Material& m = *group.material;
  const CombiningCaps caps = currentCombiningCaps();
  switch (chooseGroupPath(bump, secondLayer(m).type != LayerAbsent, caps)) {
    case GroupPath::Layer:
      drawLayer(time, group, baseLayer(m), true);
      break;
    case GroupPath::TwoPassLayer:
      drawTwoPassLayers(time, group);
      break;
    case GroupPath::Combine:
      drawCombine(time, group);
      break;
    case GroupPath::RegisterCombiners:
      drawRegisterCombiners(time, group);
      break;
    case GroupPath::BumpCrossbar:
      drawBumpCrossbar(time, group, caps);
      break;
    case GroupPath::BumpSingleRegisterCombiners:
      drawBumpSingleRegisterCombiners(time, group, caps);
      break;
    case GroupPath::BumpCombine:
      drawBumpCombine(time, group, caps);
      break;
    case GroupPath::BumpRegisterCombiners:
      drawBumpRegisterCombiners(time, group, caps);
      break;
  }
  unlockArrays();
  glDisableClientState(GL_VERTEX_ARRAY);
}

void drawGroupGlow(float time, const ModelGroup& group) {
  if (group.primitive == 0 || group.vertexCount == 0) return;
  const MaterialLayer& glow = glowLayer(*group.material);
  setVertexArray(group);
  lockArrays(group);
  if (glow.hasAlphaTexture) {
    BlendPass blend(glow.blend ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO);
    drawLayer(time, group, glow, true);
  } else {
    drawLayer(time, group, glow, true);
  }
  unlockArrays();
  glDisableClientState(GL_VERTEX_ARRAY);
}

void drawGroupStatic(const ModelGroup& group, const MaterialLayer& layer) {
  if (group.primitive == 0 || group.vertexCount == 0) return;
  setVertexArray(group);
  drawLayer(0, group, layer, false);
  glDisableClientState(GL_VERTEX_ARRAY);
}

bool isWhite(Vector3 c) { return c.x == 1 && c.y == 1 && c.z == 1; }
bool isBlack(Vector3 c) { return c.x == 0 && c.y == 0 && c.z == 0; }

// The whole level is one white list of base layers when every group is plain enough.
bool wholeLevelBase(const ModelMesh& level, bool bumpGroups) {
  for (const ModelGroup& group : level.groups) {
    const Material& m = *group.material;
    const MaterialLayer& base = baseLayer(m);
    if (m.hasBumpMap() != bumpGroups || !isStatic(base) || !isWhite(base.color) || secondLayer(m).type != LayerAbsent) {
      return false;
    }
  }
  return !level.groups.empty();
}

bool wholeLevelGlow(const ModelMesh& level) {
  for (const ModelGroup& group : level.groups) {
    const MaterialLayer& glow = glowLayer(*group.material);
    if (!isStatic(glow) || !isBlack(glow.color)) return false;
  }
  return !level.groups.empty();
}

// Records list `index` of a level from the groups `wanted` accepts, creating the name at the first group.
template <typename Draw, typename Wanted>
void recordList(ModelMesh& level, int index, Wanted wanted, Draw draw) {
  uint32_t& list = level.displayLists[index];
  for (ModelGroup& group : level.groups) {
    if (!wanted(group)) continue;
    if (list == 0) {
      list = glGenLists(1);
      glNewList(list, GL_COMPILE);
    }
    draw(group);
    group.inList[index] = true;
  }
  if (list != 0) glEndList();
}

void compileBaseList(ModelMesh& level, int index, bool bumpGroups) {
  if (wholeLevelBase(level, bumpGroups)) {
    level.wholeLevel[index] = true;
    const GLuint list = glGenLists(1);
    level.displayLists[index] = list;
    glNewList(list, GL_COMPILE);
    glEnable(GL_LIGHT0);
    for (ModelGroup& group : level.groups) {
      drawGroupStatic(group, baseLayer(*group.material));
      group.inList[index] = true;
    }
    glEndList();
    return;
  }
  recordList(
      level, index,
      [&](const ModelGroup& g) {
        const Material& m = *g.material;
        return m.hasBumpMap() == bumpGroups && isStatic(baseLayer(m)) && isStatic(secondLayer(m));
      },
      [](ModelGroup& g) { drawGroup(0, g, false, Vector4()); });
}

void compileGlowList(ModelMesh& level) {
  if (wholeLevelGlow(level)) {
    level.wholeLevel[2] = true;
    const GLuint list = glGenLists(1);
    level.displayLists[2] = list;
    glNewList(list, GL_COMPILE);
    for (ModelGroup& group : level.groups) {
      drawGroupStatic(group, glowLayer(*group.material));
      group.inList[2] = true;
    }
    glEndList();
    return;
  }
  recordList(
      level, 2,
      [](const ModelGroup& g) {
        const MaterialLayer& glow = glowLayer(*g.material);
        return glow.type == LayerUnlit && glow.animationMode == 0;
      },
      [](ModelGroup& g) { drawGroupGlow(0, g); });
}

void callList(const ModelMesh& level, int index, Vector3 wholeColor) {
  if (level.displayLists[index] == 0) return;
  if (level.wholeLevel[index]) setColor(wholeColor);
  glCallList(level.displayLists[index]);
}

const ModelMesh* levelFor(const Model& model, float distanceSquared) {
  const int index = chooseLevel(model.levels, distanceSquared, lodFactor);
  return index < 0 ? nullptr : &model.levels[index];
}

}  // namespace

void Model::draw(float time, Vector4 light, float distanceSquared) {
  if (levels.empty()) return;
  const float reach = bumpRatio * boundingRadius;
  const bool bump = settings.bump && reach * reach > distanceSquared;
  ModelMesh& level = levels[chooseLevel(levels, distanceSquared, lodFactor)];
  callList(level, 0, {1, 1, 1});
  if (!bump) callList(level, 1, {1, 1, 1});
  for (ModelGroup& group : level.groups) {
    if (group.inList[0]) continue;
    if (bump) {
      drawGroup(time, group, group.material->hasBumpMap(), light);
    } else if (!group.inList[1]) {
      drawGroup(time, group, false, light);
    }
  }
}

void Model::drawGlow(float time, float distanceSquared) {
  const ModelMesh* level = levelFor(*this, distanceSquared);
  if (level == nullptr) return;
  callList(*level, 2, {0, 0, 0});
  for (const ModelGroup& group : level->groups) {
    if (!group.inList[2]) drawGroupGlow(time, group);
  }
}

void Model::drawStaticLists(float, Vector4, float distanceSquared) {
  const ModelMesh* level = levelFor(*this, distanceSquared);
  if (level == nullptr) return;
  for (int index : {0, 1}) {
    if (level->displayLists[index] != 0) glCallList(level->displayLists[index]);
  }
}

void Model::drawGlowList(float, float distanceSquared) {
  const ModelMesh* level = levelFor(*this, distanceSquared);
  if (level != nullptr && level->displayLists[2] != 0) glCallList(level->displayLists[2]);
}

void Model::drawSolidColor(float r, float g, float b, float distanceSquared) {
  const ModelMesh* level = levelFor(*this, distanceSquared);
  if (level == nullptr) return;
  glColor3f(r, g, b);
  for (const ModelGroup& group : level->groups) {
    if (group.primitive == 0 || group.vertexCount == 0) continue;
    setVertexArray(group);
    drawVertices(group);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
}

void Model::drawUnlit(float, float distanceSquared) {
  const ModelMesh* level = levelFor(*this, distanceSquared);
  if (level == nullptr) return;
  for (const ModelGroup& group : level->groups) {
    if (group.primitive == 0 || group.vertexCount == 0) continue;
    setVertexArray(group);
    const std::vector<Vector2>& coordinates = group.texCoords[Material::kBase];
    if (coordinates.empty()) {
      drawVertices(group);
    } else {
      Units units;
      units.bind(0, baseLayer(*group.material).texture.get());
      units.coordinates(0, 2, 0, coordinates.data());
      drawVertices(group);
    }
  }
  glDisableClientState(GL_VERTEX_ARRAY);
}

void Model::compileDisplayLists() {
  for (ModelMesh& level : levels) {
    for (uint32_t& list : level.displayLists) {
      if (list != 0) glDeleteLists(list, 1);
    }
    level.displayLists = {};
    level.wholeLevel = {};
    for (ModelGroup& group : level.groups) group.inList = {};
    compileBaseList(level, 0, false);
    compileBaseList(level, 1, true);
    compileGlowList(level);
  }
}

void Model::forgetDisplayLists() {
  for (ModelMesh& level : levels) {
    level.displayLists = {};
    level.wholeLevel = {};
    for (ModelGroup& group : level.groups) group.inList = {};
  }
}

}  // namespace karvossa
