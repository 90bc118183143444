// The model renderer's fixed-function and texture-combine paths, with and without dot3 bump mapping.
#include "render/gl_caps.h"
#include "render/model_render_local.h"
#include "render/shared_media.h"

namespace karvossa::model_draw {

namespace {

// Forms D (or only N . L x E when the ambient needs its own pass) on the first units; returns the next free
// unit, or -1 when the ambient must be added by a second pass.
int setUpBumpLight(Units& units, const DrawContext& context, const ModelGroup& group, BumpLightForm form) {
  bindBumpUnits(units, group);
  const Vector3 e = context.lightColor;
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
void setUpLayerFactor(Units& units, int unit, const DrawContext& context, const ModelGroup& group,
                      const MaterialLayer& layer) {
  const int index = layerIndex(*group.material, layer);
  if (hasColorTexture(layer)) {
    bindLayerTexture(units, unit, context, layer, group.texCoords[index]);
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

// Writes D x B of one layer: D on the first units, B on the next free one or by a multiplying pass.
void drawBumpLit(const DrawContext& context, const ModelGroup& group, const MaterialLayer& layer,
                 const CombiningCaps& caps) {
  bool multiplyAfter = true;
  bool ambientPass = false;
  {
    Units units;
    const int next = setUpBumpLight(units, context, group, planBumpLight(caps));
    ambientPass = next < 0;
    if (next >= 0 && next < caps.textureUnits) {
      setUpLayerFactor(units, next, context, group, layer);
      multiplyAfter = false;
    }
    drawVertices(group);
  }
  if (ambientPass) addAmbientPass(group);
  if (multiplyAfter) multiplyFrameByLayer(context, group, layer);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Two layers without bump mapping.

void drawTwoPassLayers(const DrawContext& context, const ModelGroup& group) {
  const Material& m = *group.material;
  drawLayer(context, group, baseLayer(m), true);
  BlendPass blend = secondLayerBlend(secondLayer(m));
  drawLayer(context, group, secondLayer(m), true);
}

// Base on unit 0 (its texture or colour times its factor), the second layer interpolated over it on unit 1
// by its own texture alpha; optionally lit on unit 2.
void setUpCombineMix(Units& units, const DrawContext& context, const ModelGroup& group, bool withFactors) {
  const Material& m = *group.material;
  const MaterialLayer& base = baseLayer(m);
  const MaterialLayer& second = secondLayer(m);
  const float p0 = withFactors ? pulseOf(context.time, base) : 1.0f;
  const bool baseLit = withFactors && base.type == LayerLit;
  const bool secondLit = withFactors && second.type == LayerLit;

  // Unit 0: the base term.
  if (hasTexture(base)) {
    bindLayerTexture(units, 0, context, base, group.texCoords[Material::kBase]);
  } else {
    bindLayerTexture(units, 0, context, second, group.texCoords[Material::kSecond]);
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
  bindLayerTexture(units, 1, context, second, group.texCoords[Material::kSecond]);
  units.combineMode(1);
  Arg secondColor{GL_TEXTURE};
  if (!hasColorTexture(second)) {
    if (secondLit) {
      secondColor = {GL_PRIMARY_COLOR_ARB};
    } else {
      const Vector3 c = second.color * (withFactors ? pulseOf(context.time, second) : 1.0f);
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

void drawCombine(const DrawContext& context, const ModelGroup& group) {
  const Material& m = *group.material;
  const MaterialLayer& base = baseLayer(m);
  const MaterialLayer& second = secondLayer(m);
  const CombineLayout layout = planCombine(m, context.caps.textureUnits);
  if (layout == CombineLayout::FixedFunctionTwoPass) {
    drawTwoPassLayers(context, group);
    return;
  }
  const bool bothLit = layout != CombineLayout::OnePass;
  const bool lit = base.type == LayerLit || second.type == LayerLit;
  setNormalArray(group, lit || isReflection(base) || isReflection(second));
  {
    Units units;
    setUpCombineMix(units, context, group, !bothLit);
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
// Dot3 bump mapping: D = lightColor x max(0, N . L) + ambient, the ambient being the lighting of white with
// GL_LIGHT0 off (the caller has turned it off).

// Multiplies the frame by a layer's B (its texture or its colour), unlit.
void multiplyFrameByLayer(const DrawContext& context, const ModelGroup& group, const MaterialLayer& layer) {
  BlendPass multiply(GL_DST_COLOR, GL_ZERO);
  glDisable(GL_LIGHTING);
  setColor(hasColorTexture(layer) ? Vector3(1, 1, 1) : layer.color);
  if (hasColorTexture(layer)) {
    Units units;
    bindLayerTexture(units, 0, context, layer, group.texCoords[layerIndex(*group.material, layer)]);
    drawVertices(group);
  } else {
    drawVertices(group);
  }
  glEnable(GL_LIGHTING);
}

void drawBumpCrossbar(const DrawContext& context, const ModelGroup& group, const CombiningCaps& caps) {
  glEnable(GL_LIGHTING);
  setColor({1, 1, 1});
  drawBumpLit(context, group, baseLayer(*group.material), caps);
  glDisable(GL_LIGHTING);
}

// Lays the layer that is not lit (B x P, unlit) over a frame holding the lit layer's term, weighted by the
// second layer's texture alpha, so that the frame ends as w x X1 + (1 - w) x X0.
void drawSecondLayerPass(const DrawContext& context, const ModelGroup& group, const MaterialLayer& other) {
  const Material& m = *group.material;
  const MaterialLayer& second = secondLayer(m);
  const bool drawsSecond = &other == &second;
  glDisable(GL_LIGHTING);
  const bool sourceAlpha = drawsSecond ? second.blend : !second.blend;
  BlendPass blend =
      sourceAlpha ? BlendPass(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) : BlendPass(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
  Units units;
  setColor(factorColor(context.time, other));
  bindLayerTexture(units, 0, context, second, group.texCoords[Material::kSecond]);
  units.combineMode(0);
  combineRgb(drawsSecond && hasColorTexture(second) ? GL_MODULATE : GL_REPLACE, {GL_PRIMARY_COLOR_ARB}, {GL_TEXTURE});
  combineAlpha(GL_TEXTURE);
  if (!drawsSecond && hasColorTexture(other)) {
    bindLayerTexture(units, 1, context, other, group.texCoords[Material::kBase]);
    units.combineMode(1);
    combineRgb(GL_MODULATE, {GL_TEXTURE}, {GL_PREVIOUS_ARB});
    combineAlpha(GL_PREVIOUS_ARB);
  }
  drawVertices(group);
}

// Multiplies the frame by w x B1 + (1 - w) x B0, unlit.
void multiplyFrameByMix(const DrawContext& context, const ModelGroup& group) {
  glDisable(GL_LIGHTING);
  BlendPass multiply(GL_DST_COLOR, GL_ZERO);
  Units units;
  setUpCombineMix(units, context, group, false);
  drawVertices(group);
}

const MaterialLayer& litLayerOf(const Material& m) {
  return baseLayer(m).type == LayerLit ? baseLayer(m) : secondLayer(m);
}
const MaterialLayer& otherLayerOf(const Material& m) {
  return baseLayer(m).type == LayerLit ? secondLayer(m) : baseLayer(m);
}

void drawBumpCombine(const DrawContext& context, const ModelGroup& group, const CombiningCaps& caps) {
  const Material& m = *group.material;
  glEnable(GL_LIGHTING);
  setColor({1, 1, 1});
  if (baseLayer(m).type == LayerLit && secondLayer(m).type == LayerLit) {
    {
      Units units;
      if (setUpBumpLight(units, context, group, planBumpLight(caps)) < 0) {
        drawVertices(group);
        units.reset();
        addAmbientPass(group);
      } else {
        drawVertices(group);
      }
    }
    multiplyFrameByMix(context, group);
  } else {
    drawBumpLit(context, group, litLayerOf(m), caps);
    drawSecondLayerPass(context, group, otherLayerOf(m));
  }
  glDisable(GL_LIGHTING);
}

}  // namespace karvossa::model_draw
