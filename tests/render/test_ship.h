// A small generated ship for drawing tests: a lofted fuselage (material 0) with swept wings (material 1),
// about 4 units long, nose towards -z, and the hull pictures its materials name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/datakit/formats/model_writer.h"

namespace karvossa::testing {

inline const std::string kTestHullPicture = "Ships/test_hull.png";
inline const std::string kTestHeightPicture = "Ships/test_height.png";
inline const std::string kTestGlowPicture = "Ships/test_glow.png";
inline const std::string kTestAlphaPicture = "Ships/test_alpha.png";

// Every picture above as (name, PNG bytes).
std::vector<std::pair<std::string, std::vector<uint8_t>>> testShipPictures();

// One level of detail at a size scale; smaller scales of a switch distance make the far levels.
ModelFileLevel testShipLevel(float switchDistance, int segments);

// A textured base layer of the given type over the hull picture, with texture coordinates.
ModelFileMaterial texturedHull(int32_t type);
// The same with the hull's normal map.
ModelFileMaterial bumpedHull(int32_t type);

// The ship with both materials set to `material`, in one level.
ModelFile testShip(const ModelFileMaterial& material);

}  // namespace karvossa::testing
