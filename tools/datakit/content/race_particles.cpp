#include "tools/datakit/content/race_particles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/vector.h"
#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

namespace {

constexpr int kSize = 64;
constexpr float kPi = 3.14159265f;

struct RaceLook {
  const char* name;
  Vector3 shot;     // tracers and pellets
  Vector3 missile;  // homing heads
};

const RaceLook kLooks[] = {
    {"Experimental", {0.85f, 0.88f, 0.95f}, {0.8f, 0.85f, 0.9f}},
    {"Earth", {1.0f, 0.82f, 0.35f}, {1.0f, 0.6f, 0.25f}},
    {"RizoRar", {1.0f, 0.42f, 0.12f}, {0.95f, 0.6f, 0.1f}},
    {"Duzevadod", {0.55f, 0.75f, 1.0f}, {0.75f, 0.85f, 1.0f}},
    {"Zurozaver", {0.3f, 1.0f, 0.95f}, {0.95f, 0.35f, 1.0f}},
};

uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

void put(Picture& picture, int x, int y, Vector3 colour, float alpha) {
  uint8_t* p = picture.at(x, y);
  p[0] = byte(colour.x);
  p[1] = byte(colour.y);
  p[2] = byte(colour.z);
  p[3] = byte(alpha);
}

// A round glow: a white core fading into the colour's halo, with an optional ring and rays (count 0 for none).
struct Glow {
  float core;  // radius of the white core, as a share of the half size
  float halo;  // falloff of the halo
  float ring;  // radius of a bright ring, 0 for none
  int rays;    // spikes around the core
  float rayLength;
};

Picture glowPicture(Vector3 colour, const Glow& g) {
  Picture picture(kSize, kSize, 4);
  const float half = kSize / 2.0f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - half) / half;
      const float dy = (static_cast<float>(y) + 0.5f - half) / half;
      const float r = std::sqrt(dx * dx + dy * dy);
      float halo = std::exp(-r * r / (g.halo * g.halo));
      if (g.ring > 0) halo += 0.6f * std::exp(-std::pow((r - g.ring) / 0.06f, 2.0f));
      if (g.rays > 0) {
        const float angle = std::atan2(dy, dx);
        const float spoke = std::pow(std::fabs(std::cos(angle * static_cast<float>(g.rays) / 2)), 24.0f);
        halo += 0.7f * spoke * std::exp(-r / g.rayLength);
      }
      const float core = std::exp(-r * r / (g.core * g.core));
      // The picture fades to nothing at its edge whatever the falloff.
      const float edge = std::clamp((1 - r) * 4, 0.0f, 1.0f);
      const float alpha = std::min(1.0f, (halo + core) * edge);
      const Vector3 tint = colour * (1 - core) + Vector3(1, 1, 1) * core;
      put(picture, x, y, tint, alpha);
    }
  }
  return picture;
}

// A beam seen across: a white-hot thread along the middle row inside a soft glow of the race's colour, fading
// to both edges, the same along its length except for a faint ripple that shows when the texture scrolls. The
// glow stays dim, as the beam is drawn additively and glows again in the glow pass.
Picture beamPicture(Vector3 colour, float width, float ripple) {
  Picture picture(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
    for (int x = 0; x < kSize; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSize;
      const float wave = 1 + ripple * std::sin(2 * kPi * (2 * u + 0.5f * v));
      const float glow = std::exp(-v * v / (width * width)) * wave;
      const float core = std::exp(-v * v / (0.04f * width * width));
      const float edge = std::clamp((1 - std::fabs(v)) * 6, 0.0f, 1.0f);
      const Vector3 tint = colour * (1 - core) + Vector3(1, 1, 1) * core;
      put(picture, x, y, tint, std::min(1.0f, (0.45f * glow + core) * edge));
    }
  }
  return picture;
}

}  // namespace

void addRaceParticles(DataSet& dataSet) {
  for (const RaceLook& look : kLooks) {
    const std::string stem = std::string("Images/Weapons/") + look.name + "/";
    dataSet.add(stem + "Projectile.png", encodePng(glowPicture(look.shot, {0.12f, 0.35f, 0, 0, 1})));
    dataSet.add(stem + "Scatter.png", encodePng(glowPicture(look.shot, {0.1f, 0.22f, 0, 4, 0.35f})));
    dataSet.add(stem + "HomingWeak.png", encodePng(glowPicture(look.missile, {0.14f, 0.3f, 0.45f, 0, 1})));
    dataSet.add(stem + "HomingStrong.png", encodePng(glowPicture(look.missile, {0.18f, 0.4f, 0.6f, 6, 0.45f})));
    dataSet.add(stem + "BeamFast.png", encodePng(beamPicture(look.shot, 0.2f, 0.05f)));
    dataSet.add(stem + "BeamMedium.png", encodePng(beamPicture(look.shot, 0.3f, 0.12f)));
    dataSet.add(stem + "BeamSlow.png", encodePng(beamPicture(look.missile, 0.45f, 0.25f)));
  }
}

}  // namespace karvossa
