// A fixture for drawing tests: one SDL OpenGL window for the whole test program (probed and in the
// program's default state), the data-root scratch directory, and helpers to set up a camera, a light and
// to read the frame back. Each test starts from a cleared frame and gets glCaps restored afterwards, so
// tests may mask capabilities to reach the paths the driver would not take.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/vector.h"
#include "render/draw_context.h"
#include "render/gl_caps.h"
#include "tests/render/data_root_fixture.h"

namespace karvossa::testing {

// A frame read back from the window, bottom row first as OpenGL gives it.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  bool covered(int x, int y) const {
    const uint8_t* p = at(x, y);
    return p[0] > 8 || p[1] > 8 || p[2] > 8;
  }
  int coveredCount() const;
  // Mean position of the covered pixels (window coordinates); (-1, -1) when none.
  Vector2 coveredCentroid() const;
  // Sum of absolute channel differences to another frame of the same size.
  long difference(const Frame& other) const;
  // Writes the frame as a PNG (top row first).
  void savePng(const std::string& path) const;
};

// A rectangle in normalised device coordinates.
struct ScreenRect {
  float x0, y0, x1, y1;
};
// Fills it in one colour through the current matrices.
void fillScreenRect(const ScreenRect& r, float red, float green, float blue);

// What the World hands a model draw, on the driver as the test has masked glCaps: no cube maps unless given.
DrawContext driverContext(float time, Vector4 light = {0, 1, 0, 0});

class GLSceneTest : public DataRootTest {
 protected:
  static constexpr int kWindowWidth = 160;
  static constexpr int kWindowHeight = 120;

  void SetUp() override;
  void TearDown() override;

  // Clears the frame, sets a 60-degree perspective and puts light 0 at the direction given in eye space.
  void beginFrame(Vector3 lightDirection = {0.3f, 0.8f, 0.5f});
  // Sets the model-view matrix to an object at the eye-space position, turned by yaw and pitch (degrees).
  void placeObject(Vector3 position, float yawDegrees = 0, float pitchDegrees = 0);
  Frame readFrame() const;
  // The window position of an eye-space point through the current matrices.
  Vector2 project(Vector3 point) const;

 private:
  GLCapabilities savedCaps_;
  bool savedBump_ = true;
  float savedLodFactor_ = 0;
  float savedBumpRatio_ = 0;
};

}  // namespace karvossa::testing
