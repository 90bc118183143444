/*
 * Writes the input settings field by field at fixed widths, with a count ahead of each list.
 * Nothing marks or separates the fields, so a reader must take them in exactly this order.
 */
#include "tools/datakit/formats/controls_writer.h"

#include "tools/datakit/formats/byte_writer.h"

namespace karvossa {

std::vector<uint8_t> writeControlsFile(const ControlsFile& file) {
  ByteWriter out;
  out.u8(file.joystickEnabled ? 1 : 0);
  out.i32(file.joystickIndex);
  out.f32(file.deadZone);
  out.f32(file.response);
  out.u8(file.invert ? 1 : 0);
  out.f32(file.mouseSensitivity);
  out.u8(file.storedFlag);
  out.i32(static_cast<int32_t>(file.actions.size()));
  for (const ControlsFileAction& action : file.actions) {
    out.string32(action.name);
    out.i32(static_cast<int32_t>(action.bindings.size()));
    for (const InputBinding& binding : action.bindings) {
      // A binding takes seven bytes: four for the index and one for each other field.
      out.u8(static_cast<uint8_t>(binding.device));
      out.u8(binding.subIndex);
      out.i32(binding.index);
      out.u8(binding.usage);
    }
  }
  // Follows lists of varying length, so a reader reaches it only by going through the actions.
  out.u8(file.mouseFlight ? 1 : 0);
  return out.take();
}

}  // namespace karvossa
