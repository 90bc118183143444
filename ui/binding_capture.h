// The capture of a new control binding on the control-binding screen. A binding row starts it; while it runs,
// every key, mouse-button and joystick event is the capture's, and the next one that fits the row becomes the
// row's binding in the profile's controls, taken away from whichever action held it before. Escape ends it with
// nothing changed; a held key's repeat (platform/held_keys.h) and the second press of a double click are taken
// and bind nothing. It has no time limit and outlives a change of screen.
#pragma once

namespace karvossa {

class InputAction;
class InputDevices;

inline constexpr const char* kCaptureStatusText = "Input new control, or press escape to cancel.";

// The row's part (a BindingUsage mask), whether it takes axes only, and the action it edits (null binds
// nothing: the capture then only waits for its end).
void startBindingCapture(int partMask, bool axisOnly, InputAction* action);
bool isCapturingBinding();
// True while a capture runs for that row: its action, part and kind.
bool isCapturingInto(int partMask, bool axisOnly, const InputAction* action);
// The devices whose joystick axes are read when a capture starts; SDL's unless set.
void setBindingCaptureDevices(InputDevices& devices);

}  // namespace karvossa
