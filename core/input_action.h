// One named action of an InputBindings and the physical inputs bound to it. After each update an action holds
// its analog value (from axis usages), its step amounts (from step usages) and state bits. A poll serves every
// step of its frame: what happened once since the last poll (a wheel click, a click, mouse or trackball motion)
// belongs to the first of those steps, the rates of held inputs to each of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karvossa {

enum class DeviceType : uint8_t {
  Key = 2,
  MouseAxis = 4,
  MouseButton = 5,
  JoystickAxis = 7,
  Trackball = 8,
  JoystickHat = 9,
  JoystickButton = 10,
};

// Single bits, so that a mask can filter them.
enum BindingUsage : uint8_t { PositiveAxis = 1, NegativeAxis = 2, PositiveStep = 4, NegativeStep = 8 };

enum ActionState : int32_t { Active = 1, AxisInput = 2, StepInput = 4, WasInactive = 8 };

struct InputBinding {
  DeviceType device = DeviceType::Key;
  uint8_t subIndex = 0;
  int32_t index = 0;
  uint8_t usage = PositiveAxis;

  bool isAnalog() const;
  std::string describe() const;
};

// SDL's name of a key, with the keypad keys spelt out.
std::string keyName(int32_t key);
std::string mouseButtonName(int32_t button);

class InputAction {
 public:
  explicit InputAction(std::string name) : name_(std::move(name)) {}

  void addBinding(DeviceType device, uint8_t subIndex, int32_t index, uint8_t usage);
  // The descriptions of the bindings whose usage is in the mask and whose analog flag matches, or "none".
  std::string describeBindings(uint8_t usageMask, bool analog) const;

  const std::string& name() const { return name_; }
  // The first step's analog value, what happened once included.
  float value = 0;
  // The analog value of the held inputs alone, which each later step of the same poll takes.
  float heldValue = 0;
  // The first step's amount: the held inputs' rates over the frame time plus what happened once.
  float delta = 0;
  // The held inputs' share of delta, which each later step of the same poll adds.
  float heldDelta = 0;
  int32_t state = WasInactive;
  // Active from the held inputs alone, as each later step of the same poll sees it.
  bool heldActive = false;
  std::vector<InputBinding> bindings;

  bool isHeld() const { return (state & Active) != 0; }
  bool isHeldInStep(bool firstStepOfPoll) const { return firstStepOfPoll ? isHeld() : heldActive; }
  bool wasJustPressed() const { return (state & (Active | WasInactive)) == (Active | WasInactive); }
  bool hasAxisInput() const { return (state & AxisInput) != 0; }
  float stepValue(bool firstStepOfPoll) const { return firstStepOfPoll ? value : heldValue; }
  float stepDelta(bool firstStepOfPoll) const { return firstStepOfPoll ? delta : heldDelta; }

 private:
  std::string name_;
};

}  // namespace karvossa
