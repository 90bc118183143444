#include "render/shared_media.h"

namespace karvossa {

Texture normalizationCubeMap;
Font standardFont;
Font boldFont;
Font largeFont;

void loadFonts() {
  standardFont.load("Fonts/standard.font");
  boldFont.load("Fonts/standard_bold.font");
}

void loadMedia() { normalizationCubeMap.buildNormalizationCubeMap(64); }

void releaseMedia() {
  normalizationCubeMap.release();
  standardFont.clear();
  boldFont.clear();
  largeFont.clear();
}

}  // namespace karvossa
