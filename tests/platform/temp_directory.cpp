/*
 * Ties a directory's lifetime to an object, an empty path marking failed creation, and reads files
 * back.
 */
#include "temp_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace karvossa {

TempDirectory::TempDirectory() {
  std::string pattern = ::testing::TempDir() + "karvossa-platform-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  EXPECT_FALSE(path_.empty()) << "no temporary directory";
}

TempDirectory::~TempDirectory() {
  // Keeps filesystem errors from throwing out of the destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string readFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace karvossa
