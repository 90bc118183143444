// settings.cfg and the registry behind it: whatever is read, saving, loading and saving again gives the
// same file, for the bound settings and for a registry that keeps every key as a loose value.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/settings.h"
#include "core/settings_registry.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scratch_file.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

std::string savedSettings(const std::string& path) {
  saveSettings(path);
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void checkSettingsRoundTrip(const std::string& text) {
  static const fuzz::ScratchFile scratch("settings.cfg");
  settings.setDefaults();
  std::istringstream in(text);
  readSettings(in);
  const std::string saved = savedSettings(scratch.path());
  settings.setDefaults();
  loadSettings(scratch.path());
  check(savedSettings(scratch.path()) == saved, "saved settings load back to the same file");
}

std::string writtenRegistry(const std::string& text) {
  SettingsRegistry registry;
  std::istringstream in(text);
  registry.read(in);
  std::ostringstream out;
  registry.write(out);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkSettingsRoundTrip(text);
  const std::string written = writtenRegistry(text);
  check(writtenRegistry(written) == written, "loose values read back to the same text");
  return 0;
}
