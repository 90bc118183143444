/*
 * Checks how the shared settings object travels to and from its text file, and how the registry
 * beneath converts, binds and merges values. The fixture puts the defaults back around each test
 * and keeps the file in a scratch folder. Table rows pair a file body with a check on the fields
 * after the load; other tests save, reset to the defaults and load again, so that a value can have
 * come only from the file. The last two tests use a registry of their own, fed from a string
 * stream or by direct calls.
 */
#include "core/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>

#include "core/settings_registry.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

using testing::LogCapture;
using testing::readBytes;
using testing::ScratchDirectory;
using testing::writeBytes;

// Compared byte for byte with what a save writes, so the heading, its spelling, the blank line,
// the order of the keys and the form of each number all count. A change to a default or a new key
// in the file has to be made here as well.
constexpr const char* kDefaultFile =
    "# Game configuation.  Edit at your own peril.\n"
    "\n"
    "Audio.Device = \"Default\"\n"
    "Audio.MaxChannels = 64\n"
    "Audio.PlayDefaultMusic = yes\n"
    "Audio.ShuffleMusic = no\n"
    "Audio.Volume.Effects = 1\n"
    "Audio.Volume.Music = 0.5\n"
    "Input.MouseExp = 1.5\n"
    "Input.MouseFullZone = 0.1\n"
    "Input.MouseNullZone = 0.01\n"
    "Ren.Anistropy = 1\n"
    "Ren.Antialias = 0\n"
    "Ren.BitsColor = 0\n"
    "Ren.BitsDepth = 0\n"
    "Ren.Bump = yes\n"
    "Ren.FullScreen = yes\n"
    "Ren.FullScreenSize.x = 800\n"
    "Ren.FullScreenSize.y = 600\n"
    "Ren.Glow = yes\n"
    "Ren.LodBumpCutoff = 4\n"
    "Ren.LodScale = 1\n"
    "Ren.OutsideLag = 0.05\n"
    "Ren.RefreshSync = no\n"
    "Ren.Smoke = yes\n"
    "Ren.Trilinear = yes\n"
    "Ren.WindowedSize.x = 640\n"
    "Ren.WindowedSize.y = 480\n";

// The settings object outlives a single test, so a value changed in one would leak into the next.
// Resetting both before and after keeps the tests independent of their order.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { settings.setDefaults(); }
  void TearDown() override { settings.setDefaults(); }

  // Writes the heading and a blank line ahead of the body, then loads the result. A key the body
  // leaves out keeps the default that SetUp gave it, which many rows below rely on.
  void load(const std::string& body) {
    writeBytes(path_, "# Game configuation.  Edit at your own peril.\n\n" + body);
    loadSettings(path_);
  }

  ScratchDirectory scratch_;
  // Built from scratch_, so it must stay declared after it: members are initialised in the order
  // of declaration.
  std::string path_ = scratch_.at("settings.cfg");
};

TEST_F(SettingsTest, MissingFileIsCreatedWithTheDefaults) {
  settings.bump = false;
  settings.setDefaults();
  // No file exists yet, so the load itself must write one; the next line reads it before any save
  // is asked for.
  loadSettings(path_);
  EXPECT_EQ(readBytes(path_), kDefaultFile);
  EXPECT_TRUE(settings.bump);
  EXPECT_EQ(settings.audioDevice, "Default");
  // This field and softwareCursor have no key in the default file, so their values come from
  // setDefaults alone.
  EXPECT_FLOAT_EQ(settings.interfaceColor.y, 0.53f);
  EXPECT_TRUE(settings.softwareCursor);
  // Saving what was just loaded must give the same bytes again, which shows that reading and
  // writing agree on each default.
  saveSettings(path_);
  EXPECT_EQ(readBytes(path_), kDefaultFile);
}

// The label becomes part of the test's name, so it must be unique in the table and hold only
// characters that are valid there. The check takes no arguments and looks at the shared settings
// after the load.
struct FileCase {
  const char* label;
  const char* body;
  std::function<void()> check;
};

class SettingsFileTest : public SettingsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFileTest, ReadsAsTheGrammarSays) {
  load(GetParam().body);
  GetParam().check();
}

// Where a row expects the default value, it first sets the opposite: Ren.Smoke starts as yes, so
// the row gives no and then 2.5, and only the second line can make it true again. In the row for
// .5 the result 0 differs from the default 0.05, which shows that the value was read as 0 and not
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileTest,
    ::testing::Values(
        FileCase{"KeysAndWordsIgnoreCase", "ren.bump = OFF\n", [] { EXPECT_FALSE(settings.bump); }},
        FileCase{"BoolFromZero", "Ren.Bump = 0\n", [] { EXPECT_FALSE(settings.bump); }},
        FileCase{"BoolFalseForOtherWord", "Ren.FullScreen = windowed\n", [] { EXPECT_FALSE(settings.fullScreen); }},
        FileCase{"BoolFromReal", "Ren.Smoke = no\nRen.Smoke = 2.5\n", [] { EXPECT_TRUE(settings.smoke); }},
        FileCase{"BoolFromOn", "Ren.Glow = no\nRen.Glow = on\n", [] { EXPECT_TRUE(settings.glow); }},
        FileCase{"BoolFromQuotedYes", "Ren.Bump = no\nRen.Bump = \"yes\"\n", [] { EXPECT_TRUE(settings.bump); }},
        FileCase{"IntFromReal", "Ren.WindowedSize.x = 1024.7\n", [] { EXPECT_EQ(settings.windowedSize.x, 1024); }},
        FileCase{"FloatFromInt", "Audio.MaxChannels = 32\n", [] { EXPECT_EQ(settings.maxChannels, 32.0f); }},
        FileCase{"TextFromBoolWord", "Audio.Device = yes\n", [] { EXPECT_EQ(settings.audioDevice, "1"); }},
        FileCase{"TextFromInt", "Audio.Device = 12\n", [] { EXPECT_EQ(settings.audioDevice, "12"); }},
        FileCase{"TextFromIdentifier", "Audio.Device = Null.Output\n",
                 [] { EXPECT_EQ(settings.audioDevice, "Null.Output"); }},
        FileCase{"PointFirstIsAnInteger", "Ren.OutsideLag = .5\n", [] { EXPECT_EQ(settings.outsideLag, 0.0f); }},
        FileCase{"AnisotropyAtLeastOne", "Ren.Anistropy = 0.5\n", [] { EXPECT_EQ(settings.anisotropy, 1.0f); }},
        FileCase{"AnisotropyKept", "Ren.Anistropy = 8\n", [] { EXPECT_EQ(settings.anisotropy, 8.0f); }},
        FileCase{"LagCappedHigh", "Ren.OutsideLag = 2\n", [] { EXPECT_FLOAT_EQ(settings.outsideLag, 0.9f); }},
        FileCase{"LagCappedLow", "Ren.OutsideLag = -1\n", [] { EXPECT_EQ(settings.outsideLag, 0.0f); }},
        FileCase{"LagKept", "Ren.OutsideLag = 0.3\n", [] { EXPECT_FLOAT_EQ(settings.outsideLag, 0.3f); }},
        FileCase{"ValueOnTheNextLine", "Ren.Glow =\nno\nRen.Smoke = no\n",
                 [] {
                   // The word on the second line belongs to Ren.Glow, and the line after it is
                   // still read as a setting of its own.
                   EXPECT_FALSE(settings.glow);
                   EXPECT_FALSE(settings.smoke);
                 }},
        FileCase{"OnlyTheFirstSettingOfALine", "Ren.Glow = no Ren.Smoke = no\n",
                 [] {
                   // Ren.Smoke stands behind a finished setting on the same line, so it is passed
                   // over and keeps its default of yes.
                   EXPECT_FALSE(settings.glow);
                   EXPECT_TRUE(settings.smoke);
                 }},
        FileCase{"LastOfTwiceGivenKeyWins", "Ren.BitsColor = 16\nRen.BitsColor = 32\n",
                 [] { EXPECT_EQ(settings.bitsColor, 32); }},
        FileCase{"MalformedLinesAreSkipped",
                 "@@ junk\nRen.Glow no\n= 3\nRen.Bump = @\n\"Ren.Smoke\" = no\nRen.BitsDepth = 24\n",
                 [] {
                   // These three keep their default of yes: one line lacks the equals sign, one
                   // has a value that is no token, and one quotes its key. The last line of the
                   // body shows that reading goes on after the bad ones.
                   EXPECT_TRUE(settings.glow);
                   EXPECT_TRUE(settings.bump);
                   EXPECT_TRUE(settings.smoke);
                   EXPECT_EQ(settings.bitsDepth, 24);
                 }},
        FileCase{"UnterminatedStringIsSkipped", "Audio.Device = \"open\nRen.Antialias = 4\n",
                 [] {
                   // The open quote must not swallow the following line, so the device keeps its
                   // default while Ren.Antialias is still read as 4.
                   EXPECT_EQ(settings.audioDevice, "Default");
                   EXPECT_EQ(settings.antialias, 4);
                 }},
        // A value that is no number keeps its default; sizes, volumes and channels stay in a usable range.
        FileCase{"SizeWordsKeepTheDefault", "Ren.WindowedSize.x = nan\nRen.WindowedSize.y = abc\n",
                 [] { EXPECT_EQ(settings.windowedSize, Vector2i(640, 480)); }},
        FileCase{"SizesTooLarge", "Ren.WindowedSize.x = 99999999\nRen.FullScreenSize.y = 1e20\n",
                 [] {
                   // 99999999 fits a 32-bit integer and 1e20 does not, yet both end at the largest
                   // window. The axis that the file does not name keeps its default.
                   EXPECT_EQ(settings.windowedSize, Vector2i(kLargestWindow.x, 480));
                   EXPECT_EQ(settings.fullScreenSize, Vector2i(800, kLargestWindow.y));
                 }},
        FileCase{"SizesTooSmall", "Ren.WindowedSize.x = -1024\nRen.FullScreenSize.y = 0\n",
                 [] {
                   // The lower bound is 640 by 480. The full screen height shows that a small
                   // value is raised to that bound and not replaced by the default, since 0
                   // becomes 480 while the default is 600.
                   EXPECT_EQ(settings.windowedSize, Vector2i(640, 480));
                   EXPECT_EQ(settings.fullScreenSize, Vector2i(800, 480));
                 }},
        FileCase{"VolumeWordsKeepTheDefault", "Audio.Volume.Music = NaN\nAudio.Volume.Effects = inf\n",
                 [] {
                   // Both words could be parsed as floating-point values by a C library, so they
                   // must be refused before the limits from 0 to 1 are applied; infinity would
                   // otherwise end as full music volume.
                   EXPECT_EQ(settings.musicVolume, 0.5f);
                   EXPECT_EQ(settings.effectsVolume, 1.0f);
                 }},
        FileCase{"VolumesWithinZeroAndOne", "Audio.Volume.Music = -7\nAudio.Volume.Effects = 7\n",
                 [] {
                   // The limits pull -7 up to 0 and 7 down to 1, whereas a word in the same place
                   // would keep the default.
                   EXPECT_EQ(settings.musicVolume, 0.0f);
                   EXPECT_EQ(settings.effectsVolume, 1.0f);
                 }},
        FileCase{"ChannelsAtLeastOne", "Audio.MaxChannels = 0\n", [] { EXPECT_EQ(settings.maxChannels, 1.0f); }},
        FileCase{"ChannelWordKeepsTheDefault", "Audio.MaxChannels = many\n",
                 [] { EXPECT_EQ(settings.maxChannels, 64.0f); }},
        FileCase{"DetailAndMouseWordsKeepTheDefault", "Ren.LodScale = nan\nInput.MouseExp = inf\n",
                 [] {
                   EXPECT_EQ(settings.lodScale, 1.0f);
                   EXPECT_EQ(settings.mouseExp, 1.5f);
                 }},
        FileCase{"CarriageReturnsAreBlank", "Ren.FullScreen = no\r\nRen.RefreshSync = yes\r\n",
                 [] {
                   // The second line is the telling one: were the carriage return taken as part of
                   // the word, yes would be an unknown word and read as no, which is also the
                   // default of Ren.RefreshSync.
                   EXPECT_FALSE(settings.fullScreen);
                   EXPECT_TRUE(settings.refreshSync);
                 }}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.label); });

// Values that are no number are never written back as 0: the rewritten file holds the defaults.
TEST_F(SettingsTest, WordsForNumbersAreRewrittenAsTheDefaults) {
  load(
      "Ren.WindowedSize.x = nan\nRen.WindowedSize.y = -inf\nAudio.Volume.Music = inf\nAudio.MaxChannels = word\n"
      "Ren.LodScale = NaN\nInput.MouseExp = infinity\n");
  saveSettings(path_);
  // Equality with the whole default file covers the six keys at once, and also shows that no word
  // such as nan reached the output.
  EXPECT_EQ(readBytes(path_), kDefaultFile);
}

TEST_F(SettingsTest, UnknownKeysAreDroppedOnRewrite) {
  // Two keys that no field is bound to stand around a known one, so dropping them must not disturb
  // the setting between them.
  load("Ren.Unknown = 5\nRen.Glow = no\nzzz = \"x\"\n");
  EXPECT_FALSE(settings.glow);
  saveSettings(path_);
  const std::string written = readBytes(path_);
  EXPECT_EQ(written.find("Unknown"), std::string::npos);
  EXPECT_EQ(written.find("zzz"), std::string::npos);
  // The line feeds on both sides make this match a complete line and not a part of some longer
  // one.
  EXPECT_NE(written.find("\nRen.Glow = no\n"), std::string::npos);
}

TEST_F(SettingsTest, DeviceNameWithQuoteBackslashTabAndLineFeedReadsBackUnchanged) {
  // Holds a real quote, backslash, tab and line feed. Each has a meaning in the file's grammar or
  // layout, so the name survives only if writer and reader use the same escapes.
  const std::string name = "Card \"A\"\\B\tC\nD";
  settings.audioDevice = name;
  saveSettings(path_);
  // In the file the line feed is the two characters backslash and n, which keeps the setting on
  // one line.
  EXPECT_NE(readBytes(path_).find("Audio.Device = \"Card \\\"A\\\"\\\\B\\tC\\nD\"\n"), std::string::npos);
  // Without this reset the name would still be in memory, and the final check would pass even if
  // the load did nothing.
  settings.setDefaults();
  loadSettings(path_);
  EXPECT_EQ(settings.audioDevice, name);
}

TEST_F(SettingsTest, ChangedValuesSurviveASaveAndLoad) {
  settings.fullScreenSize = {1024, 768};
  // Six digits are what the file keeps of a real, so this value comes back unchanged; one with
  // more digits would be rounded on the way.
  settings.lodScale = 0.333333f;
  settings.shuffleMusic = true;
  saveSettings(path_);
  settings.setDefaults();
  loadSettings(path_);
  EXPECT_EQ(settings.fullScreenSize, (Vector2i{1024, 768}));
  EXPECT_FLOAT_EQ(settings.lodScale, 0.333333f);
  EXPECT_TRUE(settings.shuffleMusic);
}

TEST_F(SettingsTest, RealsBeyondTheFloatRangeSaturateAndReadBackTheSame) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  // 1e99 is too large for a float and 1e999 for a double as well; both must end at the largest
  // float, and the negative one at its mirror image, instead of at infinity.
  load("Ren.LodScale = 1e99\nRen.Anistropy = 1e999\nInput.MouseExp = -1e99\n");
  EXPECT_EQ(settings.lodScale, kLargest);
  EXPECT_EQ(settings.anisotropy, kLargest);
  EXPECT_EQ(settings.mouseExp, -kLargest);
  saveSettings(path_);
  const std::string written = readBytes(path_);
  // The largest float is about 3.40282347e+38. Six digits give a value slightly below it, so the
  // text can be read back without overflowing.
  EXPECT_NE(written.find("\nRen.LodScale = 3.40282e+38\n"), std::string::npos) << written;
  settings.setDefaults();
  loadSettings(path_);
  saveSettings(path_);
  // The second round starts from the rounded value and must give the same text, so repeated saves
  // do not drift.
  EXPECT_EQ(readBytes(path_), written);
  // After the round trip the value is the rounded one and no longer exactly the largest float,
  // hence a bound in place of equality.
  EXPECT_LT(settings.mouseExp, -3e38f);
}

TEST_F(SettingsTest, SavingReplacesTheFileWholeAndLeavesNoScratchFile) {
  writeBytes(path_, "old");
  const std::string link = scratch_.at("link.cfg");
  // A hard link gives the old file a second name. If a save wrote into the existing file, the link
  // would show the new bytes; if it puts a new file in its place, the link still shows the old
  // ones.
  ASSERT_EQ(::link(path_.c_str(), link.c_str()), 0);
  saveSettings(path_);
  EXPECT_EQ(readBytes(path_), kDefaultFile);
  EXPECT_EQ(readBytes(link), "old");
  // The new text is prepared under this name beside the target, and it must be gone once the save
  // is done.
  EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
}

TEST_F(SettingsTest, AFailedSaveKeepsTheOldFile) {
  writeBytes(path_, "old");
  // A folder sitting where the scratch file belongs makes it impossible to open that file for
  // writing, so the save fails before it can touch the target.
  std::filesystem::create_directory(path_ + ".tmp");
  LogCapture capture;
  saveSettings(path_);
  EXPECT_EQ(readBytes(path_), "old");
  EXPECT_NE(capture.text().find("WARNING: "), std::string::npos) << capture.text();
}

TEST_F(SettingsTest, UnwritableFileLogsAWarning) {
  LogCapture capture;
  // The parent folder does not exist, so neither the save nor the load's attempt to create the
  // defaults can succeed. Both must log it and return normally.
  saveSettings(scratch_.at("missing/settings.cfg"));
  EXPECT_NE(capture.text().find("WARNING: "), std::string::npos) << capture.text();
  LogCapture second;
  loadSettings(scratch_.at("missing/settings.cfg"));
  EXPECT_NE(second.text().find("WARNING: "), std::string::npos) << second.text();
}

TEST(SettingsRegistryTest, LooseValuesApplyWhenBoundAndMergeInByteOrder) {
  SettingsRegistry registry;
  std::istringstream in("b.int = 7\nB.word = off\nc.real = 2.5\nA.text = \"x\\\"y\"\nd.ident = Word\n");
  registry.read(in);
  std::int32_t number = 0;
  // Binding looks the key up without regard to case, finds the loose b.int and moves 7 into the
  // field at once. From then on the entry is written with the spelling given here.
  registry.bindInt("B.INT", &number);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(registry.looseValue("c.real").kind, LooseKind::Real);
  bool flag = true;
  // No loose value waits for this key, so the field keeps the value it had when it was bound.
  registry.bindBool("Zeta", &flag);
  std::ostringstream out;
  registry.write(out);
  EXPECT_EQ(out.str(),
            "A.text = \"x\\\"y\"\n"
            "B.INT = 7\n"
            "B.word = no\n"
            "Zeta = yes\n"
            "c.real = 2.5\n"
            "d.ident = \"Word\"\n");
}

TEST(SettingsRegistryTest, SetValueGoesToTheFieldOrTheLooseValue) {
  SettingsRegistry registry;
  float volume = 0;
  registry.bindFloat("Audio.Volume.Music", &volume);
  // The integer is converted to the type of the bound field. It stays at 3, although a loaded
  // music volume is held to at most 1: that limit is not applied by the registry.
  registry.setValue("audio.volume.music", 3, LooseKind::Integer);
  EXPECT_EQ(volume, 3.0f);
  // With no field bound to the key, the value is kept loose together with its kind, and can be
  // found under any spelling of the case.
  registry.setValue("Other", 1, LooseKind::Boolean);
  EXPECT_EQ(registry.looseValue("OTHER").kind, LooseKind::Boolean);
  EXPECT_EQ(registry.looseValue("other").integer, 1);
}

}  // namespace
}  // namespace karvossa
