#include <string>
#include <vector>

#include "core/settings.h"
#include "render/gl_caps.h"
#include "render/render_parameters.h"
#include "render/resource_cache.h"
#include "ui/choice_lists.h"
#include "ui/menu_layout.h"
#include "ui/screen_layouts.h"
#include "ui/settings_screens.h"
#include "ui/settings_values.h"
#include "ui/video_mode_hook.h"
#include "ui/widget_set.h"

namespace karvossa {

namespace {

// The size of the chosen resolution item; with no item, or a mode list that changed under it, the size the
// kept mode already has.
Vector2i chosenResolution(bool fullscreen) {
  const std::vector<Vector2i> modes = fullscreenModes();
  const auto& items = resolutionList.items();
  const int chosen = resolutionList.selectedIndex();
  if (chosen < static_cast<int>(items.size())) {
    const int mode = items[static_cast<size_t>(chosen)].value;
    if (mode == kUnlistedResolution && unlistedResolution()) return *unlistedResolution();
    if (mode >= 0 && mode < static_cast<int>(modes.size())) return modes[static_cast<size_t>(mode)];
  }
  return fullscreen ? settings.fullScreenSize : settings.windowedSize;
}

Vector2i sizeInUse() { return settings.fullScreen ? settings.fullScreenSize : settings.windowedSize; }

// The size the resolution list showed when the screen opened, the size then in use.
Vector2i sizeAtOpening;

void showVideoSettings() {
  sizeAtOpening = sizeInUse();
  showResolution(sizeAtOpening);
  fullscreenCheck.checked = settings.fullScreen;
  textureFilterList.select(
      textureFilterIndex(settings.trilinear, settings.anisotropy, static_cast<int>(textureFilterList.items().size())));
  frameSyncCheck.checked = settings.refreshSync;
  const bool bumpable = isBumpMappingSupported();
  bumpMappingCheck.setEnabled(bumpable);
  bumpMappingCheck.checked = bumpable && settings.bump;
  detailSlider.setValue(detailSliderFromLodScale(settings.lodScale));
  smokeCheck.checked = settings.smoke;
  viewLagSlider.setValue(lagSliderFromOutsideLag(settings.outsideLag));
}

// A resize changes the size in use: a list the player left alone follows it, so that Accept keeps the window
// as it is now.
void followTheWindowSize() {
  if (chosenResolution(fullscreenCheck.checked) != sizeAtOpening) return;
  sizeAtOpening = sizeInUse();
  showResolution(sizeAtOpening);
}

}  // namespace

MenuPicture layoutVideoSettings() {
  placeSettingsPanel(kOptionsBand);
  if (rebuildingUiState()) {
    followTheWindowSize();
  } else {
    showVideoSettings();
  }
  Widget* const rows[] = {&resolutionList,   &fullscreenCheck, &textureFilterList, &frameSyncCheck,
                          &bumpMappingCheck, &detailSlider,    &smokeCheck,        &viewLagSlider};
  for (int row = 0; row < 8; ++row) addSettingsRow(*rows[row], row);
  placeCancelButton();
  placeAcceptButton();
  return MenuPicture::None;
}

void applyVideoSettings() {
  const bool fullscreen = fullscreenCheck.checked;
  const Vector2i size = chosenResolution(fullscreen);
  const bool oldTrilinear = settings.trilinear;
  const float oldAnisotropy = settings.anisotropy;
  const int filter = textureFilterList.selectedIndex();
  settings.trilinear = filter != 0;
  settings.anisotropy = anisotropyOfFilter(filter);
  settings.smoke = smokeCheck.checked;
  settings.bump = bumpMappingCheck.checked;
  settings.refreshSync = frameSyncCheck.checked;
  settings.outsideLag = outsideLagFromLagSlider(viewLagSlider.value());
  settings.lodScale = lodScaleFromDetailSlider(detailSlider.value());
  applyLodSettings();
  requestVideoMode(size.x, size.y, settings.bitsColor, fullscreen);
  if (settings.trilinear != oldTrilinear || settings.anisotropy != oldAnisotropy) {
    ResourceCache::applyTextureSampling();
  }
}

}  // namespace karvossa
