#include "tests/render/data_root_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "core/log.h"
#include "core/resource_locator.h"

namespace karvossa::testing {

void DataRootTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "karvossa-render-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  resourceLocator.clear();
  addSearchRoot(root_);
  log.buffer().addTarget(&logLines_, LogInfo | LogError, LogError);
}

void DataRootTest::TearDown() {
  log.buffer().removeTarget(&logLines_);
  resourceLocator.clear();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void DataRootTest::put(const std::string& name, const std::vector<uint8_t>& bytes) const {
  const std::filesystem::path path = std::filesystem::path(root_) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good());
}

}  // namespace karvossa::testing
