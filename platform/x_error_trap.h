// Swallows the X errors of the requests made while it lives (a window that went away in the meantime, a focus
// request a window manager refuses): Xlib's default handler would end the process. The destructor waits for the
// server's answers on the given connection before the previous handler comes back.
#pragma once

#include <X11/Xlib.h>

namespace karvossa {

class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

 private:
  Display* display_;
  XErrorHandler previous_;
};

}  // namespace karvossa
