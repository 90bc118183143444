// The seven Earth ship types' models and hull textures (carrier, fighters, heavier fighter), generated.
#pragma once

namespace karvossa {

class DataSet;

void addEarthShips(DataSet& dataSet);

}  // namespace karvossa
