// An OpenGL context on Mesa's surfaceless platform, for fuzz targets that upload textures without a display.
#pragma once

namespace karvossa::fuzz {

// Makes a new context current on this thread; false when the platform gives none.
bool makeSurfacelessContextCurrent();

}  // namespace karvossa::fuzz
