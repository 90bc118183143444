// Pictures from memory, read as the game reads one through the resource cache: a texture acquired by name, its
// picture decoded and uploaded by the batch load on an OpenGL context of Mesa's surfaceless platform, given back.
// A picture that loads is within the size limit; one that does not is logged with its name and stays pending with
// its texture; either way the last release leaves nothing in the cache.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/log.h"
#include "core/resource_locator.h"
#include "render/picture_file.h"
#include "render/resource_cache.h"
#include "render/texture.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/surfaceless_context.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-image/";
constexpr const char* kName = "Images/fuzz.png";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool current = karvossa::fuzz::makeSurfacelessContextCurrent();
  check(current, "an OpenGL context is current");
  resourceLocator.addMemoryFile(std::string(kRoot) + kName, {data, data + size});
  resourceLocator.addSearchRoot(kRoot);
  std::ostringstream errors;
  log.buffer().addTarget(&errors, LogError, LogError);
  Texture* texture = ResourceCache::acquireTexture(kName, 0, 0);
  ResourceCache::loadPending();
  if (texture->name != 0) {
    check(texture->width > 0 && texture->height > 0 && texture->width <= kMaxPictureSide &&
              texture->height <= kMaxPictureSide,
          "a loaded picture is within the size limit");
    check(ResourceCache::pendingCount() == 0, "a loaded picture is no longer pending");
  } else {
    check(errors.str().find(std::string("\"") + kName + "\"") != std::string::npos,
          "a picture that does not load is logged by name");
    check(ResourceCache::pendingCount() == 2, "a picture that does not load stays pending with its texture");
  }
  ResourceCache::releaseTexture(texture);
  check(ResourceCache::resourceCount() == 0, "the last release empties the cache");
  log.buffer().removeTarget(&errors);
  resourceLocator.clear();
  return 0;
}
