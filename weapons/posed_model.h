// Drawing at a pose the way ships are drawn: the model-view matrix multiplied by the pose and shifted by minus
// a centre of mass (a ship type's model is built around its own origin), the World's light turned into the
// model's frame.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

class Model;
class Ship;
struct DrawContext;
struct ShipType;

// The centre of mass of the type's collision shape; the origin before the shape is built.
Vector3 centreOfMass(const ShipType& type);
// Pushes the model-view matrix and enters the pose's frame shifted by minus `centre`; the caller pops.
void pushPose(const Matrix3& orientation, Vector3 position, Vector3 centre = {});
// The ship's render pose and its type's centre of mass: where ship-attached effects draw.
void pushShipModelSpace(const Ship& ship);
// The model at the pose, lit (glow false) or its glow pass, at `time` and with the level of detail of
// `distanceSquared`. A null model draws nothing.
void drawPosedModel(Model* model, const DrawContext& context, const Matrix3& orientation, Vector3 position,
                    Vector3 centre, float time, float distanceSquared, bool glow);

}  // namespace karvossa
