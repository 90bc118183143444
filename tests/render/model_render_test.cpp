/*
 * Checks the decisions behind drawing a model, with plain values and no window or frame. The tests
 * walk through tables of cases: which level of detail a distance selects, how bright a pulsing
 * layer is, and which path or pass layout a material gets under given capabilities. The last test
 * computes light vectors for a small group of vertices. Small helpers build the levels, layers and
 * materials with only the fields the decision depends on.
 */
#include "render/model_render.h"

#include <gtest/gtest.h>

#include <cmath>

namespace karvossa {
namespace {

// Takes plain distances and stores their squares, the form chooseLevel compares. The meshes have
// no geometry, as the choice needs none.
std::vector<ModelMesh> levelsAt(std::initializer_list<float> switchDistances) {
  std::vector<ModelMesh> levels;
  for (float d : switchDistances) {
    ModelMesh level;
    level.switchDistanceSquared = d * d;
    levels.push_back(std::move(level));
  }
  return levels;
}

TEST(ChooseLevelTest, WalksRisingSwitchDistancesAndStopsAtTheFirstTooFar) {
  struct Case {
    std::initializer_list<float> switches;
    float distance;
    float lodFactor;
    int expected;
  };
  const Case cases[] = {
      {{0, 50, 100}, 0, 1, 0},
      {{0, 0, 100}, 0, 1, 1},    // a later level with switch distance 0 is taken at distance 0
      {{0, 50, 100}, 50, 1, 1},  // equal counts as reached
      {{0, 50, 100}, 120, 1, 2},
      {{0, 50, 20}, 30, 1, 0},        // level 1 stops the walk although level 2's distance is passed
      {{0, 50, 100}, 120, 0.25f, 1},  // the factor scales the squared distance: 120^2 x 0.25 = 60^2
      {{7}, 1000, 1, 0},
  };
  // The distance is squared here, as the callers do. For the case with factor 0.25, 14400 x 0.25 =
  // 3600 lies between 2500 and 10000, hence level 1.
  for (const Case& c : cases) {
    EXPECT_EQ(chooseLevel(levelsAt(c.switches), c.distance * c.distance, c.lodFactor), c.expected)
        << "distance " << c.distance;
  }
  // No levels give -1, so a caller must not use the result as an index unchecked.
  EXPECT_EQ(chooseLevel({}, 0, 1), -1);
}

MaterialLayer pulsing(uint32_t shape, float on, float off, float minimum, float phase = 0) {
  MaterialLayer layer;
  layer.type = LayerPulsing;
  layer.pulseShape = shape;
  layer.pulseOnTime = on;
  layer.pulseOffTime = off;
  layer.pulseMinimum = minimum;
  layer.pulsePhase = phase;
  return layer;
}

// The value runs from the minimum to 1: halfway up a ramp that is 0.25 + 0.75 x 0.5 = 0.625. With
// on and off times of 1 the period is 2, so time 2.5 equals time 0.5, and times 1 and 1.5 fall
// into the rest.
TEST(LayerPulseFactorTest, FollowsEachShapeWithinTheOnTimeAndRestsAtTheMinimum) {
  struct Case {
    uint32_t shape;
    float time;
    float expected;
  };
  const Case cases[] = {
      {2, 0, 0.25f},      {2, 0.5f, 0.625f}, {2, 1, 0.25f},      {2, 1.5f, 0.25f}, {2, 2.5f, 0.625f},  // ramp up
      {3, 0, 1},          {3, 0.5f, 0.625f},                                                           // ramp down
      {0, 0, 0.25f},      {0, 0.5f, 1},      {0, 0.25f, 0.625f},                                       // smooth
      {1, 0.25f, 0.625f}, {1, 0.5f, 1},      {1, 0.75f, 0.625f},                                       // ping-pong
      {9, 0.5f, 1},                                                                                    // unknown: full
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(layerPulseFactor(c.time, pulsing(c.shape, 1, 1, 0.25f)), c.expected, 1e-5f)
        << "shape " << c.shape << " time " << c.time;
  }
  // A phase of 0.5 at time 0 gives what time 0.5 gives without a phase.
  EXPECT_NEAR(layerPulseFactor(0, pulsing(2, 1, 1, 0.25f, 0.5f)), 0.625f, 1e-5f);
  // A period of zero never lights the layer up.
  EXPECT_EQ(layerPulseFactor(3, pulsing(2, 0, 0, 0.25f)), 0.25f);
}

TEST(ChooseGroupPathTest, FollowsTheCapabilityTable) {
  CombiningCaps none;
  CombiningCaps combine;
  combine.envCombine = true;
  // A copy of the combine set with one more flag, so the rows for it show that register combiners
  // win when both are there.
  CombiningCaps nvidia = combine;
  nvidia.registerCombiners = true;
  struct Case {
    bool bump;
    bool second;
    const CombiningCaps* caps;
    GroupPath expected;
  };
  // Without bump mapping and a second layer the capabilities make no difference: the richest set
  // and the empty one both give Layer.
  const Case cases[] = {
      {true, true, &nvidia, GroupPath::BumpRegisterCombiners},
      {true, true, &combine, GroupPath::BumpCombine},
      {true, false, &nvidia, GroupPath::BumpSingleRegisterCombiners},
      {true, false, &combine, GroupPath::BumpCrossbar},
      {false, false, &nvidia, GroupPath::Layer},
      {false, false, &none, GroupPath::Layer},
      {false, true, &nvidia, GroupPath::RegisterCombiners},
      {false, true, &combine, GroupPath::Combine},
      {false, true, &none, GroupPath::TwoPassLayer},
  };
  for (const Case& c : cases) {
    // The message shows the two flags as digits, bump first: 10 is a bump-mapped material with one
    // layer.
    EXPECT_EQ(chooseGroupPath(c.bump, c.second, *c.caps), c.expected) << c.bump << c.second;
  }
}

// A material from the base and second layers' types, each textured (its own colour picture) or not.
Material twoLayers(int32_t baseType, bool baseTextured, int32_t secondType, bool secondTextured) {
  // Only the flag says whether a layer is textured, so no texture has to be loaded for these
  // tests.
  Material m;
  m.layers[Material::kBase].type = baseType;
  m.layers[Material::kBase].colorGiven = !baseTextured;
  m.layers[Material::kSecond].type = secondType;
  m.layers[Material::kSecond].colorGiven = !secondTextured;
  return m;
}

TEST(PlanCombineTest, PutsOneLightingOrPulseFactorIntoOnePassWhereItFits) {
  struct Case {
    Material material;
    int units;
    CombineLayout expected;
  };
  // More units do not always help: a textured base under a pulsing textured second layer takes two
  // passes even with four. For two lit layers they do: a third unit takes the lighting, and with
  // only two it becomes a second pass.
  const Case cases[] = {
      {twoLayers(LayerLit, true, LayerUnlit, true), 2, CombineLayout::OnePass},
      {twoLayers(LayerPulsing, true, LayerUnlit, true), 2, CombineLayout::OnePass},
      {twoLayers(LayerUnlit, false, LayerPulsing, false), 2, CombineLayout::OnePass},  // pulse in the constant
      {twoLayers(LayerUnlit, true, LayerLit, false), 2, CombineLayout::OnePass},       // light in the primary
      {twoLayers(LayerUnlit, true, LayerPulsing, true), 4, CombineLayout::FixedFunctionTwoPass},
      {twoLayers(LayerLit, true, LayerPulsing, true), 4, CombineLayout::FixedFunctionTwoPass},
      {twoLayers(LayerLit, true, LayerLit, true), 3, CombineLayout::OnePassLightingOnUnit2},
      {twoLayers(LayerLit, false, LayerLit, true), 2, CombineLayout::LightingSecondPass},
      {twoLayers(LayerSkyReflection, false, LayerUnlit, true), 2, CombineLayout::OnePass},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(planCombine(cases[i].material, cases[i].units), cases[i].expected) << "case " << i;
  }
}

TEST(PlanBumpLightTest, PrefersOneUnitFormsAndFallsBackToAnAmbientPass) {
  CombiningCaps ati;
  // Both flags are set, so the first check also shows that the ATI form is preferred over
  // combine4.
  ati.atiCombine3 = true;
  ati.nvCombine4 = true;
  CombiningCaps nv4;
  nv4.nvCombine4 = true;
  CombiningCaps plain4;
  // Units count from 0, so four of them include unit 2; the set with two has only 0 and 1 and
  // needs the extra pass.
  plain4.textureUnits = 4;
  CombiningCaps plain2;
  plain2.textureUnits = 2;
  EXPECT_EQ(planBumpLight(ati), BumpLightForm::ModulateAdd);
  EXPECT_EQ(planBumpLight(nv4), BumpLightForm::Combine4);
  EXPECT_EQ(planBumpLight(plain4), BumpLightForm::AmbientOnUnit2);
  EXPECT_EQ(planBumpLight(plain2), BumpLightForm::AmbientPass);
}

TEST(PlanBumpRegisterCombinersTest, GoesToOnePassOnlyWhenUnitsAndConstantsSuffice) {
  // Varies only the two things the layout depends on besides the material: the number of units and
  // whether each stage has constants of its own.
  auto caps = [](int units, bool combiners2) {
    CombiningCaps c;
    c.registerCombiners = true;
    c.registerCombiners2 = combiners2;
    c.textureUnits = units;
    return c;
  };
  struct Case {
    Material material;
    CombiningCaps caps;
    BumpCombinerLayout expected;
  };
  // The two resources do not replace each other. Three units with per-stage constants still split
  // a pair of lit, textured layers, and four units without them still split a pair of lit, plain
  // colours. One lit and one unlit colour fit on two units once those constants are there.
  const Case cases[] = {
      // Both lit: a textured base needs a fourth unit.
      {twoLayers(LayerLit, true, LayerLit, true), caps(4, false), BumpCombinerLayout::BothLitOnePass},
      {twoLayers(LayerLit, true, LayerLit, true), caps(3, true), BumpCombinerLayout::BothLitTwoPass},
      {twoLayers(LayerLit, false, LayerLit, true), caps(3, false), BumpCombinerLayout::BothLitOnePass},
      // Both lit and untextured: the three colours need per-stage constants.
      {twoLayers(LayerLit, false, LayerLit, false), caps(4, false), BumpCombinerLayout::BothLitTwoPass},
      {twoLayers(LayerLit, false, LayerLit, false), caps(4, true), BumpCombinerLayout::BothLitOnePass},
      {twoLayers(LayerLit, true, LayerLit, true), caps(2, true), BumpCombinerLayout::BothLitTwoPass},
      // One lit layer.
      {twoLayers(LayerLit, false, LayerUnlit, false), caps(2, false), BumpCombinerLayout::OneLitThenSecond},
      {twoLayers(LayerLit, false, LayerUnlit, false), caps(2, true), BumpCombinerLayout::OneLitOnePass},
      {twoLayers(LayerLit, false, LayerUnlit, true), caps(3, false), BumpCombinerLayout::OneLitOnePass},
      {twoLayers(LayerUnlit, true, LayerLit, false), caps(3, true), BumpCombinerLayout::OneLitThenSecond},
      {twoLayers(LayerUnlit, true, LayerLit, false), caps(4, false), BumpCombinerLayout::OneLitOnePass},
      {twoLayers(LayerLit, true, LayerUnlit, true), caps(3, false), BumpCombinerLayout::OneLitThenSecond},
      {twoLayers(LayerUnlit, false, LayerLit, true), caps(3, false), BumpCombinerLayout::OneLitOnePass},
      {twoLayers(LayerUnlit, false, LayerLit, true), caps(2, true), BumpCombinerLayout::OneLitThenSecond},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(planBumpRegisterCombiners(cases[i].material, cases[i].caps), cases[i].expected) << "case " << i;
  }
}

TEST(ComputeLightVectorsTest, ProjectsTheLightOntoEachVertexBasis) {
  const std::vector<Vector3> positions = {{0, 0, 0}, {2, 0, 0}, {0, 4, 0}};
  const std::vector<Vector3> normals(3, Vector3(0, 0, 1));
  ModelGroup group;
  group.vertexCount = 3;
  // The group only points into the two vectors above, so they have to outlive it.
  group.positions = positions.data();
  group.normals = normals.data();
  // Tangent and bitangent lie along x and y and the normal along z, so each result is simply the
  // light in model axes, minus the vertex position where the light has one. The empty third member
  // is where the light vector is written.
  group.tangentBasis.assign(3, TangentBasis{{1, 0, 0}, {0, 1, 0}, {}});
  struct Case {
    Vector4 light;
    Vector3 atVertex1;
  };
  const Case cases[] = {
      {{0, 0, 5, 0}, {0, 0, 5}},  // a direction: the same everywhere
      {{2, 0, 6, 1}, {0, 0, 6}},  // w 1: a position used as it is
      {{4, 8, 6, 2}, {0, 4, 3}},  // w 2: the position (2, 4, 3) first
  };
  // The group is used again for each case, as every call overwrites the light vectors. Vertex 1 is
  // at (2, 0, 0), so the last light, at (2, 4, 3) after the division, gives (0, 4, 3).
  for (const Case& c : cases) {
    computeLightVectors(group, c.light);
    EXPECT_EQ(group.tangentBasis[1].light, c.atVertex1) << c.light.w;
  }
  // Not normalised: the cube map does that per pixel.
  computeLightVectors(group, {0, 0, 10, 1});
  // Vertex 2 is at (0, 4, 0): (0, 0, 10) minus that is (0, -4, 10), with its full length kept.
  EXPECT_EQ(group.tangentBasis[2].light, Vector3(0, -4, 10));
}

}  // namespace
}  // namespace karvossa
