// controls.dat: any bytes load without harm, the actions update, and what is saved loads back to the same file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "core/controls.h"
#include "core/resource_locator.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-controls/";

// Every key down, the mouse moving, a joystick-free machine.
class BusyDevices : public InputDevices {
 public:
  bool keyDown(int32_t key) const override { return key >= 0 && key < 512; }
  void readKeyboard() override {}
  MouseState readMouse() override { return {{13, -7}, 0xffffffffu}; }
  Vector2i mousePosition() const override { return {600, 10}; }
  int windowWidth() const override { return 640; }
  int joystickCount() const override { return 0; }
  std::unique_ptr<Joystick> openJoystick(int) override { return nullptr; }
};

std::string savedBytes(const Controls& controls, const std::string& path) {
  controls.save(path);
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static BusyDevices devices;
  static const std::string path = "/tmp/fuzz-controls-" + std::to_string(getpid()) + ".dat";
  resourceLocator.clear();
  resourceLocator.addMemoryFile(std::string(kRoot) + "controls.dat", {data, data + size});
  addSearchRoot(kRoot);

  Controls controls;
  controls.setInputDevices(devices);
  controls.loadDefaults();
  check(controls.actions().size() >= 12 && controls.actions().size() <= 12 + size, "actions bounded by the file");
  controls.update(1.0f / 30);
  const std::string saved = savedBytes(controls, path);

  resourceLocator.clear();
  addSearchRoot("/");
  Controls reloaded;
  reloaded.setInputDevices(devices);
  reloaded.load(path.substr(1), InputBindings::DevicesAndBindings);
  check(savedBytes(reloaded, path) == saved, "saved controls load back to the same file");
  std::remove(path.c_str());
  resourceLocator.clear();
  return 0;
}
