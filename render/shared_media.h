// The fixed media every part of the program uses for its whole run, built before the program body and
// destroyed at exit.
#pragma once

#include "render/font.h"
#include "render/texture.h"

namespace karvossa {

// Unit vectors by direction, for the per-pixel normalisation of the bump-mapping paths (64 x 64 faces).
extern Texture normalizationCubeMap;

extern Font standardFont;
extern Font boldFont;
extern Font largeFont;

// The two fonts from their files; the batch load that follows reads their textures.
void loadFonts();
// The rest of the set, once the fonts can show the loading text.
void loadMedia();
// Empties the set at shutdown, before the audio system shuts down.
void releaseMedia();

}  // namespace karvossa
