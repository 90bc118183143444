// The frame cost of 500 camera-facing, textured, additively blended particles at 1024 x 768, moved and spun
// every frame, beside a plain clear. Needs an X display (Xvfb is fine).
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/random.h"
#include "bench/bench_window.h"
#include "render/particle_system.h"
#include "render/texture.h"

namespace karvossa::bench {
namespace {

constexpr int kParticles = 500;

// A soft round spot, bright in the middle.
void buildSpotTexture(Texture& texture) {
  constexpr int kSize = 32;
  std::vector<uint8_t> texels(kSize * kSize * 3);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float fall = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
      for (int c = 0; c < 3; ++c) texels[(y * kSize + x) * 3 + c] = static_cast<uint8_t>(255 * fall * fall);
    }
  }
  texture.create(GL_TEXTURE_2D, kSize, kSize, Texture::NoMipmaps);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kSize, kSize, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
  texture.applySampling();
}

// A cloud of sparks in front of the camera that live through the whole run.
void fillSparkCloud(ParticleSystem& cloud) {
  Random random(7);
  for (int i = 0; i < kParticles; ++i) {
    Particle* p = cloud.allocate();
    p->position = {random.signedUnit() * 30, random.signedUnit() * 20, -20 - 60 * random.unsignedUnit()};
    p->velocity = {random.signedUnit(), random.signedUnit(), random.signedUnit()};
    p->color = {1, 0.6f + 0.4f * random.unsignedUnit(), 0.3f, 1};
    p->size = 0.5f + 1.5f * random.unsignedUnit();
    p->expiry = 1e9f;
    p->spinMode = static_cast<uint32_t>(i % 7);
  }
}

void BM_Particles(benchmark::State& state) {
  if (!openBenchWindow()) {
    state.SkipWithError("no OpenGL window (is DISPLAY set?)");
    return;
  }
  Texture spot;
  buildSpotTexture(spot);
  ParticleSystem cloud(0, kParticles);
  fillSparkCloud(cloud);
  float now = 0;
  for (auto _ : state) {
    glViewport(0, 0, kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(verticalFieldOfView(), static_cast<double>(kWidth) / kHeight, 0.2, 2000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    now += 1.0f / 60;
    cloud.advance(now);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, spot.name);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    cloud.draw(Matrix3(1));
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    finishFrame();
  }
  countFrames(state);
}

BENCHMARK(BM_PlainClear)->Apply(measuredRuns);
BENCHMARK(BM_Particles)->Apply(measuredRuns);

}  // namespace
}  // namespace karvossa::bench
