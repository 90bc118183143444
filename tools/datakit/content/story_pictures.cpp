#include "tools/datakit/content/story_pictures.h"

#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "base/random.h"
#include "tools/datakit/content/noise_field.h"
#include "tools/datakit/content/room_renderer.h"
#include "tools/datakit/content/space_painting.h"

namespace karvossa {

namespace {

constexpr int kW = kStoryPictureWidth;
constexpr int kH = kStoryPictureHeight;

enum PodMaterial : int { PodWall, PodFrame, PodGlass, PodPipe, PodLight };

const NoiseField frost(0xF057u);

// The glass of a stasis pod seen from the front, u across (-1 to 1), v up (0 to 1): a sleeper in silhouette
// behind frosted, blue-lit glass.
// How far outside the sleeper's outline a point of the glass is (negative inside), in glass widths.
float sleeperDistance(float u, float v) {
  const float a = std::fabs(u);
  const float head = (std::hypot(u / 0.2f, (v - 0.85f) / 0.07f) - 1) * 0.15f;
  const float shoulder = v > 0.7f ? 1 - std::pow((v - 0.7f) / 0.045f, 2.0f) : 1.0f;
  float body = 1;
  if (v > 0.745f && v < 0.8f) body = a - 0.1f;                                               // neck
  if (v > 0.44f && v <= 0.745f) body = a - 0.5f * shoulder;                                  // shoulders and arms
  if (v > 0.36f && v <= 0.44f) body = a - 0.36f;                                             // hips
  if (v > 0.05f && v <= 0.36f) body = std::fabs(a - 0.16f) - (0.13f - 0.05f * (0.36f - v));  // legs
  return std::min(head, body);
}

Vector3 podGlass(float u, float v, float brightness) {
  const float inside = 0.25f + 0.75f * smoothstep(-0.02f, 0.03f, sleeperDistance(u, v));
  const float rim = std::max(std::fabs(u), std::fabs(v * 2 - 1));
  const float ice = clamp01(0.5f + 0.6f * frost.fractal({u * 3, v * 6, 0.4f}, 5)) * smoothstep(0.55f, 1.0f, rim);
  const Vector3 light = Vector3(0.18f, 0.42f, 0.8f) * (brightness * (0.6f + 0.4f * v)) * inside;
  return light + Vector3(0.35f, 0.45f, 0.55f) * (ice * brightness);
}

SurfaceLook shadePod(const SurfaceHit& hit, Vector3 glassCentre, bool facesAisleX) {
  const Vector3& p = hit.point;
  switch (hit.material) {
    case PodWall: {
      const float ribs = std::fabs(std::sin(p.z * 4.5f)) > 0.96f ? 0.55f : 1.0f;
      return {Vector3(0.16f, 0.18f, 0.21f) * ribs * (0.8f + 0.3f * frost.fractal(p * 2, 3)), {}};
    }
    case PodFrame:
      return {Vector3(0.32f, 0.35f, 0.38f), {}};
    case PodGlass: {
      const bool front = facesAisleX ? std::fabs(hit.normal.x) > 0.5f : hit.normal.z < -0.5f;
      if (!front) return {Vector3(0.3f, 0.33f, 0.36f), {}};
      const float across = facesAisleX ? (p.z - glassCentre.z) / 0.55f : (p.x - glassCentre.x) / 0.45f;
      const float up = (p.y + 1.2f) / 2.2f;
      if (std::fabs(across) > 1 || up > 1 || up < 0.02f) return {Vector3(0.34f, 0.36f, 0.4f), {}};
      return {Vector3(0.02f), podGlass(across, up, 1.2f)};
    }
    case PodLight:
      return {Vector3(0.2f), Vector3(0.6f, 0.8f, 1.1f)};
    default:
      return {Vector3(0.22f, 0.23f, 0.24f) * (0.8f + 0.3f * frost.fractal(p * 3, 3)), {}};
  }
}

// 01: the chamber he wakes in: his pod, open-faced and lit, between the pipes of the chamber.
Picture paintChamber() {
  RoomRenderer room({{-1.6f, -1.3f, -1}, {1.6f, 1.5f, 3.6f}, PodWall});
  room.addBox({{-0.62f, -1.3f, 2.5f}, {0.62f, 1.2f, 3.6f}, PodFrame});
  room.addBox({{-0.48f, -1.22f, 2.42f}, {0.48f, 1.02f, 2.5f}, PodGlass});
  room.addBox({{-1.25f, -1.3f, 2.2f}, {-1.1f, 1.5f, 2.35f}, PodPipe});
  room.addBox({{1.1f, -1.3f, 2.2f}, {1.25f, 1.5f, 2.35f}, PodPipe});
  room.addBox({{-1.6f, 0.9f, 0.5f}, {-1.4f, 1.05f, 3.6f}, PodPipe});
  room.addBox({{-0.3f, 1.4f, 1.2f}, {0.3f, 1.5f, 1.6f}, PodLight});
  room.setAmbient({0.02f, 0.03f, 0.05f});
  room.addLight({{0, 0, 2.1f}, {0.4f, 0.75f, 1.4f}, 1.1f});
  room.addLight({{0, 1.3f, 1.4f}, {0.3f, 0.35f, 0.45f}, 1.5f});
  room.setHaze({0.01f, 0.02f, 0.04f}, 6);
  PaintedScene scene(kW, kH);
  const RoomCamera camera{{0.15f, -0.05f, -0.2f}, 210};
  room.render(scene, camera, [](const SurfaceHit& hit) { return shadePod(hit, {0, 0, 2.42f}, false); });
  // Cold mist pooling on the floor in front of the pod.
  const NoiseField mist(0x3157u);
  for (int y = kH / 2; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const float rise = static_cast<float>(y - kH / 2) / (kH / 2.0f);
      const float cloud = clamp01(0.5f + 0.7f * mist.fractal({x / 90.0f, y / 40.0f, 0.2f}, 5));
      scene.at(x, y) += Vector3(0.1f, 0.16f, 0.24f) * (cloud * rise * rise);
    }
  }
  return scene.develop(0.6f, 10, 0.7f, 0x101u);
}

// 02: a hold of sleepers, pods down both walls into the haze.
Picture paintHold() {
  RoomRenderer room({{-2.4f, -1.3f, -1}, {2.4f, 1.7f, 40}, PodWall});
  for (int k = 0; k < 14; ++k) {
    const float z = 1.2f + 2.3f * static_cast<float>(k);
    room.addBox({{-2.4f, -1.3f, z}, {-1.9f, 1.1f, z + 1.5f}, PodGlass});
    room.addBox({{1.9f, -1.3f, z}, {2.4f, 1.1f, z + 1.5f}, PodGlass});
    room.addBox({{-2.4f, -1.3f, z + 1.5f}, {-1.75f, 1.7f, z + 1.75f}, PodFrame});
    room.addBox({{1.75f, -1.3f, z + 1.5f}, {2.4f, 1.7f, z + 1.75f}, PodFrame});
    if (k % 2 == 0) {
      room.addBox({{-0.25f, 1.6f, z + 0.5f}, {0.25f, 1.7f, z + 1.0f}, PodLight});
      room.addLight({{0, 1.45f, z + 0.75f}, {0.25f, 0.35f, 0.5f}, 1.6f});
    }
  }
  room.setAmbient({0.015f, 0.02f, 0.035f});
  room.setHaze({0.02f, 0.035f, 0.06f}, 9);
  PaintedScene scene(kW, kH);
  const RoomCamera camera{{-0.2f, 0.2f, -0.5f}, 300};
  room.render(scene, camera, [](const SurfaceHit& hit) {
    // Each pod's glass is centred on its own box.
    const float start = std::floor((hit.point.z - 1.2f) / 2.3f) * 2.3f + 1.2f;
    return shadePod(hit, {0, 0, start + 0.75f}, true);
  });
  return scene.develop(0.5f, 8, 0.6f, 0x102u);
}

// 03: the carrier Varorove in deep space, her fighters around her.
Picture paintCarrier() {
  PaintedScene scene(kW, kH);
  paintSky(scene, 0x303u, {0.1f, 0.12f, 0.3f}, {0.3f, 0.12f, 0.25f}, 0.9f, 500);
  paintLitPlanet(scene, {520, 70}, 38, 9, {-1, 0.3f}, {0.5f, 0.6f, 0.9f});
  paintShip(scene, {HullKind::Carrier, {300, 245}, 5.2f, true}, {0.42f, 0.42f, 0.38f}, {1.0f, 0.8f, 0.5f}, 31);
  // Hangar lights along her flank and the fighters leaving her.
  for (int i = 0; i < 6; ++i) scene.glow({150.0f + 42 * static_cast<float>(i), 268}, 2.2f, {1.2f, 1.0f, 0.6f});
  paintShip(scene, {HullKind::EarthFighter, {95, 190}, 0.45f, true}, {0.5f, 0.5f, 0.46f}, {1, 0.8f, 0.5f}, 32);
  paintShip(scene, {HullKind::EarthFighter, {60, 205}, 0.38f, true}, {0.5f, 0.5f, 0.46f}, {1, 0.8f, 0.5f}, 33);
  paintShip(scene, {HullKind::EarthFighter, {120, 340}, 0.5f, true}, {0.5f, 0.5f, 0.46f}, {1, 0.8f, 0.5f}, 34);
  return scene.develop(0.7f, 8, 0.5f, 0x103u);
}

// 04: Earth, lit from the left, its moon beside it.
Picture paintEarth() {
  PaintedScene scene(kW, kH);
  paintSky(scene, 0x404u, {0.05f, 0.07f, 0.16f}, {0.1f, 0.06f, 0.14f}, 0.5f, 700);
  paintLitPlanet(scene, {350, 280}, 215, 3, {-1, -0.45f}, {0.35f, 0.6f, 1.2f}, true);
  paintLitPlanet(scene, {95, 95}, 26, 2, {-1, -0.45f}, {0.2f, 0.2f, 0.22f});
  scene.glow({-20, -10}, 90, {0.9f, 0.85f, 0.7f});
  return scene.develop(0.8f, 12, 0.45f, 0x104u);
}

// 05: the first travellers meet another race: a small Earth ship before a vast crystalline one, light passing
// between them.
Picture paintFirstContact() {
  PaintedScene scene(kW, kH);
  paintSky(scene, 0x505u, {0.05f, 0.18f, 0.2f}, {0.22f, 0.08f, 0.3f}, 1.0f, 450);
  paintShip(scene, {HullKind::Zurozaver, {410, 215}, 3.6f, true}, {0.25f, 0.5f, 0.52f}, {0.4f, 1.0f, 1.1f}, 51);
  scene.glow({350, 215}, 70, {0.05f, 0.2f, 0.25f});
  paintShip(scene, {HullKind::EarthCruiser, {110, 250}, 0.85f}, {0.55f, 0.55f, 0.52f}, {1, 0.8f, 0.5f}, 52);
  // Rings of signal light travelling from the stranger to the travellers.
  for (int i = 0; i < 4; ++i) {
    const float x = 180 + 32 * static_cast<float>(i);
    scene.ellipse(
        {x, 240}, {5, 20.0f - 3 * static_cast<float>(i)},
        [&](Vector2 p) { return scene.at(static_cast<int>(p.x), static_cast<int>(p.y)) + Vector3(0.1f, 0.4f, 0.45f); },
        0.6f);
  }
  paintBeam(scene, {236, 238}, {330, 220}, 1.2f, {0.3f, 0.9f, 1.0f});
  return scene.develop(0.6f, 10, 0.6f, 0x105u);
}

// 06: Earth's nations at war over their own world: two fleets exchange fire above the limb.
Picture paintNationsAtWar() {
  PaintedScene scene(kW, kH);
  paintSky(scene, 0x606u, {0.16f, 0.07f, 0.05f}, {0.1f, 0.05f, 0.1f}, 0.6f, 300);
  paintLitPlanet(scene, {300, 830}, 520, 3, {0.2f, -1}, {0.45f, 0.6f, 1.1f});
  Random random(0x606u);
  // Tracers from both lines, the western fleet's yellow, the eastern's a hotter orange.
  for (int i = 0; i < 18; ++i) {
    const bool west = i % 3 != 0;
    const Vector2 from(west ? 130 + random.unsignedUnit() * 110 : 470 - random.unsignedUnit() * 110,
                       110 + random.unsignedUnit() * 180);
    const Vector2 to(from.x + (west ? 1.0f : -1.0f) * (25 + random.unsignedUnit() * 30),
                     from.y + random.signedUnit() * 8);
    paintTracer(scene, from, to, west ? Vector3(1, 0.8f, 0.3f) : Vector3(1.1f, 0.5f, 0.2f));
  }
  // The two lines, ragged as a battle leaves them: each ship a little out of place and at its own distance.
  for (int i = 0; i < 4; ++i) {
    const float row = static_cast<float>(i);
    paintShip(scene,
              {HullKind::EarthCruiser,
               {70 + 30 * random.unsignedUnit(), 115 + 55 * row + 12 * random.signedUnit()},
               0.7f + 0.3f * random.unsignedUnit()},
              {0.5f, 0.5f, 0.46f}, {1, 0.8f, 0.5f}, 60 + static_cast<uint32_t>(i));
    paintShip(scene,
              {HullKind::EarthCruiser,
               {515 + 40 * random.signedUnit(), 105 + 60 * row + 12 * random.signedUnit()},
               0.65f + 0.3f * random.unsignedUnit(),
               true},
              {0.38f, 0.4f, 0.3f}, {1, 0.7f, 0.4f}, 70 + static_cast<uint32_t>(i));
  }
  paintExplosion(scene, {330, 175}, 22, 61);
  paintExplosion(scene, {470, 245}, 14, 62);
  paintExplosion(scene, {250, 290}, 9, 63);
  return scene.develop(0.7f, 10, 0.5f, 0x106u);
}

// 07: the United Earth: one great ring station over the world and a fleet in formation beneath one flag.
Picture paintUnitedEarth() {
  PaintedScene scene(kW, kH);
  paintSky(scene, 0x707u, {0.06f, 0.08f, 0.18f}, {0.05f, 0.1f, 0.15f}, 0.5f, 400);
  paintLitPlanet(scene, {170, 560}, 330, 3, {1, -0.6f}, {0.35f, 0.6f, 1.2f});
  const Vector2 centre(380, 175);
  const NoiseField plates(0x77u);
  // The ring: a thick band seen at an angle, its far half behind the hub.
  const auto ring = [&](bool nearHalf) {
    scene.ellipse(centre, {175, 62}, [&](Vector2 p) {
      const Vector2 d((p.x - centre.x) / 175, (p.y - centre.y) / 62);
      const float r = std::hypot(d.x, d.y);
      const bool near = d.y > 0;
      Vector3 base = scene.at(static_cast<int>(p.x), static_cast<int>(p.y));
      if (r < 0.8f || near != nearHalf) return base;
      const float angle = std::atan2(d.y, d.x);
      const float segment = std::fabs(std::sin(angle * 12)) > 0.97f ? 0.5f : 1.0f;
      const float light = 0.55f + 0.5f * clamp01(-d.y + 0.3f) + 0.2f * plates.fractal({angle * 3, r * 8, 1}, 3);
      Vector3 metal = Vector3(0.48f, 0.5f, 0.52f) * (light * segment);
      if (std::fabs(r - 0.9f) < 0.02f && std::fmod(angle * 40 + 100, 2.0f) < 0.6f) metal += Vector3(1.0f, 0.85f, 0.5f);
      return metal;
    });
  };
  ring(false);
  scene.polygon({{370, 110}, {390, 110}, {394, 240}, {366, 240}}, {0.4f, 0.42f, 0.45f});
  paintHull(scene, {{345, 155}, {415, 155}, {425, 175}, {415, 195}, {345, 195}, {335, 175}}, {0.5f, 0.52f, 0.55f}, 71);
  ring(true);
  // The emblem on the hub: a white ring around the globe.
  scene.ellipse({380, 175}, {11, 11}, {0.9f, 0.92f, 0.95f});
  scene.ellipse({380, 175}, {8, 8}, {0.15f, 0.3f, 0.6f});
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 4 - row; ++i) {
      paintShip(
          scene,
          {HullKind::EarthCruiser,
           {325.0f + 62 * static_cast<float>(i) + 31 * static_cast<float>(row), 300.0f + 36 * static_cast<float>(row)},
           0.5f},
          {0.5f, 0.5f, 0.47f}, {1, 0.8f, 0.5f}, 72 + static_cast<uint32_t>(row * 5 + i));
    }
  }
  scene.glow({620, 10}, 70, {0.9f, 0.85f, 0.7f});
  return scene.develop(0.7f, 10, 0.45f, 0x107u);
}

// 08: the rebellion crushed: the rebel city burns under a red sky as the few ships that got away climb out.
Picture paintRebelCity() {
  PaintedScene scene(kW, kH);
  const NoiseField smoke(0x808u);
  scene.paintAll([&](Vector2 p) {
    const float t = p.y / kH;
    const float cloud = clamp01(0.5f + 0.7f * smoke.fractal({p.x / 140, p.y / 90, 0.5f}, 6));
    const Vector3 sky = mix(Vector3(0.03f, 0.02f, 0.03f), Vector3(0.45f, 0.12f, 0.04f), t * t);
    return sky * (0.55f + 0.7f * cloud);
  });
  scene.stars(0x818u, 80, 0.6f, [](Vector2 p) { return 1 - p.y / 150; });
  Random random(0x808u);
  // Towers in two rows, the far row dimmer; lit windows, fires among them.
  for (int layer = 0; layer < 2; ++layer) {
    float x = -10;
    while (x < kW) {
      const float width = 18 + random.unsignedUnit() * 34;
      const float top = (layer == 0 ? 250 : 300) + random.signedUnit() * (layer == 0 ? 60 : 45);
      const Vector3 wall = layer == 0 ? Vector3(0.05f, 0.03f, 0.03f) : Vector3(0.02f, 0.012f, 0.012f);
      const uint32_t seed = random.next();
      scene.polygon({{x, static_cast<float>(kH)},
                     {x, top},
                     {x + width * 0.5f, top - 8},
                     {x + width, top},
                     {x + width, static_cast<float>(kH)}},
                    [&](Vector2 p) {
                      const int column = static_cast<int>((p.x - x) / 5);
                      const int row = static_cast<int>((p.y - top) / 7);
                      const uint32_t h = (seed ^ static_cast<uint32_t>(column * 7919 + row * 104729)) * 0x9E3779B1u;
                      const bool lit =
                          ((h >> 20) & 15u) < 3 && std::fmod(p.x - x, 5.0f) > 2 && std::fmod(p.y - top, 7.0f) > 3;
                      return lit ? Vector3(0.9f, 0.55f, 0.2f) * (layer == 0 ? 0.6f : 1.0f) : wall;
                    });
      x += width + random.unsignedUnit() * 6;
    }
  }
  for (int i = 0; i < 7; ++i) {
    const Vector2 at(40 + random.unsignedUnit() * 520, 330 + random.unsignedUnit() * 100);
    const float size = 10 + random.unsignedUnit() * 14;
    // Smoke climbing from each fire, leaning with the wind.
    for (int puff = 1; puff < 9; ++puff) {
      const float rise = static_cast<float>(puff);
      scene.ellipse({at.x + rise * rise * 1.5f, at.y - rise * size * 0.9f}, Vector2(size, size) * (0.8f + rise * 0.25f),
                    Vector3(0.04f, 0.025f, 0.02f), 0.35f);
    }
    scene.glow(at, 70, {0.25f, 0.07f, 0.02f});
    paintExplosion(scene, at, size, 800 + static_cast<uint32_t>(i), false);
  }
  paintShip(scene, {HullKind::Pirate, {420, 120}, 0.6f}, {0.35f, 0.28f, 0.24f}, {1, 0.6f, 0.3f}, 81);
  paintShip(scene, {HullKind::Pirate, {470, 80}, 0.45f}, {0.35f, 0.28f, 0.24f}, {1, 0.6f, 0.3f}, 82);
  paintShip(scene, {HullKind::Pirate, {360, 70}, 0.35f}, {0.35f, 0.28f, 0.24f}, {1, 0.6f, 0.3f}, 83);
  return scene.develop(0.6f, 10, 0.55f, 0x108u);
}

// 09: the sentence carried out: prisoners in a line cross the hangar deck to their fighters, a guard watching,
// the open bay and the war beyond.
Picture paintPrisonersMarched() {
  PaintedScene scene(kW, kH);
  const NoiseField grime(0x909u);
  const Vector2 vanish(300, 200);
  // Deck, walls and ceiling of the hangar around the open bay door.
  const float bx0 = 190, by0 = 130, bx1 = 410, by1 = 260;
  scene.paintAll([&](Vector2 p) {
    const float dirt = 0.75f + 0.35f * grime.fractal({p.x / 60, p.y / 60, 0.3f}, 4);
    if (p.y > by1) {
      const float depth = (p.y - vanish.y) / (kH - vanish.y);
      const float lane =
          std::fabs(std::fmod((p.x - vanish.x) / std::max(depth, 0.05f) + 1000, 120.0f) - 60) < 2 ? 0.6f : 1.0f;
      return Vector3(0.13f, 0.13f, 0.12f) * (dirt * lane * (0.5f + 0.6f * depth));
    }
    if (p.y < by0) return Vector3(0.07f, 0.075f, 0.08f) * dirt;
    return Vector3(0.11f, 0.115f, 0.12f) * dirt;
  });
  PaintedScene bay(static_cast<int>(bx1 - bx0), static_cast<int>(by1 - by0));
  paintSky(bay, 0x919u, {0.1f, 0.08f, 0.2f}, {0.2f, 0.08f, 0.1f}, 0.8f, 160);
  paintLitPlanet(bay, {170, 150}, 80, 4, {-1, -0.5f}, {0.8f, 0.5f, 0.3f});
  for (int y = 0; y < bay.height(); ++y)
    for (int x = 0; x < bay.width(); ++x) scene.at(static_cast<int>(bx0) + x, static_cast<int>(by0) + y) = bay.at(x, y);
  // Hazard stripes along the bay's lip, its frame, and the floods above.
  scene.polygon({{bx0, by1}, {bx1, by1}, {bx1 + 10, by1 + 8}, {bx0 - 10, by1 + 8}}, [](Vector2 p) {
    return std::fmod(p.x + p.y, 16.0f) < 8 ? Vector3(0.55f, 0.42f, 0.08f) : Vector3(0.03f);
  });
  scene.line({bx0, by0}, {bx0, by1}, 5, {0.22f, 0.23f, 0.24f});
  scene.line({bx1, by0}, {bx1, by1}, 5, {0.22f, 0.23f, 0.24f});
  scene.line({bx0, by0}, {bx1, by0}, 5, {0.22f, 0.23f, 0.24f});
  for (float x : {120.0f, 300.0f, 480.0f}) {
    scene.polygon({{x - 22, 40}, {x + 22, 40}, {x + 16, 48}, {x - 16, 48}}, {1.4f, 1.4f, 1.3f});
    scene.glow({x, 50}, 40, {0.25f, 0.25f, 0.22f});
    scene.polygon({{x - 16, 48}, {x + 16, 48}, {x + 120, static_cast<float>(kH)}, {x - 120, static_cast<float>(kH)}},
                  Vector3(0.8f, 0.8f, 0.75f), 0.05f);
  }
  // Fighters waiting on the deck, noses to the bay.
  paintShip(scene, {HullKind::EarthFighter, {95, 318}, 1.5f}, {0.42f, 0.43f, 0.4f}, {0.2f, 0.15f, 0.1f}, 91);
  paintShip(scene, {HullKind::EarthFighter, {470, 305}, 1.3f, true}, {0.42f, 0.43f, 0.4f}, {0.2f, 0.15f, 0.1f}, 92);
  // The line of prisoners in grey coveralls and the guard at the side.
  for (int i = 5; i >= 0; --i) {
    const float depth = static_cast<float>(i) / 5;
    const Vector2 feet(130 + 150 * depth, 440 - 160 * depth);
    const float height = 125 - 75 * depth;
    // Lit from the floods above: a pale rim, then the grey coverall.
    paintFigure(scene, {feet.x, feet.y - 1.5f}, height, {0.45f, 0.45f, 0.42f}, 0.05f);
    paintFigure(scene, feet, height, Vector3(0.09f, 0.09f, 0.095f) * (1 - 0.3f * depth), 0.05f);
  }
  paintFigure(scene, {505, 438}, 165, {0.3f, 0.3f, 0.3f});
  paintFigure(scene, {506, 440}, 165, {0.015f, 0.015f, 0.02f});
  scene.line({470, 360}, {540, 300}, 5, {0.03f, 0.03f, 0.035f});
  return scene.develop(0.7f, 10, 0.5f, 0x109u);
}

}  // namespace

Picture paintStoryPicture(int number) {
  using Painter = Picture (*)();
  static constexpr Painter kSlides[kStoryPictureCount] = {
      paintChamber,     paintHold,      paintCarrier,          paintEarth, paintFirstContact, paintNationsAtWar,
      paintUnitedEarth, paintRebelCity, paintPrisonersMarched,
  };
  return kSlides[number - 1]();
}

void addStoryPictures(DataSet& dataSet) {
  std::vector<std::future<std::vector<uint8_t>>> pictures;
  for (int n = 1; n <= kStoryPictureCount; ++n)
    pictures.push_back(std::async(std::launch::async, [n] { return encodePng(paintStoryPicture(n)); }));
  for (int n = 1; n <= kStoryPictureCount; ++n)
    dataSet.add("Images/Intro/0" + std::to_string(n) + ".jpg", pictures[static_cast<size_t>(n - 1)].get());
}

}  // namespace karvossa
