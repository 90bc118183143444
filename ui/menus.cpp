#include "ui/menus.h"

#include "ui/widget.h"

namespace karvossa {

void onMenuKeyDown(const SDL_Event&) {}

void onMenuMouseMotion(const SDL_Event&) {}

void onMenuMouseButton(const SDL_Event&) {}

void drawMenus(float t) { Widget::updatePulseTint(t); }

void invalidateMenuLayout() {}

void releaseMenuImages() {}

}  // namespace karvossa
