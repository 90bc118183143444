#include "tools/datakit/content/data_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "core/box_format.h"
#include "core/stdio_file.h"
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

// Only a regular file is compared, without waiting on a pipe of that name.
bool sameContent(const fs::path& path, const std::vector<uint8_t>& data) {
  StdioFile file;
  std::vector<uint8_t> bytes;
  return file.open(path.string()) && file.size() == data.size() && file.readWhole(bytes, data.size()) && bytes == data;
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

// The manifest lists a few hundred names; anything much larger is not one the kit wrote.
constexpr size_t kMostManifestBytes = 1 << 20;

// Reads the manifest, refusing one that is not a regular file and never waiting on it (a named pipe).
std::vector<uint8_t> readManifest(const fs::path& manifest) {
  StdioFile file;
  std::vector<uint8_t> bytes;
  if (!file.open(manifest.string()) || !file.readWhole(bytes, kMostManifestBytes)) {
    throw std::runtime_error("cannot read " + manifest.string() + ": " + readFailure(errno, kMostManifestBytes));
  }
  return bytes;
}

class FolderHandle {
 public:
  explicit FolderHandle(int descriptor = -1) : descriptor_(descriptor) {}
  // Takes an open's result, keeping errno's reason when it failed.
  static FolderHandle opened(int descriptor, int& cause) {
    cause = descriptor < 0 ? errno : 0;
    return FolderHandle(descriptor);
  }
  ~FolderHandle() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  FolderHandle(FolderHandle&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  FolderHandle& operator=(FolderHandle&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  int get() const { return descriptor_; }
  bool valid() const { return descriptor_ >= 0; }

 private:
  int descriptor_;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Where a walk down the output folder stopped: the level and errno's reason (ENOENT for one not there).
struct Stop {
  fs::path level;
  int cause = 0;
};

// The folder holding a name of the output folder, opened from the root one level at a time without following a
// link, so that nothing reached through it lies outside the root. Invalid, with the stop filled in, when a level
// is missing, a link or not a folder.
FolderHandle holdingFolder(const fs::path& root, const fs::path& name, Stop& stop) {
  stop.level = root;
  FolderHandle folder = FolderHandle::opened(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), stop.cause);
  for (auto part = name.begin(); folder.valid() && part != std::prev(name.end()); ++part) {
    stop.level /= *part;
    folder = FolderHandle::opened(::openat(folder.get(), part->c_str(), kFolderFlags), stop.cause);
  }
  return folder;
}

// A written name's folders are real folders below the root, or not there yet: a link among them would carry the
// write, and the replacement of what lies there, out of the folder.
void refuseLinkedFolders(const fs::path& root, const std::set<std::string>& written) {
  for (const std::string& name : written) {
    Stop stop;
    if (holdingFolder(root, name, stop).valid() || stop.cause == ENOENT) continue;
    throw std::runtime_error(stop.level.string() + " is a link or not a folder, where the data kit writes " + name +
                             ": give it a folder of its own");
  }
}

// Removes a stale file of an earlier run; false, leaving it, when it is not a regular file or lies below a link.
bool removeStale(const fs::path& root, const fs::path& name) {
  Stop stop;
  const FolderHandle folder = holdingFolder(root, name, stop);
  struct stat status {};
  if (!folder.valid() || ::fstatat(folder.get(), name.filename().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(status.st_mode)) {
    return false;
  }
  if (::unlinkat(folder.get(), name.filename().c_str(), 0) != 0) {
    throw std::runtime_error("cannot remove " + (root / name).string() + ": " + std::strerror(errno));
  }
  return true;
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
    const std::vector<uint8_t> bytes = readManifest(manifest);
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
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
  refuseLinkedFolders(root, written);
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
    if (written.contains(name) || !removeStale(root, name)) continue;
    report << "removed " << (root / name).string() << "\n";
  }
  writeManifest(written);
}

}  // namespace karvossa
