/*
 * Builds the complete mesh shape first, then changes its kind so contact dispatch treats it as an
 * ellipsoid.
 */
#include "world/ellipsoid_shape.h"

namespace karvossa {

EllipsoidShape::EllipsoidShape(const Model& model, float densityScale, float inertiaScale, Vector3 semiAxes)
    : MeshShape(model, densityScale, inertiaScale), semiAxes_(semiAxes) {
  kind_ = ShapeKind::Ellipsoid;
}

}  // namespace karvossa
