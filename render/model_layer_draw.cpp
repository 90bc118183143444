// Vertex arrays, colours, layer textures and the single fixed-function layer of the model renderer.
#include "render/gl_caps.h"
#include "render/model_render_local.h"
#include "render/shared_media.h"

namespace karvossa::model_draw {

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

// Blending of the second layer over the base: its texture alpha a weighs it by a (blend flag) or 1 - a.
BlendPass secondLayerBlend(const MaterialLayer& second) {
  return second.blend ? BlendPass(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
                      : BlendPass(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
}

void setColor(Vector3 c, float scale) { glColor4f(c.x * scale, c.y * scale, c.z * scale, 1); }

float pulseOf(float time, const MaterialLayer& layer) {
  return layer.type == LayerPulsing ? layerPulseFactor(time, layer) : 1.0f;
}

// The layer's B x P colour for the constant or primary colour of a combiner: its colour when it has no
// colour texture, else white; both times the pulse.
Vector3 factorColor(float time, const MaterialLayer& layer) {
  const float p = pulseOf(time, layer);
  return hasColorTexture(layer) ? Vector3(p, p, p) : layer.color * p;
}

namespace {

const Texture* cubeMapOf(const DrawContext& context, const MaterialLayer& layer) {
  return layer.type == LayerAmbientReflection ? context.ambientCubeMap : context.skyCubeMap;
}

}  // namespace

int layerIndex(const Material& material, const MaterialLayer& layer) {
  return static_cast<int>(&layer - material.layers.data());
}

// Binds a layer's texture on a unit: a reflection cube map with generated coordinates turned by the camera,
// or its own texture over the given coordinates, scrolled in animation mode 1.
void bindLayerTexture(Units& units, int unit, const DrawContext& context, const MaterialLayer& layer,
                      const std::vector<Vector2>& coordinates) {
  if (isReflection(layer)) {
    units.bind(unit, cubeMapOf(context, layer));
    units.reflection(unit, context.view.orientation);
    return;
  }
  units.bind(unit, layer.texture.get());
  if (!coordinates.empty()) units.coordinates(unit, 2, 0, coordinates.data());
  if (layer.animationMode == 1) {
    const float t = context.time + layer.animationPhase;
    units.translateTexture(unit, t * layer.speedU, t * layer.speedV);
  }
}

bool hasTexture(const MaterialLayer& layer) { return layer.texture.get() != nullptr || isReflection(layer); }

// One layer with the fixed-function pipeline. withColor is false for the whole-level lists, whose colour
// the caller sets once.
void drawLayer(const DrawContext& context, const ModelGroup& group, const MaterialLayer& layer, bool withColor) {
  const int index = layerIndex(*group.material, layer);
  if (layer.type == LayerLit) glEnable(GL_LIGHTING);
  setNormalArray(group, needsNormals(layer));
  if (withColor) setColor(layer.color, pulseOf(context.time, layer));
  if (!hasTexture(layer)) {
    drawVertices(group);
  } else {
    Units units;
    bindLayerTexture(units, 0, context, layer, group.texCoords[index]);
    drawVertices(group);
  }
  setNormalArray(group, false);
  if (layer.type == LayerLit) glDisable(GL_LIGHTING);
}

// Units 0 and 1: the normal map and the normalisation cube map over the tangent-space light vectors.
void bindBumpUnits(Units& units, const ModelGroup& group) {
  units.bind(0, group.material->bumpTexture.get());
  units.coordinates(0, 2, 0, group.texCoords[ModelGroup::kBumpCoordinates].data());
  units.bind(1, &normalizationCubeMap);
  units.coordinates(1, 3, sizeof(TangentBasis), &group.tangentBasis.front().light);
}

}  // namespace karvossa::model_draw
