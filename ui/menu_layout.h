// The layout constants of the menu screens, all in the 1024 x 768 UI space whatever the window size.
#pragma once

#include "base/vector.h"
#include "ui/rect.h"
#include "ui/widget.h"

namespace karvossa {

inline constexpr Vector2i uiSpace{1024, 768};
// Each letterbox bar: what a 16:9 band in the middle leaves above and below.
inline constexpr int barHeight = (uiSpace.y - uiSpace.x * 9 / 16) / 2;
// Top-left of the settings panel; its mirror is at uiSpace.x - menuColumn.x.
inline constexpr Vector2i menuColumn{250, barHeight + 100};
inline constexpr Vector2i rowInset{20, 20};
inline constexpr Rect menuArea{20, barHeight + 20, uiSpace.x - 20, uiSpace.y - barHeight - 20};
inline constexpr Rect padRect{100, 70, uiSpace.x - 100, uiSpace.y - 100};
inline constexpr Rect padTextRect{padRect.x0 + textMargin.x, padRect.y0 + textMargin.y, padRect.x1 - textMargin.x,
                                  padRect.y1 - textMargin.y};
// Its bottom-right corner places Next Week and Fly Mission.
inline constexpr Rect cornerRect{0, 0, uiSpace.x - 40, uiSpace.y - 40};
// The player's row on the win screen when he leads.
inline constexpr Vector3 leaderColour{1, 0.9f, 0.65f};

// The distance of stacked menu buttons: 1.3 lines of the large font.
int rowStep();

}  // namespace karvossa
