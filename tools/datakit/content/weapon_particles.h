// The particle pictures the weapons and explosions draw with, read as alpha from their brightness (grey PNG
// bytes under the .jpg names): "Images/Weapons/Particle1.jpg" (a soft glowing dot), "Puff2.jpg" (a ragged
// smoke puff) and "Streak1.jpg" (a long tapered streak along the picture's width).
#pragma once

#include "tools/datakit/content/data_set.h"

namespace karvossa {

void addWeaponParticles(DataSet& dataSet);

}  // namespace karvossa
