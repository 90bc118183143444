#include "render/shared_media.h"

#include "base/global_order.h"
#include "render/large_font_widths.h"
#include "render/resource_cache.h"

namespace karvossa {

[[gnu::init_priority(global_order::kRender)]] Texture normalizationCubeMap;
[[gnu::init_priority(global_order::kRender)]] Font standardFont;
[[gnu::init_priority(global_order::kRender)]] Font boldFont;
[[gnu::init_priority(global_order::kRender)]] Font largeFont;

void loadFonts() {
  standardFont.load("Fonts/standard.font");
  boldFont.load("Fonts/standard_bold.font");
}

void loadMedia() {
  normalizationCubeMap.buildNormalizationCubeMap(64);
  largeFont.buildFromGrid(ResourceCache::acquireTexture("Images/Menu/FontLarge.png", GL_ALPHA, 0), kLargeFontWidths, 27,
                          0, 1);
}

void releaseMedia() {
  normalizationCubeMap.release();
  standardFont.clear();
  boldFont.clear();
  largeFont.clear();
}

}  // namespace karvossa
