/*
 * Writes a map of named byte blocks to a zip file through minizip, opening, filling and closing
 * one entry at a time. The map hands them over sorted by name, so equal input gives an equal
 * order. The first failure ends the loop and leads to an exception once the archive is closed.
 */
#include "tools/datakit/formats/box_writer.h"

#include <minizip/zip.h>

#include <stdexcept>

namespace karvossa {

void writeBoxArchive(const std::string& path, const std::map<std::string, std::vector<uint8_t>>& entries) {
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) throw std::runtime_error("cannot create archive " + path);
  bool ok = true;
  for (const auto& [name, data] : entries) {
    zip_fileinfo info{};
    // A fixed date keeps the archive's bytes the same on every run.
    info.tmz_date.tm_year = 2000;
    info.tmz_date.tm_mday = 1;
    ok = zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) == ZIP_OK;
    // An entry without data skips the write and is stored with zero length.
    if (ok && !data.empty()) ok = zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    if (ok) ok = zipCloseFileInZip(zip) == ZIP_OK;
    if (!ok) break;
  }
  // Closing comes before the throw so that the handle is released after a failure too. A
  // successful close does not clear an earlier failure.
  if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
  if (!ok) throw std::runtime_error("cannot write archive " + path);
}

}  // namespace karvossa
