/*
 * Pins down how a resource name becomes bytes: which search root wins, when a .box archive is used
 * instead of a plain file, how letter case and slashes are treated, and how damaged archives are
 * passed over. Files are laid out in a scratch directory, roots are added to the global
 * resourceLocator, and lookups go through ResourceFile or readWholeFile. Later parts check the
 * size test on archive entries and the length-prefixed text reads.
 */
#include "core/resource_locator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "core/resource_file.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

using testing::BoxMember;
using testing::LogCapture;
using testing::readBytes;
using testing::ScratchDirectory;
using testing::writeBox;
using testing::writeBytes;

// Roots ".", "Data" and "Data2" of a scratch directory, added in the start-up order.
class ResourceLocatorTest : public ::testing::Test {
 protected:
  // The locator is global, so what an earlier test left in it is dropped first. Data2 is added
  // last and is therefore searched first, then Data, then the scratch directory itself.
  void SetUp() override {
    resourceLocator.clear();
    for (const char* root : {"", "Data", "Data2"}) addSearchRoot(scratch_.at(root));
  }
  void TearDown() override { resourceLocator.clear(); }

  // The whole resource as text, or "<none>" when it is not found.
  static std::string contents(const std::string& name) {
    ResourceFile file;
    if (!file.open(name)) return "<none>";
    std::string text(file.size(), '\0');
    text.resize(file.read(text.data(), text.size()));
    return text;
  }

  ScratchDirectory scratch_;
};

TEST_F(ResourceLocatorTest, LastRootIsSearchedFirstAndReAddingMovesARootToTheFront) {
  writeBytes(scratch_.at("Data/races.cfg"), "data");
  writeBytes(scratch_.at("Data2/races.cfg"), "data2");
  writeBytes(scratch_.at("races.cfg"), "dot");
  EXPECT_EQ(contents("races.cfg"), "data2");
  // The trailing slash does not make a new root: the count stays at 3, the entry moves to the end
  // of the list, which is the front of the search, and the new spelling is kept.
  addSearchRoot(scratch_.at("Data/"));
  ASSERT_EQ(resourceLocator.roots().size(), 3u);
  EXPECT_EQ(resourceLocator.roots().back(), scratch_.at("Data/"));
  EXPECT_EQ(contents("races.cfg"), "data");
}

TEST_F(ResourceLocatorTest, InnermostArchiveWinsAndPlainFileBeatsArchiveWithinARoot) {
  // Data.box stands in for the directory Data, so its entry carries the rest of the path,
  // Models/x.model. Data/Models.box below is one level further in and its entry is just x.model.
  writeBox(scratch_.at("Data.box"), {{"Models/x.model", "outer"}});
  EXPECT_EQ(contents("Models/x.model"), "outer");
  resourceLocator.clear();
  for (const char* root : {"", "Data", "Data2"}) addSearchRoot(scratch_.at(root));
  writeBox(scratch_.at("Data/Models.box"), {{"x.model", "inner"}});
  EXPECT_EQ(contents("Models/x.model"), "inner");
  writeBytes(scratch_.at("Data/Models/x.model"), "plain");
  EXPECT_EQ(contents("Models/x.model"), "plain");
}

// Root order outranks the choice between plain file and archive: Data2 comes before Data in the
// search, so its archive wins over the plain file in Data.
TEST_F(ResourceLocatorTest, ArchiveUnderEarlierRootBeatsPlainFileUnderLaterRoot) {
  writeBytes(scratch_.at("Data/Sounds/a.wav"), "plain");
  writeBox(scratch_.at("Data2/Sounds.box"), {{"a.wav", "boxed", false}});
  EXPECT_EQ(contents("Sounds/a.wav"), "boxed");
}

TEST_F(ResourceLocatorTest, WorkingDirectoryRootUsesDotBoxAsItsOutermostArchive) {
  ScratchDirectory cwd;
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(cwd.path().c_str()), 0);
  resourceLocator.clear();
  addSearchRoot(".");
  // The archive name is the root plus .box, and for the root "." that makes "..box" in the current
  // directory.
  writeBox("..box", {{"Music/menu1.ogg", "tune"}});
  const std::string found = contents("Music/menu1.ogg");
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_EQ(found, "tune");
}

// The archive is MODELS.box on disk and is asked for as models and Models. Unlike a plain file it
// gives no case error, and the log line quotes the path as first asked for.
TEST_F(ResourceLocatorTest, ArchivePathsIgnoreCaseEntryNamesDoNot) {
  writeBox(scratch_.at("Data/MODELS.box"), {{"Ship.model", "ship"}});
  LogCapture capture;
  EXPECT_EQ(contents("models/Ship.model"), "ship");
  EXPECT_EQ(contents("Models/ship.model"), "<none>");
  EXPECT_EQ(contents("Models/SHIP.MODEL"), "<none>");
  EXPECT_EQ(capture.text().find("Incorrect file name case"), std::string::npos);
  EXPECT_NE(capture.text().find("Opening resource file \"" + scratch_.at("Data/models.box") + "\""), std::string::npos);
}

TEST_F(ResourceLocatorTest, SlashAndBackslashNamesFindTheSameFiles) {
  // The entry is stored with a backslash and still answers to both spellings, so the kind of slash
  // must not matter when names are compared.
  writeBox(scratch_.at("Data/Models.box"), {{"Effects\\glow.model", "glow"}});
  writeBytes(scratch_.at("Data/Images/Icon.jpg"), "icon");
  EXPECT_EQ(contents("Models/Effects/glow.model"), "glow");
  EXPECT_EQ(contents("Models\\Effects\\glow.model"), "glow");
  EXPECT_EQ(contents("Images\\Icon.jpg"), "icon");
}

TEST_F(ResourceLocatorTest, PlainFileInAnotherCaseIsUsedWithAnErrorLine) {
  writeBytes(scratch_.at("Data/Images/Title.png"), "title");
  {
    LogCapture capture;
    EXPECT_EQ(contents("Images/Title.png"), "title");
    EXPECT_EQ(capture.text().find("Incorrect"), std::string::npos);
  }
  LogCapture capture;
  EXPECT_EQ(contents("images/title.PNG"), "title");
  EXPECT_NE(capture.text().find("ERROR: Incorrect file name case: \"" + scratch_.at("Data/images/title.PNG") + "\""),
            std::string::npos)
      << capture.text();
}

TEST_F(ResourceLocatorTest, ReadWholeFileFindsPlainAndArchivedFilesWithoutTheCaseLine) {
  writeBox(scratch_.at("Data/Sounds.box"), {{"Laser.wav", std::string(5000, 'L')}});
  writeBytes(scratch_.at("Data2/Sounds/Boom.wav"), "boom");
  // Ten bytes are in the vector beforehand, so the comparison fails if the call adds to the old
  // content or leaves some of it behind.
  std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_TRUE(readWholeFile("Sounds/Laser.wav", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(5000, 'L'));
  LogCapture capture;
  ASSERT_TRUE(readWholeFile("sounds/boom.wav", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "boom");
  EXPECT_EQ(capture.text().find("Incorrect"), std::string::npos);
  EXPECT_FALSE(readWholeFile("", bytes));
  EXPECT_FALSE(readWholeFile("Sounds/none.wav", bytes));
}

TEST_F(ResourceLocatorTest, MissingAndEmptyNamesGiveNothing) {
  EXPECT_EQ(openResource(""), nullptr);
  EXPECT_EQ(openResource("nothing/here.cfg"), nullptr);
  ResourceFile file;
  EXPECT_FALSE(file.open("nothing.cfg"));
  EXPECT_EQ(file.close(), 0);
  EXPECT_EQ(file.size(), 0u);
  EXPECT_EQ(file.readUint32(), 0u);
}

TEST_F(ResourceLocatorTest, ArchiveEntryStreamSeeksAndReadsLikeAFile) {
  writeBox(scratch_.at("Data.box"), {{"ships.dat", std::string("\x01\x02\x03\x04\x05\x06", 6)}});
  ResourceFile file;
  ASSERT_TRUE(file.open("ships.dat"));
  EXPECT_EQ(file.size(), 6u);
  EXPECT_TRUE(file.seek(2));
  // Bytes 03 04 read low byte first make 0x0403. The next read wants four bytes and finds 05 06;
  // it gives 0, not 0x0605.
  EXPECT_EQ(file.readUint16(), 0x0403u);
  EXPECT_EQ(file.position(), 4u);
  EXPECT_EQ(file.readUint32(), 0u);  // only two bytes were left
  // Either a refusal or a position other than 100 passes: what must not happen is a seek that
  // claims to stand at 100 in a 6-byte entry.
  EXPECT_FALSE(file.seek(100) && file.position() == 100);
  EXPECT_EQ(file.close(), 0);
  EXPECT_FALSE(file.isOpen());
}

// Byte offsets in a zip written by minizip with one member.
constexpr std::size_t kLocalHeaderSize = 30;
// Finds the directory record of the first member by its signature. The offsets added to it below
// are 10 for the method, 16 for the checksum, 20 for the compressed size and 24 for the
// uncompressed size.
std::size_t centralHeader(const std::string& zip) { return zip.find("PK\x01\x02"); }
// Writes in the machine's own byte order, which has to be little-endian to match the zip format;
// all four bytes must lie inside the string.
void patchUint32(std::string& zip, std::size_t at, std::uint32_t value) { std::memcpy(&zip[at], &value, 4); }

struct DamageCase {
  const char* label;
  bool deflate;
  void (*damage)(std::string& zip);
};

class DamagedArchiveTest : public ResourceLocatorTest, public ::testing::WithParamInterface<DamageCase> {};

// The inner archive would win if it were whole. Data.box holds another copy of the name, so
// reading "outer" shows that both ways of reading went on past the damage.
TEST_P(DamagedArchiveTest, EntryCountsAsNotFoundWithAnErrorLine) {
  const std::string content(3000, 'z');
  const std::string inner = scratch_.at("Data/Models.box");
  writeBox(inner, {{"x.model", content, GetParam().deflate}});
  std::string zip = readBytes(inner);
  GetParam().damage(zip);
  writeBytes(inner, zip);
  writeBox(scratch_.at("Data.box"), {{"Models/x.model", "outer"}});
  LogCapture capture;
  EXPECT_EQ(contents("Models/x.model"), "outer");
  EXPECT_NE(capture.text().find("ERROR: "), std::string::npos) << capture.text();
  EXPECT_NE(capture.text().find(inner), std::string::npos) << capture.text();
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(readWholeFile("Models/x.model", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "outer");
}

// The content is 3000 bytes and the name x.model is 7, so the data starts at 30 + 7 = 37.
// FlippedStoredByte changes content byte 100 and leaves the sizes alone, so only the checksum can
// tell. 0x7ffffff0 still fits a signed 32-bit int, 0xfffffff0 does not. Sizes of 2000 and 10
// contradict the 3000 bytes really there.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedArchiveTest,
    ::testing::Values(DamageCase{"TruncatedFile", true, [](std::string& zip) { zip.resize(zip.size() / 2); }},
                      DamageCase{"FlippedStoredByte", false,
                                 [](std::string& zip) { zip[kLocalHeaderSize + 7 + 100] ^= 0x20; }},
                      DamageCase{"WrongChecksum", true,
                                 [](std::string& zip) { patchUint32(zip, centralHeader(zip) + 16, 0x12345678); }},
                      DamageCase{"HugeDeclaredSize", true,
                                 [](std::string& zip) { patchUint32(zip, centralHeader(zip) + 24, 0x7ffffff0); }},
                      DamageCase{"SizeBeyondInt", true,
                                 [](std::string& zip) { patchUint32(zip, centralHeader(zip) + 24, 0xfffffff0); }},
                      DamageCase{"CompressedSizeBeyondArchive", true,
                                 [](std::string& zip) { patchUint32(zip, centralHeader(zip) + 20, 0x00ffffff); }},
                      DamageCase{"StoredSizesDisagree", false,
                                 [](std::string& zip) { patchUint32(zip, centralHeader(zip) + 24, 2000); }},
                      DamageCase{"DeflatedSizeTooSmall", true,
                                 [](std::string& zip) { patchUint32(zip, centralHeader(zip) + 24, 10); }},
                      DamageCase{"DeflatedDataGarbled", true,
                                 [](std::string& zip) {
                                   // Overwrites the first ten bytes of compressed data. A first
                                   // byte of 0xff carries the block type that deflate reserves, so
                                   // unpacking fails at once.
                                   for (std::size_t i = kLocalHeaderSize + 7; i < kLocalHeaderSize + 17; ++i)
                                     zip[i] = '\xff';
                                 }},
                      DamageCase{"UnknownMethod", true, [](std::string& zip) { zip[centralHeader(zip) + 10] = 99; }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.label); });

// A .box that is not a zip at all is passed over, reported once.
TEST_F(ResourceLocatorTest, UnreadableArchiveIsReportedOnce) {
  writeBytes(scratch_.at("Data/Models.box"), "not a zip");
  LogCapture capture;
  // Two different names send the lookup to the same archive twice, so the failure has to be
  // remembered for the message to come only once.
  EXPECT_EQ(contents("Models/a.model"), "<none>");
  EXPECT_EQ(contents("Models/b.model"), "<none>");
  const std::string text = capture.text();
  const std::size_t first = text.find("Cannot read resource file");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find("Cannot read resource file", first + 1), std::string::npos) << text;
}

TEST_F(ResourceLocatorTest, LaterEntryOfTheSameNameReplacesTheEarlier) {
  writeBox(scratch_.at("Data/Text.box"), {{"a.txt", "first"}, {"b.txt", "b"}, {"a.txt", "second"}});
  EXPECT_EQ(contents("Text/a.txt"), "second");
  EXPECT_EQ(resourceLocator.findArchive(scratch_.at("Data/text.BOX"))->entries().size(), 2u);
}

// Bytes given in memory are found like files at their path, as plain files and as archives.
TEST_F(ResourceLocatorTest, MemoryFilesStandInForFilesOnDisk) {
  const std::string onDisk = scratch_.at("Data/Models.box");
  writeBox(onDisk, {{"x.model", "boxed"}});
  // The archive is written to disk only to get its bytes. Deleting it before the first lookup
  // leaves the copy in memory under Data2/Sounds.box as the one place where x.model can be found.
  const std::string zip = readBytes(onDisk);
  resourceLocator.addMemoryFile(scratch_.at("Data2/Sounds.box"), {zip.begin(), zip.end()});
  resourceLocator.addMemoryFile(scratch_.at("Data/a.txt"), {'m', 'e', 'm'});
  unlink(onDisk.c_str());
  EXPECT_EQ(contents("a.txt"), "mem");
  EXPECT_EQ(contents("Sounds/x.model"), "boxed");
  EXPECT_EQ(contents("Models/x.model"), "<none>");
  resourceLocator.addMemoryFile(scratch_.at("Data2/Sounds.box"), {});
  EXPECT_EQ(contents("Sounds/x.model"), "<none>");
}

// A damaged header may promise far more bytes than the entry holds: the reader must not allocate
// the promise before the bytes arrive.
TEST_F(ResourceLocatorTest, DeclaredSizeIsNotAllocatedAhead) {
  // Random bytes hardly shrink, so the entry takes about 300000 bytes in the archive. The promised
  // 268435456 are about 895 times that, less than the 1000 times accepted in the Deflated case
  // below, so the ratio alone does not give the damage away.
  std::string noise(300000, '\0');
  std::mt19937 random(7);
  for (char& byte : noise) byte = static_cast<char>(random());
  const std::string path = scratch_.at("Data/Noise.box");
  writeBox(path, {{"n.raw", noise}});
  std::string zip = readBytes(path);
  constexpr std::uint32_t kPromised = 256u << 20;
  // The uncompressed size stands twice in a zip, at 22 in the local header and at 24 in the
  // directory record. Both are changed so that they agree.
  patchUint32(zip, 22, kPromised);
  patchUint32(zip, centralHeader(zip) + 24, kPromised);
  resourceLocator.addMemoryFile(path, {zip.begin(), zip.end()});
  BoxArchive* archive = resourceLocator.findArchive(path);
  ASSERT_NE(archive, nullptr);
  ASSERT_EQ(archive->entries().at("n.raw").uncompressedSize, kPromised);
  LogCapture capture;
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(archive->readEntry("n.raw", bytes));
  EXPECT_LT(bytes.capacity(), 4u << 20);
  EXPECT_NE(capture.text().find("Damaged entry \"n.raw\""), std::string::npos) << capture.text();
}

// The entry's values are uncompressed size, compressed size and method, where 8 is deflate and 0
// is stored.
struct PlausibilityCase {
  const char* label;
  BoxEntry entry;
  std::uint64_t archiveSize;
  bool plausible;
};

class EntryPlausibilityTest : public ::testing::TestWithParam<PlausibilityCase> {};

TEST_P(EntryPlausibilityTest, SizesAreCheckedWhole) {
  EXPECT_EQ(isPlausibleEntry(GetParam().entry, GetParam().archiveSize), GetParam().plausible);
}

// This is 4294967298, which becomes 2 when cut to 32 bits. The cases using it fail if a size is
// narrowed before the check. The stored one has an archive of 1 << 40 bytes, so it is not turned
// down for lack of room.
constexpr std::uint64_t kBeyond32Bits = (std::uint64_t{1} << 32) + 2;
INSTANTIATE_TEST_SUITE_P(
    Sizes, EntryPlausibilityTest,
    ::testing::Values(PlausibilityCase{"Stored", {.uncompressedSize = 2, .compressedSize = 2}, 100, true},
                      PlausibilityCase{"Deflated", {100000, 100, 8}, 200, true},
                      PlausibilityCase{"DeflatedBeyondRatio", {200000, 100, 8}, 200, false},
                      PlausibilityCase{"StoredBeyond32Bits", {kBeyond32Bits, kBeyond32Bits, 0}, 1ull << 40, false},
                      PlausibilityCase{"DeflatedBeyond32Bits", {kBeyond32Bits, 100, 8}, 200, false},
                      PlausibilityCase{"CompressedBeyond32Bits", {2, kBeyond32Bits, 8}, 200, false}),
    [](const ::testing::TestParamInfo<PlausibilityCase>& info) { return std::string(info.param.label); });

struct StringCase {
  const char* label;
  std::string bytes;
  bool sixteen;
  std::string expected;
  std::uint32_t afterwards;  // the uint32 read next
};

class StringReaderTest : public ResourceLocatorTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(StringReaderTest, LengthPrefixedTextIsBoundedByTheFile) {
  writeBytes(scratch_.at("Data/strings.dat"), GetParam().bytes);
  ResourceFile file;
  ASSERT_TRUE(file.open("strings.dat"));
  EXPECT_EQ(GetParam().sixteen ? file.readString16() : file.readString32(), GetParam().expected);
  EXPECT_EQ(file.readUint32(), GetParam().afterwards);
}

using namespace std::string_literals;
// CutAtZero returns "a" yet the next value is 7, so all three claimed bytes are consumed.
// HugeLength claims 4294967295 and gets the 2 bytes there are. ShortValueReadsAsZero has 05 00 00
// left, which gives 0 and not 5. The literals are split so that a hex escape does not swallow a
// following letter such as a, and the s suffix keeps the zero bytes.
INSTANTIATE_TEST_SUITE_P(Strings, StringReaderTest,
                         ::testing::Values(StringCase{"Plain32",
                                                      "\x03\x00\x00\x00"
                                                      "abc"s,
                                                      false, "abc", 0},
                                           StringCase{"CutAtZero",
                                                      "\x03\x00\x00\x00"
                                                      "a\0c"
                                                      "\x07\x00\x00\x00"s,
                                                      false, "a", 7},
                                           StringCase{"Plain16",
                                                      "\x02\x00"
                                                      "hi"
                                                      "\x09\x00\x00\x00"s,
                                                      true, "hi", 9},
                                           StringCase{"HugeLength",
                                                      "\xff\xff\xff\xff"
                                                      "ab"s,
                                                      false, "ab", 0},
                                           StringCase{"LengthPastEnd16",
                                                      "\x40\x00"
                                                      "xyz"s,
                                                      true, "xyz", 0},
                                           StringCase{"ShortLength", "\x03\x00"s, false, "", 0},
                                           StringCase{"ShortValueReadsAsZero",
                                                      "\x01\x00\x00\x00"
                                                      "a"
                                                      "\x05\x00\x00"s,
                                                      false, "a", 0},
                                           StringCase{"Empty", ""s, true, "", 0}),
                         [](const ::testing::TestParamInfo<StringCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
}  // namespace karvossa
