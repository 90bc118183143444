// A test fixture whose scratch directory is the only search root, with helpers to put generated files
// there and to read what the run log said meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/file_fixtures.h"

namespace karvossa::testing {

class DataRootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the bytes under the root, creating directories on the way.
  void put(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::string logText() const { return logLines_.text(); }
  const std::string& root() const { return root_.path(); }

 private:
  ScratchDirectory root_;
  LogCapture logLines_;
};

}  // namespace karvossa::testing
