/*
 * Walks the folder tree and adds each regular file's bytes unchanged; the first file that cannot
 * be read ends the run with an exception.
 */
#include "tools/datakit/content/authored_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tools/datakit/content/data_set.h"

namespace karvossa {

void addAuthoredFiles(DataSet& dataSet, const std::string& folder) {
  namespace fs = std::filesystem;
  // Names are later taken relative to this path, so the folder's own name does not enter the data
  // set.
  const fs::path root(folder);
  if (!fs::is_directory(root)) throw std::runtime_error("no authored data folder " + folder);
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
    // texts/ holds the sources that campaign_texts encodes into files of their own.
    if (entry->is_directory() && entry->path().filename() == "texts") entry.disable_recursion_pending();
    if (!entry->is_regular_file()) continue;
    std::ifstream in(entry->path(), std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + entry->path().string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + entry->path().string());
    // The generic form uses forward slashes on every platform: "ships.cfg" in a subfolder "a"
    // becomes "a/ships.cfg".
    dataSet.add(entry->path().lexically_relative(root).generic_string(), std::move(bytes));
  }
}

}  // namespace karvossa
