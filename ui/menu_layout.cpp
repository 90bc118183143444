#include "ui/menu_layout.h"

#include "render/shared_media.h"
#include "ui/font_metrics.h"

namespace karvossa {

int rowStep() { return fontLineHeight(largeFont) * 13 / 10; }

}  // namespace karvossa
