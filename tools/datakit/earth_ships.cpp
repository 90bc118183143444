/*
 * Leaves the data set as it is: the function's body is empty.
 */
#include "tools/datakit/earth_ships.h"

#include "tools/datakit/data_set.h"

namespace karvossa {

void addEarthShips(DataSet&) {}

}  // namespace karvossa
