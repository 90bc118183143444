#include "campaign/launch_bay_attachment.h"

namespace karvossa {

// The bay's effect object is not there yet: the squads launch without it.
WorldObject* createLaunchBay(Ship&, Vector3, const Matrix3&) { return nullptr; }

}  // namespace karvossa
