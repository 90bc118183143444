#include "campaign/archive.h"

namespace karvossa {

void releaseArchive() {}

}  // namespace karvossa
