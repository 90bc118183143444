// The data kit: generates the game's default data set.
// Usage: datakit <authored data folder> <output Data folder>. Same input, same bytes out.
#include <exception>
#include <iostream>

#include "tools/datakit/data_set.h"
#include "tools/datakit/earth_ships.h"
#include "tools/datakit/support_models.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: datakit <authored data folder> <output Data folder>\n";
    return 2;
  }
  try {
    karvossa::DataSet dataSet(argv[2]);
    dataSet.addTree(argv[1]);
    karvossa::addEarthShips(dataSet);
    karvossa::addSupportModels(dataSet);
    // The ship pictures ship as Images/Ships.box, so the archive path is used in every run.
    dataSet.packDirectory("Images/Ships");
    dataSet.write();
  } catch (const std::exception& error) {
    std::cerr << "datakit: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
