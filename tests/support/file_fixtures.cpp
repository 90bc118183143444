/*
 * Builds the files that tests work on and listens to the log. Constructors acquire and destructors
 * release, so a scratch directory or log target lasts exactly as long as its object; the writers
 * throw std::runtime_error where a file cannot be made.
 */
#include "tests/support/file_fixtures.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/log.h"

namespace karvossa::testing {

ScratchDirectory::ScratchDirectory() {
  // mkdtemp replaces the XXXXXX in place, so afterwards the pattern holds the name of the
  // directory created.
  std::string pattern = (std::filesystem::temp_directory_path() / "karvossa-files-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // The overload taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Each maker returns 0 on success, as the system calls do. The link's kind is S_IFLNK because
// lstat does not follow it to the device.
const NonRegularFile kNonRegularFiles[3] = {
    {"a named pipe", [](const char* path) { return mkfifo(path, 0666); }, S_IFIFO},
    {"a folder", [](const char* path) { return mkdir(path, 0777); }, S_IFDIR},
    {"a link to a device", [](const char* path) { return symlink("/dev/zero", path); }, S_IFLNK},
};

std::string ScratchDirectory::at(const std::string& relative) const { return path_ + "/" + relative; }

void writeBytes(const std::string& path, const std::string& bytes) {
  // A bare file name has an empty parent, for which there is no directory to create.
  if (const auto parent = std::filesystem::path(path).parent_path(); !parent.empty()) {
    std::filesystem::create_directories(parent);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readBytes(const std::string& path) {
  // A file that cannot be opened reads as "", just like an empty one.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBox(const std::string& path, const std::vector<BoxMember>& members) {
  if (const auto parent = std::filesystem::path(path).parent_path(); !parent.empty()) {
    std::filesystem::create_directories(parent);
  }
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) throw std::runtime_error("cannot create " + path);
  for (const BoxMember& member : members) {
    // Method 0 stores the bytes uncompressed.
    const int method = member.deflate ? Z_DEFLATED : 0;
    const int level = member.deflate ? Z_DEFAULT_COMPRESSION : 0;
    if (zipOpenNewFileInZip(zip, member.name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, method, level) !=
            ZIP_OK ||
        zipWriteInFileInZip(zip, member.bytes.data(), static_cast<unsigned>(member.bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK) {
      // The archive is closed before the throw, since nothing else would release its handle.
      zipClose(zip, nullptr);
      throw std::runtime_error("cannot write member " + member.name);
    }
  }
  zipClose(zip, nullptr);
}

LogCapture::LogCapture() { log.buffer().addTarget(&stream_, LogInfo | LogError, LogInfo | LogError); }

// The log holds the stream's address, so it must let go before stream_ is destroyed.
LogCapture::~LogCapture() { log.buffer().removeTarget(&stream_); }

// The text must directly follow "WARNING: ", but may be just the beginning of the message.
bool LogCapture::warned(const std::string& warning) const {
  return warning.empty() ? text().empty() : text().find("WARNING: " + warning) != std::string::npos;
}

}  // namespace karvossa::testing
