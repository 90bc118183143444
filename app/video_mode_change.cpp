#include "app/video_mode_change.h"

#include "app/game_window.h"
#include "core/settings.h"
#include "render/gl_caps.h"
#include "render/glow_buffer.h"
#include "render/resource_cache.h"
#include "render/shared_media.h"
#include "render/window.h"
#include "ui/menus.h"
#include "world/world.h"

namespace karvossa {

void changeVideoMode(int width, int height, int bits, bool fullscreen) {
  Vector2i& size = fullscreen ? settings.fullScreenSize : settings.windowedSize;
  if (fullscreen == settings.fullScreen && Vector2i(width, height) == size &&
      (!fullscreen || bits == settings.bitsColor)) {
    setSwapInterval(settings.refreshSync);
    return;
  }
  glowBuffer.releaseLevels();
  const void* oldContext = currentContextIdentity();
  settings.fullScreen = fullscreen;
  size = Vector2i(width, height);
  settings.bitsColor = bits;
  openGameWindow();
  if (currentContextIdentity() == oldContext) return;
  reloadMediaAfterModeChange();
  ResourceCache::resetGraphics();
  releaseMenuImages();
  world.rebuildEnvironment();
  ResourceCache::loadPending();
}

}  // namespace karvossa
