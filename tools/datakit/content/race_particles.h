// The races' weapon particles (the textures races.cfg names): for each race a shot, a scatter pellet, the heads
// of the weak and strong homing missiles, and three beam cross-sections. The round ones glow in the race's
// weapon colour around a white-hot core; the beams are white, for the race's beam colours tint them.
// RGBA, the alpha following the glow.
#pragma once

namespace karvossa {

class DataSet;

void addRaceParticles(DataSet& dataSet);

}  // namespace karvossa
