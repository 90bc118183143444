/*
 * Makes the scratch directory the sole search root before each test and empties the shared locator
 * afterwards, so no root reaches the next test.
 */
#include "tests/render/data_root_fixture.h"

#include "core/resource_locator.h"

namespace karvossa::testing {

void DataRootTest::SetUp() {
  resourceLocator.clear();
  addSearchRoot(root());
}

void DataRootTest::TearDown() { resourceLocator.clear(); }

void DataRootTest::put(const std::string& name, const std::vector<uint8_t>& bytes) const {
  writeBytes(root_.at(name), std::string(bytes.begin(), bytes.end()));
}

}  // namespace karvossa::testing
