#include "core/config_range.h"

#include <algorithm>

#include "core/log.h"

namespace karvossa {

int32_t clampConfigValue(const ConfigKey& where, int32_t value, int32_t low, int32_t high) {
  const int32_t used = std::clamp(value, low, high);
  if (used != value) {
    log.warning() << where.file << ", " << where.section << ": " << where.key << " = " << value << " is out of range ("
                  << low << " to " << high << "); " << used << " is used" << std::endl;
  }
  return used;
}

}  // namespace karvossa
