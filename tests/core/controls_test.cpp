/*
 * Checks how Controls reads controls.dat into its actions and device settings and writes it back.
 * The tests build a ControlsFile, turn it into bytes with writeControlsFile, place or damage those
 * bytes in a scratch folder, load them, and then compare fields, log text and saved bytes. A load
 * looks its file up under the search roots of the shared resourceLocator, while a save uses the
 * path it is given, so a test that does both has to make the two meet at one file. When a
 * profile's file cannot be used, the load falls back to the controls.dat directly under a search
 * root.
 */
#include "core/controls.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <random>
#include <sstream>

#include "core/resource_locator.h"
#include "core/settings.h"
#include "render/font.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/recorded_input_devices.h"
#include "tools/datakit/content/default_controls.h"

namespace karvossa {
namespace {

using testing::LogCapture;
using testing::readBytes;
using testing::RecordedInputDevices;
using testing::RecordedJoystick;
using testing::ScratchDirectory;
using testing::writeBytes;

// The encoders return byte vectors, while the file fixtures and the cutting and patching below
// work on strings.
std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Device settings unlike the defaults, two of the twelve actions bound and one extra action.
ControlsFile sampleFile() {
  // Each device value differs from what a fresh Controls holds, for example 0.1 against a dead
  // zone of 0.05, so a setting that was never loaded cannot pass by luck.
  ControlsFile file;
  file.joystickEnabled = true;
  file.joystickIndex = 1;
  file.deadZone = 0.1f;
  file.response = 0.25f;
  file.invert = true;
  file.mouseSensitivity = 2.5f;
  file.storedFlag = 1;
  file.mouseFlight = false;
  // The lower-case "fire" must still find the action Fire, and "Taunt" matches none of the twelve,
  // so it is appended as the thirteenth.
  file.actions = {{"fire", {{DeviceType::MouseButton, 0, 1, PositiveAxis}, {DeviceType::Key, 0, 32, PositiveAxis}}},
                  {"Throttle", {{DeviceType::JoystickAxis, 2, 0, NegativeAxis}}},
                  {"Taunt", {{DeviceType::JoystickHat, 8, 0, PositiveAxis}}}};
  return file;
}

// Gives each test an empty scratch folder as its search root and recorded devices in place of real
// ones. The locator is shared by the whole process, so it is cleared on both sides of a test and
// no root leaks into the next one.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    addSearchRoot(scratch_.path());
    // With two joysticks the sample's index 1 is the last valid one, and index 7 is out of range.
    devices_.joysticks = {std::make_shared<RecordedJoystick>(), std::make_shared<RecordedJoystick>()};
    controls_.setInputDevices(devices_);
  }
  void TearDown() override { resourceLocator.clear(); }

  void writeFile(const std::string& name, const std::string& bytes) { writeBytes(scratch_.at(name), bytes); }

  // Members are destroyed in reverse order, so the devices handed to controls_ outlive it. A later
  // change to devices_ must also reach controls_, as the test that empties the joystick list
  // relies on.
  ScratchDirectory scratch_;
  RecordedInputDevices devices_;
  Controls controls_;
};

TEST_F(ControlsTest, TwelveActionsComeFirstInOrder) {
  const char* names[] = {"Fire", "Special", "Yaw",       "Pitch",    "Roll",       "Throttle",
                         "Stop", "Boost",   "LookHoriz", "LookVert", "LookBehind", "LockTarget"};
  ASSERT_EQ(controls_.actions().size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(controls_.actions()[i]->name(), names[i]);
  // Comparing addresses proves that the named member and the list entry are one object; an equal
  // copy would fail here.
  EXPECT_EQ(&controls_.lockTarget, controls_.actions()[11].get());
}

TEST_F(ControlsTest, FullLoadRestoresEverythingAndSaveWritesTheSameBytes) {
  const std::string bytes = text(writeControlsFile(sampleFile()));
  writeFile("controls.dat", bytes);
  controls_.loadDefaults();

  EXPECT_TRUE(controls_.joystickEnabled());
  EXPECT_EQ(controls_.joystickIndex(), 1);
  EXPECT_TRUE(controls_.hasOpenJoystick());
  EXPECT_FLOAT_EQ(controls_.deadZone, 0.1f);
  EXPECT_FLOAT_EQ(controls_.response, 0.25f);
  EXPECT_TRUE(controls_.invert);
  EXPECT_FLOAT_EQ(controls_.mouseSensitivity, 2.5f);
  EXPECT_EQ(controls_.storedFlag, 1);
  EXPECT_FALSE(controls_.mouseFlight);
  ASSERT_EQ(controls_.fire.bindings.size(), 2u);  // "fire" bound to Fire
  // The key was the second binding in the sample, so this also checks that the order of bindings
  // is kept.
  EXPECT_EQ(controls_.fire.bindings[1].index, 32);
  EXPECT_EQ(controls_.throttle.bindings[0].usage, NegativeAxis);
  ASSERT_EQ(controls_.actions().size(), 13u);
  EXPECT_EQ(controls_.actions()[12]->name(), "Taunt");

  // Save, load and save again: a value lost on either way makes the two profiles' files differ.
  // Ann's file is loaded by its name under the scratch root, though it was saved by its full path.
  controls_.saveForProfile(scratch_.at("Players/Ann/"));
  Controls reloaded;
  reloaded.setInputDevices(devices_);
  reloaded.loadForProfile("Players/Ann/");
  reloaded.saveForProfile(scratch_.at("Players/Bob/"));
  EXPECT_EQ(readBytes(scratch_.at("Players/Bob/controls.dat")), readBytes(scratch_.at("Players/Ann/controls.dat")));
  // The file holds the twelve actions first, then the extra one: its own order, not the sample's.
  EXPECT_EQ(reloaded.actions()[12]->name(), "Taunt");
  EXPECT_EQ(reloaded.fire.bindings.size(), 2u);
}

TEST_F(ControlsTest, BindingsOnlyLoadKeepsTheDeviceSettings) {
  writeFile("controls.dat", text(writeControlsFile(sampleFile())));
  // The value 3 is neither the initial sensitivity nor the 2.5 in the file, so the check below can
  // tell a kept setting from one reset or loaded.
  controls_.mouseSensitivity = 3;
  controls_.loadDefaultBindings();
  EXPECT_EQ(controls_.fire.bindings.size(), 2u);
  EXPECT_FALSE(controls_.joystickEnabled());
  EXPECT_FALSE(controls_.hasOpenJoystick());
  EXPECT_FLOAT_EQ(controls_.deadZone, 0.05f);
  EXPECT_FLOAT_EQ(controls_.response, 0.5f);
  EXPECT_FALSE(controls_.invert);
  EXPECT_FLOAT_EQ(controls_.mouseSensitivity, 3);
  EXPECT_EQ(controls_.storedFlag, 0);
  EXPECT_TRUE(controls_.mouseFlight);
}

// A profile's file that ends inside its action list or declares more than it holds is refused by name: the
// defaults are taken instead and the file stays as it was until a control changes. Only the mouse-flight byte
// may be missing.
TEST_F(ControlsTest, DamagedProfileFilesGiveTheDefaultsAndStayUntilAControlChanges) {
  const std::string whole = text(writeControlsFile(sampleFile()));
  std::string random(200, '\0');
  // A fixed seed makes the same 200 bytes on every run, so a failure can be repeated.
  std::mt19937 generator(52);
  for (char& byte : random) byte = static_cast<char>(generator());
  std::string hugeCount = text(writeControlsFile(ControlsFile{}));
  // The action count is a little-endian 32-bit number at offset 19, after the device settings.
  // These bytes make it 0x7fffffff, the largest positive value.
  hugeCount.replace(19, 4, "\xff\xff\xff\x7f");
  // The first action starts at 19 + 4 = 23. One well-formed entry goes there: name length 4,
  // "Fire" and a binding count of 0. The file thus begins plausibly and only its count is a lie.
  hugeCount.insert(23, std::string("\x04\0\0\0Fire\0\0\0\0", 12));
  struct Case {
    const char* label;
    std::string bytes;
    bool damaged;
  };
  const Case cases[] = {{"empty", "", true},
                        {"cut inside the actions", whole.substr(0, 40), true},
                        {"random bytes", random, true},
                        {"an action count of 0x7fffffff", hugeCount, true},
                        {"no mouse-flight byte", whole.substr(0, whole.size() - 1), false}};
  ControlsFile defaults;
  // Only Boost is bound here, to key 9 (tab), so the checks can tell these defaults from the
  // sample, which binds Fire and leaves Boost alone.
  defaults.actions = {{"Boost", {{DeviceType::Key, 0, 9, PositiveAxis}}}};
  writeFile("controls.dat", text(writeControlsFile(defaults)));
  // The folder below is an absolute path, and with "/" as a root the load can find it. Saves go to
  // the same path directly.
  addSearchRoot("/");
  const std::string folder = scratch_.at("Players/Ann/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    writeBytes(folder + "controls.dat", c.bytes);
    Controls controls;
    controls.setInputDevices(devices_);
    LogCapture log;
    controls.loadForProfile(folder);
    // Compares two booleans, so a warning for the file that merely lacks its last byte fails the
    // test just as a missing warning does for the damaged ones.
    EXPECT_EQ(log.text().find("\"" + folder + "controls.dat\" is damaged") != std::string::npos, c.damaged)
        << log.text();
    if (!c.damaged) {
      // A fresh Controls has mouse flight on, so false shows that the absent byte is read as off
      // and does not leave the initial value standing.
      EXPECT_FALSE(controls.mouseFlight);
      EXPECT_EQ(controls.fire.bindings.size(), 2u);
      continue;
    }
    EXPECT_EQ(controls.boost.describeBindings(PositiveAxis, false), "tab");
    // Nothing read before the damage was noticed may remain: the cut sample begins with bindings
    // for "fire".
    EXPECT_TRUE(controls.fire.bindings.empty());
    // With no control changed, this save must leave the player's damaged bytes alone; the added
    // binding below is what lets the next one replace them.
    controls.saveForProfile(folder);
    EXPECT_EQ(readBytes(folder + "controls.dat"), c.bytes);
    controls.fire.addBinding(DeviceType::Key, 0, 32, PositiveAxis);
    controls.saveForProfile(folder);
    EXPECT_EQ(readBytes(folder + "controls.dat"), text(controls.encode()));
  }
}

// Root reads a file of mode 000 all the same: while this is held, files are opened as nobody, as a player's
// game would open them.
class OpenedAsNobody {
 public:
  // setfsuid changes only the user id that Linux checks for this thread's file access. The
  // effective id stays 0, which is why the destructor can switch back. For a user other than root
  // nothing is changed, since such a user is already refused a file of mode 000.
  OpenedAsNobody() : root_(geteuid() == 0) {
    if (root_) setfsuid(65534);
  }
  ~OpenedAsNobody() {
    if (root_) setfsuid(0);
  }
  OpenedAsNobody(const OpenedAsNobody&) = delete;
  OpenedAsNobody& operator=(const OpenedAsNobody&) = delete;

 private:
  bool root_;
};

// Whether every line of the text fits the narrowest window in the standard font of the data set in the folder.
bool fitsTheScreen(const std::string& text, const std::filesystem::path& game) {
  resourceLocator.addSearchRoot((game / "Data").string());
  Font font;
  if (!font.load("Fonts/standard.font")) return false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    Vector2i topLeft(0, 0), bottomRight(0, 0);
    font.measureText(line, topLeft, bottomRight, 0);
    if (bottomRight.x - topLeft.x > kSmallestWindow.x) {
      ADD_FAILURE() << "wider than the screen: " << line;
      return false;
    }
  }
  return true;
}

// Only a file that is not there is missing: one that is there but cannot be read is said so with its reason,
// the defaults are taken, and it stays as it was until a control changes, as a damaged one does. Each line of
// what the player is told fits the screen.
TEST_F(ControlsTest, AProfileFileThatCannotBeReadStaysUntilAControlChanges) {
  struct Case {
    const char* label;
    // A plain function pointer is enough, as the lambdas below capture nothing and get the path as
    // an argument.
    void (*arrange)(const std::string& path);
    // The log line, before and after the file's name.
    const char* before;
    const char* after;
  };
  // The newline straight after "controls" in the missing case matters: a file that is there but
  // unreadable has a colon and a reason at that point. In the damaged case the 40 bytes kept, less
  // the 23 up to the end of the action count, leave the 17 bytes named in the message, for the
  // sample's 3 actions.
  const Case cases[] = {
      {"missing", [](const std::string&) {}, "Could not open \"", "\" for reading controls\n"},
      {"a directory", [](const std::string& path) { std::filesystem::create_directories(path); }, "Could not open \"",
       "\" for reading controls:\nIs a directory.\nThe default controls are used"},
      {"mode 000",
       [](const std::string& path) {
         writeBytes(path, text(writeControlsFile(sampleFile())));
         chmod(path.c_str(), 0);
       },
       "Could not open \"", "\" for reading controls:\nPermission denied.\nThe default controls are used"},
      {"damaged",
       [](const std::string& path) { writeBytes(path, text(writeControlsFile(sampleFile())).substr(0, 40)); },
       "The controls file \"", "\" is damaged:\nit declares 3 actions in 17 bytes.\nThe default controls"},
  };
  ControlsFile defaults;
  defaults.actions = {{"Boost", {{DeviceType::Key, 0, 9, PositiveAxis}}}};
  writeFile("controls.dat", text(writeControlsFile(defaults)));
  // While OpenedAsNobody is held, the load runs as a user who does not own this folder. Without
  // search permission for others, both the profile's file and the defaults would be out of reach.
  chmod(scratch_.path().c_str(), 0755);
  // In the scratch folder, as the game runs in its own: the profile's file has the name the player sees.
  const std::filesystem::path game = std::filesystem::current_path();
  // The relative folder now names the same place for the load, through the scratch root, and for
  // the save, through the working directory.
  std::filesystem::current_path(scratch_.path());
  const std::string folder = "Players/00A0-0000-0A/";
  const std::string path = folder + "controls.dat";
  std::string logged;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    c.arrange(path);
    // Taken after arrange has run, so the checks below follow what is on disk and not the label of
    // the case.
    const bool missing = !std::filesystem::exists(path);
    const bool directory = std::filesystem::is_directory(path);
    const std::string before = missing || directory ? "" : readBytes(path);
    Controls controls;
    controls.setInputDevices(devices_);
    LogCapture log;
    {
      // Held for the load alone; the reads and saves that follow run as the original user again.
      OpenedAsNobody nobody;
      controls.loadForProfile(folder);
    }
    EXPECT_NE(log.text().find(c.before + path + c.after), std::string::npos) << log.text();
    logged += log.text();
    EXPECT_EQ(controls.boost.describeBindings(PositiveAxis, false), "tab");
    // Leaving a kept file untouched counts as success. For the missing file there is nothing to
    // keep, so this save writes the defaults at once.
    EXPECT_TRUE(controls.saveForProfile(folder));
    if (missing) {
      EXPECT_EQ(readBytes(path), text(controls.encode()));
      continue;
    }
    EXPECT_EQ(std::filesystem::is_directory(path), directory);
    if (!directory) {
      EXPECT_EQ(readBytes(path), before);
    }
    controls.fire.addBinding(DeviceType::Key, 0, 32, PositiveAxis);
    // Once a binding has changed, the save does try to write. It replaces a file but cannot
    // replace a directory, so only that case reports failure.
    EXPECT_EQ(controls.saveForProfile(folder), !directory);
    if (!directory) {
      EXPECT_EQ(readBytes(path), text(controls.encode()));
    }
  }
  // The working directory belongs to the whole process. Tests that look for "Data" relative to it
  // would fail if it stayed in the scratch folder.
  std::filesystem::current_path(game);
  EXPECT_TRUE(fitsTheScreen(logged, game));
}

// The Accept of the control screens writes what they show, even the defaults over a kept damaged file, so its
// warning does not come back at every start.
TEST_F(ControlsTest, AnAcceptWritesTheDefaultsOverAKeptDamagedFile) {
  writeFile("controls.dat", text(writeControlsFile(sampleFile())));
  // Three bytes end long before the action count, so the profile's file is damaged and the load
  // takes the sample as defaults.
  writeFile("Players/Ann/controls.dat", "cut");
  addSearchRoot("/");
  const std::string folder = scratch_.at("Players/Ann/");
  controls_.loadForProfile(folder);
  controls_.loadDefaultBindings();
  // The controls still equal the defaults, so an ordinary save would keep the damaged file. Always
  // writes regardless.
  EXPECT_TRUE(controls_.saveForProfile(folder, Controls::Always));
  EXPECT_EQ(readBytes(folder + "controls.dat"), text(controls_.encode()));
}

TEST_F(ControlsTest, DeviceValuesOutsideTheirRangesAreClampedOnLoad) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float stored, loaded;
  };
  // Pairs the field written to the file with the field it is loaded into, so that one loop covers
  // all three settings.
  struct Setting {
    const char* name;
    float ControlsFile::*stored;
    float Controls::*loaded;
    std::vector<Case> cases;
  };
  // The first pair of each setting lies in range and must come through unchanged. The others show
  // the limits: 0 to 0.99, 0 to 1 and 0.01 to 100. NaN compares false with everything, so plain
  // limits would not catch it, and it has to give the initial value instead.
  const Setting settings[] = {
      {"dead zone",
       &ControlsFile::deadZone,
       &Controls::deadZone,
       {{0.2f, 0.2f}, {nan, 0.05f}, {1, 0.99f}, {inf, 0.99f}, {-0.5f, 0}}},
      {"response", &ControlsFile::response, &Controls::response, {{0.75f, 0.75f}, {nan, 0.5f}, {2, 1}, {-inf, 0}}},
      {"mouse sensitivity",
       &ControlsFile::mouseSensitivity,
       &Controls::mouseSensitivity,
       {{2.5f, 2.5f}, {nan, 1}, {inf, 100}, {0, 0.01f}, {-3, 0.01f}}},
  };
  for (const Setting& setting : settings) {
    for (const Case& c : setting.cases) {
      ControlsFile file;
      file.*setting.stored = c.stored;
      writeFile("controls.dat", text(writeControlsFile(file)));
      controls_.loadDefaults();
      // Exact equality is meant: a clamped value has to be the limit itself.
      EXPECT_EQ(controls_.*setting.loaded, c.loaded) << setting.name << " stored as " << c.stored;
    }
  }
}

TEST_F(ControlsTest, MissingJoystickFallsBackToTheFirstOrIsDisabled) {
  ControlsFile file = sampleFile();
  file.joystickIndex = 7;
  writeFile("controls.dat", text(writeControlsFile(file)));
  controls_.loadDefaults();
  EXPECT_EQ(controls_.joystickIndex(), 0);
  EXPECT_TRUE(controls_.hasOpenJoystick());

  // The first load left a joystick open, so the second one must also let go of it, besides turning
  // the setting off.
  devices_.joysticks.clear();
  controls_.loadDefaults();
  EXPECT_FALSE(controls_.joystickEnabled());
  EXPECT_FALSE(controls_.hasOpenJoystick());
}

TEST_F(ControlsTest, MissingFilesAndFailedWritesAreReported) {
  controls_.fire.addBinding(DeviceType::Key, 0, 32, PositiveAxis);
  LogCapture log;
  // Neither the profile's file nor the default exists, so each attempt logs its own line, in the
  // order in which they are tried.
  controls_.loadForProfile("Players/Nobody/");
  EXPECT_NE(log.text().find("Could not open \"Players/Nobody/controls.dat\" for reading controls"), std::string::npos);
  EXPECT_NE(log.text().find("Could not open \"controls.dat\" for reading controls"), std::string::npos);
  EXPECT_EQ(controls_.fire.bindings.size(), 1u);  // nothing loaded, nothing changed

  controls_.saveForProfile(scratch_.at("Missing/"));
  EXPECT_NE(log.text().find("Could not write controls to"), std::string::npos);
}

TEST_F(ControlsTest, DefaultFileOfTheDataSetFliesWithTheMouse) {
  // Drops the scratch root so that only the shipped data set can answer. "Data" is relative, so
  // the tests have to run from the folder that holds it.
  resourceLocator.clear();
  addSearchRoot("Data");
  Controls controls;
  controls.setInputDevices(devices_);
  controls.loadDefaults();
  EXPECT_TRUE(controls.mouseFlight);
  EXPECT_FALSE(controls.joystickEnabled());
  EXPECT_EQ(controls.actions().size(), 12u);
  EXPECT_EQ(controls.fire.describeBindings(PositiveAxis, false), "left mouse, space");
  // The usages form a bit mask, and the description joins the bindings of every usage asked for.
  EXPECT_EQ(controls.throttle.describeBindings(PositiveStep | NegativeStep, false), "w, s, wheel up, wheel down");
  EXPECT_EQ(controls.roll.describeBindings(PositiveAxis | NegativeAxis, false), "e, q");
  EXPECT_EQ(controls.boost.describeBindings(PositiveAxis, false), "tab");
  EXPECT_EQ(controls.lockTarget.describeBindings(PositiveAxis, false), "t");
}

}  // namespace
}  // namespace karvossa
