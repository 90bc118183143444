#include "tools/datakit/content/data_set.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unzip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/file_fixtures.h"
#include "tools/datakit/content/earth_ships.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {
namespace {

namespace fs = std::filesystem;

class DataSetTest : public ::testing::Test {
 public:
  static std::string read(const fs::path& path) { return testing::readBytes(path.string()); }

 protected:
  testing::ScratchDirectory scratch_;
  const fs::path root_ = scratch_.path();
};

TEST_F(DataSetTest, WritesPlainFilesAndPacksDirectories) {
  DataSet dataSet((root_ / "Data").string());
  dataSet.addText("Models/a.model", "model");
  dataSet.addText("Images/Ships/a.png", "picture a");
  dataSet.addText("Images/Ships/Earth/b.png", "picture b");
  dataSet.addText("Images/Shipsfile.png", "not in the archive");
  dataSet.packDirectory("Images/Ships");
  dataSet.write();

  EXPECT_EQ(read(root_ / "Data" / "Models" / "a.model"), "model");
  EXPECT_EQ(read(root_ / "Data" / "Images" / "Shipsfile.png"), "not in the archive");
  EXPECT_FALSE(fs::exists(root_ / "Data" / "Images" / "Ships"));

  unzFile zip = unzOpen((root_ / "Data" / "Images" / "Ships.box").string().c_str());
  ASSERT_NE(zip, nullptr);
  for (const auto& [entry, text] :
       {std::pair<std::string, std::string>{"a.png", "picture a"}, {"Earth/b.png", "picture b"}}) {
    ASSERT_EQ(unzLocateFile(zip, entry.c_str(), 1), UNZ_OK) << entry;
    ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
    std::string bytes(64, '\0');
    bytes.resize(static_cast<size_t>(unzReadCurrentFile(zip, bytes.data(), 64)));
    // The checksum is verified when the entry is closed.
    EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK);
    EXPECT_EQ(bytes, text);
  }
  unzClose(zip);
}

TEST_F(DataSetTest, RewritingTheSameSetLeavesFilesUntouched) {
  const auto writeSet = [&](const std::string& text) {
    DataSet dataSet((root_ / "Data").string());
    dataSet.addText("a.cfg", text);
    dataSet.addText("Packed/b.txt", text);
    dataSet.packDirectory("Packed");
    dataSet.write();
  };
  writeSet("one");
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(root_ / "Data" / "a.cfg", old);
  fs::last_write_time(root_ / "Data" / "Packed.box", old);
  writeSet("one");
  EXPECT_EQ(fs::last_write_time(root_ / "Data" / "a.cfg"), old);
  EXPECT_EQ(fs::last_write_time(root_ / "Data" / "Packed.box"), old);
  EXPECT_FALSE(fs::exists(root_ / "Data" / "Packed.box.new"));
  writeSet("two");
  EXPECT_EQ(read(root_ / "Data" / "a.cfg"), "two");
  EXPECT_NE(fs::last_write_time(root_ / "Data" / "Packed.box"), old);
}

TEST_F(DataSetTest, RemovingOthersDeletesWhatAnOlderSetLeftAndKeepsTheSet) {
  const fs::path data = root_ / "Data";
  testing::writeBytes((data / "Sounds" / "Old.wav").string(), "an older set's copy");
  testing::writeBytes((data / "Packed" / "c.txt").string(), "written plain before the folder was packed");
  DataSet dataSet(data.string());
  dataSet.addText("Sounds/Old.sound", "kept");
  dataSet.addText("Packed/b.txt", "packed");
  dataSet.packDirectory("Packed");
  dataSet.write();
  dataSet.removeOthers();

  EXPECT_EQ(read(data / "Sounds" / "Old.sound"), "kept");
  EXPECT_TRUE(fs::exists(data / "Packed.box"));
  EXPECT_FALSE(fs::exists(data / "Sounds" / "Old.wav"));
  EXPECT_FALSE(fs::exists(data / "Packed" / "c.txt"));
}

TEST(EarthShipsTest, GenerationGivesTheBytesOfTheBuildsDataSet) {
  DataSet dataSet("");
  addEarthShips(dataSet);
  for (const EarthShipModel& ship : kEarthShipModels) {
    const auto generated = dataSet.files().find(ship.modelFile);
    ASSERT_NE(generated, dataSet.files().end()) << ship.modelFile;
    const std::string onDisk = DataSetTest::read(fs::path(KARVOSSA_GAME_DIR) / "Data" / ship.modelFile);
    EXPECT_TRUE(onDisk == std::string(generated->second.begin(), generated->second.end())) << ship.modelFile;
  }
}

TEST(PngWriterTest, PicturesDecodeBackThroughTheGamesDecoder) {
  for (int channels : {1, 3, 4}) {
    Picture picture(5, 3, channels);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> png = encodePng(picture);
    SDL_RWops* stream = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* surface = IMG_Load_RW(stream, 1);
    ASSERT_NE(surface, nullptr) << channels;
    EXPECT_EQ(surface->w, 5);
    EXPECT_EQ(surface->h, 3);
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 3, 32, 0xff, 0xff00, 0xff0000, 0xff000000);
    SDL_SetAlpha(surface, 0, 255);
    SDL_BlitSurface(surface, nullptr, rgba, nullptr);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const uint8_t* decoded = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        const uint8_t* source = picture.at(x, y);
        for (int k = 0; k < 3; ++k)
          EXPECT_EQ(decoded[k], source[channels < 3 ? 0 : k]) << channels << " " << x << "," << y;
        if (channels == 4) {
          EXPECT_EQ(decoded[3], source[3]);
        }
      }
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(surface);
  }
}

}  // namespace
}  // namespace karvossa
