// The light of a turning preview: it comes from the model's top, whatever the turn, so a face turned up is lit
// and a face turned to the viewer gets only the ambient light.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/resource_locator.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "tests/support/file_fixtures.h"
#include "tests/ui/menu_screen_fixture.h"
#include "tools/datakit/formats/model_writer.h"
#include "ui/model_preview.h"

namespace karvossa {
namespace {

using testing::UiFrame;

constexpr Rect kPreview{192, 144, 832, 624};

// Seen at no turn: below, a face upright towards the viewer; above it, a face sloping back, turned up as much
// as towards the viewer. One white lit material.
ModelFile steppedFront() {
  ModelFileLevel level;
  level.positions = {{-0.5f, -0.5f, 0.3f}, {-0.5f, 0, 0.3f},     {0.5f, -0.5f, 0.3f},
                     {0.5f, 0, 0.3f},      {-0.5f, 0.5f, -0.2f}, {0.5f, 0.5f, -0.2f}};
  ModelFileGroup group;
  group.positionIndices = {0, 1, 2, 2, 1, 3, 1, 4, 3, 3, 4, 5};
  level.groups = {group};
  return {{ModelFileMaterial{}}, {level}};
}

class ModelPreviewTest : public testing::MenuScreenTest {
 protected:
  static void SetUpTestSuite() {
    MenuScreenTest::SetUpTestSuite();
    models.emplace();
    const std::vector<uint8_t> bytes = writeModelFile(steppedFront());
    testing::writeBytes(models->at("Models/stepped.model"), std::string(bytes.begin(), bytes.end()));
    addSearchRoot(models->path());
    model.reset(ResourceCache::acquireModel("Models/stepped.model"));
    ResourceCache::loadPending();
  }
  static void TearDownTestSuite() {
    model.release();
    MenuScreenTest::TearDownTestSuite();
    models.reset();
  }

  static inline std::optional<testing::ScratchDirectory> models;
  static inline ModelHandle model;
};

TEST_F(ModelPreviewTest, TheLightComesFromTheModelsTopAtEveryTurn) {
  // The fold between the faces lies near the middle of the rect.
  const int middle = (kPreview.y0 + kPreview.y1) / 2;
  const Rect upper{kPreview.x0, kPreview.y0, kPreview.x1, middle - 32};
  const Rect lower{kPreview.x0, middle + 32, kPreview.x1, kPreview.y1};
  // Turned 30 degrees either way and not at all.
  for (float seconds : {-0.6f, 0.0f, 0.6f}) {
    beginScreen();
    drawModelPreview(*model, kPreview, seconds, false);
    const UiFrame frame = endScreen();
    EXPECT_GT(frame.litCount(upper, 100), 20000) << "the face turned up, at " << seconds << " s";
    EXPECT_GT(frame.litCount(lower, 0), 20000) << "the face turned to the viewer is there, at " << seconds << " s";
    EXPECT_EQ(frame.litCount(lower, 40), 0) << "and lit by the ambient light only, at " << seconds << " s";
  }
}

}  // namespace
}  // namespace karvossa
