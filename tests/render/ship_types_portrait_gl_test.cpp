#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/resource_locator.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "render/resource_handle.h"
#include "tests/render/gl_scene_fixture.h"
#include "tools/datakit/content/asteroid_rocks.h"
#include "tools/datakit/content/ship_type_models.h"
#include "tools/datakit/content/zurozaver_ships.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {
namespace {

// The line-up of every generated ship type, drawn from the build's data set the way the game draws them
// (colour pass, then the glow pass added on top) and saved as <build>/game/ship_types.png. The window is
// small, so the picture is put together from window-sized tiles of one frustum.
class ShipTypesPortraitTest : public testing::GLSceneTest {
 protected:
  static constexpr int kWidth = 1920;
  static constexpr int kHeight = 1080;

  void SetUp() override {
    GLSceneTest::SetUp();
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  }

  struct Cell {
    int x, y, width, height;  // in the picture, y from the bottom
  };

  // Draws the model into its cell, seen from the front left and above, its bounding sphere fitted to the
  // cell's narrower side and magnified by zoom (long ships can take more).
  void drawCell(Model& model, const Cell& cell, float yaw, float pitch, float zoom) {
    const float fovY = 20;
    const float top = std::tan(fovY * 3.14159265f / 360);
    // Framed on the mean of its surface points, which keeps the bulk of the ship in the middle.
    Vector3 centre;
    for (uint32_t v = 0; v < model.vertexCount(); ++v)
      centre += model.vertices()[v] / static_cast<float>(model.vertexCount());
    float radius = 0;
    for (uint32_t v = 0; v < model.vertexCount(); ++v) radius = std::max(radius, length(model.vertices()[v] - centre));
    const float aspect = static_cast<float>(cell.width) / static_cast<float>(cell.height);
    // The bounding sphere fits the narrower side of the cell.
    const float distance = radius / std::sin(std::atan(top * std::min(1.0f, aspect))) / zoom;
    const float near = distance * 0.05f;
    for (int ty = 0; ty < cell.height; ty += kWindowHeight) {
      for (int tx = 0; tx < cell.width; tx += kWindowWidth) {
        beginFrame(kLight);
        glClearColor(0.015f, 0.02f, 0.045f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const float right = top * aspect * near;
        const float up = top * near;
        const auto at = [](float from, float to, float share) { return from + (to - from) * share; };
        glFrustum(at(-right, right, static_cast<float>(tx) / cell.width),
                  at(-right, right, static_cast<float>(tx + kWindowWidth) / cell.width),
                  at(-up, up, static_cast<float>(ty) / cell.height),
                  at(-up, up, static_cast<float>(ty + kWindowHeight) / cell.height), near, distance * 4);
        glMatrixMode(GL_MODELVIEW);
        placeObject({0, 0, -distance}, yaw, pitch);
        glTranslatef(-centre.x, -centre.y, -centre.z);
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        const Vector4 light(m[0] * kLight.x + m[1] * kLight.y + m[2] * kLight.z,
                            m[4] * kLight.x + m[5] * kLight.y + m[6] * kLight.z,
                            m[8] * kLight.x + m[9] * kLight.y + m[10] * kLight.z, 0);
        model.draw(testing::driverContext(0.3f, light), distance * distance);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthFunc(GL_LEQUAL);
        model.drawGlow(testing::driverContext(0.3f), distance * distance);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        const testing::Frame tile = readFrame();
        for (int y = 0; y < kWindowHeight && ty + y < cell.height; ++y) {
          for (int x = 0; x < kWindowWidth && tx + x < cell.width; ++x) {
            std::copy_n(tile.at(x, y), 3, picture_.at(cell.x + tx + x, kHeight - 1 - (cell.y + ty + y)));
          }
        }
      }
    }
  }

  // Pixels of the cell brighter than the background, and their mean position relative to the cell.
  struct Coverage {
    int count = 0;
    float meanX = 0;
    float meanY = 0;
  };
  Coverage coverage(const Cell& cell) {
    Coverage c;
    for (int y = 0; y < cell.height; ++y) {
      for (int x = 0; x < cell.width; ++x) {
        const uint8_t* p = picture_.at(cell.x + x, kHeight - 1 - (cell.y + y));
        if (p[0] + p[1] + p[2] <= 40) continue;
        ++c.count;
        c.meanX += static_cast<float>(x);
        c.meanY += static_cast<float>(y);
      }
    }
    if (c.count) {
      c.meanX /= static_cast<float>(c.count * cell.width);
      c.meanY /= static_cast<float>(c.count * cell.height);
    }
    return c;
  }

  void save(const char* name) {
    const std::vector<uint8_t> png = encodePng(picture_);
    FILE* file = std::fopen((std::string(KARVOSSA_GAME_DIR "/") + name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
  }

  // The model fills a good part of its frame, around its middle.
  void expectFramed(const Cell& cell, const std::string& what) {
    const Coverage c = coverage(cell);
    const int area = cell.width * cell.height;
    EXPECT_GT(c.count, area / 20) << what;
    EXPECT_LT(c.count, area * 9 / 10) << what;
    EXPECT_NEAR(c.meanX, 0.5f, 0.2f) << what;
    EXPECT_NEAR(c.meanY, 0.5f, 0.2f) << what;
  }

  static constexpr Vector3 kLight{-0.4f, 0.75f, 0.55f};
  Picture picture_{kWidth, kHeight, 3};
};

TEST_F(ShipTypesPortraitTest, EveryTypeInItsClassRow) {
  // Capital ships across the top, cruisers and starships below them, the fighters along the bottom.
  const std::vector<std::vector<int>> rows = {{0, 8}, {6, 7, 9, 10, 11}, {1, 2, 3, 4, 5, 15, 12, 13}};
  const int rowHeights[] = {400, 340, 340};
  std::vector<const ShipTypeModel*> ships;
  std::vector<Cell> cells;
  int top = kHeight;
  for (size_t r = 0; r < rows.size(); ++r) {
    top -= rowHeights[r];
    const int count = static_cast<int>(rows[r].size());
    for (int i = 0; i < count; ++i) {
      ships.push_back(&shipTypeModel(rows[r][static_cast<size_t>(i)]));
      cells.push_back({i * kWidth / count, top, kWidth / count, rowHeights[r]});
    }
  }
  std::vector<ModelHandle> models;
  for (const ShipTypeModel* ship : ships) models.emplace_back(ResourceCache::acquireModel(ship->modelFile));
  ResourceCache::loadPending();
  for (size_t i = 0; i < models.size(); ++i) {
    const bool capital = i < rows[0].size();
    drawCell(*models[i].get(), cells[i], -35, capital ? 22 : 28, capital ? 2.0f : 1.25f);
  }
  save("ship_types.png");
  for (size_t i = 0; i < cells.size(); ++i) expectFramed(cells[i], ships[i]->typeName);
}

TEST_F(ShipTypesPortraitTest, AsteroidsAndTheMineSideBySide) {
  std::vector<ModelHandle> models;
  std::vector<std::string> names;
  for (const AsteroidModel& asteroid : kAsteroidModels) names.push_back(asteroid.modelFile);
  names.push_back(kZurozaverMineModel);
  for (const std::string& name : names) models.emplace_back(ResourceCache::acquireModel(name));
  ResourceCache::loadPending();
  // The three larger rocks across the top, the two smaller ones and the mine below them.
  const std::vector<Cell> cells = {{0, 540, 640, 540}, {640, 540, 640, 540}, {1280, 540, 640, 540},
                                   {0, 0, 640, 540},   {640, 0, 640, 540},   {1280, 0, 640, 540}};
  const int order[] = {2, 3, 4, 0, 1, 5};
  for (size_t i = 0; i < cells.size(); ++i) drawCell(*models[order[i]].get(), cells[i], -30, 20, 1.1f);
  save("asteroids_and_mine.png");
  for (size_t i = 0; i < cells.size(); ++i) expectFramed(cells[i], names[order[i]]);
}

}  // namespace
}  // namespace karvossa
