/*
 * Checks the data set that collects files in memory and writes them to a folder, with chosen
 * directories packed into archives. The tests follow a write through its outcomes: files and
 * archives on disk, an unchanged second run, stale files removed with the help of the manifest,
 * folders that are refused, and a disk that rejects the data. Two further tests compare the
 * generated ships with the built game data and decode written PNG pictures with SDL_image.
 */
#include "tools/datakit/content/data_set.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unzip.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

#include "tests/support/file_fixtures.h"
#include "tools/datakit/content/earth_ships.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {
namespace {

namespace fs = std::filesystem;

class DataSetTest : public ::testing::Test {
 public:
  // Public and static because the ship test at the end calls it without being part of this
  // fixture.
  static std::string read(const fs::path& path) { return testing::readBytes(path.string()); }

 protected:
  testing::ScratchDirectory scratch_;
  // Takes its value from scratch_, so it must stay declared below it.
  const fs::path root_ = scratch_.path();
};

TEST_F(DataSetTest, WritesPlainFilesAndPacksDirectories) {
  DataSet dataSet((root_ / "Data").string());
  dataSet.addText("Models/a.model", "model");
  dataSet.addText("Images/Ships/a.png", "picture a");
  dataSet.addText("Images/Ships/Earth/b.png", "picture b");
  // Begins with the same letters as the packed directory but lies beside it, so packing must match
  // whole folder names and not just a prefix.
  dataSet.addText("Images/Shipsfile.png", "not in the archive");
  dataSet.packDirectory("Images/Ships");
  std::ostringstream report;
  dataSet.write(report);

  EXPECT_EQ(read(root_ / "Data" / "Models" / "a.model"), "model");
  EXPECT_EQ(read(root_ / "Data" / "Images" / "Shipsfile.png"), "not in the archive");
  // Packed files go into the archive alone and are not written a second time as plain files.
  EXPECT_FALSE(fs::exists(root_ / "Data" / "Images" / "Ships"));

  unzFile zip = unzOpen((root_ / "Data" / "Images" / "Ships.box").string().c_str());
  ASSERT_NE(zip, nullptr);
  // Entry names are relative to the packed directory, and deeper folders stay part of the name.
  for (const auto& [entry, text] :
       {std::pair<std::string, std::string>{"a.png", "picture a"}, {"Earth/b.png", "picture b"}}) {
    ASSERT_EQ(unzLocateFile(zip, entry.c_str(), 1), UNZ_OK) << entry;
    ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
    // The buffer is larger than either text, so one read takes the whole entry; the string is then
    // cut to the number of bytes read.
    std::string bytes(64, '\0');
    bytes.resize(static_cast<size_t>(unzReadCurrentFile(zip, bytes.data(), 64)));
    // The checksum is verified when the entry is closed.
    EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK);
    EXPECT_EQ(bytes, text);
  }
  unzClose(zip);
}

TEST_F(DataSetTest, RewritingTheSameSetLeavesFilesUntouched) {
  // Builds a fresh set for each call, as separate runs would, so whether a file is unchanged can
  // be judged only from what is on disk.
  const auto writeSet = [&](const std::string& text) {
    DataSet dataSet((root_ / "Data").string());
    dataSet.addText("a.cfg", text);
    dataSet.addText("Packed/b.txt", text);
    dataSet.packDirectory("Packed");
    std::ostringstream report;
    dataSet.write(report);
  };
  writeSet("one");
  // An hour back is far more than the resolution of file times, so a rewrite cannot pass
  // unnoticed.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(root_ / "Data" / "a.cfg", old);
  fs::last_write_time(root_ / "Data" / "Packed.box", old);
  writeSet("one");
  EXPECT_EQ(fs::last_write_time(root_ / "Data" / "a.cfg"), old);
  EXPECT_EQ(fs::last_write_time(root_ / "Data" / "Packed.box"), old);
  // The archive is built under this name first, and it must not remain when the result turns out
  // to be the same as before.
  EXPECT_FALSE(fs::exists(root_ / "Data" / "Packed.box.new"));
  writeSet("two");
  EXPECT_EQ(read(root_ / "Data" / "a.cfg"), "two");
  EXPECT_NE(fs::last_write_time(root_ / "Data" / "Packed.box"), old);
}

// A folder as a run finds it: files holding "before", and the manifest an earlier run left, if any.
struct FolderCase {
  std::string label;
  std::vector<std::string> before;
  // Without a value there is no manifest file, which is not the same as an empty one.
  std::optional<std::string> manifest;
  bool refused = false;
  std::vector<std::string> removed;  // named on the report and gone
  std::vector<std::string> kept;     // still holding "before"
  std::vector<std::string> linked;   // folders that are links to Outside/, beside the folder
  bool pipeManifest = false;         // the manifest is a named pipe nobody writes to
  friend void PrintTo(const FolderCase& folder, std::ostream* out) { *out << folder.label; }
};

class DataSetFolderTest : public DataSetTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(DataSetFolderTest, RemovesOnlyWhatAnEarlierRunWroteAndRefusesAFolderItDidNotWrite) {
  const FolderCase& folder = GetParam();
  const fs::path data = root_ / "Data";
  fs::create_directories(data);
  // Names may climb out of the folder with two dots, which is how the rows place files beside it
  // that a run must leave alone.
  for (const std::string& name : folder.before) testing::writeBytes((data / name).string(), "before");
  if (folder.manifest) testing::writeBytes((data / DataSet::kManifestName).string(), *folder.manifest);
  for (const std::string& name : folder.linked) fs::create_directory_symlink(root_ / "Outside", data / name);
  if (folder.pipeManifest) {
    ASSERT_EQ(mkfifo((data / DataSet::kManifestName).c_str(), 0600), 0);
  }
  DataSet dataSet(data.string());
  dataSet.addText("Sounds/New.sound", "set");
  dataSet.addText("Packed/b.txt", "packed");
  dataSet.packDirectory("Packed");
  std::ostringstream report;

  // A write that waits on the pipe ends the test here rather than hanging it.
  alarm(30);
  if (folder.refused) {
    EXPECT_THROW(dataSet.write(report), std::runtime_error);
    // The archive belongs to the set, so its absence shows that the refusal came before any part
    // of the set was put in place.
    EXPECT_FALSE(fs::exists(data / "Packed.box"));
    if (folder.pipeManifest) {
      // The pipe has no writer, so reading it here would block; its type is checked instead.
      EXPECT_TRUE(fs::is_fifo(data / DataSet::kManifestName));
    } else {
      // Where there was no manifest the read must give nothing, so a refused run does not leave a
      // list that would claim the files found there.
      EXPECT_EQ(read(data / DataSet::kManifestName), folder.manifest.value_or(""));
    }
  } else {
    dataSet.write(report);
    EXPECT_EQ(read(data / "Sounds" / "New.sound"), "set");
    EXPECT_TRUE(fs::exists(data / "Packed.box"));
    // The manifest names files as they lie on disk, in sorted order: the archive appears, its
    // entries do not.
    EXPECT_EQ(read(data / DataSet::kManifestName), "Packed.box\nSounds/New.sound\n");
  }
  // Cancels the pending alarm, which would otherwise end the process during a later test.
  alarm(0);
  std::string named;
  for (const std::string& name : folder.removed) {
    EXPECT_FALSE(fs::exists(data / name)) << name;
    named += "removed " + (data / name).string() + "\n";
  }
  // Compares the whole report, so a removal that the row does not name, or one out of order, fails
  // here too.
  EXPECT_EQ(report.str(), named);
  for (const std::string& name : folder.kept) EXPECT_EQ(read(data / name), "before") << name;
}

// Without a manifest, a run goes ahead only if the files found are ones the set itself writes; a
// player's file makes it refuse. With one, listed files that the set no longer has are removed and
// unlisted files stay. A listed path outside the folder refuses the run. A listed file below a
// linked folder is left alone without a word, but a set that would write through such a link is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, DataSetFolderTest,
    ::testing::Values(
        FolderCase{"Empty", {}, std::nullopt, false, {}, {}, {}, false},
        FolderCase{"StaleFilesOfAnEarlierRun",
                   {"Sounds/Old.wav", "Packed/c.txt", "Sounds/New.sound"},
                   "Packed/c.txt\nSounds/New.sound\nSounds/Old.wav\n",
                   false,
                   {"Packed/c.txt", "Sounds/Old.wav"},
                   {},
                   {},
                   false},
        FolderCase{"StrangersFileWithoutManifest",
                   {"Players/1/player.dat", "Sounds/New.sound"},
                   std::nullopt,
                   true,
                   {},
                   {"Players/1/player.dat", "Sounds/New.sound"},
                   {},
                   false},
        FolderCase{"StrangersFileBesideManifest",
                   {"settings.cfg", "Sounds/Old.wav"},
                   "Sounds/Old.wav\n",
                   false,
                   {"Sounds/Old.wav"},
                   {"settings.cfg"},
                   {},
                   false},
        FolderCase{
            "SetWrittenBeforeTheManifest", {"Sounds/New.sound", "Packed.box"}, std::nullopt, false, {}, {}, {}, false},
        FolderCase{"ManifestNamingAFileOutsideTheFolder",
                   {"../outside.txt"},
                   "../outside.txt\n",
                   true,
                   {},
                   {"../outside.txt"},
                   {},
                   false},
        FolderCase{"ManifestNamingAFileBelowALinkedFolder",
                   {"../Outside/victim.txt", "Sounds/New.sound"},
                   "Sounds/New.sound\nSub/victim.txt\n",
                   false,
                   {},
                   {"../Outside/victim.txt"},
                   {"Sub"},
                   false},
        FolderCase{"SetWritingIntoALinkedFolder",
                   {"../Outside/New.sound"},
                   "Sounds/New.sound\n",
                   true,
                   {},
                   {"../Outside/New.sound"},
                   {"Sounds"},
                   false},
        FolderCase{"ManifestIsANamedPipe", {}, std::nullopt, true, {}, {}, {}, true}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.label; });

// A file the disk refuses: the write fails, and what was there before stays, whole, with nothing beside it.
struct FailedWriteCase {
  std::string label;
  std::string name;     // added to the set
  std::string written;  // its name on disk
  bool writtenBefore = false;
  friend void PrintTo(const FailedWriteCase& file, std::ostream* out) { *out << file.label; }
};

class DataSetFailedWriteTest : public DataSetTest, public ::testing::WithParamInterface<FailedWriteCase> {};

// Gives the regular files below a folder, as paths relative to it with forward slashes. Comparing
// the whole set finds leftovers under names the test does not know.
std::set<std::string> filesBelow(const fs::path& root) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) names.insert(entry.path().lexically_relative(root).generic_string());
  }
  return names;
}

TEST_P(DataSetFailedWriteTest, FailsAndLeavesNoCutOrTemporaryFile) {
  const FailedWriteCase& file = GetParam();
  const fs::path data = root_ / "Data";
  // The manifest is expected even though the write fails, so it must be on disk before the first
  // file of the set is attempted. It is short enough to fit the limit.
  std::set<std::string> expected = {DataSet::kManifestName};
  if (file.writtenBefore) {
    testing::writeBytes((data / file.written).string(), "before");
    testing::writeBytes((data / DataSet::kManifestName).string(), file.written + "\n");
    expected.insert(file.written);
  }
  // A small file, held in the stream's buffer until it is closed, on a disk that takes only 100 bytes a file.
  const pid_t child = fork();
  // The limit on file size is set in a child process, because it would otherwise hold for the
  // remaining tests; once the hard limit is lowered, an ordinary process cannot raise it again.
  ASSERT_NE(child, -1);
  if (child == 0) {
    const rlimit limit{100, 100};
    // The default action of this signal ends the process. Ignored, it lets the write call fail
    // with an error, which is what the data set has to notice.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    DataSet dataSet(data.string());
    std::string bytes(500, '\0');
    // Varied values keep the packed data from shrinking below 100 bytes, as a run of one value
    // would, so the archive rows meet the limit too.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * i * 7919 % 251);
    dataSet.addText(file.name, bytes);
    dataSet.packDirectory("Packed");
    std::ostringstream report;
    try {
      dataSet.write(report);
    } catch (const std::runtime_error&) {
      // Leaves at once, without returning into the test runner or flushing buffers copied from the
      // parent. Status 1 tells the parent that the write threw, and 0 that it went through.
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Sets a child killed by a signal apart from one that reported its result.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // A cut file or a temporary one would appear as an extra name, and a lost old file as a missing
  // one.
  EXPECT_EQ(filesBelow(data), expected);
  if (file.writtenBefore) {
    EXPECT_EQ(read(data / file.written), "before");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DataSetFailedWriteTest,
                         ::testing::Values(FailedWriteCase{"NewPlainFile", "a.cfg", "a.cfg"},
                                           FailedWriteCase{"PlainFileWrittenBefore", "a.cfg", "a.cfg", true},
                                           FailedWriteCase{"NewArchive", "Packed/b.txt", "Packed.box"},
                                           FailedWriteCase{"ArchiveWrittenBefore", "Packed/b.txt", "Packed.box", true}),
                         [](const ::testing::TestParamInfo<FailedWriteCase>& info) { return info.param.label; });

TEST(EarthShipsTest, GenerationGivesTheBytesOfTheBuildsDataSet) {
  DataSet dataSet("");
  addEarthShips(dataSet);
  for (const EarthShipModel& ship : kEarthShipModels) {
    const auto generated = dataSet.files().find(ship.modelFile);
    ASSERT_NE(generated, dataSet.files().end()) << ship.modelFile;
    // Needs the built data folder in place, since the generated bytes are compared with the files
    // there.
    const std::string onDisk = DataSetTest::read(fs::path(KARVOSSA_GAME_DIR) / "Data" / ship.modelFile);
    // Compares inside a plain truth check, so a mismatch prints the name of the file and not the
    // whole content of both.
    EXPECT_TRUE(onDisk == std::string(generated->second.begin(), generated->second.end())) << ship.modelFile;
  }
}

TEST(PngWriterTest, PicturesDecodeBackThroughTheGamesDecoder) {
  for (int channels : {1, 3, 4}) {
    Picture picture(5, 3, channels);
    // The largest picture has 60 values and the step is odd, so no two of them are equal even
    // after wrapping at 256. Swapped channels, rows or columns therefore show up.
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> png = encodePng(picture);
    SDL_RWops* stream = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    // The second argument hands the stream over, so the loader closes it and the test must not.
    SDL_Surface* surface = IMG_Load_RW(stream, 1);
    ASSERT_NE(surface, nullptr) << channels;
    EXPECT_EQ(surface->w, 5);
    EXPECT_EQ(surface->h, 3);
    // With these masks the bytes lie in memory as red, green, blue and alpha on a little-endian
    // machine, the order of the source picture.
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 3, 32, 0xff, 0xff00, 0xff0000, 0xff000000);
    // Turns blending off, so the copy carries colour and alpha over unchanged instead of mixing
    // them with the empty target.
    SDL_SetAlpha(surface, 0, 255);
    SDL_BlitSurface(surface, nullptr, rgba, nullptr);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const uint8_t* decoded = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        const uint8_t* source = picture.at(x, y);
        // A grey picture has one value per pixel, which must come back in each of the three
        // colours.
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
