// The models the program holds besides the ship types: the escape pod, the carrier's launch-bay guide
// lights, the menus' lock, and the two effect shells (the explosion wave and the ram shield), with the
// pictures they name. All closed and wound clockwise seen from outside, like the ships.
#pragma once

namespace karvossa {

class DataSet;

void addSupportModels(DataSet& dataSet);

}  // namespace karvossa
