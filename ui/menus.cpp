#include "ui/menus.h"

namespace karvossa {

void onMenuKeyDown(const SDL_Event&) {}

void onMenuMouseMotion(const SDL_Event&) {}

void onMenuMouseButton(const SDL_Event&) {}

bool onBindingCaptureEvent(const SDL_Event&) { return false; }

void drawMenus(float) {}

void invalidateMenuLayout() {}

void releaseMenuImages() {}

}  // namespace karvossa
