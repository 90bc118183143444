// The model renderer's NV register-combiner paths, with and without dot3 bump mapping.
#include "render/gl_caps.h"
#include "render/model_render_local.h"

namespace karvossa::model_draw {

namespace {

// Sets one input of the RGB half of a general combiner. The default unsigned identity mapping
// clamps negative values to 0, and GL_ALPHA usage spreads the input's alpha over red, green and
// blue.
void combinerInput(GLenum stage, GLenum variable, GLenum input, GLenum mapping = GL_UNSIGNED_IDENTITY_NV,
                   GLenum usage = GL_RGB) {
  glCaps.glCombinerInputNV(stage, GL_RGB, variable, input, mapping, usage);
}
// The constant 1 for a combiner variable.
void combinerOne(GLenum stage, GLenum variable) { combinerInput(stage, variable, GL_ZERO, GL_UNSIGNED_INVERT_NV); }
// Names the registers that take A x B, C x D and their sum, without scale or bias. With abDot set,
// A x B becomes a dot product and the extension then requires sum to be GL_DISCARD_NV.
void combinerOutput(GLenum stage, GLenum ab, GLenum cd, GLenum sum, bool abDot = false) {
  glCaps.glCombinerOutputNV(stage, GL_RGB, ab, cd, sum, GL_NONE, GL_NONE, abDot, GL_FALSE, GL_FALSE);
}
// The final combiner computes A x B + (1 - A) x C + D, so callers choose the four inputs to reduce
// it to a product, a sum or a mix.
void finalInput(GLenum variable, GLenum input, GLenum mapping = GL_UNSIGNED_IDENTITY_NV, GLenum usage = GL_RGB) {
  glCaps.glFinalCombinerInputNV(variable, input, mapping, usage);
}
// The first count general combiners run in order, and the final combiner then reads the registers
// they leave behind.
void setCombinerCount(int count) { glCaps.glCombinerParameteriNV(GL_NUM_GENERAL_COMBINERS_NV, count); }
// Global constants hold one value for all general stages, so a second write before the draw
// replaces the first. The final combiner reads these even while per-stage constants are on.
void combinerConstant(GLenum which, float r, float g, float b, float a = 1) {
  const GLfloat c[4] = {r, g, b, a};
  glCaps.glCombinerParameterfvNV(which, c);
}
// Takes effect just while GL_PER_STAGE_CONSTANTS_NV is enabled; each stage then has its own pair
// of constants.
void stageConstant(GLenum stage, GLenum which, Vector3 c) {
  const GLfloat v[4] = {c.x, c.y, c.z, 1};
  glCaps.glCombinerStageParameterfvNV(stage, which, v);
}

// Register-combiner set-ups switched on for one draw.
class CombinerPass {
 public:
  // perStageConstants needs the second register-combiner extension. Inputs, constants and the
  // combiner count are left for the caller to set after construction.
  explicit CombinerPass(bool perStageConstants) : perStage(perStageConstants) {
    glEnable(GL_REGISTER_COMBINERS_NV);
    if (perStage) glEnable(GL_PER_STAGE_CONSTANTS_NV);
    // G supplies the fragment's alpha. It is 0 here, so a pass drawn this way can't use its own
    // alpha for blending.
    finalInput(GL_VARIABLE_G_NV, GL_ZERO, GL_UNSIGNED_IDENTITY_NV, GL_ALPHA);
  }
  // Turns off the enables but leaves inputs, constants and count as they were, so the next pass
  // must set whatever it reads.
  ~CombinerPass() {
    if (perStage) glDisable(GL_PER_STAGE_CONSTANTS_NV);
    glDisable(GL_REGISTER_COMBINERS_NV);
  }
  // A copy's destructor would switch the combiners off while the original pass was still drawing.
  CombinerPass(const CombinerPass&) = delete;
  CombinerPass& operator=(const CombinerPass&) = delete;

 private:
  bool perStage;
};

// The factor F of a layer's term in combiner inputs: primary colour (lit), the constant's alpha (pulsing), 1.
void combinerFactor(GLenum stage, GLenum variable, const MaterialLayer& layer, GLenum constant) {
  // The primary colour carries the lighting result, so the caller must have GL_LIGHTING on and
  // normals supplied.
  if (layer.type == LayerLit) {
    combinerInput(stage, variable, GL_PRIMARY_COLOR_NV);
  } else if (layer.type == LayerPulsing) {
    // The caller must have put the pulse in the constant's alpha. With a pulse of 0.5, a texture
    // value of 0.8 becomes 0.4.
    combinerInput(stage, variable, constant, GL_UNSIGNED_IDENTITY_NV, GL_ALPHA);
  } else {
    combinerOne(stage, variable);
  }
}

// Final combiner mix w x spare0 + (1 - w) x spare1, w from the second layer's texture alpha on unit.
void finalMix(const MaterialLayer& second, GLenum secondUnit, GLenum x1, GLenum x0) {
  // With texture alpha 0.25 and the blend flag set, w is 0.25 and x1 gets a quarter of the result;
  // without the flag w is 0.75.
  finalInput(GL_VARIABLE_A_NV, secondUnit, second.blend ? GL_UNSIGNED_IDENTITY_NV : GL_UNSIGNED_INVERT_NV, GL_ALPHA);
  finalInput(GL_VARIABLE_B_NV, x1);
  finalInput(GL_VARIABLE_C_NV, x0);
  finalInput(GL_VARIABLE_D_NV, GL_ZERO);
}

// Register-combiner stages 0 and 1: spare0 = expand(normal) . expand(light), then spare0 x E + primary.
// tint multiplies E; with the primary colour's material tinted alike this forms D x tint.
void combinersFormLight(const DrawContext& context, bool perStage, Vector3 tint = {1, 1, 1}) {
  // The expand mapping turns stored 0..1 values back into signed vector components, 2v - 1, so
  // 0.75 becomes 0.5 and 0.25 becomes -0.5.
  combinerInput(GL_COMBINER0_NV, GL_VARIABLE_A_NV, GL_TEXTURE0_ARB, GL_EXPAND_NORMAL_NV);
  combinerInput(GL_COMBINER0_NV, GL_VARIABLE_B_NV, GL_TEXTURE1_ARB, GL_EXPAND_NORMAL_NV);
  combinerOutput(GL_COMBINER0_NV, GL_SPARE0_NV, GL_DISCARD_NV, GL_DISCARD_NV, true);
  const Vector3 light = context.lightColor;
  const Vector3 e(light.x * tint.x, light.y * tint.y, light.z * tint.z);
  // perStage must match the flag given to CombinerPass: with per-stage constants enabled, stage 1
  // would ignore a global constant, and the reverse.
  if (perStage) {
    stageConstant(GL_COMBINER1_NV, GL_CONSTANT_COLOR0_NV, e);
  } else {
    combinerConstant(GL_CONSTANT_COLOR0_NV, e.x, e.y, e.z);
  }
  // The dot product can be negative. The unsigned mapping reads it as 0, so a surface turned away
  // from the light keeps just the primary colour's ambient.
  combinerInput(GL_COMBINER1_NV, GL_VARIABLE_A_NV, GL_SPARE0_NV);
  combinerInput(GL_COMBINER1_NV, GL_VARIABLE_B_NV, GL_CONSTANT_COLOR0_NV);
  combinerInput(GL_COMBINER1_NV, GL_VARIABLE_C_NV, GL_PRIMARY_COLOR_NV);
  combinerOne(GL_COMBINER1_NV, GL_VARIABLE_D_NV);
  // Keeps the sum alone, replacing the dot product in spare0. A dot product of 0.5, E of 0.8 and
  // primary of 0.2 give 0.5 x 0.8 + 0.2 = 0.6.
  combinerOutput(GL_COMBINER1_NV, GL_DISCARD_NV, GL_DISCARD_NV, GL_SPARE0_NV);
}

// Final combiner: spare0 x factor.
void finalProduct(GLenum factor) {
  // With C and D at zero the final formula shrinks to A x B.
  finalInput(GL_VARIABLE_A_NV, GL_SPARE0_NV);
  finalInput(GL_VARIABLE_B_NV, factor);
  finalInput(GL_VARIABLE_C_NV, GL_ZERO);
  finalInput(GL_VARIABLE_D_NV, GL_ZERO);
}

// The source of a layer's B in the combiners: its unit's texture, or constant 1 holding its colour.
GLenum layerSource(const DrawContext& context, Units& units, int unit, const ModelGroup& group,
                   const MaterialLayer& layer) {
  // Constant 0 already holds the light colour E, so the layer colour goes into constant 1 and no
  // texture is bound on the unit.
  if (!hasColorTexture(layer)) {
    combinerConstant(GL_CONSTANT_COLOR1_NV, layer.color.x, layer.color.y, layer.color.z);
    return GL_CONSTANT_COLOR1_NV;
  }
  bindLayerTexture(units, unit, context, layer, group.texCoords[layerIndex(*group.material, layer)]);
  return GL_TEXTURE0_ARB + unit;
}

// Writes D with the combiners (then the caller lays the layers over it).
void drawCombinerLight(const DrawContext& context, const ModelGroup& group) {
  Units units;
  bindBumpUnits(units, group);
  CombinerPass pass(false);
  setCombinerCount(2);
  combinersFormLight(context, false);
  finalProduct(GL_ZERO);
  // Replaces the zero factor just set by its inverse, 1, so that D reaches the frame unchanged.
  finalInput(GL_VARIABLE_B_NV, GL_ZERO, GL_UNSIGNED_INVERT_NV);
  drawVertices(group);
}

}  // namespace

void drawRegisterCombiners(const DrawContext& context, const ModelGroup& group) {
  const Material& m = *group.material;
  const MaterialLayer& base = baseLayer(m);
  const MaterialLayer& second = secondLayer(m);
  // One primary colour serves both layers, so lighting is computed once even when both are lit.
  const bool lit = base.type == LayerLit || second.type == LayerLit;
  setNormalArray(group, lit || isReflection(base) || isReflection(second));
  Units units;
  // The second layer is bound whether or not its colour comes from the texture, because its alpha
  // is the weight of the mix. The base is needed just for its colour, so it may go without a
  // texture.
  bindLayerTexture(units, 0, context, second, group.texCoords[Material::kSecond]);
  if (hasTexture(base)) bindLayerTexture(units, 1, context, base, group.texCoords[Material::kBase]);
  CombinerPass pass(false);
  // Each constant carries two values: the layer's colour in RGB, used when there is no colour
  // texture, and its pulse in alpha, read by combinerFactor.
  combinerConstant(GL_CONSTANT_COLOR0_NV, second.color.x, second.color.y, second.color.z,
                   pulseOf(context.time, second));
  combinerConstant(GL_CONSTANT_COLOR1_NV, base.color.x, base.color.y, base.color.z, pulseOf(context.time, base));
  setCombinerCount(1);
  combinerInput(GL_COMBINER0_NV, GL_VARIABLE_A_NV, hasColorTexture(second) ? GL_TEXTURE0_ARB : GL_CONSTANT_COLOR0_NV);
  combinerFactor(GL_COMBINER0_NV, GL_VARIABLE_B_NV, second, GL_CONSTANT_COLOR0_NV);
  combinerInput(GL_COMBINER0_NV, GL_VARIABLE_C_NV, hasColorTexture(base) ? GL_TEXTURE1_ARB : GL_CONSTANT_COLOR1_NV);
  combinerFactor(GL_COMBINER0_NV, GL_VARIABLE_D_NV, base, GL_CONSTANT_COLOR1_NV);
  // The sum is discarded because the final mix needs the two products apart. A second layer of 0.8
  // pulsing at 0.5 gives 0.4 in spare0; over an unlit base of 0.6 with weight 0.25 the result is
  // 0.1 + 0.45 = 0.55.
  combinerOutput(GL_COMBINER0_NV, GL_SPARE0_NV, GL_SPARE1_NV, GL_DISCARD_NV);
  finalMix(second, GL_TEXTURE0_ARB, GL_SPARE0_NV, GL_SPARE1_NV);
  if (lit) glEnable(GL_LIGHTING);
  // White keeps the primary colour free of layer colour, which already comes in through the
  // textures or constants.
  setColor({1, 1, 1});
  drawVertices(group);
  glDisable(GL_LIGHTING);
  setNormalArray(group, false);
}

void drawBumpSingleRegisterCombiners(const DrawContext& context, const ModelGroup& group, const CombiningCaps& caps) {
  const MaterialLayer& layer = baseLayer(*group.material);
  // Units 0 and 1 hold the normal map and the normalisation cube map, so a colour texture needs a
  // third unit or a pass of its own. A plain colour fits into a constant.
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
    const Vector3 e = context.lightColor;
    combinerConstant(GL_CONSTANT_COLOR0_NV, e.x, e.y, e.z);
    if (separateTexturePass) {
      // One general combiner is enough here, since the final combiner itself can form spare0 x E +
      // primary by taking the primary colour as D.
      setCombinerCount(1);
      finalInput(GL_VARIABLE_A_NV, GL_SPARE0_NV);
      finalInput(GL_VARIABLE_B_NV, GL_CONSTANT_COLOR0_NV);
      finalInput(GL_VARIABLE_C_NV, GL_ZERO);
      finalInput(GL_VARIABLE_D_NV, GL_PRIMARY_COLOR_NV);
    } else {
      setCombinerCount(2);
      combinersFormLight(context, false);
      finalProduct(layerSource(context, units, 2, group, layer));
    }
    drawVertices(group);
  }
  // The block above has closed, so the combiners are off again and this pass uses ordinary
  // texturing.
  if (separateTexturePass) {
    // The frame is multiplied by the incoming colour: 0.6 of light under a texture value of 0.5
    // leaves 0.3.
    BlendPass multiply(GL_ZERO, GL_SRC_COLOR);
    Units units;
    bindLayerTexture(units, 0, context, layer, group.texCoords[Material::kBase]);
    // Lighting has to be off, or the ambient in the primary colour would be multiplied in a second
    // time.
    glDisable(GL_LIGHTING);
    drawVertices(group);
  }
  glDisable(GL_LIGHTING);
}

void drawBumpRegisterCombiners(const DrawContext& context, const ModelGroup& group, const CombiningCaps& caps) {
  const Material& m = *group.material;
  const MaterialLayer& base = baseLayer(m);
  const MaterialLayer& second = secondLayer(m);
  const BumpCombinerLayout layout = planBumpRegisterCombiners(m, caps);
  // drawGroup has turned light 0 off, so lighting adds the ambient term to the primary colour and
  // the directional part comes from the dot product.
  glEnable(GL_LIGHTING);
  setColor({1, 1, 1});
  switch (layout) {
    case BumpCombinerLayout::BothLitOnePass: {
      Units units;
      bindBumpUnits(units, group);
      CombinerPass pass(caps.registerCombiners2);
      setCombinerCount(3);
      combinersFormLight(context, caps.registerCombiners2);
      bindLayerTexture(units, 2, context, second, group.texCoords[Material::kSecond]);
      GLenum secondSource = GL_TEXTURE2_ARB;
      GLenum baseSource = GL_TEXTURE3_ARB;
      // Stage 2 has its own constants here, so both layer colours fit beside the E that stage 1
      // keeps in its constant 0. With global constants E occupies constant 0, leaving constant 1
      // for the base colour.
      if (caps.registerCombiners2) {
        stageConstant(GL_COMBINER2_NV, GL_CONSTANT_COLOR0_NV, second.color);
        stageConstant(GL_COMBINER2_NV, GL_CONSTANT_COLOR1_NV, base.color);
        if (!hasColorTexture(second)) secondSource = GL_CONSTANT_COLOR0_NV;
        if (!hasColorTexture(base)) baseSource = GL_CONSTANT_COLOR1_NV;
      } else if (!hasColorTexture(base)) {
        combinerConstant(GL_CONSTANT_COLOR1_NV, base.color.x, base.color.y, base.color.z);
        baseSource = GL_CONSTANT_COLOR1_NV;
      }
      if (hasColorTexture(base)) bindLayerTexture(units, 3, context, base, group.texCoords[Material::kBase]);
      // D multiplies both layers before the mix, which equals D x mix. With D 0.6, second 0.5,
      // base 1 and w 0.25: 0.25 x 0.3 + 0.75 x 0.6 = 0.525.
      combinerInput(GL_COMBINER2_NV, GL_VARIABLE_A_NV, GL_SPARE0_NV);
      combinerInput(GL_COMBINER2_NV, GL_VARIABLE_B_NV, secondSource);
      combinerInput(GL_COMBINER2_NV, GL_VARIABLE_C_NV, GL_SPARE0_NV);
      combinerInput(GL_COMBINER2_NV, GL_VARIABLE_D_NV, baseSource);
      // Overwriting spare0 is fine because the stage reads its inputs before it writes its
      // outputs.
      combinerOutput(GL_COMBINER2_NV, GL_SPARE0_NV, GL_SPARE1_NV, GL_DISCARD_NV);
      finalMix(second, GL_TEXTURE2_ARB, GL_SPARE0_NV, GL_SPARE1_NV);
      drawVertices(group);
      break;
    }
    case BumpCombinerLayout::BothLitTwoPass:
      drawCombinerLight(context, group);
      multiplyFrameByMix(context, group);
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
      combinersFormLight(context, caps.registerCombiners2, litTextured ? Vector3(1, 1, 1) : lit.color);
      // The second layer (for its alpha and perhaps its colour) on unit 2, a textured base on unit 3.
      bindLayerTexture(units, 2, context, second, group.texCoords[Material::kSecond]);
      if (hasColorTexture(base)) bindLayerTexture(units, 3, context, base, group.texCoords[Material::kBase]);
      // Finds the unit by address, so it must be given references into this material and not
      // copies of its layers.
      const auto textureOf = [&](const MaterialLayer& layer) {
        return &layer == &second ? GLenum(GL_TEXTURE2_ARB) : GLenum(GL_TEXTURE3_ARB);
      };
      const Vector3 otherColor = factorColor(context.time, other);
      // The choice follows the flag passed to CombinerPass, as stage 2 reads just one of the two
      // kinds of constant.
      if (caps.registerCombiners2) {
        stageConstant(GL_COMBINER2_NV, GL_CONSTANT_COLOR1_NV, otherColor);
      } else {
        combinerConstant(GL_CONSTANT_COLOR1_NV, otherColor.x, otherColor.y, otherColor.z);
      }
      // spare1 = B x P of the other layer (its texture times the pulse, or its colour times the pulse).
      combinerInput(GL_COMBINER2_NV, GL_VARIABLE_A_NV,
                    hasColorTexture(other) ? textureOf(other) : GLenum(GL_CONSTANT_COLOR1_NV));
      if (hasColorTexture(other)) {
        // For a textured layer the constant is the pulse in all three channels; for an untextured
        // one it already holds colour times pulse, hence the factor 1 below.
        combinerInput(GL_COMBINER2_NV, GL_VARIABLE_B_NV, GL_CONSTANT_COLOR1_NV);
      } else {
        combinerOne(GL_COMBINER2_NV, GL_VARIABLE_B_NV);
      }
      // Writes spare1 and leaves D in spare0 for the final combiner.
      combinerOutput(GL_COMBINER2_NV, GL_SPARE1_NV, GL_DISCARD_NV, GL_DISCARD_NV);
      // The final E x F product gives D x B of the lit layer.
      finalInput(GL_VARIABLE_E_NV, GL_SPARE0_NV);
      if (litTextured) {
        finalInput(GL_VARIABLE_F_NV, textureOf(lit));
      } else {
        // The lit colour is already inside spare0 through the tint, so F is 1.
        finalInput(GL_VARIABLE_F_NV, GL_ZERO, GL_UNSIGNED_INVERT_NV);
      }
      // finalMix weights its x1 argument by w, and that place belongs to the second layer whether
      // it is the lit one or not.
      const bool litIsSecond = &lit == &second;
      finalMix(second, GL_TEXTURE2_ARB, litIsSecond ? GL_E_TIMES_F_NV : GL_SPARE1_NV,
               litIsSecond ? GL_SPARE1_NV : GL_E_TIMES_F_NV);
      drawVertices(group);
      break;
    }
    case BumpCombinerLayout::OneLitThenSecond: {
      const MaterialLayer& lit = litLayerOf(m);
      // With a third unit the lit layer's texture joins the light pass; otherwise D is written
      // first and the frame multiplied by the layer.
      if (caps.textureUnits >= 3) {
        Units units;
        bindBumpUnits(units, group);
        CombinerPass pass(false);
        setCombinerCount(2);
        combinersFormLight(context, false);
        finalProduct(layerSource(context, units, 2, group, lit));
        drawVertices(group);
      } else {
        drawCombinerLight(context, group);
        multiplyFrameByLayer(context, group, lit);
      }
      drawSecondLayerPass(context, group, otherLayerOf(m));
      break;
    }
  }
  glDisable(GL_LIGHTING);
}

}  // namespace karvossa::model_draw
