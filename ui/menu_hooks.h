// What the widgets ask of the screens above them: the command dispatcher, the value-change report, the text
// of the bottom bar, the start of a binding capture and the clock the menus run on. Each is a replaceable
// handler so the widgets work before the screens exist; tests install recording ones. With no handler
// installed a report goes nowhere, the status text is none and the clock is secondsSinceStart.
#pragma once

#include <cstdint>
#include <functional>

#include "core/clock.h"

namespace karvossa {

class InputAction;

using UiCommandHandler = std::function<void(int32_t commandId)>;
using StatusTextSource = std::function<const char*()>;
using BindingCaptureStarter = std::function<void(int partMask, bool axisOnly, InputAction* action)>;

void setUiCommandHandler(UiCommandHandler handler);
void setWidgetValueChangedHandler(UiCommandHandler handler);
void setStatusTextSource(StatusTextSource source);
void setBindingCaptureStarter(BindingCaptureStarter starter);
void setMenuClock(WallClock clock);

void onUiCommand(int32_t commandId);
void onWidgetValueChanged(int32_t commandId);
// The bottom bar's text, or null for none.
const char* getStatusText();
void beginBindingCapture(int partMask, bool axisOnly, InputAction* action);
// Seconds on the menus' clock: blink and glide starts are taken from it.
double menuNow();

}  // namespace karvossa
