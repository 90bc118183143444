// controls.dat: any bytes load or are refused without harm, and a refused file changes nothing; every binding
// has a text of printable characters, as the Controls screen shows it; with every key down, the mouse moving and a
// joystick whose axes sweep their whole range, every action value stays finite; and what is saved loads back whole, to
// the same bytes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/controls.h"
#include "core/resource_locator.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-controls/";
constexpr int kFrames = 4;

// Positions from the ends of the range through the dead zone's edge to the middle, a different one each frame.
constexpr int16_t kAxisPositions[] = {-32768, -32767, -16384, -1639, -1, 0, 1, 1638, 1639, 16384, 32766, 32767};

class SweepingJoystick : public Joystick {
 public:
  explicit SweepingJoystick(const int& frame) : frame_(frame) {}
  int axisCount() const override { return 4; }
  int ballCount() const override { return 2; }
  int hatCount() const override { return 1; }
  int buttonCount() const override { return 4; }
  int16_t axis(int index) const override {
    constexpr int count = sizeof kAxisPositions / sizeof kAxisPositions[0];
    return kAxisPositions[(index * 5 + frame_ * 7) % count];
  }
  Vector2i takeBallMotion(int index) override { return {frame_ * 9 - 13, index * 40 - frame_}; }
  uint8_t hat(int) const override { return static_cast<uint8_t>(frame_ * 3 % 16); }
  bool button(int index) const override { return (index + frame_) % 2 == 0; }

 private:
  const int& frame_;
};

// Every key down, the mouse moving with every button held, one joystick.
class BusyDevices : public InputDevices {
 public:
  bool keyDown(int32_t key) const override { return key >= 0 && key < 512; }
  void readKeyboard() override {}
  MouseState readMouse() override { return {{13 - frame * 40, frame * 25 - 7}, 0xffffffffu}; }
  Vector2i mousePosition() const override { return {600, 10}; }
  int windowWidth() const override { return 640; }
  int joystickCount() const override { return 1; }
  std::unique_ptr<Joystick> openJoystick(int) override { return std::make_unique<SweepingJoystick>(frame); }

  int frame = 0;
};

bool isPrintable(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

void addFile(const char* name, std::vector<std::uint8_t> bytes) {
  resourceLocator.addMemoryFile(std::string(kRoot) + name, std::move(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static BusyDevices devices;
  static const bool rooted = (addSearchRoot(kRoot), true);
  (void)rooted;
  addFile("controls.dat", {data, data + size});

  Controls controls;
  controls.setInputDevices(devices);
  controls.boost.addBinding(DeviceType::Key, 0, 9, PositiveAxis);
  if (controls.load("controls.dat", InputBindings::DevicesAndBindings) != InputBindings::Loaded) {
    check(controls.actions().size() == 12 && controls.boost.bindings.size() == 1 && controls.mouseFlight,
          "a refused file changes nothing");
  }
  check(controls.actions().size() >= 12 && controls.actions().size() <= 12 + size, "actions bounded by the file");
  check(
      std::isfinite(controls.deadZone) && std::isfinite(controls.response) && std::isfinite(controls.mouseSensitivity),
      "the device settings are numbers");
  for (const auto& action : controls.actions()) {
    for (const InputBinding& binding : action->bindings) check(isPrintable(binding.describe()), "a binding's text");
    for (const bool analog : {false, true}) {
      check(isPrintable(action->describeBindings(0xff, analog)), "an action's text");
    }
  }
  controls.setJoystickEnabled(true);
  for (devices.frame = 0; devices.frame < kFrames; ++devices.frame) {
    controls.update(1.0f / 30);
    for (const auto& action : controls.actions()) {
      check(std::isfinite(action->value) && std::isfinite(action->delta), "every action value is finite");
    }
  }

  const std::vector<std::uint8_t> saved = controls.encode();
  addFile("again.dat", saved);
  Controls reloaded;
  reloaded.setInputDevices(devices);
  check(reloaded.load("again.dat", InputBindings::DevicesAndBindings) == InputBindings::Loaded,
        "saved controls are whole");
  check(reloaded.encode() == saved, "saved controls load back to the same bytes");
  return 0;
}
