// The carrier's ten launch bays, in the carrier model's coordinates: three open to the left, two pairs to the
// rear, three to the right. The battle launches a squad from each; the data kit cuts them into the hull.
#pragma once

#include <array>

#include "base/vector.h"

namespace karvossa {

struct CarrierLaunchBay {
  Vector3 position;
  Vector3 direction;  // the way out, in the carrier's frame
};

inline constexpr std::array<CarrierLaunchBay, 10> kCarrierLaunchBays = {{
    {{-11.303f, -6, 15}, {-1, 0, 0}},
    {{-11.303f, -6, 21}, {-1, 0, 0}},
    {{-11.303f, -6, 27}, {-1, 0, 0}},
    {{12, 3, 22.05f}, {0, 0, 1}},
    {{12, -1, 22.05f}, {0, 0, 1}},
    {{28, 3, 22.05f}, {0, 0, 1}},
    {{28, -1, 22.05f}, {0, 0, 1}},
    {{51.303f, -6, 15}, {1, 0, 0}},
    {{51.303f, -6, 21}, {1, 0, 0}},
    {{51.303f, -6, 27}, {1, 0, 0}},
}};

}  // namespace karvossa
