// The generated data set's ship types as a headless battle flies them: the ships.cfg values and, for the types
// asked for, the collision shape of the model, without media (no window, no sound). The types are destroyed
// with the object.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "render/model.h"

namespace karvossa::test {

class DataSetShipTypes {
 public:
  explicit DataSetShipTypes(std::initializer_list<int> shapedIds);
  ~DataSetShipTypes();
  DataSetShipTypes(const DataSetShipTypes&) = delete;
  DataSetShipTypes& operator=(const DataSetShipTypes&) = delete;

 private:
  std::vector<std::unique_ptr<Model>> models_;
};

}  // namespace karvossa::test
