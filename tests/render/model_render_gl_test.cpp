/*
 * Draws small generated models and the Earth ships through real OpenGL and judges the frames read
 * back. The fixture writes a model file, loads it through the resource cache, and drawAt then runs
 * one frame: begin, place, draw, read back, check the texture state left behind. Most tests draw
 * the same ship at the same place twice and compare the pictures, once for each way of drawing.
 * Which way is taken depends on shared globals (settings.bump, the fields of glCaps and
 * lodFactor), so they have to be set before the draw they are meant for.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "core/settings.h"
#include "render/gl_caps.h"
#include "render/model.h"
#include "render/model_render.h"
#include "render/render_parameters.h"
#include "render/resource_cache.h"
#include "render/resource_handle.h"
#include "tests/render/gl_scene_fixture.h"
#include "tests/render/test_ship.h"
#include "tools/datakit/content/data_set.h"
#include "tools/datakit/content/earth_ships.h"

namespace karvossa {
namespace {

using testing::Frame;
using testing::kTestAlphaPicture;
using testing::kTestGlowPicture;
using testing::kTestHullPicture;

// A direction in eye space, of nearly unit length (0.09 + 0.64 + 0.25 = 0.98 squared). beginFrame
// gets it as it is and modelLight turns it into the model's axes, so both forms describe one
// light.
constexpr Vector3 kEyeLight{0.3f, 0.8f, 0.5f};

// Holds the loading, drawing and comparing helpers that the tests below share; EarthShipRenderTest
// builds on it too.
class ModelRenderTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    // The pictures have to be in place before a test calls load, because the materials refer to
    // them by name.
    for (const auto& [name, bytes] : testing::testShipPictures()) put(name, bytes);
  }

  // Writes the model file, loads it through the cache (textures and display lists included).
  ModelHandle load(const ModelFile& file, const std::string& name = "Ships/test.model") {
    // The file must exist before loadPending runs. The cache goes by name, so a test that holds
    // several models at once gives each its own name.
    put(name, writeModelFile(file));
    ModelHandle model(ResourceCache::acquireModel(name));
    ResourceCache::loadPending();
    return model;
  }

  // The light direction of the frame in the model's own axes (the model-view rotation undone).
  static Vector4 modelLight() {
    // Needs the object placed already. The matrix is stored by columns, so each sum is one column
    // times the light, which is the transposed rotation and therefore its inverse. That holds only
    // while the model-view matrix does not scale. The w of 0 marks a direction, not a position.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const Vector3 l = kEyeLight;
    return {m[0] * l.x + m[1] * l.y + m[2] * l.z, m[4] * l.x + m[5] * l.y + m[6] * l.z,
            m[8] * l.x + m[9] * l.y + m[10] * l.z, 0};
  }

  // One frame of the model at an eye-space position, seen from its side and a little from above.
  Frame drawAt(Model& model, Vector3 position, const std::function<void(Model&, Vector4, float)>& draw) {
    // The order matters: modelLight reads the matrix that placeObject has just set. The camera
    // stands at the origin of eye space, so the squared length of the position is the squared
    // distance that the choice of level works with.
    beginFrame(kEyeLight);
    placeObject(position, 90, 25);
    draw(model, modelLight(), lengthSquared(position));
    Frame frame = readFrame();
    expectDefaultState();
    return frame;
  }
  // The usual draw, with the light already turned into the model's axes by the overload above.
  Frame drawAt(Model& model, Vector3 position) {
    return drawAt(model, position,
                  [](Model& m, Vector4 light, float d2) { m.draw(testing::driverContext(0.25f, light), d2); });
  }

  // The texture state every path must leave behind.
  static void expectDefaultState() {
    // Both selectors are read before the loop below, which changes them itself.
    GLint active = 0, clientActive = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientActive);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
    EXPECT_EQ(clientActive, GL_TEXTURE0_ARB);
    // At most four units are looked at, and no more than glCaps admits: a test that lowers
    // textureUnits to 2 has only units 0 and 1 checked.
    for (int unit = 0; unit < glCaps.textureUnits && unit < 4; ++unit) {
      // Server and client state have separate selectors. The enables, the environment and the
      // matrix follow the first, the coordinate array follows the second, so both must move
      // together.
      glCaps.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
      glCaps.glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
      for (GLenum cap : {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R}) {
        EXPECT_FALSE(glIsEnabled(cap)) << "unit " << unit << " capability " << cap;
      }
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << "unit " << unit;
      GLint mode = 0;
      glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
      EXPECT_EQ(mode, GL_MODULATE) << "unit " << unit;
      GLfloat matrix[16];
      glGetFloatv(GL_TEXTURE_MATRIX, matrix);
      // Identity: the diagonal of a 4 x 4 matrix stored in a row sits at 0, 5, 10 and 15, the
      // multiples of five.
      for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << "unit " << unit;
    }
    // The loop leaves a higher unit selected; the next draw has to start from unit 0 again.
    glCaps.glActiveTextureARB(GL_TEXTURE0_ARB);
    glCaps.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
  }

  // Mean channel difference per covered pixel; the two frames must cover the same pixels.
  static double meanDifference(const Frame& a, const Frame& b) {
    // The margin is a fiftieth plus two pixels: 1000 covered pixels allow a count that is 22 off.
    // A miss is reported but the mean is still returned.
    EXPECT_NEAR(a.coveredCount(), b.coveredCount(), a.coveredCount() / 50 + 2);
    // Divided by the covered pixels and the three channels, so a total difference of 3000 over 100
    // pixels gives 10. The lower bound of 1 keeps an empty frame from dividing by zero.
    return static_cast<double>(a.difference(b)) / std::max(1, a.coveredCount()) / 3;
  }
};

// Straight ahead: the camera looks along negative z.
constexpr Vector3 kNear{0, 0, -7};

TEST_F(ModelRenderTest, TheSilhouetteIsWhereTheCameraPutsTheShip) {
  ModelHandle ship = load(testing::testShip(testing::texturedHull(LayerLit)));
  ASSERT_TRUE(ship);
  ASSERT_EQ(ship->levels.size(), 1u);
  for (Vector3 position : {Vector3(0, 0, -7), Vector3(2.5f, 1, -10), Vector3(-3, -1.5f, -9), Vector3(0, 0, -30)}) {
    const Frame frame = drawAt(*ship, position);
    // The frame is already read back, so the matrices can be set up anew. project then gives the
    // window position of the ship's origin and of a point one bounding radius away.
    beginFrame();
    placeObject(position);
    const Vector2 centre = project({0, 0, 0});
    // The projected radius gets a fifth and two pixels more, so 40 pixels become 50. In
    // perspective a sphere's outline is a little larger than its radius projected at the depth of
    // its centre.
    const float radius = std::fabs(project({ship->boundingRadius, 0, 0}).x - centre.x) * 1.2f + 2;
    ASSERT_GT(frame.coveredCount(), 20) << position.x;
    const Vector2 centroid = frame.coveredCentroid();
    // The hull need not be symmetric about its origin, so the centroid may lie off the centre by
    // about a third of the radius.
    EXPECT_NEAR(centroid.x, centre.x, radius * 0.35f) << position.x;
    EXPECT_NEAR(centroid.y, centre.y, radius * 0.35f) << position.x;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        if (!frame.covered(x, y)) continue;
        // Half a pixel is added because a pixel's centre, not its corner, is compared with the
        // projected point.
        EXPECT_LE(std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y), radius) << x << "," << y;
      }
    }
  }
  // Nothing behind the camera.
  EXPECT_EQ(drawAt(*ship, {0, 0, 10}).coveredCount(), 0);
}

TEST_F(ModelRenderTest, LitPixelsDifferFromUnlitOnesAndFollowTheLight) {
  ModelHandle lit = load(testing::testShip(testing::texturedHull(LayerLit)), "Ships/lit.model");
  ModelHandle unlit = load(testing::testShip(testing::texturedHull(LayerUnlit)), "Ships/unlit.model");
  const Frame litFrame = drawAt(*lit, kNear);
  const Frame unlitFrame = drawAt(*unlit, kNear);
  // Differences are in steps of 255 per channel; the two ships share their shape, so only the
  // shading can make up this amount.
  EXPECT_GT(meanDifference(litFrame, unlitFrame), 10);

  // The same lit ship with the light from below is darker on top.
  beginFrame({0.3f, -0.8f, 0.5f});
  // drawAt would bring back kEyeLight, so the frame is put together by hand. The placement has to
  // be the same as in drawAt, or the silhouettes would not match in meanDifference.
  placeObject(kNear, 90, 25);
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  lit->draw(testing::driverContext(0, {-m[1] * 0.8f, -m[5] * 0.8f, -m[9] * 0.8f, 0}), lengthSquared(kNear));
  EXPECT_GT(meanDifference(litFrame, readFrame()), 10);
}

TEST_F(ModelRenderTest, BumpMappedDrawDiffersFromThePlainOneOnTheSameSilhouette) {
  ModelHandle ship = load(testing::testShip(testing::bumpedHull(LayerLit)));
  // Without an uploaded bump texture the comparison below would say nothing about bump mapping; 0
  // is not the name of any texture that was created.
  ASSERT_NE(ship->materials[0]->bumpTexture.get(), nullptr);
  ASSERT_NE(ship->materials[0]->bumpTexture->name, 0u);
  settings.bump = false;
  const Frame plain = drawAt(*ship, kNear);
  settings.bump = true;
  const Frame bumped = drawAt(*ship, kNear);
  // The distance grows with the ship: a bounding radius of 2 gives 4 x 2 + 5 = 13.
  EXPECT_GT(meanDifference(plain, bumped), 4);
  // Far beyond the bump cut-off (bumpRatio x radius) the plain draw returns.
  const Vector3 far{0, 0, -(4 * ship->boundingRadius + 5)};
  settings.bump = false;
  const Frame farPlain = drawAt(*ship, far);
  settings.bump = true;
  // Exactly equal, not just close: past the cut-off both settings must lead to the same draw.
  EXPECT_EQ(drawAt(*ship, far).difference(farPlain), 0);
}

TEST_F(ModelRenderTest, BumpPathsAgreeWhicheverCombinerFormsTheLight) {
  ModelHandle ship = load(testing::testShip(testing::bumpedHull(LayerLit)));
  // Has to come before the loop, while glCaps still says what the fixture left there.
  const Frame reference = drawAt(*ship, kNear);  // ATI combine3 on llvmpipe
  ASSERT_GT(reference.coveredCount(), 100);
  struct Mask {
    const char* name;
    bool ati, nv4;
    int units;
  };
  // Each mask sets all three fields, so nothing carries over from the one before. With both flags
  // off, four units leave room for the ambient term on unit 2, while two units leave only a pass
  // of its own.
  for (const Mask& mask : {Mask{"combine4", false, true, 8}, Mask{"ambient on unit 2", false, false, 4},
                           Mask{"ambient pass", false, false, 2}, Mask{"two units", true, true, 2}}) {
    glCaps.hasAtiCombine3 = mask.ati;
    glCaps.hasNvCombine4 = mask.nv4;
    glCaps.textureUnits = mask.units;
    // The forms round at different points, so a mean of up to 3 steps in 255 counts as the same
    // picture.
    EXPECT_LT(meanDifference(reference, drawAt(*ship, kNear)), 3) << mask.name;
  }
}

// Two-layer materials: each drawn through the combine path and through the fixed-function passes.
ModelFileMaterial twoLayerMaterial(int32_t baseType, bool baseTextured, int32_t secondType, bool secondTextured,
                                   bool blend) {
  // The pulse times go to the base layer alone; a pulsing second layer keeps the defaults of the
  // file format. They matter only when the base type is LayerPulsing.
  ModelFileMaterial material;
  material.textureCoordinates = true;
  material.base.type = baseType;
  material.base.pulseOnTime = 1;
  material.base.pulseOffTime = 1;
  material.base.pulseMinimum = 0.3f;
  material.base.pulseShape = 2;
  if (baseTextured) {
    material.base.texture = kTestHullPicture;
  } else {
    material.base.color = {0.2f, 0.7f, 0.3f};
  }
  material.hasSecond = true;
  material.second.type = secondType;
  // The alpha picture is set in every case, so the share of the second layer varies over the hull
  // instead of being uniform.
  material.second.alpha = kTestAlphaPicture;
  material.second.blend = blend;
  if (secondTextured) {
    material.second.texture = kTestGlowPicture;
  } else {
    material.second.color = {0.9f, 0.4f, 0.1f};
  }
  return material;
}

// The combine path on all units is the reference; the fixed-function passes and the combine path
// on two units must both come close to it.
TEST_F(ModelRenderTest, TwoLayerPathsGiveTheSameMix) {
  struct Case {
    const char* name;
    ModelFileMaterial material;
  };
  const Case cases[] = {
      {"textured unlit, tinted alpha", twoLayerMaterial(LayerUnlit, true, LayerUnlit, false, true)},
      {"textured lit, textured", twoLayerMaterial(LayerLit, true, LayerUnlit, true, false)},
      {"pulsing colour, textured", twoLayerMaterial(LayerPulsing, false, LayerUnlit, true, true)},
      {"unlit, lit tint", twoLayerMaterial(LayerUnlit, true, LayerLit, false, false)},
      {"unlit, pulsing texture", twoLayerMaterial(LayerUnlit, true, LayerPulsing, true, true)},
      {"both lit", twoLayerMaterial(LayerLit, true, LayerLit, true, false)},
  };
  for (const Case& c : cases) {
    // The case's name becomes part of the file name, so the cache cannot hand back the model of an
    // earlier case.
    ModelHandle ship = load(testing::testShip(c.material), std::string("Ships/") + c.name + ".model");
    const Frame combined = drawAt(*ship, kNear);
    ASSERT_GT(combined.coveredCount(), 100) << c.name;
    const bool savedCombine = glCaps.hasTextureEnvCombine;
    glCaps.hasTextureEnvCombine = false;
    EXPECT_LT(meanDifference(combined, drawAt(*ship, kNear)), 3) << c.name;
    // Put back before the next draw, which is to test the combine path with fewer units and not
    // the fixed-function passes again.
    glCaps.hasTextureEnvCombine = savedCombine;
    const int savedUnits = glCaps.textureUnits;
    // With two units there is no unit 2, so a material with two lit layers cannot keep its
    // lighting there and needs another pass.
    glCaps.textureUnits = 2;
    EXPECT_LT(meanDifference(combined, drawAt(*ship, kNear)), 3) << c.name << " on two units";
    glCaps.textureUnits = savedUnits;
  }
}

TEST_F(ModelRenderTest, TwoLayerBumpPathsMatchTheirDefinition) {
  // The lit base under a second layer: D x B0 mixed with the unlit second layer. With the second layer fully
  // transparent where its alpha picture is clear, those pixels equal the single-layer bump draw.
  ModelHandle two = load(testing::testShip([] {
                           ModelFileMaterial m = twoLayerMaterial(LayerLit, true, LayerUnlit, true, true);
                           m.bumpHeight = testing::kTestHeightPicture;
                           m.bumpHeightScale = 6;
                           return m;
                         }()),
                         "Ships/two.model");
  ModelHandle one = load(testing::testShip(testing::bumpedHull(LayerLit)), "Ships/one.model");
  const Frame single = drawAt(*one, kNear);
  const Frame mixed = drawAt(*two, kNear);
  // Guards the comparisons below: if the second layer did not show at all, the paths would agree
  // without proving anything about the mix.
  EXPECT_GT(single.difference(mixed), 1000);
  // Whichever way the light term is formed, the mix stays the same.
  glCaps.hasAtiCombine3 = false;
  glCaps.hasNvCombine4 = false;
  EXPECT_LT(meanDifference(mixed, drawAt(*two, kNear)), 3);
  // Both combiner flags are still off here, so this draw has neither the one-unit forms nor a
  // third unit to work with.
  glCaps.textureUnits = 2;
  EXPECT_LT(meanDifference(mixed, drawAt(*two, kNear)), 3);
}

TEST_F(ModelRenderTest, GlowDrawsOnlyTheGlowLayer) {
  ModelFileMaterial glowing = testing::texturedHull(LayerLit);
  glowing.hasGlow = true;
  glowing.glow.texture = kTestGlowPicture;
  glowing.glow.type = LayerUnlit;
  ModelHandle withGlow = load(testing::testShip(glowing), "Ships/glow.model");
  ModelHandle without = load(testing::testShip(testing::texturedHull(LayerLit)), "Ships/plain.model");

  // The light argument goes unused: the glow pass is drawn without the light direction.
  const auto glowDraw = [](Model& m, Vector4, float d2) { m.drawGlow(testing::driverContext(0), d2); };
  const Frame glow = drawAt(*withGlow, kNear, glowDraw);
  const Frame plain = drawAt(*withGlow, kNear);
  EXPECT_GT(glow.coveredCount(), 10);
  // Black pixels do not count as covered, so only the glowing parts are counted and they must be
  // fewer than the pixels of the whole hull.
  EXPECT_LT(glow.coveredCount(), plain.coveredCount());
  for (int y = 0; y < glow.height; ++y) {
    for (int x = 0; x < glow.width; ++x) {
      // The glow picture is warm: red before green before blue.
      if (glow.covered(x, y)) {
        // Two steps of slack: a red of 100 still passes beside a blue of 102.
        EXPECT_GE(glow.at(x, y)[0] + 2, glow.at(x, y)[2]);
      }
    }
  }
  // Without a glow layer the glow pass is black (one whole-level list).
  EXPECT_TRUE(without->levels[0].wholeLevel[2]);
  EXPECT_EQ(drawAt(*without, kNear, glowDraw).coveredCount(), 0);
  EXPECT_FALSE(withGlow->levels[0].wholeLevel[2]);
  // A textured unlit glow layer is static: it lives in list 2.
  EXPECT_TRUE(withGlow->levels[0].groups[0].inList[2]);
  const Frame listed = drawAt(*withGlow, kNear, [](Model& m, Vector4, float d2) { m.drawGlowList(0, d2); });
  // The list was compiled from the same static layer, so the picture has to be identical to the
  // last bit.
  EXPECT_EQ(listed.difference(glow), 0);
}

TEST_F(ModelRenderTest, SolidColourAndUnlitDrawsCoverTheSameSilhouette) {
  ModelHandle ship = load(testing::testShip(testing::texturedHull(LayerLit)));
  const Frame plain = drawAt(*ship, kNear);
  const Frame solid = drawAt(*ship, kNear, [](Model& m, Vector4, float d2) { m.drawSolidColor(1, 0, 0, d2); });
  const Frame unlit = drawAt(*ship, kNear, [](Model& m, Vector4, float d2) {
    // White leaves the texture's colours as they are when the two are multiplied.
    glColor3f(1, 1, 1);
    m.drawUnlit(0, d2);
  });
  // The same triangles are filled whatever their colour, so the counts must be equal without any
  // margin.
  EXPECT_EQ(solid.coveredCount(), plain.coveredCount());
  EXPECT_EQ(unlit.coveredCount(), plain.coveredCount());
  int blueish = 0;
  for (int y = 0; y < solid.height; ++y) {
    for (int x = 0; x < solid.width; ++x) {
      if (!solid.covered(x, y)) continue;
      EXPECT_EQ(solid.at(x, y)[0], 255);
      EXPECT_EQ(solid.at(x, y)[1], 0);
      // The hull picture has a little more blue than red and green, unlit as it is.
      blueish += unlit.at(x, y)[2] > unlit.at(x, y)[0];
    }
  }
  EXPECT_GT(blueish, solid.coveredCount() / 2);
}

TEST_F(ModelRenderTest, LevelsOfDetailSwitchWithTheScaledDistance) {
  ModelFileMaterial green;
  green.base.type = LayerUnlit;
  green.base.color = {0, 1, 0};
  ModelFileMaterial red = green;
  red.base.color = {1, 0, 0};
  ModelFile file;
  // Two green materials and then two red ones. Adding 2 to the group materials of the second level
  // moves them from the green pair to the red pair, so the colour on screen tells which level was
  // drawn.
  file.materials = {green, green, red, red};
  file.levels.push_back(testing::testShipLevel(0, 12));
  file.levels.push_back(testing::testShipLevel(20, 6));
  for (ModelFileGroup& group : file.levels[1].groups) group.material += 2;
  ModelHandle ship = load(file);
  ASSERT_EQ(ship->levels.size(), 2u);
  // Sums the channels over the whole frame. A tie, such as an empty frame, gives '-', which
  // matches no expected colour.
  const auto dominant = [](const Frame& f) {
    long red = 0, green = 0;
    for (size_t i = 0; i < f.rgb.size(); i += 3) {
      red += f.rgb[i];
      green += f.rgb[i + 1];
    }
    return red > green ? 'r' : (green > red ? 'g' : '-');
  };
  struct Case {
    float distance;
    float lodFactor;
    char colour;
  };
  // The second level starts at 20, or 400 squared. With a factor of 0.2, a distance of 40 gives
  // 1600 x 0.2 = 320 and stays green, while 50 gives 2500 x 0.2 = 500 and turns red.
  for (const Case& c : {Case{10, 1, 'g'}, Case{19, 1, 'g'}, Case{21, 1, 'r'}, Case{40, 1, 'r'}, Case{40, 0.2f, 'g'},
                        Case{50, 0.2f, 'r'}}) {
    lodFactor = c.lodFactor;
    EXPECT_EQ(dominant(drawAt(*ship, {0, 0, -c.distance})), c.colour) << c.distance << " x " << c.lodFactor;
  }
}

TEST_F(ModelRenderTest, DisplayListsHoldWholeLevelsOnlyWhenEveryGroupIsPlain) {
  ModelHandle textured = load(testing::testShip(testing::texturedHull(LayerLit)), "Ships/textured.model");
  const ModelMesh& level = textured->levels[0];
  EXPECT_TRUE(level.wholeLevel[0]);
  EXPECT_NE(level.displayLists[0], 0u);
  // List 1 is for bump materials; with none in the model it is not created and its name stays 0.
  EXPECT_EQ(level.displayLists[1], 0u);
  for (const ModelGroup& group : level.groups) EXPECT_TRUE(group.inList[0]);
  // Drawn in white: the picture's own colours, lit.
  const Frame frame = drawAt(*textured, kNear);

  // One group with a plain colour is enough to deny the level its whole-level flag, although both
  // groups are still in list 0. The two flags answer different questions.
  ModelFile mixed = testing::testShip(testing::texturedHull(LayerLit));
  mixed.materials[1] = ModelFileMaterial();
  mixed.materials[1].base.color = {1, 0, 0};
  mixed.materials[1].base.type = LayerUnlit;
  ModelHandle partly = load(mixed, "Ships/mixed.model");
  const ModelMesh& mixedLevel = partly->levels[0];
  EXPECT_FALSE(mixedLevel.wholeLevel[0]);
  EXPECT_TRUE(mixedLevel.groups[0].inList[0]);
  EXPECT_TRUE(mixedLevel.groups[1].inList[0]);
  const Frame mixedFrame = drawAt(*partly, kNear);
  int red = 0;
  for (size_t i = 0; i < mixedFrame.rgb.size(); i += 3) {
    // An unlit pure red reaches the frame unchanged, so only exact matches count; the shaded
    // picture of the other group is not mistaken for it.
    red += mixedFrame.rgb[i] == 255 && mixedFrame.rgb[i + 1] == 0 && mixedFrame.rgb[i + 2] == 0;
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(frame.difference(mixedFrame), 0);

  // A bump material goes into list 1, which draws only while bump mapping is off.
  ModelHandle bumped = load(testing::testShip(testing::bumpedHull(LayerLit)), "Ships/bumped.model");
  EXPECT_EQ(bumped->levels[0].displayLists[0], 0u);
  EXPECT_TRUE(bumped->levels[0].wholeLevel[1]);
  // The static lists set no colour: their callers fade with their own.
  const Frame lists = drawAt(*bumped, kNear, [](Model& m, Vector4 l, float d2) {
    glColor3f(1, 1, 1);
    m.drawStaticLists(0, l, d2);
  });
  EXPECT_GT(lists.coveredCount(), 100);

  // After a video-mode change the names are forgotten and drawing still works through the groups.
  bumped->forgetDisplayLists();
  EXPECT_EQ(bumped->levels[0].displayLists[1], 0u);
  EXPECT_FALSE(bumped->levels[0].groups[0].inList[1]);
  // The lists show the plain look, so bump mapping has to be off for the draw through the groups
  // to be comparable.
  settings.bump = false;
  EXPECT_LT(meanDifference(lists, drawAt(*bumped, kNear)), 3);
  bumped->compileDisplayLists();
}

TEST_F(ModelRenderTest, ReflectionLayersSampleTheBackdropCubeMap) {
  Texture sky;
  // Stands in for a sky: each direction has its own colour, so a reflection that does not vary
  // would show up as a single colour.
  sky.buildNormalizationCubeMap(16);
  ModelFileMaterial mirror;
  mirror.base.type = LayerSkyReflection;
  ModelHandle ship = load(testing::testShip(mirror));
  // The material names no picture, yet the layer must not count as a plain colour: its colours
  // come from the cube map.
  EXPECT_FALSE(ship->materials[0]->layers[0].colorGiven);
  const Frame frame = drawAt(*ship, kNear, [&sky](Model& m, Vector4 light, float d2) {
    DrawContext context = testing::driverContext(0.25f, light);
    // The context only points at the texture, so sky must last until the frame is drawn; it is
    // released after that.
    context.skyCubeMap = &sky;
    m.draw(context, d2);
  });
  sky.release();
  ASSERT_GT(frame.coveredCount(), 100);
  // Directions vary over the hull, and so do the colours.
  int distinct = 0;
  // Compares the red of each pixel with that of the one before it, hence the start at the second
  // pixel. Steps at the edge of the silhouette count as well.
  for (size_t i = 3; i < frame.rgb.size(); i += 3) distinct += frame.rgb[i] != frame.rgb[i - 3];
  EXPECT_GT(distinct, 50);
}

// Bump mapping keeps a reflection following the hull: the normalisation cube map as the sky paints each
// direction its own hue, so the hull shows as many hues with bump mapping as without it.
TEST_F(ModelRenderTest, BumpMappedReflectionsFollowTheHullNormals) {
  Texture sky;
  sky.buildNormalizationCubeMap(16);
  ModelFileMaterial mirror = testing::bumpedHull(LayerSkyReflection);
  // Without the hull picture, the hues on the hull come from the reflection alone.
  mirror.base.texture.clear();
  ModelHandle ship = load(testing::testShip(mirror));
  const auto reflected = [&sky](Model& m, Vector4 light, float d2) {
    DrawContext context = testing::driverContext(0.25f, light);
    context.skyCubeMap = &sky;
    m.draw(context, d2);
  };
  // Covered pixels counted per hue (the colour over its brightness, in steps of a twentieth).
  const auto hues = [](const Frame& frame) {
    std::map<std::pair<int, int>, int> counts;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        if (!frame.covered(x, y)) continue;
        const uint8_t* p = frame.at(x, y);
        // The division below relies on covered pixels not being black.
        const float sum = p[0] + p[1] + p[2];
        // Brightness cancels out: (100, 60, 40) gives 10 and 6, and so does (50, 30, 20). Shading
        // from the bumps therefore does not add hues of its own.
        ++counts[{static_cast<int>(20 * p[0] / sum), static_cast<int>(20 * p[1] / sum)}];
      }
    }
    int distinct = 0;
    // A hue needs five pixels to count, so stray edge pixels do not raise the number.
    for (const auto& [hue, count] : counts) distinct += count >= 5;
    return distinct;
  };
  settings.bump = false;
  const Frame plain = drawAt(*ship, kNear, reflected);
  settings.bump = true;
  const Frame bumped = drawAt(*ship, kNear, reflected);
  sky.release();
  ASSERT_GT(bumped.coveredCount(), 100);
  const int plainHues = hues(plain);
  EXPECT_GT(plainHues, 10);
  EXPECT_GT(hues(bumped), plainHues / 2);
}

// The generated Earth ships, drawn as the game draws them.
class EarthShipRenderTest : public ModelRenderTest {
 protected:
  void SetUp() override {
    ModelRenderTest::SetUp();
    // The data set is generated anew and its files are put beside the test pictures, before
    // loadShips asks for them by name.
    DataSet dataSet(root());
    addEarthShips(dataSet);
    for (const auto& [name, bytes] : dataSet.files()) put(name, bytes);
  }
  std::vector<ModelHandle> loadShips() {
    std::vector<ModelHandle> ships;
    // All handles are acquired first, so one loadPending serves the whole list; the order follows
    // kEarthShipModels, which the test relies on to name each ship.
    for (const EarthShipModel& type : kEarthShipModels) ships.emplace_back(ResourceCache::acquireModel(type.modelFile));
    ResourceCache::loadPending();
    return ships;
  }
  // Far enough for the whole ship to fit the view.
  static Vector3 viewingPosition(const Model& ship) { return {0, 0, -2.2f * ship.boundingRadius}; }
  // Draws with the middle of the ship's box at the placed position.
  static std::function<void(Model&, Vector4, float)> centred(std::function<void(Model&, Vector4, float)> draw) {
    // The shift is applied after the placement, so it works along the model's own axes. The light
    // direction is unaffected by a translation, and d2 stays the distance of the placed point. The
    // returned function keeps its own copy of draw.
    return [draw](Model& m, Vector4 light, float d2) {
      const Vector3 middle = (m.boundsMinimum + m.boundsMaximum) * 0.5f;
      glTranslatef(-middle.x, -middle.y, -middle.z);
      draw(m, light, d2);
    };
  }
};

TEST_F(EarthShipRenderTest, EveryShipDrawsOnEveryPathMesaOffers) {
  const std::vector<ModelHandle> ships = loadShips();
  for (size_t i = 0; i < ships.size(); ++i) {
    Model& ship = *ships[i];
    SCOPED_TRACE(kEarthShipModels[i].modelFile);
    ASSERT_EQ(ship.levels.size(), 3u);
    const Vector3 at = viewingPosition(ship);
    const auto draw = centred([](Model& m, Vector4 light, float d2) { m.draw(testing::driverContext(0, light), d2); });
    const auto solidGreen = centred([](Model& m, Vector4, float d2) { m.drawSolidColor(0, 1, 0, d2); });
    const Frame bumped = drawAt(ship, at, draw);
    settings.bump = false;
    const Frame plain = drawAt(ship, at, draw);
    // Back on before the remaining draws and the next ship, whose first frame has to be the
    // bump-mapped one.
    settings.bump = true;
    const Frame glow =
        drawAt(ship, at, centred([](Model& m, Vector4, float d2) { m.drawGlow(testing::driverContext(0), d2); }));
    const Frame solid = drawAt(ship, at, solidGreen);
    const Frame unlit = drawAt(ship, at, centred([](Model& m, Vector4, float d2) {
                                 glColor3f(1, 1, 1);
                                 m.drawUnlit(0, d2);
                               }));
    EXPECT_GT(solid.coveredCount(), 500);
    // The silhouette is centred where the ship stands.
    const Vector2 centroid = solid.coveredCentroid();
    EXPECT_NEAR(centroid.x, kWindowWidth / 2.0f, kWindowWidth / 6.0f);
    EXPECT_NEAR(centroid.y, kWindowHeight / 2.0f, kWindowHeight / 6.0f);
    EXPECT_GT(bumped.difference(plain), 500);
    EXPECT_GT(plain.difference(unlit), 2000);
    EXPECT_GT(glow.coveredCount(), 0);
    EXPECT_LT(glow.coveredCount(), solid.coveredCount() / 2);

    // Each level of detail, forced at the same distance, covers about the same silhouette.
    for (int level = 0; level < 3; ++level) {
      const float squared = lengthSquared(at);
      // Makes the scaled distance land just past the wanted level's switch: 400 over 1600 gives a
      // factor of 0.250025 and a scaled value of 400.04. The extra ten-thousandth absorbs
      // rounding. A factor of 0 brings the scaled distance to 0, for the first level.
      lodFactor = level == 0 ? 0 : ship.levels[level].switchDistanceSquared / squared * 1.0001f;
      // Confirms the forced choice with the renderer's own function; otherwise a wrong level could
      // be compared without notice.
      ASSERT_EQ(chooseLevel(ship.levels, squared, lodFactor), level);
      const Frame frame = drawAt(ship, at, solidGreen);
      // Coarser levels may shift the outline, so the count may differ by 15 percent: 1000 pixels
      // allow 850 to 1150.
      EXPECT_NEAR(frame.coveredCount(), solid.coveredCount(), solid.coveredCount() * 0.15) << "level " << level;
      EXPECT_GT(ship.levels[level].triangleCount, 0u);
      if (level > 0) {
        EXPECT_LT(ship.levels[level].triangleCount, ship.levels[level - 1].triangleCount);
      }
    }
    // The next ship's first frames are to be drawn with the unscaled distance again.
    lodFactor = 1;
  }
}

}  // namespace
}  // namespace karvossa
