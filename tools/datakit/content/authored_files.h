// The text content written by hand (data/ in the source tree: configuration files and texts), copied into the
// data set under the same relative names.
#pragma once

#include <string>

namespace karvossa {

class DataSet;

// Every regular file below the folder; throws std::runtime_error when the folder does not exist.
void addAuthoredFiles(DataSet& dataSet, const std::string& folder);

}  // namespace karvossa
