// A number from a configuration file that sizes an allocation or a loop keeps to its range: a value outside it
// is clamped, with a warning naming the file, the section and the key, so that one edited number never ends
// the game or freezes a frame.
#pragma once

#include <cstdint>
#include <string_view>

namespace karvossa {

struct ConfigKey {
  std::string_view file;
  std::string_view section;
  std::string_view key;
};

// The value when it lies in [low, high]; otherwise the nearer bound, logged as a warning.
int32_t clampConfigValue(const ConfigKey& where, int32_t value, int32_t low, int32_t high);

}  // namespace karvossa
