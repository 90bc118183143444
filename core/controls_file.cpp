// The controls.dat format of InputBindings: little-endian, no header; device settings, then the actions with
// their bindings, then the mouse-flight byte (absent in older files).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "base/memory_writer.h"
#include "core/file_replacement.h"
#include "core/input_bindings.h"
#include "core/log.h"
#include "core/resource_file.h"

namespace karvossa {

namespace {

// A damaged file must not put NaN or infinity into the steering: each value is kept in the range the settings
// can produce (the response slider runs from 0 to 1), and NaN gives the default.
float clampedSetting(float value, float low, float high, float fallback) {
  return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

constexpr float kMaxDeadZone = 0.99f;
constexpr float kMinMouseSensitivity = 0.01f;
constexpr float kMaxMouseSensitivity = 100.0f;

}  // namespace

bool InputBindings::load(std::string_view name, LoadMode mode) {
  ResourceFile file;
  if (!file.open(name)) {
    log.error() << "Could not open \"" << name << "\" for reading controls" << std::endl;
    return false;
  }
  closeJoystick();
  clearBindings();

  const bool enabled = file.readUint8() != 0;
  const int32_t index = file.readInt32();
  const float zone = file.readFloat();
  const float shaping = file.readFloat();
  const bool inverted = file.readUint8() != 0;
  const float sensitivity = file.readFloat();
  const uint8_t flag = file.readUint8();
  if (mode == DevicesAndBindings) {
    joystickEnabled_ = enabled;
    joystickIndex_ = index;
    deadZone = clampedSetting(zone, 0, kMaxDeadZone, kDefaultDeadZone);
    response = clampedSetting(shaping, 0, 1, kDefaultResponse);
    invert = inverted;
    mouseSensitivity = clampedSetting(sensitivity, kMinMouseSensitivity, kMaxMouseSensitivity, kDefaultSensitivity);
    storedFlag = flag;
  }

  // Every pass reads at least one byte, so a damaged count ends with the file.
  const int32_t actionCount = file.readInt32();
  for (int32_t i = 0; i < actionCount && file.bytesLeft() > 0; ++i) {
    InputAction& action = findOrCreateAction(file.readString32());
    const int32_t bindingCount = file.readInt32();
    for (int32_t j = 0; j < bindingCount && file.bytesLeft() > 0; ++j) {
      const auto device = static_cast<DeviceType>(file.readUint8());
      const uint8_t subIndex = file.readUint8();
      const int32_t bindingIndex = file.readInt32();
      action.addBinding(device, subIndex, bindingIndex, file.readUint8());
    }
  }

  const bool flight = file.readUint8() != 0;
  if (mode == DevicesAndBindings) mouseFlight = flight;

  if (!joystickEnabled_) closeJoystick();
  selectJoystick(joystickIndex_);
  file.close();
  return true;
}

std::vector<std::uint8_t> InputBindings::encode() const {
  MemoryWriter out;
  out.writeUint8(joystickEnabled_);
  out.writeInt32(joystickIndex_);
  out.writeFloat(deadZone);
  out.writeFloat(response);
  out.writeUint8(invert);
  out.writeFloat(mouseSensitivity);
  out.writeUint8(storedFlag);
  out.writeInt32(static_cast<int32_t>(actions_.size()));
  for (const auto& action : actions_) {
    out.writeString32(action->name());
    out.writeInt32(static_cast<int32_t>(action->bindings.size()));
    for (const InputBinding& binding : action->bindings) {
      out.writeUint8(static_cast<uint8_t>(binding.device));
      out.writeUint8(binding.subIndex);
      out.writeInt32(binding.index);
      out.writeUint8(binding.usage);
    }
  }
  out.writeUint8(mouseFlight);
  return out.bytes();
}

void InputBindings::save(const std::string& path) const {
  if (replaceFile(path, encode())) return;
  log.error() << "Could not write controls to \"" << path << "\": " << std::strerror(errno) << std::endl;
}

}  // namespace karvossa
