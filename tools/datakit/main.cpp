// The data kit: generates the game's default data set.
// Usage: datakit <output Data folder> <authored data folder>. Every run writes the same bytes, into a folder that
// is empty or one the kit wrote, and the Manual folder beside it.
#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/datakit/checks/config_sections.h"
#include "tools/datakit/content/alien_ship_data.h"
#include "tools/datakit/content/asteroid_rocks.h"
#include "tools/datakit/content/authored_files.h"
#include "tools/datakit/content/backdrop_pictures.h"
#include "tools/datakit/content/campaign_texts.h"
#include "tools/datakit/content/cell_pictures.h"
#include "tools/datakit/content/controls_picture.h"
#include "tools/datakit/content/data_set.h"
#include "tools/datakit/content/default_controls.h"
#include "tools/datakit/content/duzevadod_ships.h"
#include "tools/datakit/content/earth_ship_data.h"
#include "tools/datakit/content/earth_ships.h"
#include "tools/datakit/content/fonts.h"
#include "tools/datakit/content/game_music.h"
#include "tools/datakit/content/game_sounds.h"
#include "tools/datakit/content/hud_atlas.h"
#include "tools/datakit/content/interface_pictures.h"
#include "tools/datakit/content/mission_pictures.h"
#include "tools/datakit/content/player_manual.h"
#include "tools/datakit/content/race_particles.h"
#include "tools/datakit/content/rizorar_ships.h"
#include "tools/datakit/content/story_pictures.h"
#include "tools/datakit/content/support_models.h"
#include "tools/datakit/content/weapon_particles.h"
#include "tools/datakit/content/zurozaver_ships.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: datakit <output Data folder> <authored data folder>\n";
    return 2;
  }
  try {
    karvossa::DataSet dataSet(argv[1]);
    karvossa::addAuthoredFiles(dataSet, argv[2]);
    karvossa::checkBlockNames(dataSet.files());
    karvossa::addCampaignTexts(dataSet, argv[2]);
    karvossa::addEarthShips(dataSet);
    karvossa::addEarthShipData(dataSet);
    karvossa::addRaceParticles(dataSet);
    karvossa::addRizoRarShips(dataSet);
    karvossa::addZurozaverShips(dataSet);
    karvossa::addDuzevadodShips(dataSet);
    karvossa::addAlienShipData(dataSet);
    karvossa::addAsteroids(dataSet);
    karvossa::addSupportModels(dataSet);
    karvossa::addFonts(dataSet);
    karvossa::addGameSounds(dataSet);
    karvossa::addGameMusic(dataSet);
    karvossa::addDefaultControls(dataSet);
    karvossa::addBackdropPictures(dataSet);
    karvossa::addInterfacePictures(dataSet);
    karvossa::addCellPictures(dataSet);
    karvossa::addStoryPictures(dataSet);
    karvossa::addMissionPictures(dataSet);
    karvossa::addControlsReference(dataSet);
    karvossa::addHudAtlas(dataSet);
    karvossa::addWeaponParticles(dataSet);
    // The ship pictures ship as Images/Ships.box, so the archive path is used in every run.
    dataSet.packDirectory("Images/Ships");
    dataSet.write(std::cout);
    // The manual opens from the working folder, beside Data rather than in it.
    karvossa::DataSet manual((std::filesystem::path(argv[1]) / ".." / "Manual").string());
    karvossa::addPlayerManual(manual, argv[2]);
    manual.write(std::cout);
  } catch (const std::exception& error) {
    std::cerr << "datakit: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
