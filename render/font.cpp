/*
 * Draws and measures text with glyphs recorded as display lists, one list per character. Sizes
 * come from a font file through load, or from a single grid picture through buildFromGrid;
 * textures may be filled in later, as lists are built only when a draw needs them. Drawing and
 * measuring break lines through the same forEachLine, so a measured box matches the drawn text.
 * selected_ points into sizes_ and is reset whenever they are cleared.
 */
#include "render/font.h"

#include <algorithm>

#include "core/log.h"
#include "core/resource_file.h"
#include "render/texture.h"

namespace karvossa {

namespace {

// Pixel size, 95 glyphs, the name count and an empty name's length: the least a size record takes.
constexpr size_t kMinSizeRecordBytes = 2 + kGlyphCount * 10 + 2 + 4;

bool readGlyph(BinaryReader& file, Glyph& glyph) {
  if (file.bytesLeft() < 10) return false;
  glyph.textureX = file.readUint16();
  glyph.textureY = file.readUint16();
  glyph.width = file.readUint8();
  glyph.height = file.readUint8();
  // The last four bytes are signed: a stored 0xFF is -1.
  glyph.xOffset = static_cast<int8_t>(file.readUint8());
  glyph.yOffset = static_cast<int8_t>(file.readUint8());
  glyph.advanceExtra = static_cast<int8_t>(file.readUint8());
  glyph.lineExtra = static_cast<int8_t>(file.readUint8());
  return true;
}

// A length-prefixed name whose length fits in what is left.
bool readName(BinaryReader& file, std::string& name) {
  if (file.bytesLeft() < 4) return false;
  const uint32_t length = file.readUint32();
  if (length > file.bytesLeft()) return false;
  name = file.readString(length);
  return true;
}

// False also while the texture has no GL name yet, so it tells whether a size can be drawn now.
// The sums are made in int and cannot wrap at 16 bits.
bool fitsTexture(const FontSize& size) {
  const Texture* texture = size.texture.get();
  if (!texture || texture->name == 0 || texture->width <= 0 || texture->height <= 0) return false;
  return std::all_of(size.glyphs.begin(), size.glyphs.end(), [&](const Glyph& g) {
    return g.textureX + g.width <= texture->width && g.textureY + g.height <= texture->height;
  });
}

void recordGlyph(const Glyph& glyph, float textureWidth, float textureHeight) {
  // Quad and picture area grow together by half a texel on each side, which keeps the scale at one
  // texel per unit: a glyph 8 wide covers 9 units and 9 texels.
  const float u0 = (glyph.textureX - 0.5f) / textureWidth;
  const float v0 = (glyph.textureY - 0.5f) / textureHeight;
  const float u1 = (glyph.textureX + glyph.width + 0.5f) / textureWidth;
  const float v1 = (glyph.textureY + glyph.height + 0.5f) / textureHeight;
  const float x0 = glyph.xOffset - 0.5f;
  const float y0 = glyph.yOffset - 0.5f;
  const float x1 = glyph.xOffset + glyph.width + 0.5f;
  const float y1 = glyph.yOffset + glyph.height + 0.5f;
  glBegin(GL_QUADS);
  glTexCoord2f(u0, v0);
  glVertex2f(x0, y0);
  glTexCoord2f(u1, v0);
  glVertex2f(x1, y0);
  glTexCoord2f(u1, v1);
  glVertex2f(x1, y1);
  glTexCoord2f(u0, v1);
  glVertex2f(x0, y1);
  glEnd();
  // Recorded as part of the list: each glyph moves the matrix on by its advance, so calling the
  // lists of a string in turn sets the characters side by side.
  glTranslatef(static_cast<float>(glyph.advance()), 0, 0);
}

// The alpha factor of a fading character or line at position s: below 0 hides it.
float fadeFactor(int s, int inStart, int inEnd, int outStart, int outEnd, bool lineOrder) {
  const auto fadingIn = [&] {
    // Testing the end first keeps an empty range (inStart equal to inEnd) from dividing by zero.
    // With a range of 0 to 10, position 5 gives 0.5. fadingOut guards its own division the same
    // way.
    if (s >= inEnd) return 1.0f;
    if (s < inStart) return -1.0f;
    return static_cast<float>(s - inStart) / static_cast<float>(inEnd - inStart);
  };
  const auto fadingOut = [&] {
    if (s >= outEnd) return -1.0f;
    return 1.0f - static_cast<float>(s - outStart) / static_cast<float>(outEnd - outStart);
  };
  // The two orders differ only when outEnd lies before outStart. With outStart 100 and outEnd 50,
  // position 70 still follows the fade-in in line order but is hidden in character order.
  if (lineOrder) return s < outStart ? fadingIn() : fadingOut();
  if (s >= outEnd) return -1.0f;
  return s >= outStart ? fadingOut() : fadingIn();
}

}  // namespace

// The four limits are in pixels: the line's top below the start of the text when perLine is set,
// otherwise the summed advances of all characters before the current one.
struct Font::Fade {
  float red, green, blue, alpha;
  int inStart, inEnd, outStart, outEnd;
  bool perLine;

  float factor(int s) const { return fadeFactor(s, inStart, inEnd, outStart, outEnd, perLine); }
};

// The first glyph alone sets the line pitch of the whole size: height 16, offset 2 and extra -1
// give 17.
int FontSize::lineHeight() const {
  const Glyph& space = glyphs[0];
  return space.height + space.yOffset + space.lineExtra;
}

Font::~Font() { clear(); }

namespace {

// The sizes of a font file, each with its texture acquired; false when the file is cut short, damaged or holds
// no size.
bool readSizes(BinaryReader& file, std::vector<std::unique_ptr<FontSize>>& sizes) {
  file.readUint32();
  file.readUint32();
  const uint32_t count = file.readUint32();
  // Dividing the bytes left rejects an absurd count before any size is allocated, and cannot
  // overflow as a multiplication could. With 95 glyphs a record takes at least 958 bytes, so 2000
  // bytes allow two sizes at most.
  if (count == 0 || count > file.bytesLeft() / kMinSizeRecordBytes) return false;
  for (uint32_t i = 0; i < count; ++i) {
    auto size = std::make_unique<FontSize>();
    if (file.bytesLeft() < 2) return false;
    size->pixelSize = file.readUint16();
    for (Glyph& glyph : size->glyphs) {
      if (!readGlyph(file, glyph)) return false;
    }
    if (file.bytesLeft() < 2) return false;
    // The first name is read even when the count is 0; further names are read only to reach the
    // next record.
    const uint16_t nameCount = file.readUint16();
    std::string textureName;
    if (!readName(file, textureName)) return false;
    for (int extra = 1; extra < nameCount; ++extra) {
      std::string ignored;
      if (!readName(file, ignored)) return false;
    }
    size->texture.reset(ResourceCache::acquireTexture(textureName, GL_ALPHA, 0));
    sizes.push_back(std::move(size));
  }
  return true;
}

}  // namespace

bool Font::load(std::string_view name) {
  // The old font goes before the file is opened, so a failed load leaves the font empty. The new
  // sizes gather in a local vector and are taken over only when the whole file has been read.
  clear();
  ResourceFile file;
  if (!file.open(name)) {
    log.error() << "Cannot open font \"" << name << "\"" << std::endl;
    return false;
  }
  std::vector<std::unique_ptr<FontSize>> sizes;
  if (!readSizes(file, sizes)) {
    log.error() << "Font \"" << name << "\" is cut short or damaged" << std::endl;
    return false;
  }
  sizes_ = std::move(sizes);
  // A negative spacing marks glyph positions that came from the file; buildDisplayLists then
  // leaves them as they are.
  spacing_ = -1;
  return true;
}

// To be called once the pictures are loaded: a texture still without a name counts as missing and
// empties the font. A font with no sizes passes.
bool Font::checkPictures(std::string_view name) {
  if (std::all_of(sizes_.begin(), sizes_.end(), [](const auto& size) { return fitsTexture(*size); })) return true;
  log.error() << "Font \"" << name << "\" has a picture that is missing, damaged or too small" << std::endl;
  clear();
  return false;
}

// Takes over the texture. Only sizes and advances are set here; layoutGlyphs finds the positions
// when lists are built, as it needs the picture's width. Glyph height is kept in 8 bits, so
// pixelSize must not exceed 255, and spacing must not be negative or the layout is skipped.
void Font::buildFromGrid(Texture* texture, const std::array<uint16_t, kGlyphCount>& widths, int pixelSize,
                         int advanceExtra, int spacing) {
  clear();
  auto size = std::make_unique<FontSize>();
  size->pixelSize = static_cast<uint16_t>(pixelSize);
  size->texture.reset(texture);
  for (int i = 0; i < kGlyphCount; ++i) {
    Glyph& glyph = size->glyphs[static_cast<size_t>(i)];
    glyph.width = static_cast<uint8_t>(widths[static_cast<size_t>(i)] & 0xFF);
    glyph.height = static_cast<uint8_t>(pixelSize);
    glyph.advanceExtra = static_cast<int8_t>(advanceExtra);
  }
  sizes_.push_back(std::move(size));
  spacing_ = spacing;
}

void Font::clear() {
  // The lists have to go first, as their base numbers are lost with the sizes.
  for (const auto& size : sizes_) {
    if (size->listBase != 0) glDeleteLists(size->listBase, kGlyphCount);
  }
  sizes_.clear();
  selected_ = nullptr;
  lineHeight_ = 1;
}

// Drops the list numbers without deleting them, for lists that no longer exist in GL. A base of 0
// makes the next draw record them again.
void Font::forgetDisplayLists() {
  for (const auto& size : sizes_) size->listBase = 0;
}

void Font::selectSize(int wanted) {
  selected_ = nullptr;
  lineHeight_ = 1;
  if (sizes_.empty()) return;
  // The search only moves from the first size to smaller ones that still reach the wanted size:
  // 24, 16, 12 with 14 wanted gives 16. If none qualifies the first stays, so the largest belongs
  // at the front.
  FontSize* choice = sizes_.front().get();
  for (const auto& size : sizes_) {
    if (size->pixelSize >= wanted && size->pixelSize < choice->pixelSize) choice = size.get();
  }
  selected_ = choice;
  lineHeight_ = choice->lineHeight();
}

void Font::layoutGlyphs(FontSize& size) const {
  const int textureWidth = size.texture ? size.texture->width : 0;
  int x = 0;
  int y = 0;
  for (Glyph& glyph : size.glyphs) {
    // The spacing after a glyph must fit in the row too. In a picture 128 wide with spacing 1,
    // eleven glyphs of width 10 take 121 texels and the twelfth starts a new row. The picture has
    // to be drawn by this same rule.
    if (x + glyph.width + spacing_ > textureWidth) {
      x = 0;
      y += glyph.height + spacing_;
    }
    glyph.textureX = static_cast<uint16_t>(x);
    glyph.textureY = static_cast<uint16_t>(y);
    x += glyph.width + spacing_;
  }
}

void Font::buildDisplayLists() {
  if (spacing_ >= 0 && !sizes_.empty()) layoutGlyphs(*sizes_.front());
  for (const auto& size : sizes_) {
    // A size whose glyphs are not all inside its picture (or whose picture is not there yet) is not drawn.
    if (size->listBase != 0 || !fitsTexture(*size)) continue;
    size->listBase = glGenLists(kGlyphCount);
    // glGenLists returns 0 when it fails; the size then stays without lists and a later draw tries
    // again.
    if (size->listBase == 0) continue;
    const float width = static_cast<float>(size->texture->width);
    const float height = static_cast<float>(size->texture->height);
    for (int i = 0; i < kGlyphCount; ++i) {
      glNewList(size->listBase + static_cast<GLuint>(i), GL_COMPILE);
      recordGlyph(size->glyphs[static_cast<size_t>(i)], width, height);
      glEndList();
    }
  }
}

// Null means that nothing can be drawn yet, for want of a size or of a fitting picture; draw then
// returns before touching any GL state.
FontSize* Font::prepareToDraw() {
  if (!selected_) selectSize(kWantedPixelSize);
  if (!selected_) return nullptr;
  if (selected_->listBase == 0) buildDisplayLists();
  return selected_->listBase != 0 ? selected_ : nullptr;
}

void Font::drawText(std::string_view text, Vector2i topLeft, Vector2i bottomRight, int flags) {
  draw(text, topLeft, bottomRight, flags, nullptr);
}

void Font::drawTextCharacterFade(std::string_view text, Vector2i topLeft, Vector2i bottomRight, int flags, float red,
                                 float green, float blue, float alpha, int fadeInStart, int fadeInEnd, int fadeOutStart,
                                 int fadeOutEnd) {
  const Fade fade{red, green, blue, alpha, fadeInStart, fadeInEnd, fadeOutStart, fadeOutEnd, false};
  draw(text, topLeft, bottomRight, flags, &fade);
}

void Font::drawTextLineFade(std::string_view text, Vector2i topLeft, Vector2i bottomRight, int flags, float red,
                            float green, float blue, float alpha, int fadeInStart, int fadeInEnd, int fadeOutStart,
                            int fadeOutEnd) {
  const Fade fade{red, green, blue, alpha, fadeInStart, fadeInEnd, fadeOutStart, fadeOutEnd, true};
  draw(text, topLeft, bottomRight, flags, &fade);
}

void Font::draw(std::string_view text, Vector2i topLeft, Vector2i bottomRight, int flags, const Fade* fade) {
  FontSize* size = prepareToDraw();
  if (!size) return;
  if (flags & EagerWrap) flags |= WordWrap;
  const GlyphTable& glyphs = size->glyphs;
  const int maxWidth = bottomRight.x - topLeft.x;

  // These groups cover blending and the enables, but not the current colour, the bound texture or
  // the matrix mode. After a fade the last glyph colour therefore stays set.
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glBindTexture(GL_TEXTURE_2D, size->texture->name);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Lets the text's own bytes serve as list numbers: the first glyph's character lands on listBase
  // itself.
  glListBase(size->listBase - kFirstGlyph);

  if (flags & (AlignBottom | AlignMiddle)) {
    int lines = 0;
    forEachLine(text, glyphs, maxWidth, flags, [&](std::string_view, int) { ++lines; });
    // Negative when the text is taller than the box, which then starts above its top. A box 100
    // high with three lines of 20 has 40 free: bottom alignment moves down by 40, middle by 20.
    const int free = (bottomRight.y - topLeft.y) - lines * lineHeight_;
    topLeft.y += (flags & AlignBottom) ? free : free >> 1;
  }
  glTranslatef(static_cast<float>(topLeft.x), static_cast<float>(topLeft.y), 0);

  int lineIndex = 0;
  int position = 0;  // advances of every character before the current one, for the character fade
  bool stopped = false;
  const char* textStart = text.data();
  forEachLine(text, glyphs, maxWidth, flags, [&](std::string_view line, int width) {
    const int lineTop = lineIndex++ * lineHeight_;
    // forEachLine keeps calling after the fade has ended, so the remaining lines are passed over
    // here.
    if (stopped) return;
    // The character fade counts every character before the line, skipped ones included.
    for (const char* c = textStart; c < line.data(); ++c) position += advanceOf(glyphs, *c);
    // The next line counts on from here, which takes in characters dropped between lines. This
    // needs each line to be a view into text itself, not a copy.
    textStart = line.data() + line.size();
    // Drawing ends at the first unprintable character, as only printable ones have lists.
    const size_t printable = static_cast<size_t>(
        std::find_if(line.begin(), line.end(), [](char c) { return !isPrintable(c); }) - line.begin());
    // The glyph lists move the matrix, so each line starts from a saved one.
    glPushMatrix();
    glTranslatef(static_cast<float>(lineOffset(line, width, glyphs, topLeft.x, bottomRight.x, flags)),
                 static_cast<float>(lineTop), 0);
    if (!fade) {
      glCallLists(static_cast<GLsizei>(printable), GL_UNSIGNED_BYTE, line.data());
    } else if (fade->perLine) {
      // With a pitch of 20 and a fade-in from 0 to 40, the first three lines get 0, 0.5 and 1.
      const float factor = fade->factor(lineTop);
      if (factor >= 0) {
        glColor4f(fade->red, fade->green, fade->blue, fade->alpha * factor);
        glCallLists(static_cast<GLsizei>(printable), GL_UNSIGNED_BYTE, line.data());
      }
    } else {
      for (size_t i = 0; i < printable && !stopped; ++i) {
        const float factor = fade->factor(position);
        // Tested apart from the factor, because -1 also stands for a character not yet faded in.
        // Such a character still has to move the pen on, while reaching outEnd ends the whole
        // text.
        if (position >= fade->outEnd) {
          stopped = true;
        } else if (factor < 0) {
          glTranslatef(static_cast<float>(advanceOf(glyphs, line[i])), 0, 0);
        } else {
          glColor4f(fade->red, fade->green, fade->blue, fade->alpha * factor);
          glCallList(size->listBase + static_cast<GLuint>(line[i] - kFirstGlyph));
        }
        position += advanceOf(glyphs, line[i]);
      }
      for (size_t i = printable; i < line.size(); ++i) position += advanceOf(glyphs, line[i]);
    }
    glPopMatrix();
  });

  glListBase(0);
  glPopMatrix();
  glPopAttrib();
}

// Shrinks the box to the text without any GL call, so it works before the picture is there. The
// result depends on the alignment: the new top for bottom, the change of the lower edge for
// middle, otherwise the new bottom. With no size it returns 0 and leaves the corners alone.
int Font::measureText(std::string_view text, Vector2i& topLeft, Vector2i& bottomRight, int flags) {
  if (!selected_) selectSize(kWantedPixelSize);
  if (!selected_) return 0;
  // Has to match the same step in draw, or the two would break lines differently.
  if (flags & EagerWrap) flags |= WordWrap;
  int widest = 0;
  int lines = 0;
  forEachLine(text, selected_->glyphs, bottomRight.x - topLeft.x, flags, [&](std::string_view, int width) {
    widest = std::max(widest, width);
    ++lines;
  });
  const int freeWidth = (bottomRight.x - topLeft.x) - widest;
  if (flags & AlignRight) {
    topLeft.x += freeWidth;
  } else if (flags & AlignCentre) {
    topLeft.x += freeWidth >> 1;
    bottomRight.x += (freeWidth >> 1) - freeWidth;
  } else {
    bottomRight.x -= freeWidth;
  }
  const int freeHeight = (bottomRight.y - topLeft.y) - lines * lineHeight_;
  if (flags & AlignBottom) {
    topLeft.y += freeHeight;
    return topLeft.y;
  }
  if (flags & AlignMiddle) {
    // The odd pixel goes to the lower edge: with 41 free the top moves down 20 and the bottom up
    // 21, and -21 is returned.
    const int added = (freeHeight >> 1) - freeHeight;
    topLeft.y += freeHeight >> 1;
    bottomRight.y += added;
    return added;
  }
  bottomRight.y -= freeHeight;
  return bottomRight.y;
}

}  // namespace karvossa
