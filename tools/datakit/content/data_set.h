// The data set being generated: files are collected in memory by their names relative to the output folder and
// written at the end, plain or packed into the .box archive of a directory chosen with packDirectory. A file
// whose bytes did not change is left untouched, so repeated builds do not rewrite the set.
// The output folder is the kit's own: a manifest in it lists what the kit wrote there, so a later run removes
// what the set no longer holds and never a file it did not write.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace karvossa {

class DataSet {
 public:
  // The manifest's name in the output folder: one written name a line.
  static constexpr char kManifestName[] = "datakit.manifest";

  explicit DataSet(std::string outputRoot);

  // Names use "/" separators. A second add of the same name replaces the first.
  void add(const std::string& name, std::vector<uint8_t> data);
  void addText(const std::string& name, const std::string& text);
  // Every file below this directory (for example "Images/Ships") goes into "<directory>.box" instead, with its
  // name relative to the directory.
  void packDirectory(const std::string& directory);

  // Writes everything, each file whole or not at all, then removes what an earlier run wrote that the set no
  // longer holds, a line on `report` naming each; a file reached only through a link is not removed. A folder
  // without the manifest is taken only when it holds nothing but names the set writes (a set written before the
  // manifest was). Throws std::runtime_error on a write failure, and, before writing anything, on a folder holding
  // a file the kit did not write, on a manifest that is not a regular file, and on a link where the set writes.
  void write(std::ostream& report) const;

  const std::map<std::string, std::vector<uint8_t>>& files() const { return files_; }

 private:
  // The packed directory holding the file, or the end of the list.
  std::vector<std::string>::const_iterator packedDirectoryOf(const std::string& name) const;
  // The names of the files write() puts in the output folder: the plain files and the archives.
  std::set<std::string> writtenNames() const;
  // The names an earlier run wrote, from the manifest; throws when the folder is not the kit's.
  std::set<std::string> earlierNames(const std::set<std::string>& written) const;
  void writeManifest(const std::set<std::string>& names) const;

  std::string outputRoot_;
  std::map<std::string, std::vector<uint8_t>> files_;
  std::vector<std::string> packedDirectories_;
};

}  // namespace karvossa
