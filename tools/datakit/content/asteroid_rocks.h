// The asteroid models, generated: lumpy, cratered rocks of several sizes and shapes, each a closed mesh with
// three levels of detail made from one shape function (so the silhouette holds), wound clockwise seen from
// outside, with its own cratered rock picture and height picture for the bump map.
#pragma once

#include <array>

namespace karvossa {

class DataSet;

struct AsteroidModel {
  const char* modelFile;
  float radius;  // the rock's mean radius; its lumps and elongation reach further
};

extern const std::array<AsteroidModel, 5> kAsteroidModels;

void addAsteroids(DataSet& dataSet);

}  // namespace karvossa
