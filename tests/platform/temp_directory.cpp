#include "temp_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace karvossa {

TempDirectory::TempDirectory() {
  std::string pattern = ::testing::TempDir() + "karvossa-platform-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  EXPECT_FALSE(path_.empty()) << "no temporary directory";
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace karvossa
