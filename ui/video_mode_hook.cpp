/*
 * Keeps one replaceable callback and passes mode requests to it, skipping an empty one because
 * calling that would throw.
 */
#include "ui/video_mode_hook.h"

#include <utility>

namespace karvossa {

namespace {
VideoModeChanger videoModeChanger;
}  // namespace

void setVideoModeChanger(VideoModeChanger changer) { videoModeChanger = std::move(changer); }

void requestVideoMode(int width, int height, int bits, bool fullscreen) {
  if (videoModeChanger) videoModeChanger(width, height, bits, fullscreen);
}

}  // namespace karvossa
