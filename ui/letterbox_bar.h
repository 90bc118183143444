// The black bars above and below the 16:9 band of the main screens (its rect's y0 and y1 are their inner
// edges), with the title picture in the top bar, the version on the main menu and the focused widget's
// tooltip in the bottom bar.
#pragma once

#include "ui/widget.h"

namespace karvossa {

class LetterboxBar : public Widget {
 public:
  LetterboxBar() : Widget(0, "") {}

  void draw(float t) override;
};

}  // namespace karvossa
