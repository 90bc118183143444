#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/resource_locator.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "render/resource_handle.h"
#include "tests/render/gl_scene_fixture.h"
#include "tools/datakit/content/earth_ships.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {
namespace {

// The line-up of the seven generated Earth ships, drawn from the build's data set the way the game
// draws them (colour pass, then the glow pass added on top) and saved as <build>/game/earth_ships.png.
// The window is small, so the picture is put together from window-sized tiles of one frustum.
class EarthShipsPortraitTest : public testing::GLSceneTest {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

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

  static constexpr Vector3 kLight{-0.4f, 0.75f, 0.55f};
  Picture picture_{kWidth, kHeight, 3};
};

TEST_F(EarthShipsPortraitTest, SevenShipsSideBySide) {
  std::vector<ModelHandle> models;
  for (const EarthShipModel& ship : kEarthShipModels) models.emplace_back(ResourceCache::acquireModel(ship.modelFile));
  ResourceCache::loadPending();

  // The carrier across the top, the six fighters in a row below it.
  std::vector<Cell> cells = {{0, 300, kWidth, 420}};
  for (int i = 0; i < 6; ++i) cells.push_back({i * kWidth / 6, 0, kWidth / 6, 300});
  drawCell(*models[0].get(), cells[0], -35, 22, 2.2f);
  for (size_t i = 1; i < models.size(); ++i) drawCell(*models[i].get(), cells[i], -40, 28, 1.25f);
  const std::vector<uint8_t> png = encodePng(picture_);
  FILE* file = std::fopen(KARVOSSA_GAME_DIR "/earth_ships.png", "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(png.data(), 1, png.size(), file);
  std::fclose(file);

  for (size_t i = 0; i < cells.size(); ++i) {
    const Coverage c = coverage(cells[i]);
    const int area = cells[i].width * cells[i].height;
    // Each ship fills a good part of its frame, around its middle.
    EXPECT_GT(c.count, area / 20) << kEarthShipModels[i].typeName;
    EXPECT_LT(c.count, area * 9 / 10) << kEarthShipModels[i].typeName;
    EXPECT_NEAR(c.meanX, 0.5f, 0.2f) << kEarthShipModels[i].typeName;
    EXPECT_NEAR(c.meanY, 0.5f, 0.2f) << kEarthShipModels[i].typeName;
  }
}

}  // namespace
}  // namespace karvossa
