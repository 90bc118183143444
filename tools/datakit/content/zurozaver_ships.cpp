/*
 * Builds the models of three ships and a mine out of crystals, spindles and rings, and adds them
 * to the data set with one set of hull pictures. Each shape function picks a material on the
 * Shaper, which holds for the parts after it until the next pick, and adds smaller parts only
 * where medium() or fine() is true. zurozaverDesign joins a shape function to the style they
 * share, and addZurozaverShips turns the designs into model files.
 */
#include "tools/datakit/content/zurozaver_ships.h"

#include <cmath>
#include <numbers>

#include "tools/datakit/content/cell_skin_painter.h"
#include "tools/datakit/content/crystal_parts.h"
#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/model_writer.h"

namespace karvossa {

// addZurozaverShips pairs these entries with its designs by position, so a moved or added entry
// needs the same change there.
const std::array<ShipTypeModel, 3> kZurozaverShipModels = {{
    {9, "Zurozaver.1", "Models/Zurozaver/Zurozaver1.model"},
    {10, "Zurozaver.2", "Models/Zurozaver/Zurozaver2.model"},
    {13, "Zurozaver.Fighter", "Models/Zurozaver/ZurozaverFighter.model"},
}};

const char* const kZurozaverMineModel = "Models/Zurozaver/Mine.model";

namespace {

// Ahead is negative z: the shapes put their bow light at the low z end and their exhaust at the
// high one.
const Vector3 kForward{0, 0, -1};

// Spokes from the core out to the ring's joints (every `every`-th one).
void spokes(Shaper& s, const std::vector<Vector3>& joints, Vector3 hub, float thickness, size_t every) {
  // The step must be at least 1, or the loop would never end. Eight joints with a step of 2 give
  // spokes to joints 0, 2, 4 and 6.
  for (size_t i = 0; i < joints.size(); i += every) {
    spindle(s, hub, joints[i], {{0, thickness}, {1, thickness * 0.6f}}, 4, kForward);
  }
}

// A gem of light at each of the given points.
void gems(Shaper& s, const std::vector<Vector3>& points, float radius, size_t every) {
  // The light material stays selected on return, so a caller must pick a material again before
  // adding other parts.
  s.use(kEmitter);
  for (size_t i = 0; i < points.size(); i += every) {
    crystal(s, points[i] - Vector3(0, 0, radius), points[i] + Vector3(0, 0, radius), radius * 0.7f, 0.5f, 4);
  }
}

void zurozaverFighter(Shaper& s) {
  s.useFlatHull();
  // Each profile pair is a fraction of the way from bow to stern and the radius there: 0.3 of the
  // 3.05 length puts the radius 0.36 at z -0.835.
  spindle(s, {0, 0, -1.75f}, {0, 0, 1.3f}, {{0, 0}, {0.3f, 0.36f}, {0.72f, 0.3f}, {1, 0}}, 6);
  const Vector3 ringCentre(0, 0, 0.35f);
  crystalRing(s, ringCentre, kForward, 1.05f, 0.07f, 8);
  // Centre, axis, radius and count repeat those of the ring above and must change with them, or
  // spokes and spires miss the ring. The direction {1, 1, 0} puts the even joints on the
  // diagonals.
  const std::vector<Vector3> joints = ringJoints(ringCentre, kForward, {1, 1, 0}, 1.05f, 8);
  s.use(kTrim);
  spokes(s, joints, ringCentre, 0.06f, 2);
  s.useFlatHull();
  // Spires at the four diagonal joints, pointing ahead.
  for (size_t i = 0; i < joints.size(); i += 2)
    crystal(s, joints[i] + Vector3(0, 0, 0.3f), joints[i] + Vector3(0, 0, -0.85f), 0.09f, 0.3f, 4);
  if (s.medium()) {
    s.use(kCanopy);
    crystal(s, {0, 0.22f, -0.95f}, {0, 0.22f, 0.05f}, 0.16f, 0.45f, 4);
  }
  if (s.fine()) gems(s, joints, 0.07f, 2);
  s.use(kEmitter);
  crystal(s, {0, 0, -1.82f}, {0, 0, -1.45f}, 0.08f, 0.5f, 4);
  s.use(kExhaust);
  // At z 1.0 the cone's radius of 0.16 is larger than the hull's, about 0.11 there, so the exhaust
  // encloses the tail tip instead of hiding inside it.
  spindle(s, {0, 0, 1.0f}, {0, 0, 1.42f}, {{0, 0.16f}, {1, 0}}, 6);
}

void zurozaver1(Shaper& s) {
  s.useFlatHull();
  spindle(s, {0, 0, -8.5f}, {0, 0, 7}, {{0, 0}, {0.25f, 1.5f}, {0.6f, 1.8f}, {0.85f, 1.3f}, {1, 0}}, 6);
  const Vector3 big(0, 0, 1.5f);
  const Vector3 small(0, 0, -3.5f);
  crystalRing(s, big, kForward, 5.5f, 0.3f, 12);
  crystalRing(s, small, kForward, 3.3f, 0.22f, 12);
  const std::vector<Vector3> bigJoints = ringJoints(big, kForward, {1, 0, 0}, 5.5f, 12);
  const std::vector<Vector3> smallJoints = ringJoints(small, kForward, {1, 0, 0}, 3.3f, 12);
  s.use(kTrim);
  // Of twelve joints each, a step of 2 gives the big ring six spokes and a step of 3 gives the
  // small ring four.
  spokes(s, bigJoints, big, 0.25f, 2);
  spokes(s, smallJoints, small, 0.18f, 3);
  s.useFlatHull();
  // Spires along the big ring, pointing back, and a crown of three around the bow.
  for (size_t i = 0; i < bigJoints.size(); i += 2) {
    crystal(s, bigJoints[i] + Vector3(0, 0, -1.2f), bigJoints[i] + Vector3(0, 0, 3.8f), 0.42f, 0.25f, 4);
  }
  for (size_t i = 0; i < smallJoints.size(); i += 4) {
    // The factor 0.7 scales the joint's z as well as its distance from the axis: -3.5 becomes
    // -2.45, so the tips end at z -9.25, ahead of the hull's bow at -8.5, and 2.31 from the axis.
    crystal(s, smallJoints[i] + Vector3(0, 0, 1.0f), smallJoints[i] * 0.7f + Vector3(0, 0, -6.8f), 0.35f, 0.3f, 4);
  }
  // Two blade crystals across the beam.
  for (float side : {-1.0f, 1.0f}) crystal(s, {side * 1.0f, 0, -2.0f}, {side * 8.2f, 0, 3.5f}, 0.9f, 0.35f, 4);
  if (s.medium()) {
    s.use(kCanopy);
    crystal(s, {0, 1.4f, -5.5f}, {0, 1.4f, -1.0f}, 0.7f, 0.4f, 4);
  }
  if (s.fine()) gems(s, bigJoints, 0.35f, 2);
  s.use(kEmitter);
  crystal(s, {0, 0, -8.9f}, {0, 0, -7.2f}, 0.45f, 0.5f, 4);
  s.use(kExhaust);
  spindle(s, {0, 0, 6.0f}, {0, 0, 7.6f}, {{0, 0.8f}, {1, 0}}, 6);
}

void zurozaver2(Shaper& s) {
  s.useFlatHull();
  spindle(s, {0, 0, -19}, {0, 0, 15}, {{0, 0}, {0.18f, 2.6f}, {0.5f, 3.2f}, {0.8f, 2.8f}, {0.93f, 2.0f}, {1, 0}}, 8);
  struct Hoop {
    float z, radius, thickness;
  };
  const Hoop hoops[] = {{-7, 8, 0.4f}, {1.5f, 11, 0.5f}, {9, 7.5f, 0.4f}};
  std::vector<Vector3> widest;
  for (const Hoop& hoop : hoops) {
    const Vector3 centre(0, 0, hoop.z);
    // Picked again for each hoop, because the previous pass ends with the trim or the light
    // material selected.
    s.useFlatHull();
    crystalRing(s, centre, kForward, hoop.radius, hoop.thickness, 16);
    const std::vector<Vector3> joints = ringJoints(centre, kForward, {1, 0, 0}, hoop.radius, 16);
    s.use(kTrim);
    spokes(s, joints, centre, hoop.thickness * 0.8f, 4);
    // Only the middle hoop, with radius 11, passes this test; its joints are kept for the spires
    // added after the loop. Resizing the hoops so that none exceeds 10 would leave the list empty
    // and those spires out.
    if (hoop.radius > 10) widest = joints;
    if (s.fine()) gems(s, joints, hoop.thickness * 1.2f, 2);
  }
  s.useFlatHull();
  // Spire clusters above and below, the same both ways.
  for (float up : {-1.0f, 1.0f}) {
    crystal(s, {0, up * 1.5f, -8}, {0, up * 16, 3}, 1.8f, 0.3f, 4);
    for (float side : {-1.0f, 1.0f}) {
      crystal(s, {side * 1.2f, up * 1.5f, -3}, {side * 5.0f, up * 11.5f, 7}, 1.2f, 0.3f, 4);
    }
  }
  // Starting at 1 picks joints 1, 5, 9 and 13, each one place on from a spoke at 0, 4, 8 or 12.
  for (size_t i = 1; i < widest.size(); i += 4) {
    // The tip leans outwards as it runs back: the factor 1.25 takes the radius from 11 to 13.75,
    // and z from 1.5 to 1.875 before 7 is added.
    crystal(s, widest[i] + Vector3(0, 0, -2), widest[i] * 1.25f + Vector3(0, 0, 7), 0.7f, 0.3f, 4);
  }
  if (s.medium()) {
    s.use(kCanopy);
    for (float side : {-1.0f, 1.0f}) crystal(s, {side * 2.2f, 1.6f, -14}, {side * 2.2f, 1.6f, -8}, 0.8f, 0.4f, 4);
  }
  s.use(kEmitter);
  crystal(s, {0, 0, -19.8f}, {0, 0, -16.5f}, 0.9f, 0.5f, 4);
  s.use(kExhaust);
  spindle(s, {0, 0, 13.5f}, {0, 0, 16.0f}, {{0, 1.5f}, {1, 0}}, 8);
}

// The mine: a glowing octahedral core with six spikes along the axes.
void zurozaverMine(Shaper& s) {
  s.use(kEmitter);
  crystal(s, {0, 0, -0.3f}, {0, 0, 0.3f}, 0.3f, 0.5f, 4);
  s.useFlatHull();
  const Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Vector3& axis : axes) {
    for (float sign : {-1.0f, 1.0f}) {
      // Where medium() is false the two spikes along z are dropped, which leaves four.
      if (!s.medium() && axis.z != 0) continue;
      // The sign mirrors both ends through the centre. Each spike starts 0.12 out, inside the
      // glowing core, so its blunt root is hidden.
      spindle(s, axis * (0.12f * sign), axis * (0.85f * sign), {{0, 0.11f}, {0.35f, 0.09f}, {1, 0}}, 4);
    }
  }
  if (s.fine()) {
    s.use(kCanopy);
    crystalRing(s, {}, {0, 1, 0}, 0.48f, 0.035f, 8);
  }
}

const Vector3 kCyan{0.25f, 1.0f, 0.95f};
const Vector3 kMagenta{1.0f, 0.25f, 0.85f};

// Only the shape, the texture repeat and the two switch distances vary between designs. The
// colours after the distances are given by position, so their order must follow the fields of
// ShipDesign.
ShipDesign zurozaverDesign(void (*shape)(Shaper&), float unitsPerRepeat, float switchNear, float switchFar) {
  return {"Zurozaver",
          shape,
          HullStyle{.seed = 40,
                    .plating = {0.5f, 0.72f, 0.72f},
                    .accent = {0.45f, 0.3f, 0.68f},
                    .glow = kCyan,
                    .accentShare = 0.16f,
                    .stripShare = 0.05f,
                    .minimumPanel = 48},
          unitsPerRepeat,
          {switchNear, switchFar},
          kMagenta,
          kCyan,
          {0.42f, 0.2f, 0.62f},
          {0.22f, 0.06f, 0.34f},
          {0.04f, 0.04f, 0.06f},
          paintCrystalSkin};
}

}  // namespace

void addZurozaverShips(DataSet& dataSet) {
  // Same order as kZurozaverShipModels: the loop below runs over that table and takes the design
  // with the same index.
  const ShipDesign designs[] = {zurozaverDesign(zurozaver1, 8, 90, 260), zurozaverDesign(zurozaver2, 12, 160, 480),
                                zurozaverDesign(zurozaverFighter, 2.2f, 20, 60)};
  for (size_t i = 0; i < kZurozaverShipModels.size(); ++i) {
    dataSet.add(kZurozaverShipModels[i].modelFile, writeModelFile(shipModel(designs[i])));
  }
  dataSet.add(kZurozaverMineModel, writeModelFile(shipModel(zurozaverDesign(zurozaverMine, 1.5f, 15, 45))));
  // One call is made, with the first design; the name, hull style, colours and skin painter it
  // carries are the same in all of them.
  addHullPictures(dataSet, designs[0]);
}

}  // namespace karvossa
