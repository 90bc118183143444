// Named actions fed by keys, mouse, joystick and trackball inputs; the player's set is Controls.
//
// The bindings own their actions (created on demand, never removed, so references to them stay valid) and the
// open joystick. update() polls the devices once and recomputes every action. The devices are SDL's unless
// another source is handed in. Bindings of devices that are not there contribute nothing; bindings read from a
// damaged controls.dat that name keys, buttons or axes that do not exist give 0.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/input_action.h"
#include "core/input_devices.h"

namespace karvossa {

class InputBindings {
 public:
  // What load takes from the file: everything, or the bindings alone (the device settings stay).
  enum LoadMode : int { DevicesAndBindings = 0, BindingsOnly = 1 };

  InputBindings();
  virtual ~InputBindings();
  InputBindings(const InputBindings&) = delete;
  InputBindings& operator=(const InputBindings&) = delete;

  // The action of that name in any letter case, or a new one appended to the list.
  InputAction& findOrCreateAction(std::string_view name);
  void clearBindings();
  // Removes the first binding with these three fields, searching the actions in list order.
  void removeBinding(DeviceType device, uint8_t subIndex, int32_t index);
  // A mouse-button event seen by the main loop: a press of the first mouse (also the second press of a double
  // click, retyped SDL_USEREVENT) counts until the next update.
  void recordMouseClick(const SDL_Event& event);
  // The flight passes to the player: the clicks recorded and the motion gathered so far count for nothing, and a
  // button held now counts again only once it was released.
  void dropMouseInputSoFar();
  // Polls the devices and recomputes every action; the World calls it once per frame that steps, with 1/30.
  // What happened once since the last poll counts in each action's value and delta but not in its heldValue and
  // heldDelta.
  void update(float frameTime);
  void setJoystickEnabled(bool enabled);
  void selectJoystick(int32_t index);

  enum LoadResult : int { Loaded, Missing, Damaged };
  // Reads controls.dat through the search roots. A file that is not there, one that is there but cannot be read
  // (Damaged, as its contents cannot be trusted either), and one that is damaged (cut inside its action list,
  // declaring more than its bytes hold, or longer than its fields) change nothing and are logged by name, the
  // line for the last two giving the reason and ending in what is done instead. Only the last byte, mouse
  // flight, may be missing (older files): mouse flight is then off. Dead zone, response and sensitivity are
  // clamped to their ranges.
  LoadResult load(std::string_view name, LoadMode mode, std::string_view ifDamaged = "Nothing is read from it.");
  // Writes controls.dat at the path (relative to the working directory) through a temporary file renamed over
  // the old one, so a failed write leaves the old file as it was. False when it failed: logged, and errno holds
  // the cause.
  bool save(const std::string& path) const;
  // The bytes save writes.
  std::vector<std::uint8_t> encode() const;

  // Not owned; must outlive the bindings. Closes the open joystick.
  void setInputDevices(InputDevices& devices);

  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
  bool joystickEnabled() const { return joystickEnabled_; }
  int32_t joystickIndex() const { return joystickIndex_; }
  bool hasOpenJoystick() const { return joystick_ != nullptr; }
  Vector2i mousePosition() const { return devices_->mousePosition(); }

  static constexpr float kDefaultDeadZone = 0.05f;
  static constexpr float kDefaultResponse = 0.5f;
  static constexpr float kDefaultSensitivity = 1.0f;
  float deadZone = kDefaultDeadZone;
  // The joystick shaping exponent is 2 - response.
  float response = kDefaultResponse;
  bool invert = false;
  float mouseSensitivity = kDefaultSensitivity;
  // Kept in controls.dat and read back; nothing else uses it.
  uint8_t storedFlag = 0;
  bool mouseFlight = true;

 private:
  struct Poll;
  float rawInput(const InputBinding& binding, const Poll& poll, bool& present) const;
  float shapeJoystick(float value, bool axisUsage) const;
  void closeJoystick();

  std::vector<std::unique_ptr<InputAction>> actions_;
  bool joystickEnabled_ = false;
  int32_t joystickIndex_ = 0;
  std::unique_ptr<Joystick> joystick_;
  uint32_t mouseClicks_ = 0;
  uint32_t heldBackButtons_ = 0;
  InputDevices* devices_;
};

}  // namespace karvossa
