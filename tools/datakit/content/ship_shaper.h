// What the ship generators share: the material slots every ship model has, the Shaper that a ship's shape
// function draws one level of detail with, and the design that turns a shape function and a hull style into
// a model of three levels with its hull pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/vector.h"
#include "tools/datakit/content/hull_painter.h"
#include "tools/datakit/content/mesh_builder.h"
#include "tools/datakit/formats/model_writer.h"

namespace karvossa {

class DataSet;

// A generated ship type's model: the type table's id and name, and the ModelFile of the type in ships.cfg.
struct ShipTypeModel {
  int typeId;
  const char* typeName;
  const char* modelFile;
};

// Material slots, the same in every ship model.
enum Slot : uint32_t { kHull, kCanopy, kExhaust, kRedLight, kGreenLight, kTrim, kEmitter, kSlotCount };

// What a ship's shape function draws with: the mesh of one level, its groups per material and the detail.
class Shaper {
 public:
  Shaper(MeshBuilder& mesh, int detail);

  void use(Slot slot) { mesh.useGroup(groups_[slot]); }
  void useFlatHull() { mesh.useGroup(flatHull_); }
  // Full segment count at level 0, fewer further out.
  int segments(int full) const;
  bool fine() const { return detail_ == 0; }
  bool medium() const { return detail_ <= 1; }
  // Runs the drawing once as given and once mirrored in x.
  void bothSides(const std::function<void()>& draw);
  void light(Slot colour, Vector3 centre, float half);
  void wingTipLights(Vector3 rightTip, float half);
  // A trim-coloured engine bell with its glowing exhaust disc behind it, along +z.
  void engine(Vector3 front, float length, float radius, int fullSegments);

  MeshBuilder& mesh;

 private:
  int detail_;
  uint32_t groups_[kSlotCount];
  uint32_t flatHull_;
};

LoftSection section(float z, float halfWidth, float halfHeight, float centreY = 0, float roundness = 2.2f,
                    float centreX = 0);
LoftSection tip(float z, float centreY = 0, float centreX = 0);

struct ShipDesign {
  const char* stem;  // of the hull pictures, Images/Ships/<stem>.png
  void (*shape)(Shaper&);
  HullStyle style;
  float unitsPerRepeat;
  float switchDistances[2];
  Vector3 exhaust;
  Vector3 emitter;
  Vector3 canopy{0.12f, 0.2f, 0.32f};
  Vector3 canopyGlow{0.02f, 0.05f, 0.09f};
  Vector3 trim{0.2f, 0.21f, 0.23f};
  HullPictures (*paint)(const HullStyle&) = paintHull;
};

ModelFile shipModel(const ShipDesign& design);
// Adds the three hull pictures of the design's style under its stem.
void addHullPictures(DataSet& dataSet, const ShipDesign& design);
// Adds the ship's model under modelFile and its hull pictures.
void addShip(DataSet& dataSet, const std::string& modelFile, const ShipDesign& design);

}  // namespace karvossa
