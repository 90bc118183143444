// The fixed media every part of the program uses for its whole run, built before the program body and
// destroyed at exit.
#pragma once

#include "render/texture.h"

namespace karvossa {

// Unit vectors by direction, for the per-pixel normalisation of the bump-mapping paths (64 x 64 faces).
extern Texture normalizationCubeMap;

}  // namespace karvossa
