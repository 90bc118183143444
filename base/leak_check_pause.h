// What a system library allocates for itself while it starts (its bus connection, the screen surface and GL
// context it keeps until exit) is not ours to free. Leak checking ignores the allocations made on this thread
// while a pause lives; everything made through those libraries afterwards is checked as usual.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KARVOSSA_LEAK_CHECKING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARVOSSA_LEAK_CHECKING 1
#endif
#endif

#ifdef KARVOSSA_LEAK_CHECKING
#include <sanitizer/lsan_interface.h>
#endif

namespace karvossa {

class LeakCheckPause {
 public:
#ifdef KARVOSSA_LEAK_CHECKING
  LeakCheckPause() { __lsan_disable(); }
  ~LeakCheckPause() { __lsan_enable(); }
#else
  // Not defaulted: a pause held only for its scope must not read as an unused variable where it does nothing.
  LeakCheckPause() {}
  ~LeakCheckPause() {}
#endif
  LeakCheckPause(const LeakCheckPause&) = delete;
  LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

}  // namespace karvossa
