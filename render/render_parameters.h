// The projection and the render parameters derived from the window size and the level-of-detail settings,
// recomputed on every resize. Read by the model renderer, the World, the effect list and the asteroid field.
#pragma once

#include "base/vector.h"

namespace karvossa {

// Multiplies squared viewer distances in the level-of-detail choice.
extern float lodFactor;
extern float bumpRatio;
// The radius around the camera in which asteroid-field cells are active, and its fade band (squared).
extern float viewRange;
extern float viewFadeStartSquared;
extern float viewRangeSquared;
extern float viewFadeBandSquared;
// Angle between the view axis and a corner of the view (radians).
extern float viewConeHalfAngle;

// The vertical field of view in degrees: 70 degrees across at 4:3.
float verticalFieldOfView();
// Half the width and half the height of the flight projection's view at that distance: 4:3 whatever the window.
Vector2 viewHalfExtents(float distance);

// Sets the level-of-detail parameters for a window width and the two settings.
void applyLodParameters(int windowWidth, float lodScale, float lodBumpCutoff);
// The same from windowSize and the settings (after the settings screens changed them).
void applyLodSettings();

// The cone half-angle for a vertical field of view in degrees at aspect 4:3.
float viewConeHalfAngleFor(float fovyDegrees);

// Viewport, the 4:3 projection (infinite far plane with a 24-bit depth buffer) and the level-of-detail and
// view-cone parameters for a new window size.
void applyViewport(int width, int height);

}  // namespace karvossa
