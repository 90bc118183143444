// "Manual/manual.html", the player's manual the main menu opens: the situation, the first steps, the controls
// (from the default controls table, as the controls reference picture), flying and fighting, the PAD, the
// campaign, the ships (from the authored ships.cfg, so their figures are the game's), the weapons and the
// settings. One self-contained ASCII page; it lives in the game's working folder, beside Data.
#pragma once

#include <string>
#include <vector>

#include "tools/datakit/formats/controls_writer.h"

namespace karvossa {

class DataSet;

// One ship type of ships.cfg as the manual lists it.
struct ShipSheet {
  std::string table;        // "Earth.Shark"
  std::string description;  // the comment above the block
  std::string name;
  float speedMax = 0;
  float boostSpeedMax = 0;  // 0: no boost
  float turnMax = 0;        // radians per second
  float health = 0;
};

// The blocks of a ships.cfg text in file order; lines it does not know are skipped.
std::vector<ShipSheet> readShipSheets(const std::string& text);

std::string writePlayerManual(const ControlsFile& controls, const std::vector<ShipSheet>& ships);

// The manual for the game folder's Manual folder (beside Data), from the authored data folder.
void addPlayerManual(DataSet& manualFolder, const std::string& authoredFolder);

}  // namespace karvossa
