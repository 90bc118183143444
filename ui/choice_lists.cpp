/*
 * Fills the lists of resolutions, texture filters and input devices from what SDL and the graphics
 * card report. The resolution list is rebuilt from two variables kept here, the listed sizes and
 * the one unlisted size. fillResolutionList replaces the first and drops the second, and
 * showResolution then adds or removes the unlisted size. The fill has to come first, as before it
 * any size counts as unlisted.
 */
#include "ui/choice_lists.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>

#include "render/gl_caps.h"
#include "ui/screen_layouts.h"
#include "ui/widget_set.h"

namespace karvossa {

namespace {

DisplayModeSource displayModeSource;

struct ResolutionItem {
  Vector2i size;
  int value;
};
// The listed sizes, in the list's order, and the size of the item that is not listed.
std::vector<ResolutionItem> listedResolutions;
std::optional<Vector2i> unlistedSize;

bool inResolutionOrder(Vector2i a, Vector2i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

std::string resolutionText(Vector2i size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

// Rebuilds the items, slipping the unlisted size in before the first larger one: 1024x768 lands
// between 800x600 and 1280x720, and a size above the listed ones is added after the loop. Clearing
// puts the choice back to the first item, so a caller that wants another selects it afterwards.
void fillResolutionItems(std::optional<Vector2i> unlisted) {
  unlistedSize = unlisted;
  resolutionList.clear();
  bool placed = !unlisted;
  for (const ResolutionItem& item : listedResolutions) {
    if (!placed && inResolutionOrder(*unlisted, item.size)) {
      resolutionList.addItem(resolutionText(*unlisted), kUnlistedResolution);
      placed = true;
    }
    resolutionList.addItem(resolutionText(item.size), item.value);
  }
  if (!placed) resolutionList.addItem(resolutionText(*unlisted), kUnlistedResolution);
}

std::vector<Vector2i> sdlFullscreenModes() {
  std::vector<Vector2i> modes;
  SDL_Rect** listed = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_OPENGL);
  // The -1 is a marker and not an address, so it must not be walked as a list.
  if (listed == nullptr || listed == reinterpret_cast<SDL_Rect**>(-1)) return modes;
  for (SDL_Rect** mode = listed; *mode != nullptr; ++mode) modes.emplace_back((*mode)->w, (*mode)->h);
  return modes;
}

void fillTextureFilterList() {
  textureFilterList.clear();
  textureFilterList.addItem("Bilinear", 0);
  textureFilterList.addItem("Trilinear", 0);
  // The small margin keeps a limit that falls just short of a power of two. A limit of 8 gives 2x,
  // 4x and 8x, and a limit of 1 gives none.
  for (int n = 2; n <= glCaps.maxAnisotropy + 0.000001f; n *= 2) {
    textureFilterList.addItem("Anisotropic " + std::to_string(n) + "x", 0);
  }
}

void fillInputDeviceList() {
  inputDeviceList.clear();
  inputDeviceList.addItem("Keyboard only", 0);
  inputDeviceList.addItem("Mouse", 0);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    const char* name = SDL_JoystickName(i);
    inputDeviceList.addItem(name ? name : "", 0);
  }
}

}  // namespace

void setDisplayModeSource(DisplayModeSource source) { displayModeSource = std::move(source); }

std::vector<Vector2i> fullscreenModes() { return displayModeSource ? displayModeSource() : sdlFullscreenModes(); }

void fillResolutionList() {
  struct Mode {
    Vector2i size;
    int index;
  };
  std::vector<Mode> modes;
  const std::vector<Vector2i> listed = fullscreenModes();
  for (size_t i = 0; i < listed.size(); ++i) {
    // The index is the place in the unfiltered list, so it still fits fullscreenModes after small
    // sizes are dropped and the rest sorted.
    if (listed[i].x >= 640 && listed[i].y >= 480) modes.push_back({listed[i], static_cast<int>(i)});
  }
  // The stable sort keeps equal sizes in their first order, so the loop below keeps the lowest
  // index of a repeated size.
  std::stable_sort(modes.begin(), modes.end(),
                   [](const Mode& a, const Mode& b) { return inResolutionOrder(a.size, b.size); });
  listedResolutions.clear();
  for (size_t i = 0; i < modes.size(); ++i) {
    if (i > 0 && modes[i].size == modes[i - 1].size) continue;
    listedResolutions.push_back({modes[i].size, modes[i].index});
  }
  fillResolutionItems(std::nullopt);
}

void showResolution(Vector2i size) {
  const bool listed = std::any_of(listedResolutions.begin(), listedResolutions.end(),
                                  [size](const ResolutionItem& item) { return item.size == size; });
  const std::optional<Vector2i> unlisted = listed ? std::nullopt : std::optional<Vector2i>(size);
  if (unlisted != unlistedSize) fillResolutionItems(unlisted);
  resolutionList.selectByText(resolutionText(size));
}

std::optional<Vector2i> unlistedResolution() { return unlistedSize; }

void fillChoiceLists() {
  fillTextureFilterList();
  fillResolutionList();
  fillInputDeviceList();
}

}  // namespace karvossa
