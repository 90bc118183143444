#include "core/controls.h"

namespace karvossa {

void Controls::saveForProfile(const std::string&) {}

}  // namespace karvossa
