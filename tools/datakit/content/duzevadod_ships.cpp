#include "tools/datakit/content/duzevadod_ships.h"

#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/model_writer.h"

namespace karvossa {

const std::array<ShipTypeModel, 1> kDuzevadodShipModels = {{
    {11, "Duzevadod.1", "Models/Duzevadod/Duzevadod1.model"},
}};

namespace {

// Nearly rectangular sections: slab sides with rounded edges.
constexpr float kSlab = 7;

// A heavy gun: a block of a turret with two barrels pointing ahead.
void turret(Shaper& s, Vector3 centre, float size) {
  s.useFlatHull();
  s.mesh.box(centre - Vector3(size, size * 0.45f, size), centre + Vector3(size, size * 0.45f, size * 0.8f));
  s.use(kTrim);
  for (float side : {-0.45f, 0.45f}) {
    const Vector3 root = centre + Vector3(side * size, 0, -size * 0.5f);
    s.mesh.tube(root, root + Vector3(0, 0, -size * 2.6f), size * 0.2f, size * 0.16f, s.segments(8));
  }
}

void duzevadod1(Shaper& s) {
  s.use(kHull);
  // The wedge of the hull, thin at the ram prow and deep at the stern.
  s.mesh.loft({section(-9.5f, 1.4f, 0.25f, -0.4f, kSlab), section(-7.5f, 2.3f, 0.9f, -0.2f, kSlab),
               section(-3.5f, 2.9f, 1.6f, 0, kSlab), section(4, 3.1f, 1.9f, 0.1f, kSlab),
               section(7.5f, 2.8f, 1.7f, 0.1f, kSlab)},
              s.segments(24) / 4 * 4);
  // Armour plates overlapping down both flanks, each standing a little prouder than the one ahead.
  s.useFlatHull();
  s.bothSides([&] {
    const float plates[][3] = {{-7.0f, -2.5f, 2.6f}, {-3.0f, 1.5f, 3.05f}, {1.0f, 5.0f, 3.3f}, {4.5f, 7.8f, 3.2f}};
    for (const auto& p : plates) s.mesh.box({p[2] - 0.5f, -1.3f, p[0]}, {p[2] + 0.35f, 1.1f, p[1]});
    // A skirt below the plates.
    s.mesh.slab({{-6.5f, 0}, {6.5f, 0}, {7.0f, 1.4f}, {-4.5f, 1.1f}}, {0.22f, 0.22f, 0.16f, 0.16f}, {2.8f, -1.2f, 0},
                {0, 0, 1}, {0.45f, -0.9f, 0});
  });
  // The dorsal superstructure: a low slanted block with the bridge at its back.
  s.mesh.loft({section(-5.5f, 0.6f, 0.2f, 1.6f, kSlab), section(-3, 1.8f, 0.7f, 1.9f, kSlab),
               section(3, 2.0f, 0.9f, 2.1f, kSlab), section(5.5f, 1.6f, 0.8f, 2.0f, kSlab)},
              s.segments(16) / 4 * 4);
  s.mesh.box({-1.2f, 2.6f, 1.2f}, {1.2f, 3.6f, 4.2f});
  // The ventral keel.
  s.mesh.fin({{-6.5f, -1.4f}, {6.5f, -1.4f}, {6.0f, -2.6f}, {-2.0f, -2.4f}}, {0.5f, 0.5f, 0.35f, 0.35f}, 0);
  s.bothSides([&] { turret(s, {1.7f, 2.6f, -2.2f}, 0.6f); });
  if (s.medium()) {
    turret(s, {0, -2.3f, -4.5f}, 0.5f);
    s.bothSides([&] { turret(s, {3.4f, 1.4f, 2.5f}, 0.45f); });
    // Shield projectors on the plates.
    s.use(kEmitter);
    s.bothSides([&] { s.mesh.box({3.55f, -0.3f, -5.6f}, {3.75f, 0.3f, -4.4f}); });
  }
  if (s.fine()) {
    s.use(kTrim);
    s.mesh.tube({0.6f, 3.6f, 3.0f}, {0.6f, 5.2f, 3.0f}, 0.08f, 0.04f, 6);
    s.mesh.box({-0.7f, 3.6f, 2.0f}, {-0.1f, 3.9f, 3.6f});
  }
  // Three square drive nozzles across the stern.
  for (float x : {-1.8f, 0.0f, 1.8f}) {
    s.use(kTrim);
    s.mesh.box({x - 0.75f, -0.8f, 7.3f}, {x + 0.75f, 0.8f, 8.6f});
    s.use(kExhaust);
    s.mesh.box({x - 0.55f, -0.6f, 8.5f}, {x + 0.55f, 0.6f, 8.75f});
  }
  if (s.medium()) s.wingTipLights({3.4f, 1.15f, -6.5f}, 0.12f);
}

const Vector3 kBlueWhite{0.65f, 0.82f, 1.0f};
const Vector3 kColdBlue{0.3f, 0.5f, 1.0f};

}  // namespace

void addDuzevadodShips(DataSet& dataSet) {
  const ShipDesign design{"Duzevadod",
                          duzevadod1,
                          HullStyle{.seed = 30,
                                    .plating = {0.4f, 0.31f, 0.2f},
                                    .accent = {0.26f, 0.33f, 0.2f},
                                    .glow = kBlueWhite,
                                    .accentShare = 0.2f,
                                    .windowShare = 0.03f,
                                    .stripShare = 0.02f,
                                    .minimumPanel = 28},
                          6,
                          {100, 300},
                          kColdBlue,
                          {0.4f, 0.62f, 1.0f},
                          {0.1f, 0.16f, 0.22f},
                          {0.02f, 0.05f, 0.09f},
                          {0.22f, 0.24f, 0.26f}};
  addShip(dataSet, kDuzevadodShipModels[0].modelFile, design);
}

}  // namespace karvossa
