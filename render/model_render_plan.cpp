// The OpenGL-free decisions of the model renderer: level, pulse, group path and pass layouts.
#include <cmath>
#include <numbers>

#include "render/model_render.h"
#include "render/model_render_local.h"

namespace karvossa {

using model_draw::baseLayer;
using model_draw::secondLayer;

// Takes the last level whose switch distance the scaled distance has reached. The walk stops at
// the first level not yet reached, so the levels must stand in order of rising
// switchDistanceSquared; that of level 0 is not read. With switch values 0, 100 and 400, a squared
// distance of 150 and a factor of 1 give level 1. No levels give -1, which a caller must test
// before indexing.
int chooseLevel(const std::vector<ModelMesh>& levels, float distanceSquared, float lodFactor) {
  if (levels.empty()) return -1;
  // The factor scales a squared distance: 4 acts like doubling the distance.
  const float scaled = distanceSquared * lodFactor;
  size_t chosen = 0;
  while (chosen + 1 < levels.size() && levels[chosen + 1].switchDistanceSquared <= scaled) ++chosen;
  return static_cast<int>(chosen);
}

// Wraps the time into one on-and-off period, shapes a brightness f over the on part and returns
// the minimum during the off part.
float layerPulseFactor(float time, const MaterialLayer& layer) {
  const float onTime = layer.pulseOnTime;
  const float t = std::fmod(time + layer.pulsePhase, onTime + layer.pulseOffTime);
  // Also catches a zero period, whose remainder is not a number.
  if (!(t < onTime)) return layer.pulseMinimum;
  float f = 1;
  switch (layer.pulseShape) {
    case 0:
      // A raised cosine: 0 at the start, 1 halfway through the on time, 0 again at its end.
      f = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * t / onTime);
      break;
    case 1:
      // A triangle: with an on time of 2, both t = 0.5 and t = 1.5 give 0.5.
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
  // Maps f from 0..1 to pulseMinimum..1: a minimum of 0.2 and f = 0.5 give 0.6.
  return layer.pulseMinimum + f * (1 - layer.pulseMinimum);
}

// Register combiners win wherever two layers or a bump map are drawn. envCombine is consulted just
// for two layers without bump; the bump fallbacks are returned without testing it.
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

CombineLayout planCombine(const Material& material, int textureUnits) {
  const MaterialLayer& base = baseLayer(material);
  const MaterialLayer& second = secondLayer(material);
  if (base.type == LayerLit && second.type == LayerLit) {
    // The two layers occupy units 0 and 1, so lighting their mix in the same pass takes a third
    // unit.
    return textureUnits >= 3 ? CombineLayout::OnePassLightingOnUnit2 : CombineLayout::LightingSecondPass;
  }
  // Unit 1 interpolates its own texture over the base, so a factor on the second layer fits only into the
  // constant or primary colour that stands in for an untextured colour.
  const bool secondFactor = second.type == LayerLit || second.type == LayerPulsing;
  // A pulsing second layer without a colour texture still fits one pass; with one it needs two.
  if (!secondFactor || !hasColorTexture(second)) return CombineLayout::OnePass;
  return CombineLayout::FixedFunctionTwoPass;
}

// The first supported form wins, so the unit count matters only when neither combiner extension is
// there.
BumpLightForm planBumpLight(const CombiningCaps& caps) {
  if (caps.atiCombine3) return BumpLightForm::ModulateAdd;
  if (caps.nvCombine4) return BumpLightForm::Combine4;
  return caps.textureUnits >= 3 ? BumpLightForm::AmbientOnUnit2 : BumpLightForm::AmbientPass;
}

// Unnormalised: the cube map normalises it per pixel.
void computeLightVectors(ModelGroup& group, Vector4 light) {
  const Vector3 direction(light.x, light.y, light.z);
  const bool isPosition = light.w != 0;
  // Divides out w, so (2, 0, 0, 2) is the point (1, 0, 0). For w = 0 the quotient is not used,
  // because isPosition then selects the direction.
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
    // With neither layer textured, this is asked for on top of the three units.
    if (!baseTextured && !hasColorTexture(second)) onePass = onePass && caps.registerCombiners2;
    return onePass ? BumpCombinerLayout::BothLitOnePass : BumpCombinerLayout::BothLitTwoPass;
  }
  // When the base is not lit, the second layer is taken as the lit one without a test, so at least
  // one of the two must be.
  const MaterialLayer& lit = base.type == LayerLit ? base : second;
  const MaterialLayer& other = base.type == LayerLit ? second : base;
  // Two untextured layers depend on registerCombiners2 alone, not on the unit count. Otherwise
  // three units do for an untextured base and a textured one needs four, whichever layer is lit.
  const bool onePass = !hasColorTexture(lit) && !hasColorTexture(other)
                           ? caps.registerCombiners2
                           : caps.textureUnits >= 3 && (!baseTextured || caps.textureUnits >= 4);
  return onePass ? BumpCombinerLayout::OneLitOnePass : BumpCombinerLayout::OneLitThenSecond;
}

}  // namespace karvossa
