/*
 * Turns a path into a viewer argument, starts the viewer and then, if asked, calls the current
 * window minimiser; a failure at either earlier step is logged and ends the call.
 */
#include "ui/open_document.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>

#include "core/log.h"
#include "platform/document_opener.h"

namespace karvossa {

namespace {

void iconifyGameWindow() { SDL_WM_IconifyWindow(); }

// Never null, as setWindowMinimiser replaces null with the default, so openDocument can call it
// unchecked.
WindowMinimiser minimiseWindow = iconifyGameWindow;

}  // namespace

void setWindowMinimiser(WindowMinimiser minimiser) {
  minimiseWindow = minimiser != nullptr ? minimiser : iconifyGameWindow;
}

void openDocument(const std::string& path, bool minimise) {
  const std::string argument = documentArgument(path);
  if (argument.empty()) {
    log.error() << "Could not find \"" << path << "\" to open" << std::endl;
    return;
  }
  if (!startDocumentViewer(argument)) {
    log.error() << "Could not start xdg-open for \"" << path << "\": " << std::strerror(errno) << std::endl;
    return;
  }
  if (minimise) minimiseWindow();
}

}  // namespace karvossa
