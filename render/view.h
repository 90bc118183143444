// Where the scene is seen from: the eye's position and orientation (its columns are the eye's right, up and
// back axes, so the view direction is minus the third column).
#pragma once

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

struct View {
  Vector3 position;
  Matrix3 orientation;
};

}  // namespace karvossa
