/*
 * Compares an accepted video mode with the settings in use, then either reapplies the swap
 * interval or reopens the window from the updated settings and rebuilds what the graphics context
 * held if it was replaced.
 */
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

VideoModeStep videoModeStep(const Settings& current, int width, int height, int bits, bool fullscreen) {
  const Vector2i& size = fullscreen ? current.fullScreenSize : current.windowedSize;
  const bool unchanged =
      fullscreen == current.fullScreen && Vector2i(width, height) == size && (!fullscreen || bits == current.bitsColor);
  return unchanged ? VideoModeStep::ReapplySwapInterval : VideoModeStep::ReopenWindow;
}

void changeVideoMode(int width, int height, int bits, bool fullscreen) {
  if (videoModeStep(settings, width, height, bits, fullscreen) == VideoModeStep::ReapplySwapInterval) {
    setSwapInterval(settings.refreshSync);
    return;
  }
  Vector2i& size = fullscreen ? settings.fullScreenSize : settings.windowedSize;
  // Released before the reopening, while the context that holds the levels is still current.
  glowBuffer.releaseLevels();
  // Only compared afterwards, not dereferenced, so it may outlive the context it names.
  const void* oldContext = currentContextIdentity();
  // The settings must hold the new mode before openGameWindow, which is passed none of it.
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
