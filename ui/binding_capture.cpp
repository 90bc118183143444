/*
 * Waits for the next input that suits a binding row and writes it into the profile's controls.
 * startBindingCapture() records the row and where the joystick's axes rest;
 * onBindingCaptureEvent() then takes events until one fits or Escape is pressed. All of it shares
 * a single capture state, so there is one capture at a time and a new start replaces the running
 * one.
 */
#include "ui/binding_capture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "campaign/profile.h"
#include "core/input_action.h"
#include "core/input_devices.h"
#include "ui/menus.h"
#include "ui/screen_layouts.h"

namespace karvossa {

namespace {

// An axis binds only once it has moved this far from where it rested when the capture began.
constexpr int kAxisTravel = 10922;
// Needs no resting position, unlike an axis: a ball reports relative motion, so a single event has
// to exceed this.
constexpr int kBallTravel = 10;

// The action and the devices are borrowed, so both must outlive the capture.
struct CaptureState {
  bool capturing = false;
  InputAction* action = nullptr;
  int partMask = 0;
  bool axisOnly = false;
  std::vector<int32_t> axisSnapshot;
  InputDevices* devices = nullptr;
};

CaptureState capture;

// What the two numbers hold depends on the device: an axis has its number in subIndex and 0 in
// index, a hat its direction bit in subIndex and the hat's number in index, while keys and buttons
// use index alone.
struct CapturedInput {
  DeviceType device;
  uint8_t subIndex;
  int32_t index;
};

InputDevices& captureDevices() { return capture.devices ? *capture.devices : sdlInputDevices(); }

// An axis without a snapshot, as when the joystick could not be opened, counts as resting at 0. A
// throttle parked at -32768 binds from -21845 on, 10923 away; measured from 0 it would bind at the
// first slight movement.
int32_t restingAxis(uint8_t axis) { return axis < capture.axisSnapshot.size() ? capture.axisSnapshot[axis] : 0; }

// The hat's direction bit, a horizontal one first.
uint8_t hatDirection(uint8_t value) {
  if (value & SDL_HAT_LEFT) return SDL_HAT_LEFT;
  if (value & SDL_HAT_RIGHT) return SDL_HAT_RIGHT;
  return (value & SDL_HAT_UP) ? SDL_HAT_UP : SDL_HAT_DOWN;
}

// What the event gives the running capture, if anything.
std::optional<CapturedInput> inputOf(const SDL_Event& event) {
  const Controls& controls = profile.controls();
  const auto fromSelectedJoystick = [&](int which) {
    return controls.joystickEnabled() && which == controls.joystickIndex();
  };
  // A row takes either keys, buttons and hats or axes and balls, never both kinds.
  const bool digital = !capture.axisOnly;
  switch (event.type) {
    case SDL_KEYDOWN:
      if (digital) return CapturedInput{DeviceType::Key, 0, static_cast<int32_t>(event.key.keysym.sym)};
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (digital) return CapturedInput{DeviceType::MouseButton, 0, event.button.button};
      break;
    case SDL_JOYAXISMOTION:
      if (capture.axisOnly && fromSelectedJoystick(event.jaxis.which) &&
          std::abs(event.jaxis.value - restingAxis(event.jaxis.axis)) > kAxisTravel) {
        return CapturedInput{DeviceType::JoystickAxis, event.jaxis.axis, 0};
      }
      break;
    case SDL_JOYBALLMOTION:
      if (capture.axisOnly && fromSelectedJoystick(event.jball.which) &&
          (std::abs(event.jball.xrel) > kBallTravel || std::abs(event.jball.yrel) > kBallTravel)) {
        const uint8_t sub = event.jball.xrel > event.jball.yrel ? 0 : 1;
        return CapturedInput{DeviceType::Trackball, sub, event.jball.ball};
      }
      break;
    case SDL_JOYHATMOTION:
      // A centred hat has just been let go and names no direction.
      if (digital && fromSelectedJoystick(event.jhat.which) && event.jhat.value != SDL_HAT_CENTERED) {
        return CapturedInput{DeviceType::JoystickHat, hatDirection(event.jhat.value), event.jhat.hat};
      }
      break;
    case SDL_JOYBUTTONDOWN:
      if (digital && fromSelectedJoystick(event.jbutton.which)) {
        return CapturedInput{DeviceType::JoystickButton, 0, event.jbutton.button};
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

// Moves the input to the capture's action in one step, so the controls are never left half-changed: a row
// keeps at most three inputs, a fourth replacing the oldest.
void bind(const CapturedInput& input) {
  // Removed before the row is counted, so pressing an input the row already has does not push out
  // another: with A, B, C bound, pressing B leaves A, C, B.
  profile.controls().removeBinding(input.device, input.subIndex, input.index);
  auto& bindings = capture.action->bindings;
  const auto ofThisRow = [](const InputBinding& b) {
    return b.usage == capture.partMask && b.isAnalog() == capture.axisOnly;
  };
  if (std::count_if(bindings.begin(), bindings.end(), ofThisRow) > 2) {
    bindings.erase(std::find_if(bindings.begin(), bindings.end(), ofThisRow));
  }
  capture.action->addBinding(input.device, input.subIndex, input.index, static_cast<uint8_t>(capture.partMask));
}

void endCapture() {
  // Cleared before the refresh, so that rows asking isCapturingBinding() see the capture as over.
  capture.capturing = false;
  refreshBindingRows();
}

}  // namespace

void startBindingCapture(int partMask, bool axisOnly, InputAction* action) {
  capture.action = action;
  capture.partMask = partMask;
  capture.axisOnly = axisOnly;
  capture.capturing = true;
  // Emptied before the early returns below, or the resting values of an earlier capture would
  // still apply. Those returns leave the capture running, since keys and mouse buttons need no
  // joystick.
  capture.axisSnapshot.clear();
  const Controls& controls = profile.controls();
  if (!controls.joystickEnabled()) return;
  const std::unique_ptr<Joystick> joystick = captureDevices().openJoystick(controls.joystickIndex());
  if (!joystick) return;
  for (int axis = 0; axis < joystick->axisCount(); ++axis) capture.axisSnapshot.push_back(joystick->axis(axis));
}

bool isCapturingBinding() { return capture.capturing; }

bool isCapturingInto(int partMask, bool axisOnly, const InputAction* action) {
  return capture.capturing && capture.action == action && capture.partMask == partMask && capture.axisOnly == axisOnly;
}

void setBindingCaptureDevices(InputDevices& devices) { capture.devices = &devices; }

bool onBindingCaptureEvent(const SDL_Event& event) {
  if (!capture.capturing) return false;
  // Tested before inputOf(), which would otherwise bind Escape as a key; it also ends captures
  // that take axes only.
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
    endCapture();
    return true;
  }
  const std::optional<CapturedInput> input = inputOf(event);
  // An event that does not fit is still taken, so it cannot work the screen underneath while the
  // capture waits.
  if (!input) return true;
  if (capture.action) bind(*input);
  endCapture();
  return true;
}

}  // namespace karvossa
