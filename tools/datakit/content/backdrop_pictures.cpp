#include "tools/datakit/content/backdrop_pictures.h"

#include <future>
#include <string>
#include <vector>

namespace karvossa {

void addBackdropPictures(DataSet& dataSet) {
  // Every picture is independent of the others: they are painted side by side and added in a fixed order.
  std::vector<std::pair<std::string, std::future<std::vector<uint8_t>>>> pictures;
  for (int n = 1; n <= 5; ++n) {
    pictures.emplace_back("Images/Environment/Nebula" + std::to_string(n) + ".jpg",
                          std::async(std::launch::async, [n] { return encodePng(paintNebula(n)); }));
  }
  for (int n = 1; n <= 19; ++n) {
    pictures.emplace_back("Images/Environment/Planet" + std::to_string(n) + ".jpg",
                          std::async(std::launch::async, [n] { return encodePng(paintPlanet(n)); }));
  }
  for (auto& [name, bytes] : pictures) dataSet.add(name, bytes.get());
}

}  // namespace karvossa
