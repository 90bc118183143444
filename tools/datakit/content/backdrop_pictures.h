// The pictures of the space backdrop: "Images/Environment/Nebula1.jpg" to "Nebula5.jpg" (soft cloud discs that
// the game maps onto two opposite sky domes, fading to black at the disc's rim so the domes meet unseen) and
// "Planet1.jpg" to "Planet19.jpg" (512 x 512, the surface inside the disc of radius 238 around the centre, with
// an atmosphere rim; the game lights them). All made from noise, each different; PNG bytes under .jpg names.
#pragma once

#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

inline constexpr int kPlanetPictureSize = 512;
inline constexpr int kNebulaPictureSize = 512;

// number 1 to 19.
Picture paintPlanet(int number);
// number 1 to 5.
Picture paintNebula(int number);

void addBackdropPictures(DataSet& dataSet);

}  // namespace karvossa
