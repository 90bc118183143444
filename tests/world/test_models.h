// Models built in memory for the collision shape and contact tests: level 0 only, no materials.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/model.h"
#include "tests/collision/test_meshes.h"

namespace karvossa::test {

// A model whose level 0 is `soup` (wound counter-clockwise seen from outside, as the generators make it) turned
// into the model's own clockwise order, with outward face normals.
std::unique_ptr<Model> modelFromSoup(const Soup& soup);

// The bytes of a .model file whose one level is the box centre +- half, for tests that go through the loader.
std::vector<uint8_t> boxModelFile(Vector3 half, Vector3 centre);

}  // namespace karvossa::test
