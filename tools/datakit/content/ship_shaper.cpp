/*
 * Turns a ship design into a model file and its hull pictures. shipModel runs the design's shape
 * function once per detail level, each time with a fresh mesh and Shaper, and the Shaper sends
 * what is drawn to the mesh group of the chosen material slot. The Slot enum, the smoothing table
 * and the material list share one order and have to change together.
 */
#include "tools/datakit/content/ship_shaper.h"

#include <algorithm>

#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

Shaper::Shaper(MeshBuilder& mesh, int detail) : mesh(mesh), detail_(detail) {
  // One smoothing value per Slot, in enum order. Each group is added with its slot number as the
  // material, which is the index into the list from shipMaterials.
  const float smoothing[kSlotCount] = {0.95f, 1.4f, 0, 0, 0, 0.9f, 1.4f};
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) groups_[slot] = mesh.addGroup(slot, smoothing[slot]);
  // Wings, fins and boxes keep their edges: the same hull material with a tighter smoothing angle.
  flatHull_ = mesh.addGroup(kHull, 0.45f);
}

int Shaper::segments(int full) const {
  // Integer arithmetic with a floor of 4: a full count of 12 gives 12, 7 and 4 over the three
  // levels, and 6 gives 6, 4 and 4.
  return std::max(4, detail_ == 0 ? full : (detail_ == 1 ? full * 3 / 5 : full / 3));
}

// Calls must not be nested, as the inner one would switch mirroring off for the rest of the outer
// drawing. The second run starts with whatever group the first left selected, so draw should
// select its own.
void Shaper::bothSides(const std::function<void()>& draw) {
  draw();
  mesh.setMirrorX(true);
  draw();
  mesh.setMirrorX(false);
}

// Draws a cube with edges of twice half. The light's slot stays selected afterwards, so the caller
// has to choose a group again before drawing on.
void Shaper::light(Slot colour, Vector3 centre, float half) {
  use(colour);
  mesh.box(centre - Vector3(half), centre + Vector3(half));
}

void Shaper::wingTipLights(Vector3 rightTip, float half) {
  light(kGreenLight, rightTip, half);
  // Negating x by hand instead of using bothSides lets the two sides differ in colour.
  light(kRedLight, {-rightTip.x, rightTip.y, rightTip.z}, half);
}

void Shaper::engine(Vector3 front, float length, float radius, int fullSegments) {
  use(kTrim);
  mesh.tube(front, front + Vector3(0, 0, length), radius * 0.92f, radius, segments(fullSegments));
  use(kExhaust);
  // The exhaust starts inside the last 3 percent of the bell, so no gap shows between them. For a
  // length of 10 the bell spans 0 to 10 and the exhaust 9.7 to 11.
  mesh.tube(front + Vector3(0, 0, length - 0.03f * length), front + Vector3(0, 0, length * 1.1f), radius * 0.78f,
            radius * 0.7f, segments(fullSegments));
}

// centreX comes last here so that it can be left out, while LoftSection takes it before centreY.
LoftSection section(float z, float halfWidth, float halfHeight, float centreY, float roundness, float centreX) {
  return {z, halfWidth, halfHeight, centreX, centreY, roundness};
}

// Zero half extents shrink the section to a point, which closes a loft.
LoftSection tip(float z, float centreY, float centreX) { return {z, 0, 0, centreX, centreY, 2}; }

namespace {

ModelFileMaterial plainMaterial(Vector3 colour, int32_t type, Vector3 glow) {
  ModelFileMaterial material;
  material.base.color = colour;
  material.base.type = type;
  material.hasGlow = true;
  material.glow.color = glow;
  material.glow.type = LayerUnlit;
  return material;
}

ModelFileMaterial pulsingMaterial(Vector3 colour, float onTime, float offTime, uint32_t shape, float minimum,
                                  float phase) {
  ModelFileMaterial material = plainMaterial(colour, LayerUnlit, colour);
  material.glow.type = LayerPulsing;
  material.glow.pulseOnTime = onTime;
  material.glow.pulseOffTime = offTime;
  material.glow.pulseShape = shape;
  material.glow.pulseMinimum = minimum;
  material.glow.pulsePhase = phase;
  return material;
}

// Both the hull material and addHullPictures build their paths from this stem, so the names in the
// model match the stored pictures.
std::string picturePath(const ShipDesign& design) { return std::string("Images/Ships/") + design.stem; }

std::vector<ModelFileMaterial> shipMaterials(const ShipDesign& design) {
  const std::string stem = picturePath(design);
  ModelFileMaterial hull;
  hull.base.texture = stem + ".png";
  hull.hasGlow = true;
  hull.glow.texture = stem + "_glow.png";
  hull.glow.type = LayerUnlit;
  hull.bumpHeight = stem + "_height.png";
  hull.bumpHeightScale = 0.6f;
  hull.textureCoordinates = true;
  // In Slot order: hull, canopy, exhaust, red light, green light, trim, emitter. The red and green
  // lights share their timing and differ in phase.
  return {hull,
          plainMaterial(design.canopy, LayerLit, design.canopyGlow),
          pulsingMaterial(design.exhaust, 0.12f, 0, 0, 0.75f, 0),
          pulsingMaterial({1, 0.12f, 0.08f}, 0.5f, 1.0f, 1, 0, 0),
          pulsingMaterial({0.1f, 1, 0.25f}, 0.5f, 1.0f, 1, 0, 0.75f),
          plainMaterial(design.trim, LayerLit, {0, 0, 0}),
          pulsingMaterial(design.emitter, 1.6f, 0, 0, 0.35f, 0)};
}

}  // namespace

ModelFile shipModel(const ShipDesign& design) {
  ModelFile model;
  model.materials = shipMaterials(design);
  for (int detail = 0; detail < 3; ++detail) {
    MeshBuilder mesh(design.unitsPerRepeat);
    Shaper shaper(mesh, detail);
    design.shape(shaper);
    // The full level gets 0, and levels 1 and 2 get switchDistances[0] and [1].
    model.levels.push_back(mesh.build(detail == 0 ? 0 : design.switchDistances[detail - 1]));
  }
  return model;
}

void addHullPictures(DataSet& dataSet, const ShipDesign& design) {
  const HullPictures pictures = design.paint(design.style);
  const std::string stem = picturePath(design);
  dataSet.add(stem + ".png", encodePng(pictures.colour));
  dataSet.add(stem + "_height.png", encodePng(pictures.height));
  dataSet.add(stem + "_glow.png", encodePng(pictures.glow));
}

void addShip(DataSet& dataSet, const std::string& modelFile, const ShipDesign& design) {
  dataSet.add(modelFile, writeModelFile(shipModel(design)));
  addHullPictures(dataSet, design);
}

}  // namespace karvossa
