#include "ui/menu_hooks.h"

#include <utility>

namespace karvossa {

namespace {
UiCommandHandler commandHandler;
UiCommandHandler valueChangedHandler;
StatusTextSource statusTextSource;
BindingCaptureStarter captureStarter;
WallClock menuClock;
}  // namespace

void setUiCommandHandler(UiCommandHandler handler) { commandHandler = std::move(handler); }
void setWidgetValueChangedHandler(UiCommandHandler handler) { valueChangedHandler = std::move(handler); }
void setStatusTextSource(StatusTextSource source) { statusTextSource = std::move(source); }
void setBindingCaptureStarter(BindingCaptureStarter starter) { captureStarter = std::move(starter); }
void setMenuClock(WallClock clock) { menuClock = std::move(clock); }

void onUiCommand(int32_t commandId) {
  if (commandHandler) commandHandler(commandId);
}

void onWidgetValueChanged(int32_t commandId) {
  if (valueChangedHandler) valueChangedHandler(commandId);
}

const char* getStatusText() { return statusTextSource ? statusTextSource() : nullptr; }

void beginBindingCapture(int partMask, bool axisOnly, InputAction* action) {
  if (captureStarter) captureStarter(partMask, axisOnly, action);
}

double menuNow() { return menuClock ? menuClock() : secondsSinceStart(); }

}  // namespace karvossa
