#include "tools/datakit/content/mission_pictures.h"

#include <string>

#include "base/random.h"
#include "tools/datakit/content/painted_scene.h"
#include "tools/datakit/content/space_painting.h"

namespace karvossa {

namespace {

constexpr int kW = kMissionPictureWidth;
constexpr int kH = kMissionPictureHeight;
constexpr Vector3 kEarthHull{0.5f, 0.5f, 0.46f};
constexpr Vector3 kEarthEngine{1, 0.8f, 0.5f};
constexpr Vector3 kEarthTracer{1, 0.85f, 0.3f};

void paintSquad(PaintedScene& scene, Vector2 lead, float scale, bool facingLeft, uint32_t seed) {
  const Vector2 offsets[] = {{0, 0}, {-28, -18}, {-30, 20}};
  for (int i = 0; i < 3; ++i) {
    const Vector2 offset = offsets[i] * (facingLeft ? -scale : scale) * 2.5f;
    paintShip(scene, {HullKind::EarthFighter, lead + offset, scale, facingLeft}, kEarthHull, kEarthEngine,
              seed + static_cast<uint32_t>(i));
  }
}

// The squad's yellow tracers, side by side: the first from `from`, each `reach` long.
void paintVolley(PaintedScene& scene, Vector2 from, int count, Vector2 reach) {
  for (int i = 0; i < count; ++i) {
    const Vector2 start = from + Vector2(8, 6) * static_cast<float>(i);
    paintTracer(scene, start, start + reach, kEarthTracer);
  }
}

// The final battle: a RizoRar cruiser in its amber plasma, the squad's tracers on its flank.
Picture paintRizoRarStrike() {
  PaintedScene scene(kW, kH);
  paintSky(scene, 0xA1u, {0.22f, 0.06f, 0.04f}, {0.2f, 0.12f, 0.05f}, 0.9f, 220);
  paintAsteroid(scene, {40, 200}, 30, 0xA2u);
  paintShip(scene, {HullKind::RizoRar, {205, 110}, 2.2f, true}, {0.5f, 0.12f, 0.08f}, {1.2f, 0.45f, 0.15f}, 0xA3u);
  // Amber plasma from the cruiser, yellow tracers from the squad, a hit on its flank.
  paintTracer(scene, {150, 112}, {120, 140}, {1.2f, 0.5f, 0.1f});
  paintTracer(scene, {170, 95}, {128, 80}, {1.2f, 0.5f, 0.1f});
  paintVolley(scene, {100, 168}, 4, {40, -28});
  paintExplosion(scene, {196, 128}, 10, 0xA4u);
  paintSquad(scene, {80, 185}, 0.32f, false, 0xA5u);
  return scene.develop(0.7f, 6, 0.5f, 0xA6u);
}

// The first battle: one Duzevadod cruiser, heavy bronze slabs throwing cold blue-white plasma at the squad.
Picture paintDuzevadodCruiser() {
  PaintedScene scene(kW, kH);
  paintSky(scene, 0xB1u, {0.05f, 0.1f, 0.16f}, {0.08f, 0.12f, 0.08f}, 0.8f, 200);
  paintShip(scene, {HullKind::Duzevadod, {215, 95}, 1.5f, true}, {0.32f, 0.26f, 0.16f}, {0.6f, 0.8f, 1.2f}, 0xB4u);
  paintTracer(scene, {150, 100}, {110, 125}, {0.6f, 0.8f, 1.3f});
  paintTracer(scene, {170, 120}, {120, 150}, {0.6f, 0.8f, 1.3f});
  paintVolley(scene, {95, 150}, 3, {45, -30});
  paintExplosion(scene, {200, 112}, 8, 0xB8u);
  paintSquad(scene, {70, 160}, 0.3f, false, 0xB7u);
  return scene.develop(0.7f, 6, 0.5f, 0xB9u);
}

// The second battle: Zurozaver crystal ships among the asteroids, sweeping cyan and magenta beams.
Picture paintZurozaverField() {
  PaintedScene scene(kW, kH);
  paintSky(scene, 0xC1u, {0.16f, 0.06f, 0.22f}, {0.04f, 0.14f, 0.18f}, 0.9f, 200);
  paintLitPlanet(scene, {250, 300}, 160, 14, {-0.3f, -1}, {0.6f, 0.4f, 0.9f});
  Random random(0xB2u);
  for (int i = 0; i < 8; ++i) {
    const Vector2 at(random.unsignedUnit() * kW, random.unsignedUnit() * kH * 0.8f);
    paintAsteroid(scene, at, 5 + random.unsignedUnit() * 12, 0xB3u + static_cast<uint32_t>(i));
  }
  const Vector3 crystal{0.28f, 0.5f, 0.52f};
  const Vector3 glowCyan{0.4f, 1.0f, 1.1f};
  paintShip(scene, {HullKind::Zurozaver, {235, 90}, 1.5f, true}, crystal, glowCyan, 0xC2u);
  paintShip(scene, {HullKind::Zurozaver, {280, 45}, 0.7f, true}, crystal, glowCyan, 0xC3u);
  paintBeam(scene, {165, 92}, {70, 150}, 1.1f, {0.3f, 1.0f, 1.1f});
  paintBeam(scene, {250, 48}, {90, 60}, 0.8f, {1.0f, 0.3f, 0.9f});
  paintExplosion(scene, {72, 150}, 8, 0xC4u);
  paintAsteroid(scene, {40, 215}, 30, 0xB6u);
  paintSquad(scene, {95, 190}, 0.28f, false, 0xC5u);
  return scene.develop(0.6f, 6, 0.6f, 0xC6u);
}

Picture paintPortalEmergence() {
  PaintedScene scene(kW, kH);
  paintSky(scene, 0xD1u, {0.1f, 0.05f, 0.2f}, {0.2f, 0.04f, 0.08f}, 1.0f, 180);
  paintPortal(scene, {200, 110}, {85, 95}, {0.7f, 0.3f, 1.0f}, 0xD2u);
  // The prow of something far larger than a cruiser, only its front out of the portal yet.
  paintHull(scene, {{200, 60}, {150, 72}, {105, 100}, {96, 118}, {120, 140}, {200, 158}}, {0.14f, 0.12f, 0.16f}, 0xD3u,
            {0.9f, 0.3f, 0.9f});
  scene.glow({104, 110}, 10, {1.0f, 0.2f, 0.8f});
  paintShip(scene, {HullKind::Carrier, {70, 205}, 1.0f}, {0.42f, 0.42f, 0.38f}, kEarthEngine, 0xD4u);
  paintSquad(scene, {45, 160}, 0.22f, false, 0xD5u);
  return scene.develop(0.6f, 8, 0.6f, 0xD6u);
}

}  // namespace

Picture paintMissionPicture(int offer) {
  using Painter = Picture (*)();
  // Offer i is the campaign's battle of stage i: the Duzevadod cruiser, the Zurozaver in the asteroids, then
  // the RizoRar fleet.
  static constexpr Painter kOffers[] = {paintDuzevadodCruiser, paintZurozaverField, paintRizoRarStrike,
                                        paintPortalEmergence};
  return kOffers[offer]();
}

void addMissionPictures(DataSet& dataSet) {
  const char* const letters[] = {"A", "B", "C", "X"};
  for (int offer = 0; offer < 4; ++offer)
    dataSet.add(std::string("Images/Menu/Mission") + letters[offer] + ".png", encodePng(paintMissionPicture(offer)));
}

}  // namespace karvossa
