// A bitmap font of the 95 printable characters 32 to 126 in one or more pixel sizes, read from a .font file,
// drawn into a rectangle with alignment flags.
#pragma once

#include <string>
#include <string_view>

#include "base/vector.h"

namespace karvossa {

// Alignment flags of drawText.
enum FontFlags : int {
  WordWrap = 1,
  EagerWrap = 2,  // implies WordWrap
  AlignRight = 4,
  AlignCentre = 8,
  AlignBottom = 0x10,
  AlignMiddle = 0x20,
};

class Font {
 public:
  // Clears the font, then reads the file; a file that cannot be opened leaves the font empty, silently.
  void load(std::string_view name);
  // Frees every size; the font is empty afterwards.
  void clear();
  // After a video-mode change: the display lists are rebuilt at the next draw.
  void forgetDisplayLists();
  // Draws text into the rectangle from topLeft to bottomRight; an empty font draws nothing.
  void drawText(std::string_view text, Vector2i topLeft, Vector2i bottomRight, int flags) const;

  bool empty() const { return name_.empty(); }

 private:
  std::string name_;
};

}  // namespace karvossa
