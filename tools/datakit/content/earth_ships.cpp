/*
 * Shapes the Earth ship models from lofts, wings, fins, boxes and tubes, and hands each shape with
 * its colours and hull style to addShip. A shape function draws into the Shaper it is given and
 * asks medium() and fine() whether to add smaller parts, so one function serves the different
 * levels of detail. The material chosen by use or useFlatHull holds for the parts that follow,
 * which makes the order of calls matter. addEarthShips joins the model table and the design table
 * by position, so both must list the ships in the same order.
 */
#include "tools/datakit/content/earth_ships.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "tools/datakit/content/ship_shaper.h"

namespace karvossa {

// The first number is the ship type and not the row: AdvDuzevadod is row 6 but type 15. The rows
// must keep the order of kDesigns.
const std::array<ShipTypeModel, 7> kEarthShipModels = {{
    {0, "Earth.Varorove", "Models/Humans/Varorove.model"},
    {1, "Earth.Shark", "Models/Humans/Shark.model"},
    {2, "Earth.Sawtooth", "Models/Humans/Sawtooth.model"},
    {3, "Earth.Lurker", "Models/Humans/Lurker.model"},
    {4, "Earth.Barracuda", "Models/Humans/Barracuda.model"},
    {5, "Earth.Persuader", "Models/Humans/Persuader.model"},
    {15, "Earth.AdvDuzevadod", "Models/Humans/AdvDuzevadod.model"},
}};

namespace {

// A bay opening is this wide and high, and this deep into the hull: room for a squad's two rows of fighters.
constexpr float kBayWidth = 5;
constexpr float kBayHeight = 3;
// The depth must stay below the block's thickness behind the opening. The hangar pods are about 10
// wide, so 8 leaves a wall of about 2.
constexpr float kBayDepth = 8;

constexpr float kPi = 3.14159265f;

// A canopy bubble on top of a fuselage, from its front tip to its back tip.
void canopy(Shaper& s, float front, float back, float halfWidth, float halfHeight, float y) {
  // The canopy material stays selected on return, so the caller has to choose another before
  // drawing more hull.
  s.use(kCanopy);
  // Sections are placed as shares of the length. The Shark's canopy runs from -0.95 to 0.35, a
  // span of 1.3, so its widest section is at -0.95 + 0.715 = -0.235. Both tips lie below y, which
  // sinks the ends into the fuselage.
  const float span = back - front;
  s.mesh.loft(
      {tip(front, y - halfHeight * 0.4f), section(front + 0.2f * span, halfWidth * 0.7f, halfHeight * 0.6f, y),
       section(front + 0.55f * span, halfWidth, halfHeight, y + halfHeight * 0.25f),
       section(front + 0.85f * span, halfWidth * 0.75f, halfHeight * 0.7f, y), tip(back, y - halfHeight * 0.3f)},
      s.segments(14));
}

void shark(Shaper& s) {
  s.use(kHull);
  s.mesh.loft({tip(-1.75f, -0.02f), section(-1.4f, 0.12f, 0.1f), section(-0.9f, 0.24f, 0.2f, 0.01f),
               section(-0.2f, 0.32f, 0.27f, 0.02f, 2.4f), section(0.6f, 0.34f, 0.25f, 0.02f, 2.5f),
               section(1.3f, 0.3f, 0.22f, 0, 2.5f), section(1.55f, 0.26f, 0.2f, 0, 2.5f)},
              s.segments(20));
  canopy(s, -0.95f, 0.35f, 0.13f, 0.1f, 0.2f);
  s.useFlatHull();
  s.bothSides([&] {
    // A wing outline is a list of (x, z) points at one height, and a fin outline a list of (z, y)
    // points at one x; each point has its own thickness, so both lists need the same length. The
    // root at x 0.22 lies inside the fuselage, which leaves no gap at the joint.
    s.mesh.wing({{0.22f, -0.3f}, {1.2f, 0.8f}, {1.2f, 1.05f}, {0.22f, 1.25f}}, {0.06f, 0.02f, 0.02f, 0.06f}, -0.06f);
  });
  s.mesh.fin({{0.65f, 0.18f}, {1.45f, 0.78f}, {1.62f, 0.78f}, {1.5f, 0.18f}}, {0.035f, 0.012f, 0.012f, 0.035f}, 0);
  if (s.medium()) {
    s.bothSides([&] {
      s.mesh.fin({{0.9f, -0.12f}, {1.35f, -0.42f}, {1.48f, -0.42f}, {1.45f, -0.12f}}, {0.025f, 0.01f, 0.01f, 0.025f},
                 0.2f);
    });
  }
  // The nozzle ends at 1.15 + 0.57 = 1.72, where the burn in the Shark's ship data starts; change
  // the two together.
  s.bothSides([&] { s.engine({0.17f, 0, 1.15f}, 0.57f, 0.125f, 12); });
  if (s.fine()) {
    s.use(kTrim);
    s.bothSides([&] { s.mesh.tube({0.42f, -0.07f, -0.55f}, {0.42f, -0.07f, 0.35f}, 0.028f, 0.028f, 6); });
  }
  if (s.medium()) s.wingTipLights({1.2f, -0.06f, 0.93f}, 0.035f);
}

// Points along the wing's leading edge from its tip back to its root, alternating between the edge and
// notches cut behind it: the saw teeth that name the type.
std::vector<Vector2> sawtoothWing(int teeth) {
  // The outline runs from the rear root to the tip and back along the leading edge, so its first
  // and last points are the root. It has 2 * teeth + 3 points: 9 for three teeth, 5 for one.
  std::vector<Vector2> outline = {{0.22f, 1.3f}, {1.35f, 0.15f}, {1.42f, -0.3f}};
  const Vector2 from(1.42f, -0.3f);
  const Vector2 to(0.22f, 0.5f);
  for (int i = 1; i < 2 * teeth; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(2 * teeth);
    Vector2 p = from + (to - from) * t;
    // Odd steps are the notches, moved back by 0.2 in z; even steps stay on the edge as teeth.
    // With three teeth, step 1 gives (1.22, 0.033) and step 2 gives (1.02, -0.033).
    if (i % 2 == 1) p = p + Vector2(0, 0.2f);
    outline.push_back(p);
  }
  outline.push_back(to);
  return outline;
}

void sawtooth(Shaper& s) {
  s.use(kHull);
  s.mesh.loft({tip(-1.7f, -0.03f), section(-1.35f, 0.1f, 0.08f, 0, 4), section(-0.8f, 0.2f, 0.16f, 0, 4),
               section(0, 0.26f, 0.2f, 0, 4), section(0.9f, 0.28f, 0.2f, 0, 4), section(1.45f, 0.24f, 0.18f, 0, 4)},
              s.segments(20));
  canopy(s, -1.0f, 0.25f, 0.11f, 0.09f, 0.17f);
  s.useFlatHull();
  const int teeth = s.medium() ? 3 : 1;
  const std::vector<Vector2> outline = sawtoothWing(teeth);
  std::vector<float> thickness(outline.size(), 0.02f);
  // The outline begins and ends at the root, so these two points get the thick joint and the rest
  // of the wing stays thin.
  thickness.front() = thickness.back() = 0.06f;
  s.bothSides([&] { s.mesh.wing(outline, thickness, -0.02f); });
  s.bothSides([&] {
    s.mesh.wing({{0.2f, -1.0f}, {0.55f, -0.8f}, {0.55f, -0.7f}, {0.2f, -0.62f}}, {0.03f, 0.01f, 0.01f, 0.03f}, 0.02f);
    s.mesh.fin({{0.8f, 0.15f}, {1.35f, 0.62f}, {1.5f, 0.62f}, {1.45f, 0.15f}}, {0.03f, 0.01f, 0.01f, 0.03f}, 0.3f);
  });
  // An engine on the centre line stays outside bothSides, which would draw it twice in the same
  // place.
  s.engine({0, 0, 1.2f}, 0.55f, 0.19f, 14);
  if (s.medium()) {
    // A gun barrel at each saw tooth of both wings.
    s.use(kTrim);
    s.bothSides([&] {
      // Three fixed points come first, so step i of sawtoothWing is at index i + 2 and the teeth
      // are the even indices from 4. With 9 points the loop takes 4 and 6 and stops before the
      // root at 8. Each barrel runs from 0.1 behind its tooth to 0.3 ahead, where the ship data
      // puts the gun.
      for (size_t i = 4; i < outline.size() - 1; i += 2) {
        const Vector3 muzzle(outline[i].x, -0.02f, outline[i].y);
        s.mesh.tube(muzzle + Vector3(0, 0, 0.1f), muzzle - Vector3(0, 0, 0.3f), 0.022f, 0.02f, 6);
      }
    });
    s.wingTipLights({1.38f, -0.02f, -0.05f}, 0.035f);
  }
}

void lurker(Shaper& s) {
  s.useFlatHull();
  // One outline covers both wings, so bothSides is not used. The points and the ten thicknesses
  // below mirror each other around the nose and the tail notch; an edit on one side needs the same
  // on the other.
  const std::vector<Vector2> outline = {{0, -1.65f}, {0.5f, -0.6f}, {1.65f, 0.85f}, {1.2f, 1.15f},   {0.6f, 0.8f},
                                        {0, 1.1f},   {-0.6f, 0.8f}, {-1.2f, 1.15f}, {-1.65f, 0.85f}, {-0.5f, -0.6f}};
  s.mesh.wing(outline, {0.02f, 0.1f, 0.015f, 0.015f, 0.07f, 0.09f, 0.07f, 0.015f, 0.015f, 0.1f}, 0);
  s.use(kHull);
  // Diamond sections: the faceted, low body of a ship meant to be hard to see.
  s.mesh.loft({tip(-1.5f), section(-0.7f, 0.3f, 0.14f, 0, 1), section(0.2f, 0.42f, 0.2f, 0, 1),
               section(0.9f, 0.3f, 0.14f, 0, 1), section(1.1f, 0.2f, 0.1f, 0, 1)},
              s.segments(8) / 4 * 4);
  if (s.medium()) {
    s.use(kCanopy);
    // Here, as for the body, the segment count is rounded down to a multiple of four so that each
    // corner of the section can fall on a vertex: 10 becomes 8. A count below 4 would become 0.
    s.mesh.loft({tip(-0.9f, 0.1f), section(-0.6f, 0.1f, 0.07f, 0.13f, 1.2f), section(-0.25f, 0.13f, 0.08f, 0.15f, 1.2f),
                 tip(0.05f, 0.12f)},
                s.segments(8) / 4 * 4);
    s.useFlatHull();
    s.bothSides([&] {
      s.mesh.fin({{0.6f, 0.03f}, {1.0f, 0.3f}, {1.12f, 0.3f}, {1.06f, 0.03f}}, {0.025f, 0.01f, 0.01f, 0.025f}, 0.75f);
    });
  }
  s.use(kExhaust);
  // The slots are centred on x 0.26 and end at z 1.06, and the burns in the ship data use the same
  // centre, end and half sizes.
  s.bothSides([&] { s.mesh.box({0.1f, -0.035f, 0.9f}, {0.42f, 0.035f, 1.06f}); });
}

void barracuda(Shaper& s) {
  s.use(kHull);
  s.mesh.loft({tip(-1.95f), section(-1.5f, 0.07f, 0.07f), section(-0.9f, 0.13f, 0.13f), section(-0.2f, 0.17f, 0.18f),
               section(0.6f, 0.19f, 0.19f), section(1.3f, 0.17f, 0.17f), section(1.55f, 0.15f, 0.15f)},
              s.segments(18));
  canopy(s, -0.75f, 0.55f, 0.09f, 0.08f, 0.15f);
  s.useFlatHull();
  s.bothSides([&] {
    s.mesh.wing({{0.12f, 0.7f}, {0.75f, 1.25f}, {0.75f, 1.45f}, {0.12f, 1.5f}}, {0.04f, 0.012f, 0.012f, 0.04f}, 0);
    // The stub wing ends at x 0.62, just inside the pod, which is centred on 0.66 with a half
    // width of 0.06.
    s.mesh.wing({{0.12f, -0.1f}, {0.62f, 0.2f}, {0.62f, 0.38f}, {0.12f, 0.5f}}, {0.04f, 0.015f, 0.015f, 0.04f}, -0.02f);
  });
  s.mesh.fin({{0.7f, 0.12f}, {1.25f, 0.7f}, {1.45f, 0.7f}, {1.5f, 0.12f}}, {0.035f, 0.012f, 0.012f, 0.035f}, 0);
  s.mesh.fin({{0.8f, -0.12f}, {1.4f, -0.55f}, {1.5f, -0.55f}, {1.5f, -0.12f}}, {0.035f, 0.012f, 0.012f, 0.035f}, 0);
  if (s.medium()) {
    // Repair drone pods on the stub wings.
    s.use(kTrim);
    s.bothSides([&] {
      s.mesh.loft({tip(-0.35f, -0.02f, 0.66f), section(-0.2f, 0.05f, 0.05f, -0.02f, 2, 0.66f),
                   section(0.45f, 0.06f, 0.06f, -0.02f, 2, 0.66f), tip(0.62f, -0.02f, 0.66f)},
                  s.segments(8));
    });
    s.wingTipLights({0.66f, -0.02f, -0.38f}, 0.03f);
  }
  s.engine({0, 0, 1.45f}, 0.35f, 0.15f, 14);
}

void persuader(Shaper& s) {
  s.use(kHull);
  s.mesh.loft({section(-1.55f, 0.12f, 0.08f, -0.02f, 3), section(-1.3f, 0.3f, 0.19f, 0, 3.5f),
               section(-0.9f, 0.44f, 0.27f, 0, 3.5f), section(-0.2f, 0.55f, 0.33f, 0, 3.5f),
               section(0.7f, 0.55f, 0.32f, 0, 3.5f), section(1.25f, 0.48f, 0.28f, 0, 3.5f),
               section(1.4f, 0.42f, 0.25f, 0, 3.5f)},
              s.segments(20));
  canopy(s, -0.95f, 0.35f, 0.2f, 0.13f, 0.27f);
  s.useFlatHull();
  s.bothSides([&] {
    s.mesh.wing({{0.5f, -0.1f}, {1.35f, 0.05f}, {1.35f, 0.55f}, {0.5f, 0.75f}}, {0.07f, 0.035f, 0.035f, 0.07f}, -0.05f);
    // Upright plates close the wing tips: the wing ends at x 1.35 and the plates stand at 1.38.
    // The running lights sit just above their upper edge.
    s.mesh.fin({{-0.05f, -0.26f}, {0.6f, -0.2f}, {0.66f, 0.32f}, {0.05f, 0.26f}}, {0.03f, 0.03f, 0.03f, 0.03f}, 1.38f);
  });
  // The ventral photon cannon with its charged muzzle.
  s.use(kTrim);
  // Barrel, collar and glowing muzzle overlap along z, by 0.08 and then 0.02, so no gap shows
  // between them. The muzzle ends at -1.72, the position of the main gun in the ship data.
  s.mesh.tube({0, -0.36f, 0.6f}, {0, -0.36f, -1.5f}, 0.13f, 0.1f, s.segments(12));
  s.mesh.tube({0, -0.36f, -1.42f}, {0, -0.36f, -1.68f}, 0.135f, 0.135f, s.segments(12));
  s.use(kEmitter);
  s.mesh.tube({0, -0.36f, -1.66f}, {0, -0.36f, -1.72f}, 0.095f, 0.09f, s.segments(12));
  s.bothSides([&] { s.engine({0.3f, 0, 1.05f}, 0.55f, 0.19f, 14); });
  if (s.medium()) s.wingTipLights({1.38f, 0.34f, 0.35f}, 0.035f);
}

void advDuzevadod(Shaper& s) {
  s.use(kHull);
  s.bothSides([&] {
    // The last argument moves a section sideways: these are the two side hulls, centred on x 0.68
    // and its mirror image.
    s.mesh.loft({tip(-1.6f, 0, 0.68f), section(-1.2f, 0.12f, 0.14f, 0, 2.2f, 0.68f),
                 section(-0.5f, 0.2f, 0.24f, 0, 2.4f, 0.68f), section(0.6f, 0.22f, 0.26f, 0, 2.4f, 0.68f),
                 section(1.3f, 0.2f, 0.22f, 0, 2.4f, 0.68f), section(1.5f, 0.17f, 0.19f, 0, 2.4f, 0.68f)},
                s.segments(18));
  });
  s.mesh.loft(
      {section(-1.05f, 0.22f, 0.2f, 0.05f), section(-0.5f, 0.34f, 0.28f, 0.08f), section(0.5f, 0.36f, 0.3f, 0.08f),
       section(1.1f, 0.28f, 0.24f, 0.06f), section(1.3f, 0.22f, 0.18f, 0.05f)},
      s.segments(18));
  canopy(s, -0.6f, 0.5f, 0.16f, 0.12f, 0.34f);
  // The armoured bulb at the bow that throws the ram shield; only the projector's lens at its tip glows, so the
  // ship keeps a nose rather than a lamp.
  s.use(kTrim);
  std::vector<LoftSection> bulb = {tip(-1.38f, 0.05f)};
  const int rings = s.segments(10);
  // The rings follow an ellipsoid around z -1.06, from front to back. The loop leaves out both
  // poles, where the radius is zero, because the two tips close the shape there. With 10 rings, i
  // = 5 gives the widest section: z -1.06, half width 0.32, half height 0.3.
  for (int i = 1; i < rings; ++i) {
    const float a = kPi * static_cast<float>(i) / static_cast<float>(rings);
    bulb.push_back(section(-1.06f - 0.32f * std::cos(a), 0.32f * std::sin(a), 0.3f * std::sin(a), 0.05f, 2));
  }
  bulb.push_back(tip(-0.74f, 0.05f));
  s.mesh.loft(bulb, s.segments(16));
  s.use(kEmitter);
  // The lens starts inside the bulb and ends 0.03 beyond its tip at -1.38, so only its front
  // shows.
  s.mesh.tube({0, 0.05f, -1.33f}, {0, 0.05f, -1.41f}, 0.1f, 0.07f, s.segments(12));
  s.useFlatHull();
  // This slab spans the whole ship and reaches x 0.7 on each side, inside the side hulls, tying
  // them to the middle fuselage.
  s.mesh.wing({{-0.7f, -0.3f}, {0.7f, -0.3f}, {0.75f, 0.9f}, {-0.75f, 0.9f}}, {0.06f, 0.06f, 0.06f, 0.06f}, 0);
  s.bothSides([&] {
    s.mesh.wing({{0.85f, 0.1f}, {1.5f, 0.55f}, {1.5f, 0.8f}, {0.85f, 1.0f}}, {0.05f, 0.02f, 0.02f, 0.05f}, 0);
    s.mesh.fin({{0.6f, 0.2f}, {1.2f, 0.66f}, {1.45f, 0.66f}, {1.4f, 0.2f}}, {0.035f, 0.012f, 0.012f, 0.035f}, 0.68f);
  });
  s.bothSides([&] { s.engine({0.68f, 0, 1.35f}, 0.4f, 0.17f, 14); });
  s.engine({0, 0.06f, 1.2f}, 0.3f, 0.14f, 12);
  if (s.medium()) s.wingTipLights({1.5f, 0, 0.68f}, 0.035f);
}

// A hull block with launch bays cut into its faces: the planes of the bay openings subdivide the block so
// that every recess is one cell of its face.
void blockWithBays(MeshBuilder& mesh, Vector3 minimum, Vector3 maximum, const std::vector<CarrierLaunchBay>& bays) {
  // Each list starts with the block's own faces. The openings must lie within the block, because a
  // plane outside would become the new outermost face and enlarge it.
  std::vector<float> planes[3] = {{minimum.x, maximum.x}, {minimum.y, maximum.y}, {minimum.z, maximum.z}};
  for (const CarrierLaunchBay& bay : bays) {
    // A bay faces along x or z; a direction without an x part counts as z. The opening then spans
    // y and the other horizontal axis, and the facing axis gets no planes because the pocket is
    // cut by depth.
    const int normalAxis = bay.direction.x != 0 ? 0 : 2;
    const int widthAxis = normalAxis == 0 ? 2 : 0;
    planes[1].push_back(bay.position.y - kBayHeight / 2);
    planes[1].push_back(bay.position.y + kBayHeight / 2);
    planes[widthAxis].push_back(bay.position[widthAxis] - kBayWidth / 2);
    planes[widthAxis].push_back(bay.position[widthAxis] + kBayWidth / 2);
  }
  for (auto& p : planes) {
    std::sort(p.begin(), p.end());
    // Bays in one row share their height planes, and a repeated plane would make a cell of no
    // thickness. The sort has to come first, since unique drops only neighbouring equals.
    p.erase(std::unique(p.begin(), p.end()), p.end());
  }
  const auto cellOf = [&](int axis, float value) {
    // The first plane beyond the value, less one, is the plane that begins its cell: with planes
    // 0, 5, 10, 15 the value 7 finds index 2 and gives cell 1. The value must lie inside the
    // block, as a bay's centre does.
    return static_cast<int>(std::upper_bound(planes[axis].begin(), planes[axis].end(), value) - planes[axis].begin()) -
           1;
  };
  std::vector<BoxPocket> pockets;
  for (const CarrierLaunchBay& bay : bays) {
    BoxPocket pocket;
    pocket.axis = bay.direction.x != 0 ? 0 : 2;
    pocket.side = bay.direction[pocket.axis] > 0 ? 1 : 0;
    // The two cell numbers belong to the axes after the facing one, in turn: y and z for a bay
    // facing x, x and y for one facing z. The centre names the whole opening only if no other
    // bay's plane cuts through it.
    pocket.cellB = cellOf((pocket.axis + 1) % 3, bay.position[(pocket.axis + 1) % 3]);
    pocket.cellC = cellOf((pocket.axis + 2) % 3, bay.position[(pocket.axis + 2) % 3]);
    pocket.depth = kBayDepth;
    pockets.push_back(pocket);
  }
  mesh.gridBox(planes[0], planes[1], planes[2], pockets);
}

// Directions are compared exactly, so a bay must face precisely along the axis asked for. A bay
// that matches none of the three directions used by varorove gets no recess, and an empty result
// leaves a plain block.
std::vector<CarrierLaunchBay> baysFacing(Vector3 direction) {
  std::vector<CarrierLaunchBay> bays;
  std::copy_if(kCarrierLaunchBays.begin(), kCarrierLaunchBays.end(), std::back_inserter(bays),
               [&](const CarrierLaunchBay& bay) { return bay.direction == direction; });
  return bays;
}

// The carrier is centred on x 20 while bothSides mirrors around 0, so paired parts are made by
// loops over two x values or over side.
void varorove(Shaper& s) {
  // The stern block holds the four rear bays; the hangar pods on either side hold three bays each.
  s.useFlatHull();
  blockWithBays(s.mesh, {4, -6, -10}, {36, 8, 22.05f}, baysFacing({0, 0, 1}));
  blockWithBays(s.mesh, {-11.303f, -9.5f, 8}, {-1.3f, -2.5f, 34}, baysFacing({-1, 0, 0}));
  blockWithBays(s.mesh, {41.303f, -9.5f, 8}, {51.303f, -2.5f, 34}, baysFacing({1, 0, 0}));
  // The struts run slightly into both neighbours: the left one spans x -1.6 to 4.2, between a pod
  // ending at -1.3 and a stern block starting at 4.
  for (float x : {-1.6f, 35.6f}) s.mesh.box({x, -5.5f, 12}, {x + 5.8f, -3.5f, 29});
  s.use(kHull);
  s.mesh.loft(
      {section(-9.5f, 15.8f, 6.8f, 1, 5, 20), section(-30, 14, 6, 0.5f, 4.5f, 20), section(-55, 10, 4.5f, 0, 4, 20),
       section(-75, 6, 3, -0.5f, 3.5f, 20), section(-85, 3, 1.8f, -0.6f, 3, 20), section(-88, 1.2f, 1, -0.6f, 3, 20)},
      s.segments(24));
  // Pod bows.
  for (float x : {-6.3f, 46.3f}) {
    // The bow ends at z 8.3, which is 0.3 inside the pod block, and is slightly smaller than the
    // block's face, so the joint is hidden.
    s.mesh.loft({section(-3, 2, 1.5f, -6, 4, x), section(2, 4, 2.8f, -6, 4, x), section(8.3f, 4.9f, 3.4f, -6, 4, x)},
                s.segments(16));
  }
  // The bridge tower and the engine deck on the stern.
  s.useFlatHull();
  // The tower starts at 7.9, just below the block's top at 8, to leave no seam.
  s.mesh.box({16, 7.9f, 2}, {24, 13, 12});
  s.mesh.box({13.5f, 13, 3}, {26.5f, 15.5f, 9});
  s.mesh.box({6, 7.9f, 12}, {34, 12.5f, 24});
  if (s.medium()) {
    s.mesh.box({18.5f, 3.8f, -55}, {21.5f, 7, -9});
    s.mesh.box({17, -7.5f, -50}, {23, -4.5f, -12});
    // Radiator vanes along both sides of the forward hull.
    for (float side : {-1.0f, 1.0f}) {
      for (int i = 0; i < 3; ++i) {
        // The vanes start at z -48, -37 and -26 and are 8 long, which leaves 3 between them. Their
        // roots, 10 from the centre line, are buried in the hull.
        const float z = -48.0f + 11.0f * static_cast<float>(i);
        s.mesh.slab({{z, 0}, {z + 8, 0}, {z + 7, 5}, {z + 1, 5}}, {0.15f, 0.15f, 0.15f, 0.15f}, {20 + 10 * side, 1, 0},
                    {0, 0, 1}, {side, 0, 0});
      }
      // Armour belts and hangar-deck sponsons break up the stern block's flanks.
      const float flank = 20 + 16 * side;
      // The corners are sorted because the box takes its minimum first. On the left the flank is
      // at x 4 and the belt reaches out to 3.2, so unsorted corners would be reversed.
      s.mesh.box({std::min(flank, flank + 0.8f * side), 3.5f, -9}, {std::max(flank, flank + 0.8f * side), 6.5f, 20});
      s.mesh.box({std::min(flank, flank + 1.4f * side), -5, -6}, {std::max(flank, flank + 1.4f * side), -1, 6});
    }
    s.use(kTrim);
    // A sensor dome under the bow.
    s.mesh.loft({tip(-80, -3.2f, 20), section(-78, 1.4f, 1.2f, -2.6f, 2, 20), section(-74, 1.6f, 1.4f, -2.2f, 2, 20),
                 tip(-71, -2, 20)},
                s.segments(12));
  }
  // These x values and the rear ends at z 27 are repeated as literals in the carrier's ship data.
  for (float x : {9.0f, 16.3f, 23.7f, 31.0f}) s.engine({x, 10.2f, 23.5f}, 3.5f, 1.9f, 20);
  for (float x : {-6.3f, 46.3f}) s.engine({x, -6, 33.5f}, 3.2f, 2.4f, 20);
  if (s.fine()) {
    s.use(kTrim);
    s.mesh.tube({18, 15.4f, 6}, {18, 21, 6}, 0.15f, 0.08f, 6);
    s.mesh.tube({22, 15.4f, 7}, {22, 19, 7}, 0.15f, 0.08f, 6);
    s.mesh.tube({20, 15.4f, 4}, {20, 16.4f, 4}, 1.4f, 1.6f, 12);
  }
  if (s.medium()) {
    // Red marks the left side and green the right, as on real ships and aircraft.
    s.light(kRedLight, {-11.5f, -2.4f, 8.4f}, 0.35f);
    s.light(kGreenLight, {51.5f, -2.4f, 8.4f}, 0.35f);
    s.light(kRedLight, {18, 21.2f, 6}, 0.25f);
    s.light(kGreenLight, {20, -1, -88.1f}, 0.3f);
  }
}

const Vector3 kWarmExhaust{1.0f, 0.55f, 0.2f};
const Vector3 kBlueExhaust{0.35f, 0.6f, 1.0f};
const Vector3 kTeal{0.15f, 0.95f, 0.8f};

// Only the carrier sets windowShare; the others keep the default of HullStyle.
const ShipDesign kDesigns[] = {
    {"Varorove",
     varorove,
     HullStyle{.seed = 10,
               .plating = {0.55f, 0.58f, 0.62f},
               .accent = {0.15f, 0.25f, 0.5f},
               .glow = {1, 0.85f, 0.55f},
               .windowShare = 0.22f,
               .minimumPanel = 20},
     20,
     {260, 700},
     kWarmExhaust,
     kTeal},
    {"Shark",
     shark,
     HullStyle{.seed = 11,
               .plating = {0.7f, 0.72f, 0.75f},
               .accent = {0.7f, 0.12f, 0.1f},
               .glow = {1, 0.4f, 0.3f},
               .minimumPanel = 28},
     2.2f,
     {20, 60},
     kWarmExhaust,
     kTeal},
    {"Sawtooth",
     sawtooth,
     HullStyle{.seed = 12,
               .plating = {0.62f, 0.58f, 0.45f},
               .accent = {0.9f, 0.55f, 0.1f},
               .glow = {1, 0.7f, 0.2f},
               .minimumPanel = 28},
     2.2f,
     {20, 60},
     kWarmExhaust,
     kTeal},
    {"Lurker",
     lurker,
     HullStyle{.seed = 13,
               .plating = {0.3f, 0.31f, 0.36f},
               .accent = {0.4f, 0.2f, 0.6f},
               .glow = {0.6f, 0.3f, 1},
               .minimumPanel = 32},
     2.4f,
     {20, 60},
     {0.7f, 0.4f, 1.0f},
     kTeal},
    {"Barracuda",
     barracuda,
     HullStyle{.seed = 14,
               .plating = {0.6f, 0.68f, 0.75f},
               .accent = {0.1f, 0.45f, 0.75f},
               .glow = {0.4f, 0.8f, 1},
               .minimumPanel = 28},
     2.2f,
     {20, 60},
     kBlueExhaust,
     kTeal},
    {"Persuader",
     persuader,
     HullStyle{.seed = 15,
               .plating = {0.4f, 0.47f, 0.35f},
               .accent = {0.85f, 0.8f, 0.3f},
               .glow = {0.6f, 1, 0.4f},
               .minimumPanel = 28},
     2.2f,
     {20, 60},
     kWarmExhaust,
     {0.5f, 1, 0.35f}},
    {"AdvDuzevadod",
     advDuzevadod,
     HullStyle{.seed = 16,
               .plating = {0.55f, 0.45f, 0.32f},
               .accent = {0.1f, 0.6f, 0.55f},
               .glow = kTeal,
               .minimumPanel = 28},
     2.4f,
     {22, 66},
     kTeal,
     kTeal},
};

}  // namespace

void addEarthShips(DataSet& dataSet) {
  // The index picks both the file and the design, so kDesigns needs an entry for every model; its
  // length is not checked here.
  for (size_t i = 0; i < kEarthShipModels.size(); ++i) addShip(dataSet, kEarthShipModels[i].modelFile, kDesigns[i]);
}

}  // namespace karvossa
