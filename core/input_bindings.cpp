/*
 * Turns device readings into the values of each action. update() reads the devices once into a
 * Poll, rawInput makes a number of each binding, and the number joins either an AxisRange or a sum
 * of steps; happensOnce decides whether it also enters the held share. Between updates,
 * recordMouseClick collects presses in mouseClicks_ and dropMouseInputSoFar marks buttons to
 * ignore in heldBackButtons_. In both masks button n is bit n - 1, and update() folds them into
 * the Poll before any action is computed.
 */
#include "core/input_bindings.h"

#include <algorithm>
#include <cmath>

#include "base/text_compare.h"

namespace karvossa {
namespace {

// Only buttons 1 to 8 can be held or clicked.
constexpr int32_t kMouseButtonCount = 8;
// A wheel click counts eight times for a step usage.
constexpr float kWheelStep = 8.0f;

// Every usage but the two axis ones counts as a step, as a damaged file may hold other values.
bool isStepUsage(uint8_t usage) { return usage != PositiveAxis && usage != NegativeAxis; }
// Compares whole values, not bits: a usage of 10 contains both negative bits and still counts as
// positive.
bool isNegativeUsage(uint8_t usage) { return usage == NegativeAxis || usage == NegativeStep; }

// Motion and wheel clicks happen once, and so does a click whose button was let go again before the poll.
bool happensOnce(const InputBinding& binding, uint32_t heldButtons) {
  switch (binding.device) {
    case DeviceType::MouseAxis:
    case DeviceType::Trackball:
      return true;
    case DeviceType::MouseButton:
      if (binding.index < 1 || binding.index > kMouseButtonCount) return false;
      // The wheel counts as happening once even if its bit is among the held buttons. A button not
      // pressed at all also gives true, which changes nothing because its value is 0.
      return binding.index == 4 || binding.index == 5 || (heldButtons & (1u << (binding.index - 1))) == 0;
    default:
      return false;
  }
}

// Of analog inputs pushing the same way only the larger counts; opposite ones cancel.
class AxisRange {
 public:
  // Taking 0.4, 0.9 and -0.3 leaves 0.9 and -0.3, so value() gives 0.6.
  void take(float value) {
    if (value >= 0) {
      positive_ = std::max(positive_, value);
    } else {
      negative_ = std::min(negative_, value);
    }
  }
  float value() const { return positive_ + negative_; }

 private:
  float positive_ = 0;
  float negative_ = 0;
};

}  // namespace

// One reading shared by all actions. Relative motion is used up when SDL hands it out, so reading
// it again for each action would leave the later ones with none.
struct InputBindings::Poll {
  MouseState mouse;  // its buttons held now or clicked since the last poll
  uint32_t heldButtons = 0;
  float windowWidth = 1;
  std::vector<Vector2i> ballMotion;
};

InputBindings::InputBindings() : devices_(&sdlInputDevices()) {}

InputBindings::~InputBindings() = default;

InputAction& InputBindings::findOrCreateAction(std::string_view name) {
  for (const auto& action : actions_) {
    if (equalsNoCase(action->name(), name)) return *action;
  }
  // Each action has its own allocation, so when the vector grows only the pointers move and
  // references handed out earlier stay good.
  actions_.push_back(std::make_unique<InputAction>(std::string(name)));
  return *actions_.back();
}

// The actions themselves stay, with their last values and state until the next update.
void InputBindings::clearBindings() {
  for (const auto& action : actions_) action->bindings.clear();
}

void InputBindings::removeBinding(DeviceType device, uint8_t subIndex, int32_t index) {
  for (const auto& action : actions_) {
    auto& bindings = action->bindings;
    const auto found = std::find_if(bindings.begin(), bindings.end(), [&](const InputBinding& binding) {
      return binding.device == device && binding.subIndex == subIndex && binding.index == index;
    });
    if (found != bindings.end()) {
      bindings.erase(found);
      return;
    }
  }
}

void InputBindings::recordMouseClick(const SDL_Event& event) {
  // The second press of a double click arrives retyped as SDL_USEREVENT; it keeps its button and still counts.
  if ((event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_USEREVENT) || event.button.which != 0) return;
  const int button = event.button.button;
  if (button < 1 || button > kMouseButtonCount) return;
  mouseClicks_ |= 1u << (button - 1);
  // A new press ends the holding back at once. If the button was released and pressed again
  // between two polls, update() would see it held both times and go on ignoring it.
  heldBackButtons_ &= ~(1u << (button - 1));
}

void InputBindings::dropMouseInputSoFar() {
  mouseClicks_ = 0;
  // This read also uses up the motion gathered so far, so the next update starts counting from
  // here.
  heldBackButtons_ = devices_->readMouse().buttons;
}

void InputBindings::setInputDevices(InputDevices& devices) {
  // The open joystick came from the old source, so it is closed before the source changes.
  closeJoystick();
  devices_ = &devices;
}

void InputBindings::closeJoystick() { joystick_.reset(); }

void InputBindings::setJoystickEnabled(bool enabled) {
  if (!enabled) {
    closeJoystick();
    joystickEnabled_ = false;
    return;
  }
  joystickEnabled_ = true;
  if (joystick_) return;
  const int present = devices_->joystickCount();
  if (joystickIndex_ >= 0 && joystickIndex_ < present) {
    joystick_ = devices_->openJoystick(joystickIndex_);
  } else if (joystickIndex_ != 0 && present > 0) {
    // The wanted joystick is not there, so the first one takes its place and becomes the
    // remembered index: index 2 with one joystick present turns into 0.
    joystick_ = devices_->openJoystick(0);
    joystickIndex_ = 0;
  } else {
    joystickEnabled_ = false;
  }
}

// Asking for the joystick that is already open does nothing. Otherwise the old one is closed
// before the new one is opened, with the same fallback to joystick 0 as in setJoystickEnabled.
void InputBindings::selectJoystick(int32_t index) {
  if (joystick_) {
    if (index == joystickIndex_) return;
    closeJoystick();
  }
  if (!joystickEnabled_) return;
  const int present = devices_->joystickCount();
  if (index >= 0 && index < present) {
    joystick_ = devices_->openJoystick(index);
    joystickIndex_ = index;
  } else if (index != 0 && present > 0) {
    joystick_ = devices_->openJoystick(0);
    joystickIndex_ = 0;
  } else {
    joystickEnabled_ = false;
  }
}

float InputBindings::shapeJoystick(float value, bool axisUsage) const {
  const float magnitude = std::fabs(value);
  // This return also keeps the base of pow below from being negative, which with a fractional
  // exponent would give NaN.
  if (magnitude < deadZone) return 0;
  if (!axisUsage) return value;
  // Rescales what lies beyond the dead zone to start at 0, then bends it. With the defaults 0.05
  // and 0.5, an input of 0.525 gives (0.475 / 0.95) = 0.5, and 0.5 to the power 1.5 is about 0.35.
  const float shaped = std::pow((magnitude - deadZone) / (1 - deadZone), 2 - response);
  return value < 0 ? -shaped : shaped;
}

// present tells whether the input exists; update() skips a binding without it, so that binding
// sets no state bit. The sign of the usage is left to update().
float InputBindings::rawInput(const InputBinding& binding, const Poll& poll, bool& present) const {
  present = true;
  const bool step = isStepUsage(binding.usage);
  const int32_t index = binding.index;
  switch (binding.device) {
    case DeviceType::Key:
      return devices_->keyDown(index) ? 1.0f : 0.0f;
    case DeviceType::MouseAxis: {
      const int32_t motion = binding.subIndex == 0 ? poll.mouse.motion.x : poll.mouse.motion.y;
      // Both axes are divided by the width, so a diagonal keeps its angle. At sensitivity 1, 64
      // pixels in a window 640 wide give 0.1.
      return static_cast<float>(motion) * mouseSensitivity / poll.windowWidth;
    }
    case DeviceType::MouseButton: {
      if (index < 1 || index > kMouseButtonCount) return 0;
      if ((poll.mouse.buttons & (1u << (index - 1))) == 0) return 0;
      return step && (index == 4 || index == 5) ? kWheelStep : 1.0f;
    }
    default:
      break;
  }
  // What follows belongs to the joystick, so present stays false until the joystick is open and
  // has the input asked for.
  present = false;
  if (!joystick_) return 0;
  switch (binding.device) {
    case DeviceType::JoystickAxis: {
      if (binding.subIndex >= joystick_->axisCount()) return 0;
      present = true;
      const float value = shapeJoystick(joystick_->axis(binding.subIndex) / 32767.0f, !step);
      return binding.subIndex == 1 && !invert ? -value : value;
    }
    case DeviceType::Trackball: {
      if (index < 0 || index >= static_cast<int32_t>(poll.ballMotion.size())) return 0;
      present = true;
      const Vector2i motion = poll.ballMotion[index];
      const float value = static_cast<float>(binding.subIndex == 0 ? motion.x : motion.y) / poll.windowWidth;
      return step ? value : shapeJoystick(value, true);
    }
    case DeviceType::JoystickHat: {
      if (index < 0 || index >= joystick_->hatCount()) return 0;
      present = true;
      const uint8_t hat = joystick_->hat(index);
      const auto pointing = [hat](uint8_t direction) { return (hat & direction) != 0 ? 1.0f : 0.0f; };
      if (binding.subIndex == 5) return pointing(SDL_HAT_UP) - pointing(SDL_HAT_DOWN);
      if (binding.subIndex == 10) return pointing(SDL_HAT_RIGHT) - pointing(SDL_HAT_LEFT);
      // Every bit of the binding must be set, so 3 (up and right) needs the diagonal. Zero is
      // refused because it would match any hat position.
      return binding.subIndex != 0 && (hat & binding.subIndex) == binding.subIndex ? 1.0f : 0.0f;
    }
    case DeviceType::JoystickButton:
      if (index < 0 || index >= joystick_->buttonCount()) return 0;
      present = true;
      return joystick_->button(index) ? 1.0f : 0.0f;
    default:
      present = true;
      return 0;
  }
}

void InputBindings::update(float frameTime) {
  Poll poll;
  devices_->readKeyboard();
  poll.mouse = devices_->readMouse();
  // Forgets the marks of buttons that have been released, so their next press counts.
  heldBackButtons_ &= poll.mouse.buttons;
  poll.heldButtons = poll.mouse.buttons & ~heldBackButtons_;
  // Adds clicks already let go to the held buttons: left held (1) and right clicked (4) give 5,
  // while heldButtons stays 1. That difference is how happensOnce recognises the click.
  poll.mouse.buttons = (poll.heldButtons | mouseClicks_) & ((1u << kMouseButtonCount) - 1);
  mouseClicks_ = 0;
  poll.windowWidth = static_cast<float>(std::max(devices_->windowWidth(), 1));
  if (joystick_) {
    for (int ball = 0; ball < joystick_->ballCount(); ++ball)
      poll.ballMotion.push_back(joystick_->takeBallMotion(ball));
  }

  for (const auto& action : actions_) {
    // isHeld() still reads the previous update's state here, so this must come before state is
    // overwritten; wasJustPressed depends on it.
    int32_t state = action->isHeld() ? 0 : WasInactive;
    AxisRange all, held;
    float delta = 0, heldDelta = 0;
    for (const InputBinding& binding : action->bindings) {
      bool present = false;
      float value = rawInput(binding, poll, present);
      if (!present) continue;
      if (isNegativeUsage(binding.usage)) value = -value;
      const bool once = happensOnce(binding, poll.heldButtons);
      if (isStepUsage(binding.usage)) {
        // Keys, buttons, hats and stick axes are rates and are scaled by the frame time: at 1/30 a
        // held key adds 0.033 and a wheel click 8/30, about 0.27. Mouse and ball motion is already
        // an amount.
        if (binding.device != DeviceType::MouseAxis && binding.device != DeviceType::Trackball) value *= frameTime;
        delta += value;
        if (!once) heldDelta += value;
        state |= StepInput;
      } else {
        all.take(value);
        if (!once) held.take(value);
        state |= AxisInput;
      }
    }
    action->value = all.value();
    action->heldValue = held.value();
    action->delta = delta;
    action->heldDelta = heldDelta;
    // An action is active only beyond one half in either direction; opposite keys on an axis
    // cancel to 0 and leave it inactive.
    if (std::fabs(delta) > 0.5f || std::fabs(action->value) > 0.5f) state |= Active;
    action->heldActive = std::fabs(heldDelta) > 0.5f || std::fabs(action->heldValue) > 0.5f;
    action->state = state;
  }
}

}  // namespace karvossa
