#include "render/font_layout.h"

namespace karvossa {

namespace {

bool isBreakCharacter(char c) { return c == ' ' || c == '-' || c == ')' || c == '}' || c == ']'; }

}  // namespace

int advanceOf(const GlyphTable& glyphs, char c) {
  return isPrintable(c) ? glyphs[static_cast<size_t>(c - kFirstGlyph)].advance() : 0;
}

LineBreak findLineBreak(std::string_view text, const GlyphTable& glyphs, int maxWidth, int flags) {
  if (flags & 2) flags |= 1;
  LineBreak line;
  bool endedAtNewline = false;
  if (!(flags & 1)) {
    while (static_cast<size_t>(line.count) < text.size() && text[static_cast<size_t>(line.count)] != '\n') {
      line.width += advanceOf(glyphs, text[static_cast<size_t>(line.count)]);
      ++line.count;
    }
    endedAtNewline = static_cast<size_t>(line.count) < text.size();
  } else {
    bool testOverflow = (flags & 2) != 0;
    bool overflow = false;
    while (static_cast<size_t>(line.count) < text.size()) {
      const char c = text[static_cast<size_t>(line.count)];
      if (c == '\n') {
        endedAtNewline = true;
        break;
      }
      // The character that crosses the edge joins the line first, so a break character there stays on it.
      line.width += advanceOf(glyphs, c);
      ++line.count;
      if (testOverflow && c != ' ' && line.width > maxWidth) {
        overflow = true;
        break;
      }
      if (isBreakCharacter(c)) testOverflow = true;
    }
    if (overflow) {
      // Give characters back until the line ends in a break character (which stays) or one is left.
      while (line.count > 1 && !isBreakCharacter(text[static_cast<size_t>(line.count - 1)])) {
        --line.count;
        line.width -= advanceOf(glyphs, text[static_cast<size_t>(line.count)]);
      }
      // Spaces never overflow: those after a break character that crossed the edge end this line, as trailing
      // spaces, and the next line starts at its word.
      while (static_cast<size_t>(line.count) < text.size() && text[static_cast<size_t>(line.count)] == ' ') {
        line.width += advanceOf(glyphs, ' ');
        ++line.count;
      }
    }
  }
  if (endedAtNewline) line.skip = 1;
  // A line that runs to the end of the text keeps its trailing spaces.
  if (static_cast<size_t>(line.count) < text.size()) {
    while (line.count > 0 && text[static_cast<size_t>(line.count - 1)] == ' ') {
      --line.count;
      line.width -= advanceOf(glyphs, ' ');
      ++line.skip;
    }
  }
  if (line.count + line.skip == 0) line.skip = 1;
  return line;
}

int lineOffset(std::string_view line, int width, const GlyphTable& glyphs, int left, int right, int flags) {
  if (flags & 4) return right - width - left;
  if (flags & 8) return ((right - width + left) >> 1) - left;
  if (!line.empty() && isPrintable(line.front()))
    return -glyphs[static_cast<size_t>(line.front() - kFirstGlyph)].xOffset;
  return 0;
}

}  // namespace karvossa
