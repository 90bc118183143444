// Keeps Mesa's software rasteriser loaded until the process ends. The X and GL libraries unload it when the last
// display closes; LeakSanitizer then finds the driver's still-referenced allocations without a module to name and
// reports them as our leaks. Loaded once more with RTLD_NODELETE, it stays mapped and its memory stays reachable.
#include <dlfcn.h>

#include <initializer_list>

namespace {

[[maybe_unused]] const bool pinned = [] {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
    if (dlopen(path, RTLD_NOW | RTLD_NODELETE | RTLD_LOCAL)) return true;
  return false;
}();

}  // namespace
