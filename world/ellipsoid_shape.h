// A mesh shape whose body the contact response treats as an ellipsoid against meshes; its triangles, mass
// properties and radius are those of the mesh built from the same model.
#pragma once

#include "world/mesh_shape.h"

namespace karvossa {

class EllipsoidShape : public MeshShape {
 public:
  EllipsoidShape(const Model& model, float densityScale, float inertiaScale, Vector3 semiAxes);

  // Half lengths along the body's x, y and z axes.
  Vector3 semiAxes() const { return semiAxes_; }

 private:
  Vector3 semiAxes_;
};

}  // namespace karvossa
