#include "core/data_file_fault.h"

#include <algorithm>

#include "core/resource_file.h"
#include "core/resource_locator.h"

namespace karvossa {

std::string dataFileFault(std::string_view name) {
  ResourceFile file;
  if (file.open(name)) return "is damaged";
  const std::vector<std::string>& roots = resourceLocator.roots();
  const bool dataFolderThere = std::any_of(roots.begin(), roots.end(), [](const std::string& root) {
    return root != "./" && resourceLocator.rootExists(root);
  });
  return dataFolderThere ? "is missing" : "is missing: there is no Data folder";
}

}  // namespace karvossa
