/*
 * Builds the four RizoRar models from code and adds them to the data set, together with one set of
 * hull pictures. A shape function places bodies, horns, blades and bulbs on a Shaper, with small
 * helpers for the repeated details, and rizorarDesign wraps it with the colours and distances the
 * race needs. The chosen material is state on the Shaper, so the order of use calls and parts
 * matters. The nose points to negative z and the tail to positive z.
 */
#include "tools/datakit/content/rizorar_ships.h"

#include <cmath>
#include <numbers>

#include "tools/datakit/content/cell_skin_painter.h"
#include "tools/datakit/content/data_set.h"
#include "tools/datakit/content/organic_parts.h"
#include "tools/datakit/formats/model_writer.h"

namespace karvossa {

// The order matters: addRizoRarShips pairs these entries with its designs by position. The extern
// declaration in the header is what lets other files link to this const table.
const std::array<ShipTypeModel, 4> kRizoRarShipModels = {{
    {6, "RizoRar.1", "Models/RizoRar/RizoRar1.model"},
    {7, "RizoRar.2", "Models/RizoRar/RizoRar2.model"},
    {8, "RizoRar.3", "Models/RizoRar/RizoRar3.model"},
    {12, "RizoRar.Fighter", "Models/RizoRar/RizoRarFighter.model"},
}};

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A body that grows from a small head to its widest at `widest` (share of the length) and tapers to the
// tail, sagging towards the tail by `sag` times its height.
std::function<BodyProfile(float)> insectProfile(float halfWidth, float halfHeight, float widest, float sag) {
  // The two branches stretch t so that u reaches 0.5 exactly at widest, where the sine peaks and
  // swell is 1. With widest 0.3, t = 0.15 gives u = 0.25 and a swell of about 0.81, so the fighter
  // is about 0.29 half wide there. The power below 1 makes the body fill out quickly behind the
  // head. Keep widest below 1, as the second branch divides by 1 - widest. The sag grows with t
  // squared, so half way along only a quarter of it shows.
  return [=](float t) {
    const float u = t < widest ? 0.5f * t / widest : 0.5f + 0.5f * (t - widest) / (1 - widest);
    const float swell = std::pow(std::sin(kPi * u), 0.6f);
    return BodyProfile{halfWidth * swell, halfHeight * swell, -sag * halfHeight * t * t};
  };
}

// A pair of eyes at (x, y, z) and its mirror.
void eyes(Shaper& s, Vector3 right, float radius) {
  // Leaves the canopy material selected, so the caller picks its own again before the next part.
  s.use(kCanopy);
  s.bothSides([&] { bulb(s, right, {radius, radius * 0.9f, radius * 1.2f}, 10); });
}

// Glowing pores in a row along z on both flanks.
void pores(Shaper& s, Vector3 first, Vector3 step, int count, float radius) {
  // Returns before choosing a material, so at lower detail the Shaper keeps the caller's choice;
  // code after this call must not count on the emitter being selected.
  if (!s.medium()) return;
  s.use(kEmitter);
  s.bothSides([&] {
    for (int i = 0; i < count; ++i) bulb(s, first + step * static_cast<float>(i), Vector3(radius), 6);
  });
}

// Spines along the back, leaning to the tail.
void spines(Shaper& s, Vector3 first, Vector3 step, int count, float height, float radius) {
  if (!s.medium()) return;
  s.use(kTrim);
  for (int i = 0; i < count; ++i) {
    const Vector3 base = first + step * static_cast<float>(i);
    // The foot starts one radius below the base point so that it sinks into the back instead of
    // hovering over the curve. The tip moves back by 0.6 of the height: a spine 0.16 high leans
    // 0.096 towards the tail.
    s.mesh.tube(base - Vector3(0, radius, 0), base + Vector3(0, height, height * 0.6f), radius, 0, 6);
  }
}

void rizorarFighter(Shaper& s) {
  s.use(kHull);
  segmentedBody(s, -1.3f, 1.65f, 5, 0.18f, insectProfile(0.36f, 0.27f, 0.3f, 0.35f));
  eyes(s, {0.15f, 0.09f, -1.0f}, 0.08f);
  s.use(kTrim);
  s.bothSides([&] { horn(s, {0.2f, -0.05f, -0.85f}, {0.05f, -0.1f, -1.8f}, 0.07f, 0.12f, 0); });
  s.use(kEmitter);
  bulb(s, {0, -0.06f, -1.32f}, {0.07f, 0.07f, 0.09f}, 10);
  s.bothSides([&] {
    ribbedBlade(s, {0.16f, 0.12f, -0.35f}, 0.26f,
                {{0, -0.2f}, {1.3f, 0.15f}, {1.55f, 0.5f}, {1.35f, 0.75f}, {0, 0.35f}}, 0.015f, 0.03f);
    ribbedBlade(s, {0.16f, 0.06f, 0.25f}, -0.17f, {{0, -0.1f}, {1.0f, 0.45f}, {1.1f, 0.75f}, {0, 0.5f}}, 0.012f,
                0.025f);
  });
  spines(s, {0, 0.2f, 0.45f}, {0, -0.01f, 0.32f}, 3, 0.16f, 0.04f);
  s.use(kExhaust);
  // The drop of 0.1 follows the sagging tail, whose centre is about 0.09 low at this z.
  bulb(s, {0, -0.1f, 1.56f}, {0.1f, 0.08f, 0.1f}, 10);
}

void rizorar1(Shaper& s) {
  s.use(kHull);
  segmentedBody(s, -6.2f, 7.4f, 7, 0.16f, insectProfile(1.7f, 1.25f, 0.28f, 0.3f));
  eyes(s, {0.7f, 0.45f, -5.0f}, 0.32f);
  eyes(s, {0.95f, 0.1f, -4.6f}, 0.22f);
  s.use(kTrim);
  s.bothSides([&] {
    horn(s, {0.9f, -0.2f, -4.3f}, {0.25f, -0.45f, -8.3f}, 0.38f, 0.8f, 0);
    horn(s, {0.5f, -0.55f, -4.8f}, {0.15f, -0.75f, -6.6f}, 0.2f, 0.3f, -0.1f);
  });
  s.use(kEmitter);
  bulb(s, {0, -0.35f, -5.9f}, {0.35f, 0.3f, 0.45f}, 12);
  s.bothSides([&] {
    for (int i = 0; i < 3; ++i) {
      // Blades at z = -2.4, -0.2 and 2.0; the first pair sits where the body is widest, 0.28 of
      // the way from -6.2 to 7.4.
      const float z = -2.4f + 2.2f * static_cast<float>(i);
      ribbedBlade(s, {1.2f, -0.3f, z}, -0.35f, {{0, -0.5f}, {2.6f, 0.6f}, {2.9f, 1.3f}, {0, 0.9f}}, 0.08f, 0.14f);
    }
    ribbedBlade(s, {0.6f, 0.9f, 1.2f}, 0.55f, {{0, -0.8f}, {3.4f, 1.2f}, {3.9f, 2.6f}, {3.0f, 3.4f}, {0, 1.6f}}, 0.07f,
                0.13f);
  });
  spines(s, {0, 1.1f, -1.5f}, {0, -0.05f, 1.5f}, 5, 0.8f, 0.18f);
  // The row sinks by 0.2 over its length, close to the body's own sag, so changing the profile's
  // sag means adjusting this step too.
  pores(s, {1.45f, 0.0f, -1.0f}, {0, -0.05f, 1.3f}, 5, 0.13f);
  s.use(kExhaust);
  s.bothSides([&] { bulb(s, {0.35f, -0.6f, 7.0f}, {0.35f, 0.3f, 0.4f}, 10); });
}

void rizorar2(Shaper& s) {
  s.use(kHull);
  // A beetle: a broad, low body under two domed wing cases.
  segmentedBody(s, -12, 13, 6, 0.12f, insectProfile(4.2f, 2.6f, 0.35f, 0.25f));
  s.bothSides([&] {
    s.mesh.loft({tip(-5.5f, 1.6f, 1.6f), section(-3.5f, 2.0f, 1.3f, 2.0f, 2.2f, 2.3f),
                 section(1, 2.6f, 1.6f, 2.1f, 2.2f, 2.5f), section(6.5f, 2.3f, 1.3f, 1.6f, 2.2f, 2.2f),
                 section(10.5f, 1.2f, 0.8f, 0.8f, 2.2f, 1.5f), tip(12, 0.4f, 1.0f)},
                s.segments(20));
  });
  eyes(s, {1.3f, 0.8f, -9.6f}, 0.55f);
  s.use(kTrim);
  // The prow horn rising ahead of the head, and the mandibles below it.
  horn(s, {0, 0.6f, -9.5f}, {0, 2.6f, -16.2f}, 0.9f, 0, 1.2f);
  s.bothSides([&] { horn(s, {1.8f, -0.6f, -9}, {0.6f, -1.1f, -15.2f}, 0.65f, 1.7f, 0); });
  s.bothSides([&] {
    ribbedBlade(s, {2.8f, 0.6f, -1}, 0.1f,
                {{0, -1.5f}, {6.5f, 2.0f}, {8.4f, 5.0f}, {7.6f, 8.0f}, {4.5f, 9.5f}, {0, 4.0f}}, 0.12f, 0.24f);
    for (int i = 0; i < 3; ++i) {
      const float z = -5.0f + 4.0f * static_cast<float>(i);
      ribbedBlade(s, {3.2f, -1.2f, z}, -0.5f, {{0, -0.6f}, {3.0f, 0.9f}, {3.3f, 1.8f}, {0, 1.2f}}, 0.14f, 0.24f);
    }
  });
  // At y = 3 and above, this row is higher than the body's half height of 2.6, so it belongs to
  // the domed wing cases and not to the flanks.
  pores(s, {0.7f, 3.0f, -3.0f}, {0.15f, 0.05f, 2.2f}, 5, 0.28f);
  s.use(kEmitter);
  bulb(s, {0, -1.0f, -11.2f}, {0.7f, 0.6f, 0.8f}, 12);
  s.use(kExhaust);
  s.bothSides([&] { bulb(s, {1.1f, -0.9f, 12.0f}, {0.7f, 0.6f, 0.8f}, 10); });
}

void rizorar3(Shaper& s) {
  s.use(kHull);
  // The hive ship: a long, many-segmented body with a head shield, scythe fins along its flanks and a
  // swollen brood sac behind.
  segmentedBody(s, -30, 12, 9, 0.14f, insectProfile(5.5f, 4.2f, 0.2f, 0.1f));
  // Starts at z = 8 while the body runs on to 12, so the two overlap and leave no gap. The 0.1
  // offset in the sine opens the sac at about 0.56 of its full size instead of at a point.
  segmentedBody(s, 8, 34, 4, 0.1f, [](float t) {
    const float swell = std::pow(std::sin(kPi * (0.1f + 0.9f * t)), 0.5f);
    return BodyProfile{6.0f * swell, 4.6f * swell, -1.5f - 2.0f * t};
  });
  s.mesh.loft({tip(-29, 1.5f), section(-27, 5, 2, 2.5f), section(-23, 8.5f, 2.4f, 3.6f), section(-19, 7, 1.6f, 3.4f),
               tip(-17.5f, 3.0f)},
              s.segments(16));
  eyes(s, {2.4f, 1.6f, -25.5f}, 0.9f);
  eyes(s, {3.6f, 0.6f, -24.5f}, 0.6f);
  s.use(kTrim);
  s.bothSides([&] {
    horn(s, {2.8f, -1.0f, -24}, {1.0f, -2.2f, -39}, 1.4f, 3.2f, 0);
    horn(s, {1.8f, -2.4f, -25}, {0.6f, -3.2f, -32}, 0.7f, 1.2f, -0.3f);
  });
  s.bothSides([&] {
    for (int i = 0; i < 4; ++i) {
      const float z = -16.0f + 6.5f * static_cast<float>(i);
      // The third argument steps through 0.25, 0.13, 0.01 and -0.11, so the fins change pose from
      // front to back.
      ribbedBlade(s, {4.3f, 0.5f, z}, 0.25f - 0.12f * static_cast<float>(i),
                  {{0, -1.5f}, {8.5f, 1.5f}, {11.5f, 5.5f}, {10.5f, 6.5f}, {0, 3.0f}}, 0.2f, 0.38f);
    }
  });
  spines(s, {0, 4.5f, -18}, {0, -0.1f, 4.2f}, 7, 2.6f, 0.55f);
  // This row ends at z = 8.4, about where the sac begins; the next one, set further out and lower,
  // continues along the sac from 14 to 27.5.
  pores(s, {5.2f, -0.5f, -14}, {0.05f, -0.1f, 3.2f}, 8, 0.4f);
  pores(s, {6.6f, -2.5f, 14}, {0, -0.3f, 4.5f}, 4, 0.55f);
  s.use(kEmitter);
  bulb(s, {0, -2.2f, -29}, {1.4f, 1.2f, 1.6f}, 12);
  s.use(kExhaust);
  s.bothSides([&] { bulb(s, {2.2f, -4.2f, 33}, {1.3f, 1.1f, 1.4f}, 10); });
  bulb(s, {0, -2.0f, 34.2f}, {1.6f, 1.4f, 1.4f}, 10);
}

// The same values as the RizoRar shot colour in race_particles.cpp; they are written out in both
// places, so change them together to keep hull and weapons matching.
const Vector3 kRizoRarGlow{1.0f, 0.42f, 0.12f};
const Vector3 kRizoRarFlame{0.95f, 0.22f, 0.04f};

// The designs differ only in shape, texture scale and switch distances. Sharing the style and its
// seed is what lets one set of hull pictures serve all four ships.
ShipDesign rizorarDesign(void (*shape)(Shaper&), float unitsPerRepeat, float switchNear, float switchFar) {
  return {"RizoRar",
          shape,
          HullStyle{.seed = 20,
                    .plating = {0.42f, 0.1f, 0.07f},
                    .accent = {0.5f, 0.3f, 0.06f},
                    .glow = kRizoRarGlow,
                    .accentShare = 0.04f,
                    .stripShare = 0.07f,
                    .minimumPanel = 40},
          unitsPerRepeat,
          {switchNear, switchFar},
          kRizoRarFlame,
          {0.95f, 0.32f, 0.04f},
          {0.35f, 0.2f, 0.03f},
          {0.5f, 0.22f, 0.02f},
          {0.2f, 0.11f, 0.06f},
          paintCarapace};
}

}  // namespace

void addRizoRarShips(DataSet& dataSet) {
  // Same order as kRizoRarShipModels, fighter last. The loop runs over that table's size, so a new
  // entry there needs a design here, or the index runs past this array.
  const ShipDesign designs[] = {rizorarDesign(rizorar1, 8, 90, 260), rizorarDesign(rizorar2, 12, 160, 480),
                                rizorarDesign(rizorar3, 20, 300, 900), rizorarDesign(rizorarFighter, 2.2f, 20, 60)};
  for (size_t i = 0; i < kRizoRarShipModels.size(); ++i) {
    dataSet.add(kRizoRarShipModels[i].modelFile, writeModelFile(shipModel(designs[i])));
  }
  addHullPictures(dataSet, designs[0]);
}

}  // namespace karvossa
