// The NV register-combiner paths against a recording stand-in for the extension's entry points: Mesa lacks the
// extension, so the stand-in keeps the combiner program a path sets up, and the test runs that program on chosen
// register values and compares it with what the path is meant to draw.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "core/settings.h"
#include "render/gl_caps.h"
#include "render/model.h"
#include "render/model_render.h"
#include "render/resource_cache.h"
#include "render/resource_handle.h"
#include "tests/render/gl_scene_fixture.h"
#include "tests/render/test_ship.h"

namespace karvossa {
namespace {

using testing::kTestAlphaPicture;
using testing::kTestGlowPicture;
using testing::kTestHullPicture;

// The program the entry points were given (the RGB portion, which is all the paths set).
struct CombinerProgram {
  struct Input {
    GLenum source = 0, mapping = 0, usage = 0;
  };
  struct Output {
    GLenum ab = 0, cd = 0, sum = 0;
    bool abDot = false;
  };
  int stages = 0;
  std::map<std::pair<GLenum, GLenum>, Input> inputs;  // (stage, variable)
  std::map<GLenum, Output> outputs;
  std::map<GLenum, Input> finalInputs;
  std::map<GLenum, Vector4> constants;
  std::map<std::pair<GLenum, GLenum>, Vector4> stageConstants;  // (stage, constant)
};

CombinerProgram recorded;

void APIENTRY recordParameteri(GLenum name, GLint value) {
  if (name == GL_NUM_GENERAL_COMBINERS_NV) recorded.stages = value;
}
void APIENTRY recordParameterfv(GLenum name, const GLfloat* v) { recorded.constants[name] = {v[0], v[1], v[2], v[3]}; }
void APIENTRY recordStageParameterfv(GLenum stage, GLenum name, const GLfloat* v) {
  recorded.stageConstants[{stage, name}] = {v[0], v[1], v[2], v[3]};
}
void APIENTRY recordInput(GLenum stage, GLenum portion, GLenum variable, GLenum source, GLenum mapping, GLenum usage) {
  EXPECT_EQ(portion, static_cast<GLenum>(GL_RGB));
  recorded.inputs[{stage, variable}] = {source, mapping, usage};
}
void APIENTRY recordOutput(GLenum stage, GLenum portion, GLenum ab, GLenum cd, GLenum sum, GLenum, GLenum,
                           GLboolean abDot, GLboolean, GLboolean) {
  EXPECT_EQ(portion, static_cast<GLenum>(GL_RGB));
  recorded.outputs[stage] = {ab, cd, sum, abDot != GL_FALSE};
}
void APIENTRY recordFinalInput(GLenum variable, GLenum source, GLenum mapping, GLenum usage) {
  recorded.finalInputs[variable] = {source, mapping, usage};
}

Vector3 rgb(Vector4 v) { return {v.x, v.y, v.z}; }
Vector3 times(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector3 clamped(Vector3 v, float low) {
  return {std::clamp(v.x, low, 1.0f), std::clamp(v.y, low, 1.0f), std::clamp(v.z, low, 1.0f)};
}

// Runs a program on the register values; `perStage` as GL_PER_STAGE_CONSTANTS_NV would be.
class CombinerMachine {
 public:
  CombinerMachine(const CombinerProgram& program, std::map<GLenum, Vector4> registers, bool perStage)
      : program_(program), registers_(std::move(registers)), perStage_(perStage) {}

  Vector3 run() {
    for (int stage = 0; stage < program_.stages; ++stage) runStage(GL_COMBINER0_NV + stage);
    const Vector3 e = finalValue(GL_VARIABLE_E_NV, true), f = finalValue(GL_VARIABLE_F_NV, true);
    registers_[GL_E_TIMES_F_NV] = {e.x * f.x, e.y * f.y, e.z * f.z, 0};
    const Vector3 a = finalValue(GL_VARIABLE_A_NV), b = finalValue(GL_VARIABLE_B_NV);
    const Vector3 c = finalValue(GL_VARIABLE_C_NV), d = finalValue(GL_VARIABLE_D_NV);
    return clamped(times(a, b) + times(Vector3(1, 1, 1) - a, c) + d, 0);
  }

 private:
  Vector4 source(GLenum stage, GLenum name) {
    if (name == GL_ZERO) return {};
    if (name == GL_CONSTANT_COLOR0_NV || name == GL_CONSTANT_COLOR1_NV) {
      const bool fromStage = perStage_ && stage != 0;
      const auto found = fromStage ? program_.stageConstants.find({stage, name}) : program_.stageConstants.end();
      if (fromStage) {
        if (found == program_.stageConstants.end()) ADD_FAILURE() << "stage constant never set";
        return found == program_.stageConstants.end() ? Vector4() : found->second;
      }
      if (!program_.constants.contains(name)) ADD_FAILURE() << "constant " << name << " never set";
      return program_.constants.contains(name) ? program_.constants.at(name) : Vector4();
    }
    if (!registers_.contains(name)) ADD_FAILURE() << "register " << name << " read before it holds a value";
    return registers_[name];
  }
  static float mapped(float x, GLenum mapping) {
    switch (mapping) {
      case GL_UNSIGNED_IDENTITY_NV:
        return std::max(0.0f, x);
      case GL_UNSIGNED_INVERT_NV:
        return 1 - std::clamp(x, 0.0f, 1.0f);
      case GL_EXPAND_NORMAL_NV:
        return 2 * std::max(0.0f, x) - 1;
      default:
        ADD_FAILURE() << "mapping " << mapping;
        return 0;
    }
  }
  Vector3 value(GLenum stage, const CombinerProgram::Input& input) {
    const Vector4 v = source(stage, input.source);
    const Vector3 read = input.usage == GL_ALPHA ? Vector3(v.w, v.w, v.w) : rgb(v);
    return {mapped(read.x, input.mapping), mapped(read.y, input.mapping), mapped(read.z, input.mapping)};
  }
  Vector3 variable(GLenum stage, GLenum name) {
    const auto found = program_.inputs.find({stage, name});
    if (found == program_.inputs.end()) {
      ADD_FAILURE() << "stage " << stage - GL_COMBINER0_NV << " reads variable " << name << " never set";
      return {};
    }
    return value(stage, found->second);
  }
  Vector3 finalValue(GLenum name, bool optional = false) {
    const auto found = program_.finalInputs.find(name);
    if (found == program_.finalInputs.end()) {
      if (!optional) ADD_FAILURE() << "final variable " << name << " never set";
      return {};
    }
    return value(0, found->second);
  }
  void write(GLenum name, Vector3 v) {
    if (name == GL_DISCARD_NV) return;
    const Vector3 c = clamped(v, -1);
    registers_[name] = {c.x, c.y, c.z, registers_[name].w};
  }
  void runStage(GLenum stage) {
    const auto found = program_.outputs.find(stage);
    if (found == program_.outputs.end()) {
      ADD_FAILURE() << "stage " << stage - GL_COMBINER0_NV << " has no output";
      return;
    }
    const CombinerProgram::Output& out = found->second;
    const bool needsCd = out.cd != GL_DISCARD_NV || out.sum != GL_DISCARD_NV;
    const Vector3 a = variable(stage, GL_VARIABLE_A_NV), b = variable(stage, GL_VARIABLE_B_NV);
    const float d = dot(a, b);
    const Vector3 ab = out.abDot ? Vector3(d, d, d) : times(a, b);
    const Vector3 cd =
        needsCd ? times(variable(stage, GL_VARIABLE_C_NV), variable(stage, GL_VARIABLE_D_NV)) : Vector3();
    write(out.ab, ab);
    write(out.cd, cd);
    write(out.sum, ab + cd);
  }

  const CombinerProgram& program_;
  std::map<GLenum, Vector4> registers_;
  bool perStage_;
};

// Texels on the units and the lit primary colour: a normal-map texel, the light-vector texel, two layer texels.
constexpr Vector4 kNormal{0.6f, 0.45f, 0.9f, 1};
constexpr Vector4 kLightVector{0.7f, 0.6f, 0.8f, 1};
constexpr Vector4 kLayerA{0.8f, 0.3f, 0.5f, 0.25f};
constexpr Vector4 kLayerB{0.2f, 0.9f, 0.4f, 0.6f};
constexpr Vector4 kPrimary{0.15f, 0.2f, 0.1f, 1};
constexpr Vector3 kLightColor{0.9f, 0.8f, 0.6f};

// D = E x max(0, N . L) + ambient, from the texels above.
Vector3 bumpLight() {
  const Vector3 n = rgb(kNormal) * 2 - Vector3(1, 1, 1);
  const Vector3 l = rgb(kLightVector) * 2 - Vector3(1, 1, 1);
  return clamped(kLightColor * std::max(0.0f, dot(n, l)) + rgb(kPrimary), -1);
}
// The second layer laid over X0 by its alpha w (blend flag set): w x X1 + (1 - w) x X0.
Vector3 mix(float w, Vector3 x1, Vector3 x0) { return x1 * w + x0 * (1 - w); }

class RegisterCombinerTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    for (const auto& [name, bytes] : testing::testShipPictures()) put(name, bytes);
    saved_ = glCaps;
  }
  void TearDown() override {
    glCaps = saved_;
    GLSceneTest::TearDown();
  }

  ModelHandle load(const ModelFileMaterial& material, const std::string& name) {
    put(name, writeModelFile(testing::testShip(material)));
    ModelHandle model(ResourceCache::acquireModel(name));
    ResourceCache::loadPending();
    return model;
  }

  // Installs the stand-in (so the driver offers the combiners, with per-stage constants when asked) and draws
  // the model once with `units` texture units; returns the recorded program.
  CombinerProgram draw(Model& model, int units, bool perStageConstants) {
    glCaps.glCombinerParameteriNV = recordParameteri;
    glCaps.glCombinerParameterfvNV = recordParameterfv;
    glCaps.glCombinerInputNV = recordInput;
    glCaps.glCombinerOutputNV = recordOutput;
    glCaps.glFinalCombinerInputNV = recordFinalInput;
    glCaps.glCombinerStageParameterfvNV = perStageConstants ? recordStageParameterfv : nullptr;
    glCaps.textureUnits = units;
    recorded = CombinerProgram();
    beginFrame({0.3f, 0.8f, 0.5f});
    placeObject({0, 0, -7}, 90, 25);
    DrawContext context = testing::driverContext(0.25f, {0.3f, 0.8f, 0.5f, 0});
    EXPECT_TRUE(context.caps.registerCombiners);
    context.lightColor = kLightColor;
    model.draw(context, 49);
    while (glGetError() != GL_NO_ERROR) {
    }
    glCaps = saved_;
    return recorded;
  }

  GLCapabilities saved_;
};

ModelFileMaterial twoLayers(int32_t baseType, int32_t secondType, bool bump) {
  ModelFileMaterial material = bump ? testing::bumpedHull(baseType) : testing::texturedHull(baseType);
  material.hasSecond = true;
  material.second.type = secondType;
  material.second.texture = kTestGlowPicture;
  material.second.alpha = kTestAlphaPicture;
  material.second.blend = true;
  material.second.pulseOnTime = 1;
  material.second.pulseOffTime = 1;
  material.second.pulseMinimum = 0.3f;
  material.second.pulseShape = 2;
  return material;
}

TEST_F(RegisterCombinerTest, EveryPathSetsUpTheProgramItStandsFor) {
  // The pulse of the pulsing second layer at the draw's time.
  const float pulse = 0.3f + 0.25f * 0.7f;
  struct Case {
    const char* name;
    ModelFileMaterial material;
    int units;
    bool perStage;
    std::map<GLenum, Vector4> registers;
    Vector3 expected;
  };
  const Vector3 d = bumpLight();
  const Case cases[] = {
      // Two layers without bump: the second on unit 0 (times its pulse), the lit base on unit 1.
      {"two layers",
       twoLayers(LayerLit, LayerPulsing, false),
       4,
       false,
       {{GL_TEXTURE0_ARB, kLayerA}, {GL_TEXTURE1_ARB, kLayerB}, {GL_PRIMARY_COLOR_NV, kPrimary}},
       mix(kLayerA.w, rgb(kLayerA) * pulse, times(rgb(kLayerB), rgb(kPrimary)))},
      // One bump layer: D x B with the base texture on unit 2.
      {"bump, one layer",
       testing::bumpedHull(LayerLit),
       4,
       false,
       {{GL_TEXTURE0_ARB, kNormal},
        {GL_TEXTURE1_ARB, kLightVector},
        {GL_TEXTURE2_ARB, kLayerA},
        {GL_PRIMARY_COLOR_NV, kPrimary}},
       times(d, rgb(kLayerA))},
      // On two units the texture is laid on by a second pass: the combiners form D alone.
      {"bump, one layer, two units",
       testing::bumpedHull(LayerLit),
       2,
       false,
       {{GL_TEXTURE0_ARB, kNormal}, {GL_TEXTURE1_ARB, kLightVector}, {GL_PRIMARY_COLOR_NV, kPrimary}},
       d},
      // Both layers lit in one pass: D x (w x B1 + (1 - w) x B0), the second on unit 2, the base on unit 3.
      {"bump, both lit",
       twoLayers(LayerLit, LayerLit, true),
       4,
       false,
       {{GL_TEXTURE0_ARB, kNormal},
        {GL_TEXTURE1_ARB, kLightVector},
        {GL_TEXTURE2_ARB, kLayerA},
        {GL_TEXTURE3_ARB, kLayerB},
        {GL_PRIMARY_COLOR_NV, kPrimary}},
       times(d, mix(kLayerA.w, rgb(kLayerA), rgb(kLayerB)))},
      // Both lit on three units: the combiners form D, the mix multiplies the frame afterwards.
      {"bump, both lit, three units",
       twoLayers(LayerLit, LayerLit, true),
       3,
       false,
       {{GL_TEXTURE0_ARB, kNormal}, {GL_TEXTURE1_ARB, kLightVector}, {GL_PRIMARY_COLOR_NV, kPrimary}},
       d},
      // The lit base under a pulsing second layer in one pass, with and without per-stage constants.
      {"bump, lit base, pulsing second",
       twoLayers(LayerLit, LayerPulsing, true),
       4,
       false,
       {{GL_TEXTURE0_ARB, kNormal},
        {GL_TEXTURE1_ARB, kLightVector},
        {GL_TEXTURE2_ARB, kLayerA},
        {GL_TEXTURE3_ARB, kLayerB},
        {GL_PRIMARY_COLOR_NV, kPrimary}},
       mix(kLayerA.w, rgb(kLayerA) * pulse, times(d, rgb(kLayerB)))},
      {"bump, lit base, pulsing second, per-stage constants",
       twoLayers(LayerLit, LayerPulsing, true),
       4,
       true,
       {{GL_TEXTURE0_ARB, kNormal},
        {GL_TEXTURE1_ARB, kLightVector},
        {GL_TEXTURE2_ARB, kLayerA},
        {GL_TEXTURE3_ARB, kLayerB},
        {GL_PRIMARY_COLOR_NV, kPrimary}},
       mix(kLayerA.w, rgb(kLayerA) * pulse, times(d, rgb(kLayerB)))},
      // On three units the lit base is D x B on unit 2, and the second layer follows in its own pass.
      {"bump, lit base, three units",
       twoLayers(LayerLit, LayerPulsing, true),
       3,
       false,
       {{GL_TEXTURE0_ARB, kNormal},
        {GL_TEXTURE1_ARB, kLightVector},
        {GL_TEXTURE2_ARB, kLayerB},
        {GL_PRIMARY_COLOR_NV, kPrimary}},
       times(d, rgb(kLayerB))},
  };
  settings.bump = true;
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelHandle model = load(c.material, "Ships/combiners" + std::to_string(index++) + ".model");
    ASSERT_TRUE(model);
    const CombinerProgram program = draw(*model, c.units, c.perStage);
    ASSERT_GT(program.stages, 0);
    const Vector3 result = CombinerMachine(program, c.registers, c.perStage).run();
    EXPECT_NEAR(result.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(result.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(result.z, c.expected.z, 1e-4f);
  }
}

}  // namespace
}  // namespace karvossa
