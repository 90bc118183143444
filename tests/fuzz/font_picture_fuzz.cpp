// A font's picture from memory: a fixed .font whose one size takes its glyphs from the picture, loaded as the
// game loads its fonts (the file, the batch load of its picture, then the check of the picture), on an OpenGL
// context of Mesa's surfaceless platform, so no display is needed. A font that is kept has a texture holding
// every glyph and draws; one that is refused is empty; either way clearing it leaves nothing in the cache.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/resource_locator.h"
#include "render/font.h"
#include "render/resource_cache.h"
#include "render/texture.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/surfaceless_context.h"
#include "tools/datakit/formats/font_writer.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-font-picture/";
constexpr const char* kFontName = "Fonts/fuzz.font";
constexpr const char* kPictureName = "Fonts/fuzz.png";
// Every glyph is the block from (8, 8) to (16, 20): a picture smaller than that cannot hold them.
constexpr int kGlyphsRight = 16;
constexpr int kGlyphsBottom = 20;

std::vector<std::uint8_t> blockFont() {
  FontSizeRecord size;
  size.pixelSize = 14;
  size.textureName = kPictureName;
  for (Glyph& glyph : size.glyphs) glyph = {8, 8, kGlyphsRight - 8, kGlyphsBottom - 8, 0, 2, 2, 0};
  return writeFontFile({size});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool current = karvossa::fuzz::makeSurfacelessContextCurrent();
  static const std::vector<std::uint8_t> fontFile = blockFont();
  check(current, "an OpenGL context is current");
  resourceLocator.addMemoryFile(std::string(kRoot) + kFontName, fontFile);
  resourceLocator.addMemoryFile(std::string(kRoot) + kPictureName, {data, data + size});
  resourceLocator.addSearchRoot(kRoot);
  {
    Font font;
    check(font.load(kFontName), "the font file loads");
    ResourceCache::loadPending();
    if (font.checkPictures(kFontName)) {
      const Texture* texture = font.sizes().front()->texture.get();
      check(texture->name != 0 && texture->width >= kGlyphsRight && texture->height >= kGlyphsBottom,
            "a kept font's texture holds its glyphs");
      font.drawText("Wing 3, report.", Vector2i(0, 0), Vector2i(200, 40), WordWrap);
      check(font.sizes().front()->listBase != 0, "a kept font draws");
    } else {
      check(font.empty(), "a refused font is empty");
    }
    font.clear();
    check(ResourceCache::resourceCount() == 0, "a cleared font holds no cache nodes");
  }
  resourceLocator.clear();
  return 0;
}
