// The controls.dat format of InputBindings: little-endian, no header; device settings, then the actions with
// their bindings, then the mouse-flight byte (absent in older files).
#include "core/controls_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory_writer.h"
#include "core/file_replacement.h"
#include "core/input_bindings.h"
#include "core/log.h"
#include "core/resource_file.h"
#include "core/stdio_file.h"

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

// The device settings and the action count.
constexpr std::size_t kHeaderBytes = 23;
// A name length and a binding count: the least an action takes.
constexpr std::size_t kLeastActionBytes = 8;
constexpr std::size_t kBindingBytes = 7;

std::string declares(const std::string& who, int32_t count, const char* what, std::size_t bytesLeft) {
  return who + " declares " + std::to_string(count) + " " + what + " in " + std::to_string(bytesLeft) + " bytes";
}

// What is wrong with the file, or nothing when it is whole: a file that ends inside its action list, declares
// more than its bytes can hold or goes on past its last field is damaged. Only the mouse-flight byte may be
// missing, as in older files, and then mouse flight is off.
std::string readControlsFile(BinaryReader& file, ControlsFile& stored) {
  if (file.bytesLeft() < kHeaderBytes) return "it ends before its action list";
  stored.joystickEnabled = file.readUint8() != 0;
  stored.joystickIndex = file.readInt32();
  stored.deadZone = file.readFloat();
  stored.response = file.readFloat();
  stored.invert = file.readUint8() != 0;
  stored.mouseSensitivity = file.readFloat();
  stored.storedFlag = file.readUint8();
  const int32_t actionCount = file.readInt32();
  if (actionCount < 0 || static_cast<std::size_t>(actionCount) > file.bytesLeft() / kLeastActionBytes) {
    return declares("it", actionCount, "actions", file.bytesLeft());
  }
  for (int32_t i = 0; i < actionCount; ++i) {
    const std::string where = "action " + std::to_string(i + 1) + " of " + std::to_string(actionCount);
    if (file.bytesLeft() < 4) return "it ends inside " + where;
    const uint32_t nameLength = file.readUint32();
    if (file.bytesLeft() < 4 || nameLength > file.bytesLeft() - 4) return "it ends inside " + where;
    ControlsFileAction& action = stored.actions.emplace_back();
    action.name = file.readString(nameLength);
    const int32_t bindingCount = file.readInt32();
    if (bindingCount < 0 || static_cast<std::size_t>(bindingCount) > file.bytesLeft() / kBindingBytes) {
      return declares(where, bindingCount, "bindings", file.bytesLeft());
    }
    for (int32_t j = 0; j < bindingCount; ++j) {
      InputBinding& binding = action.bindings.emplace_back();
      binding.device = static_cast<DeviceType>(file.readUint8());
      binding.subIndex = file.readUint8();
      binding.index = file.readInt32();
      binding.usage = file.readUint8();
    }
  }
  stored.mouseFlight = file.bytesLeft() > 0 && file.readUint8() != 0;
  if (file.bytesLeft() > 0) return "it goes on for " + std::to_string(file.bytesLeft()) + " bytes after its last field";
  return {};
}

}  // namespace

InputBindings::LoadResult InputBindings::load(std::string_view name, LoadMode mode, std::string_view ifDamaged) {
  ResourceFile file;
  // One line each for the name, the reason and what is done, so that each fits the screen.
  const bool opened = file.open(name);
  const int cause = !opened ? errno : file.size() > kMaxControlsFileBytes ? EFBIG : 0;
  if (cause != 0) {
    log.error() << "Could not open \"" << name << "\" for reading controls";
    if (cause == ENOENT) {
      log << std::endl;
      return Missing;
    }
    log << ":\n" << readFailure(cause, kMaxControlsFileBytes) << ".\n" << ifDamaged << std::endl;
    return Damaged;
  }
  ControlsFile stored;
  const std::string damage = readControlsFile(file, stored);
  file.close();
  if (!damage.empty()) {
    log.error() << "The controls file \"" << name << "\" is damaged:\n" << damage << ".\n" << ifDamaged << std::endl;
    return Damaged;
  }

  closeJoystick();
  clearBindings();
  if (mode == DevicesAndBindings) {
    joystickEnabled_ = stored.joystickEnabled;
    joystickIndex_ = stored.joystickIndex;
    deadZone = clampedSetting(stored.deadZone, 0, kMaxDeadZone, kDefaultDeadZone);
    response = clampedSetting(stored.response, 0, 1, kDefaultResponse);
    invert = stored.invert;
    mouseSensitivity =
        clampedSetting(stored.mouseSensitivity, kMinMouseSensitivity, kMaxMouseSensitivity, kDefaultSensitivity);
    storedFlag = stored.storedFlag;
    mouseFlight = stored.mouseFlight;
  }
  for (const ControlsFileAction& storedAction : stored.actions) {
    InputAction& action = findOrCreateAction(storedAction.name);
    action.bindings.insert(action.bindings.end(), storedAction.bindings.begin(), storedAction.bindings.end());
  }

  if (!joystickEnabled_) closeJoystick();
  selectJoystick(joystickIndex_);
  return Loaded;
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

bool InputBindings::save(const std::string& path) const {
  if (replaceFile(path, encode())) return true;
  const int cause = errno;
  log.error() << "Could not write controls to \"" << path << "\": " << std::strerror(cause) << std::endl;
  errno = cause;
  return false;
}

}  // namespace karvossa
