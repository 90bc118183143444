#include "tools/datakit/content/data_set.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "core/box_format.h"
#include "tools/datakit/formats/box_writer.h"

namespace karvossa {

namespace {

namespace fs = std::filesystem;

std::optional<std::vector<uint8_t>> readFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) return std::nullopt;
  return bytes;
}

bool sameContent(const fs::path& path, const std::vector<uint8_t>& data) {
  std::error_code error;
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) != data.size()) return false;
  return readFileBytes(path) == data;
}

fs::path scratchPathOf(const fs::path& path) {
  fs::path scratch = path;
  scratch += ".new";
  return scratch;
}

void removeScratch(const fs::path& scratch) {
  std::error_code ignored;
  fs::remove(scratch, ignored);
}

// Writes under a temporary name beside the file and renames it into place only once it is closed whole, so a
// failed write leaves the old file, or none, and nothing of the new one.
void replaceFile(const fs::path& path, const std::vector<uint8_t>& data) {
  if (sameContent(path, data)) return;
  fs::create_directories(path.parent_path());
  const fs::path scratch = scratchPathOf(path);
  errno = 0;
  std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  out.close();
  std::error_code failure(out ? 0 : errno, std::generic_category());
  if (out) fs::rename(scratch, path, failure);
  if (!out || failure) {
    removeScratch(scratch);
    throw std::runtime_error("cannot write " + path.string() + (failure ? ": " + failure.message() : ""));
  }
}

// minizip writes only to a file: the archive is packed in a scratch file beside its place and read back.
std::vector<uint8_t> packedArchive(const fs::path& path, const std::map<std::string, std::vector<uint8_t>>& entries) {
  fs::create_directories(path.parent_path());
  const fs::path scratch = scratchPathOf(path);
  try {
    writeBoxArchive(scratch.string(), entries);
  } catch (...) {
    removeScratch(scratch);
    throw;
  }
  std::optional<std::vector<uint8_t>> bytes = readFileBytes(scratch);
  removeScratch(scratch);
  if (!bytes) throw std::runtime_error("cannot read back " + scratch.string());
  return std::move(*bytes);
}

// A manifest's name stays inside the folder: relative, with no "." or ".." part.
bool insideFolder(const std::string& name) {
  const fs::path path(name);
  return !name.empty() && path.is_relative() && path.lexically_normal() == path &&
         std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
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

std::set<std::string> DataSet::writtenNames() const {
  std::set<std::string> names;
  for (const auto& [name, data] : files_) {
    const auto packed = packedDirectoryOf(name);
    names.insert(packed == packedDirectories_.end() ? name : *packed + kBoxExtension);
  }
  return names;
}

std::set<std::string> DataSet::earlierNames(const std::set<std::string>& written) const {
  const fs::path root(outputRoot_);
  const fs::path manifest = root / kManifestName;
  std::error_code error;
  if (fs::exists(manifest, error)) {
    const std::optional<std::vector<uint8_t>> bytes = readFileBytes(manifest);
    if (!bytes) throw std::runtime_error("cannot read " + manifest.string());
    std::istringstream lines(std::string(bytes->begin(), bytes->end()));
    std::set<std::string> names;
    for (std::string name; std::getline(lines, name);) {
      if (!insideFolder(name))
        throw std::runtime_error(manifest.string() + " names \"" + name + "\", outside its folder");
      names.insert(name);
    }
    return names;
  }
  if (!fs::is_directory(root, error)) return {};
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_directory() && !entry.is_symlink()) continue;
    const std::string name = entry.path().lexically_relative(root).generic_string();
    if (!written.contains(name)) {
      throw std::runtime_error(root.string() + " holds " + name +
                               ", which the data kit did not write: give it an empty folder or one it wrote");
    }
  }
  return {};
}

void DataSet::writeManifest(const std::set<std::string>& names) const {
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  replaceFile(fs::path(outputRoot_) / kManifestName, std::vector<uint8_t>(text.begin(), text.end()));
}

void DataSet::write(std::ostream& report) const {
  const fs::path root(outputRoot_);
  const std::set<std::string> written = writtenNames();
  const std::set<std::string> earlier = earlierNames(written);
  // Until the stale files are gone, the manifest lists them beside the new ones, so a run cut short still
  // leaves every file it wrote listed.
  std::set<std::string> listed = earlier;
  listed.insert(written.begin(), written.end());
  writeManifest(listed);

  std::map<std::string, std::map<std::string, std::vector<uint8_t>>> archives;
  for (const auto& [name, data] : files_) {
    const auto packed = packedDirectoryOf(name);
    if (packed != packedDirectories_.end()) {
      archives[*packed][name.substr(packed->size() + 1)] = data;
    } else {
      replaceFile(root / name, data);
    }
  }
  for (const auto& [directory, entries] : archives) {
    const fs::path path = root / (directory + kBoxExtension);
    replaceFile(path, packedArchive(path, entries));
  }

  for (const std::string& name : earlier) {
    if (written.contains(name)) continue;
    const fs::path path = root / name;
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(path, error))) continue;
    fs::remove(path);
    report << "removed " << path.string() << "\n";
  }
  writeManifest(written);
}

}  // namespace karvossa
