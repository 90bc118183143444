// The data set being generated: files are collected in memory by their names relative to the Data folder and
// written at the end, plain or packed into the .box archive of a directory chosen with packDirectory. A file
// whose bytes did not change is left untouched, so repeated builds do not rewrite the set.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace karvossa {

class DataSet {
 public:
  explicit DataSet(std::string outputRoot);

  // Names use "/" separators. A second add of the same name replaces the first.
  void add(const std::string& name, std::vector<uint8_t> data);
  void addText(const std::string& name, const std::string& text);
  // Every file below this directory (for example "Images/Ships") goes into "<directory>.box" instead, with its
  // name relative to the directory.
  void packDirectory(const std::string& directory);

  // Writes everything; throws std::runtime_error on a write failure.
  void write() const;
  // Deletes every file below the output root that write() does not write: what an older data set left there.
  void removeOthers() const;

  const std::map<std::string, std::vector<uint8_t>>& files() const { return files_; }

 private:
  // The packed directory holding the file, or the end of the list.
  std::vector<std::string>::const_iterator packedDirectoryOf(const std::string& name) const;

  std::string outputRoot_;
  std::map<std::string, std::vector<uint8_t>> files_;
  std::vector<std::string> packedDirectories_;
};

}  // namespace karvossa
