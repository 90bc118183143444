/*
 * Draws an EffectList into a real GL window and checks the order of its passes, the GL state
 * around them and the resulting pixels. The test drawables and the batch drawer append to one
 * shared log, so a single comparison covers the whole sequence of calls. A frame is built in a
 * fixed order: set the view, add the items, sort the transparent ones, then draw.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/draw_context.h"
#include "render/drawable.h"
#include "render/effect_list.h"
#include "tests/render/gl_scene_fixture.h"

namespace karvossa {
namespace {

// Logs its passes and the pass state it finds, and covers the middle of the window at its depth with its colour
// (blended over what is there when translucent).
class SquareDrawable final : public Drawable {
 public:
  SquareDrawable(std::string name, Vector3 position, Vector4 colour, std::vector<std::string>* log)
      : name(std::move(name)), position(position), colour_(colour), log_(log) {}

  void draw(const DrawContext&) override {
    log_->push_back(name);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    // Records the state the list prepared before this method changes any of it: blending on, depth
    // writes off and culling off together mark the transparent pass.
    sawTransparentState = glIsEnabled(GL_BLEND) && !depthWrites && !glIsEnabled(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);  // left on: the opaque pass must restore it
    // Has an effect only while blending is enabled, so the opaque square overwrites what is there
    // whatever its alpha.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(colour_.x, colour_.y, colour_.z, colour_.w);
    // The half width equals the distance, so at z = -20 the square spans -20 to 20 and under a
    // perspective view all squares in front look equally large. Only z is used: the sideways
    // positions of the tie squares affect sorting input, not where they are drawn.
    const float size = -position.z;
    glBegin(GL_QUADS);
    glVertex3f(-size, -size, position.z);  // clockwise: the front face
    glVertex3f(-size, size, position.z);
    glVertex3f(size, size, position.z);
    glVertex3f(size, -size, position.z);
    glEnd();
  }
  void drawGlow(const DrawContext&) override { log_->push_back(name + " glow"); }

  std::string name;
  Vector3 position;
  bool sawTransparentState = false;

 private:
  Vector4 colour_;
  // Borrowed from the test, which has to keep the log alive as long as the drawable is used.
  std::vector<std::string>* log_;
};

// Turns each batch call into one log line holding the number of projectiles in the chain, without
// drawing anything.
class RecordingBatchDrawer final : public ProjectileBatchDrawer {
 public:
  explicit RecordingBatchDrawer(std::vector<std::string>* log) : log_(log) {}

  void drawShellBatch(BatchedProjectile* head, int race, const DrawContext&) override {
    log_->push_back("shells of race " + std::to_string(race) + " " + describe(head));
  }
  void drawBoltBatch(BatchedProjectile* head, const DrawContext&) override {
    log_->push_back("bolts " + describe(head));
  }
  void drawSawtoothBatch(BatchedProjectile* head, const DrawContext&) override {
    log_->push_back("sawtooth " + describe(head));
  }
  void drawOverheatBatch(BatchedProjectile* head, const DrawContext&) override {
    log_->push_back("overheat " + describe(head));
  }

 private:
  static std::string describe(const BatchedProjectile* head) {
    int count = 0;
    // A null head is an empty batch and gives 0.
    for (; head; head = head->nextInBatch) ++count;
    return std::to_string(count);
  }
  std::vector<std::string>* log_;
};

class EffectListTest : public testing::GLSceneTest {};

TEST_F(EffectListTest, DrawsOpaqueThenTransparentFarthestFirstThenTheBatches) {
  std::vector<std::string> log;
  SquareDrawable red("red", {0, 0, -20}, {1, 0, 0, 1}, &log);
  SquareDrawable green("green", {0, 0, -15}, {0, 1, 0, 0.5f}, &log);
  SquareDrawable blue("blue", {0, 0, -10}, {0, 0, 1, 0.5f}, &log);
  SquareDrawable tieFirst("tie first", {40, 0, -12}, {0, 0, 0, 0}, &log);
  SquareDrawable tieSecond("tie second", {-40, 0, -12}, {0, 0, 0, 0}, &log);
  SquareDrawable behind("behind", {0, 0, 5}, {0, 0, 0, 0}, &log);
  BatchedProjectile shellA, shellB, shellC, bolt;
  RecordingBatchDrawer batches(&log);

  EffectList list;
  list.setBatchDrawer(&batches);
  // Comes before the adding, because setting a view empties the lists. The angle is in radians.
  list.setView({Vector3(), Matrix3()}, 0.5f);
  list.addOpaque(&red);
  // The depths are 10, 12, 15, -5 and 12, added out of order so that only sorting can produce the
  // expected sequence. The tie squares lie far to the side and one square lies behind the eye, yet
  // all are kept: adding does not cull.
  for (SquareDrawable* d : {&blue, &tieFirst, &green, &behind, &tieSecond}) list.addTransparent(d, d->position);
  list.addShell(3, &shellA);
  list.addShell(1, &shellB);
  list.addShell(3, &shellC);
  list.addBolt(2, &bolt);
  list.sortTransparent();

  beginFrame();
  glEnable(GL_DEPTH_TEST);
  const DrawContext context = testing::driverContext(0);
  // The glow passes run before the colour passes here, and the transparent glow already needs the
  // sorted order.
  list.drawOpaqueGlow(context);
  list.drawTransparentGlow(context);
  list.drawOpaque(context);
  EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
  list.drawTransparent(context);

  // Of two equal depths, the one added later is drawn first. Shells come by ascending race with no
  // call for races without shells, while the sawtooth and overheat batches are called even when
  // empty.
  const std::vector<std::string> expected = {"red glow",
                                             "green glow",
                                             "tie second glow",
                                             "tie first glow",
                                             "blue glow",
                                             "behind glow",
                                             "red",
                                             "green",
                                             "tie second",
                                             "tie first",
                                             "blue",
                                             "behind",
                                             "shells of race 1 1",
                                             "shells of race 3 2",
                                             "bolts 1",
                                             "sawtooth 0",
                                             "overheat 0"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(red.sawTransparentState);
  // The flag was false from the start, so this also proves that the square was drawn.
  EXPECT_TRUE(green.sawTransparentState);
  EXPECT_TRUE(blue.sawTransparentState);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_TRUE(depthWrites);

  // Blue blended over green over red: the order shows in the colour.
  const testing::Frame frame = readFrame();
  const uint8_t* middle = frame.at(kWindowWidth / 2, kWindowHeight / 2);
  // Green at half alpha over red gives (0.5, 0.5, 0), and blue at half alpha over that gives
  // (0.25, 0.25, 0.5), or 64, 64, 128. Blending blue before green would give 64, 128, 64 instead.
  // The squares with alpha 0 change nothing, and the tolerance absorbs rounding in each blend.
  EXPECT_NEAR(middle[0], 64, 2);
  EXPECT_NEAR(middle[1], 64, 2);
  EXPECT_NEAR(middle[2], 128, 2);
  // The transparent squares switched this on again after the check above.
  glDisable(GL_NORMALIZE);
}

TEST_F(EffectListTest, AnEmptyTransparentListDrawsOnlyTheBatches) {
  std::vector<std::string> log;
  RecordingBatchDrawer batches(&log);
  EffectList list;
  list.setBatchDrawer(&batches);
  list.setView({Vector3(), Matrix3()}, 0.5f);
  BatchedProjectile overheat;
  list.addOverheat(&overheat);
  list.sortTransparent();
  beginFrame();
  list.drawTransparent(testing::driverContext(0));
  // Without bolts there is no bolt call at all, unlike the sawtooth call with its count of 0.
  EXPECT_EQ(log, (std::vector<std::string>{"sawtooth 0", "overheat 1"}));
  EXPECT_EQ(readFrame().coveredCount(), 0);
}

}  // namespace
}  // namespace karvossa
