// The default controls.dat: the bindings of a new profile and of the control screens' defaults choice.
#pragma once

#include "tools/datakit/formats/controls_writer.h"

namespace karvossa {

class DataSet;

// The table behind the file, in the order of the twelve flight actions.
ControlsFile defaultControls();
void addDefaultControls(DataSet& dataSet);

}  // namespace karvossa
