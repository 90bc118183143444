// Pictures from memory, decoded as the game decodes them (SDL_image behind the header check), then handled as the
// game handles a decoded surface: converted to both working layouts, lit as a planet, resampled to the sizes a
// texture takes, its alpha made from its brightness, flipped, and planned into tiles. A picture that decodes is
// within the size limit, and every surface made from it has the size asked for. A few hundred bytes can declare
// a picture of the largest size, which the decoders fill in whole, so the handling steps see at most its top left
// corner, in its own pixel format; the tiles are planned for the whole picture.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/resource_file.h"
#include "core/resource_locator.h"
#include "render/picture_file.h"
#include "render/planet_lighting.h"
#include "render/surface.h"
#include "render/tiled_image.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-picture/";
constexpr const char* kName = "Images/fuzz.png";
// Kept small so that a large picture costs the fuzzer little time: the corner handled is larger than a texture
// may be, so resampling both enlarges and shrinks.
constexpr int kLargestTexture = 32;
constexpr int kLargestCorner = 64;

int powerOfTwoAtLeast(int value) {
  int power = 1;
  while (power < value && power < kLargestTexture) power *= 2;
  return power;
}

// The top left corner of the picture, at most kLargestCorner a side, sharing its pixels and keeping its pixel
// format, palette, colour key and surface alpha.
SDL_Surface* cornerOf(SDL_Surface* picture) {
  const SDL_PixelFormat* format = picture->format;
  const int width = std::min(picture->w, kLargestCorner), height = std::min(picture->h, kLargestCorner);
  SDL_Surface* corner = SDL_CreateRGBSurfaceFrom(picture->pixels, width, height, format->BitsPerPixel, picture->pitch,
                                                 format->Rmask, format->Gmask, format->Bmask, format->Amask);
  check(corner != nullptr, "a corner of the picture can be made");
  if (format->palette != nullptr) SDL_SetColors(corner, format->palette->colors, 0, format->palette->ncolors);
  if ((picture->flags & SDL_SRCCOLORKEY) != 0) SDL_SetColorKey(corner, SDL_SRCCOLORKEY, format->colorkey);
  if ((picture->flags & SDL_SRCALPHA) != 0) SDL_SetAlpha(corner, SDL_SRCALPHA, format->alpha);
  return corner;
}

void planTiles(int width, int height) {
  // The smallest tiles only for small pictures: they make one tile per texel.
  for (const int tileSize : {width * height <= 4096 ? 2 : 64, 64, 1024}) {
    for (const ImageTile& tile : planImageTiles(width, height, tileSize)) {
      check(tile.originX >= 0 && tile.originY >= 0 && tile.originX + tile.width <= width &&
                tile.originY + tile.height <= height,
            "a tile lies inside the picture");
    }
  }
}

void handle(SDL_Surface* decoded) {
  OwnedSurface rgba(convertSurface(decoded, 32, kRedMask, kGreenMask, kBlueMask, kAlphaMask, false));
  OwnedSurface rgb(convertSurface(decoded, 24, kRedMask, kGreenMask, kBlueMask, 0, true));
  check(rgba->w == decoded->w && rgba->h == decoded->h && rgb->w == decoded->w, "a conversion keeps the size");
  SDL_LockSurface(rgba.get());
  lightPlanetPixels(static_cast<uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch,
                    {{0.3f, -0.2f, -1}, 0.4f, 0.2f, 0.05f, {0.6f, 0.5f, 0.4f, 1}});
  SDL_UnlockSurface(rgba.get());

  const int width = powerOfTwoAtLeast(decoded->w), height = powerOfTwoAtLeast(decoded->h);
  OwnedSurface resampled(resampleSurface(decoded, width, height, true));
  check(resampled->w == width && resampled->h == height, "a resampled picture has the size asked for");
  OwnedSurface shrunk(resampleSurface(rgba.get(), 1 + decoded->w / 3, 1 + decoded->h / 5, false));
  check(shrunk->w == 1 + decoded->w / 3 && shrunk->h == 1 + decoded->h / 5, "a shrunk picture has its size");
  alphaFromRgbAverage(rgb.get(), rgba.get());
  flipSurfaceVertically(rgb.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resourceLocator.addMemoryFile(std::string(kRoot) + kName, {data, data + size});
  resourceLocator.addSearchRoot(kRoot);
  ResourceFile file;
  check(file.open(kName), "the picture opens");
  OwnedSurface decoded(decodePicture(file.handle()));
  if (decoded.get() != nullptr) {
    check(decoded->w > 0 && decoded->h > 0 && decoded->w <= kMaxPictureSide && decoded->h <= kMaxPictureSide,
          "a decoded picture is within the size limit");
    SDL_LockSurface(decoded.get());
    handle(OwnedSurface(cornerOf(decoded.get())).get());
    SDL_UnlockSurface(decoded.get());
    planTiles(decoded->w, decoded->h);
  }
  file.close();
  resourceLocator.clear();
  return 0;
}
