// "Images/Menu/Controls.png": the controls reference the menus show over the dimmed game, 1024 x 768 with
// premultiplied alpha. It is drawn from the default controls table itself (the one controls.dat is written
// from), so the picture and a new profile's bindings always agree: the flight actions with their keys, what
// the mouse does, and the fixed keys.
#pragma once

#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/controls_writer.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

Picture paintControlsReference(const ControlsFile& controls);

void addControlsReference(DataSet& dataSet);

}  // namespace karvossa
