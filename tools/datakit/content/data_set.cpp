#include "tools/datakit/content/data_set.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/box_format.h"
#include "tools/datakit/formats/box_writer.h"

namespace karvossa {

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

bool sameContent(const fs::path& path, const std::vector<uint8_t>& data) {
  std::error_code error;
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) != data.size()) return false;
  return readFileBytes(path) == data;
}

void writeFileBytes(const fs::path& path, const std::vector<uint8_t>& data) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

DataSet::DataSet(std::string outputRoot) : outputRoot_(std::move(outputRoot)) {}

void DataSet::add(const std::string& name, std::vector<uint8_t> data) { files_[name] = std::move(data); }

void DataSet::addText(const std::string& name, const std::string& text) {
  add(name, std::vector<uint8_t>(text.begin(), text.end()));
}

void DataSet::packDirectory(const std::string& directory) { packedDirectories_.push_back(directory); }

std::vector<std::string>::const_iterator DataSet::packedDirectoryOf(const std::string& name) const {
  return std::find_if(packedDirectories_.begin(), packedDirectories_.end(), [&](const std::string& d) {
    return name.size() > d.size() && name.compare(0, d.size(), d) == 0 && name[d.size()] == '/';
  });
}

void DataSet::write() const {
  const fs::path root(outputRoot_);
  std::map<std::string, std::map<std::string, std::vector<uint8_t>>> archives;
  for (const auto& [name, data] : files_) {
    const auto packed = packedDirectoryOf(name);
    if (packed != packedDirectories_.end()) {
      archives[*packed][name.substr(packed->size() + 1)] = data;
      continue;
    }
    const fs::path path = root / name;
    if (!sameContent(path, data)) writeFileBytes(path, data);
  }
  for (const auto& [directory, entries] : archives) {
    const fs::path path = root / (directory + kBoxExtension);
    const fs::path scratch = root / (directory + kBoxExtension + ".new");
    fs::create_directories(path.parent_path());
    writeBoxArchive(scratch.string(), entries);
    if (sameContent(path, readFileBytes(scratch))) {
      fs::remove(scratch);
    } else {
      fs::rename(scratch, path);
    }
  }
}

void DataSet::removeOthers() const {
  const fs::path root(outputRoot_);
  std::error_code error;
  if (!fs::is_directory(root, error)) return;
  std::vector<fs::path> stale;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().lexically_relative(root).generic_string();
    const bool archive = std::any_of(packedDirectories_.begin(), packedDirectories_.end(),
                                     [&](const std::string& d) { return name == d + kBoxExtension; });
    const bool plain = files_.contains(name) && packedDirectoryOf(name) == packedDirectories_.end();
    if (!archive && !plain) stale.push_back(entry.path());
  }
  for (const fs::path& path : stale) fs::remove(path);
}

}  // namespace karvossa
