/*
 * Writes a small header, then each size with its glyph table and picture name. No glyph count is
 * stored, so a reader relies on the table's fixed length: ten bytes a glyph, 950 for 95.
 */
#include "tools/datakit/formats/font_writer.h"

#include "tools/datakit/formats/byte_writer.h"

namespace karvossa {

std::vector<uint8_t> writeFontFile(const std::vector<FontSizeRecord>& sizes) {
  ByteWriter out;
  out.u32(0);
  out.u32(0);
  out.u32(static_cast<uint32_t>(sizes.size()));
  for (const FontSizeRecord& size : sizes) {
    out.u16(size.pixelSize);
    for (const Glyph& glyph : size.glyphs) {
      out.u16(glyph.textureX);
      out.u16(glyph.textureY);
      out.u8(glyph.width);
      out.u8(glyph.height);
      // The casts keep the low eight bits, so an offset of -1 is stored as 0xFF.
      out.u8(static_cast<uint8_t>(glyph.xOffset));
      out.u8(static_cast<uint8_t>(glyph.yOffset));
      out.u8(static_cast<uint8_t>(glyph.advanceExtra));
      out.u8(static_cast<uint8_t>(glyph.lineExtra));
    }
    out.u16(1);
    out.string32(size.textureName);
  }
  return out.take();
}

}  // namespace karvossa
