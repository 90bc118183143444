#include "render/shared_media.h"

namespace karvossa {

Texture normalizationCubeMap;

}  // namespace karvossa
