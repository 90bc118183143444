/*
 * Chooses the status text in a fixed order: an open box first, then a running binding capture,
 * then the screen; the result is null when the chosen list has no focused widget.
 */
#include "ui/menu_status_text.h"

#include "ui/binding_capture.h"
#include "ui/menu_message_box.h"
#include "ui/ui_state.h"
#include "ui/widget.h"

namespace karvossa {

namespace {

const char* focusedTooltip(const std::vector<Widget*>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]->focused()) return nullptr;
  return list[index]->tooltip();
}

}  // namespace

const char* menuStatusText() {
  if (!messageBoxWidgets.empty()) return focusedTooltip(messageBoxWidgets, messageBoxFocus);
  if (isCapturingBinding()) return kCaptureStatusText;
  return focusedTooltip(activeWidgets, focusIndex);
}

}  // namespace karvossa
