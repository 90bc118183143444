/*
 * Checks that a ResourceFile hands out the same values whether its bytes come from a plain file, a
 * .box archive entry or a memory file. The parameterised fixture offers bytes under one name, the
 * test opens that name through the global resourceLocator, and the reads are compared with a
 * MemoryReader over the same bytes. Two further tests take a file that shrinks after opening and
 * one of 3 GiB. The locator is shared by the whole program, so the tests clear it before use and
 * again at the end.
 */
#include "core/resource_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/memory_reader.h"
#include "core/controls_file.h"
#include "core/input_bindings.h"
#include "core/resource_locator.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/recorded_input_devices.h"

namespace karvossa {
namespace {

using namespace std::string_literals;
using testing::BoxMember;
using testing::ScratchDirectory;
using testing::writeBox;
using testing::writeBytes;

// A count, two length-prefixed texts (the second claiming far more bytes than the file has), a short and a float.
const std::string kRecord =
    "\x03\x00\x00\x00"
    "\x05\x00\x00\x00"
    "alpha"
    "\x07\x00"
    "\x00\x00\xc0\x3f"
    "\xe8\x03\x00\x00"
    "beyond the end"s;

// Reads the record as a loader would, noting each value and the bytes left after it.
std::vector<std::string> readRecord(BinaryReader& reader) {
  // With the whole 37-byte record the notes are "3 @33", "alpha @24", "7 @22", "1.500000 @18",
  // "beyond the end @0" and "0 @0". The second length claims 1000 bytes with 14 left, so the text
  // is clipped, and the final readUint8 asks for a byte past the end.
  std::vector<std::string> seen;
  const auto note = [&](const std::string& value) {
    seen.push_back(value + " @" + std::to_string(reader.bytesLeft()));
  };
  note(std::to_string(reader.readUint32()));
  note(reader.readString32());
  note(std::to_string(reader.readUint16()));
  note(std::to_string(reader.readFloat()));
  note(reader.readString32());
  note(std::to_string(reader.readUint8()));
  return seen;
}

enum class Source { PlainFile, ArchiveEntry, MemoryFile };

class ResourceFileTest : public ::testing::TestWithParam<Source> {
 protected:
  void SetUp() override { resourceLocator.clear(); }
  void TearDown() override { resourceLocator.clear(); }

  // Offers the bytes as "record.dat" from the source under test.
  void offer(const std::string& bytes) {
    // Forgets the earlier root and takes a new numbered one, so a second call in a test cannot
    // find the record of the first under the same name.
    resourceLocator.clear();
    const std::string root = scratch_.at("root" + std::to_string(++roots_));
    switch (GetParam()) {
      case Source::PlainFile:
        writeBytes(root + "/record.dat", bytes);
        break;
      case Source::ArchiveEntry:
        writeBox(root + ".box", {BoxMember{"record.dat", bytes}});
        break;
      case Source::MemoryFile:
        resourceLocator.addMemoryFile(root + "/record.dat", {bytes.begin(), bytes.end()});
        break;
    }
    addSearchRoot(root);
  }

  ScratchDirectory scratch_;
  int roots_ = 0;
};

TEST_P(ResourceFileTest, EveryCutOfARecordReadsAsTheSameBytesInMemory) {
  // The bound is inclusive, so the cuts run from an empty file to the whole 37 bytes. A cut at 10
  // leaves "al" of "alpha" and then zeros and empty texts for the rest.
  for (std::size_t cut = 0; cut <= kRecord.size(); ++cut) {
    const std::string bytes = kRecord.substr(0, cut);
    offer(bytes);
    ResourceFile file;
    ASSERT_TRUE(file.open("record.dat")) << cut;
    EXPECT_EQ(file.size(), cut);
    MemoryReader memory({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    EXPECT_EQ(readRecord(file), readRecord(memory)) << "cut at " << cut;
    EXPECT_EQ(file.bytesLeft(), 0u);
  }
}

TEST_P(ResourceFileTest, SeekingKeepsTheBytesLeftAndReopeningTakesTheNewSize) {
  offer(kRecord);
  ResourceFile file;
  ASSERT_TRUE(file.open("record.dat"));
  ASSERT_TRUE(file.seek(8));
  EXPECT_EQ(file.bytesLeft(), kRecord.size() - 8);
  EXPECT_EQ(file.readString(5), "alpha");
  ASSERT_TRUE(file.seek(0));
  EXPECT_EQ(file.bytesLeft(), kRecord.size());
  // Six bytes hold the count and half of the first length. The file object is still open from
  // before, and opening it again must replace the remembered size of 37.
  offer(kRecord.substr(0, 6));
  ASSERT_TRUE(file.open("record.dat"));
  EXPECT_EQ(file.size(), 6u);
  EXPECT_EQ(file.readUint32(), 3u);
  EXPECT_EQ(file.readString32(), "") << "a length cut short reads as 0";
  EXPECT_EQ(file.bytesLeft(), 0u);
  file.close();
  EXPECT_EQ(file.size(), 0u);
  EXPECT_EQ(file.bytesLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sources, ResourceFileTest,
                         ::testing::Values(Source::PlainFile, Source::ArchiveEntry, Source::MemoryFile),
                         [](const ::testing::TestParamInfo<Source>& info) {
                           return std::string(info.param == Source::PlainFile      ? "PlainFile"
                                              : info.param == Source::ArchiveEntry ? "ArchiveEntry"
                                                                                   : "MemoryFile");
                         });

// Larger than a stdio buffer, so that the bytes past the cut are not held from the open.
TEST(ResourceFileShrunkTest, AFileCutAfterOpeningReadsZerosAndNoTextBeyondItsOpeningSize) {
  resourceLocator.clear();
  ScratchDirectory scratch;
  const std::string bytes = kRecord + std::string(1 << 16, 'x');
  writeBytes(scratch.at("record.dat"), bytes);
  addSearchRoot(scratch.path());
  ResourceFile file;
  ASSERT_TRUE(file.open("record.dat"));
  // The file was 65573 bytes when opened and now has 6, so the reads below ask for bytes that lay
  // within the opening size and are gone.
  ASSERT_EQ(truncate(scratch.at("record.dat").c_str(), 6), 0);
  EXPECT_EQ(file.readUint32(), 3u);
  EXPECT_EQ(file.readString32(), "") << "the length is cut";
  EXPECT_EQ(file.readFloat(), 0.0f);
  EXPECT_EQ(file.readString(1 << 20), "");
  resourceLocator.clear();
}

// A sparse file larger than an SDL stream can measure: its size, positions and bytes are its own all the same,
// and so is what a reader bounded by its size says of it.
TEST(ResourceFileBeyondTwoGigabytesTest, HasItsOwnSizeAndPositions) {
  resourceLocator.clear();
  ScratchDirectory scratch;
  // 3 GiB is 3221225472, past the 2147483647 that a signed 32-bit position can hold. The shift is
  // done in off_t because 3 << 30 does not fit in an int.
  constexpr off_t kSize = off_t{3} << 30;
  constexpr std::size_t kTail = static_cast<std::size_t>(kSize) - 4;
  const int fd = ::open(scratch.at("large.dat").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // Writing four bytes at the far end sets the length and leaves a hole before them, so the test
  // needs little disk space.
  ASSERT_EQ(::pwrite(fd, "tail", 4, static_cast<off_t>(kTail)), 4);
  ::close(fd);
  addSearchRoot(scratch.path());
  ResourceFile file;
  ASSERT_TRUE(file.open("large.dat"));
  EXPECT_EQ(file.size(), static_cast<std::size_t>(kSize));
  EXPECT_EQ(file.position(), 0u);
  ASSERT_TRUE(file.seek(kTail));
  EXPECT_EQ(file.position(), kTail);
  EXPECT_EQ(file.bytesLeft(), 4u);
  EXPECT_EQ(file.readString(4), "tail");
  EXPECT_EQ(file.bytesLeft(), 0u);
  file.close();

  // The same large file now plays the controls file. The search root still stands, so load finds
  // it, and must refuse it by its size, report Damaged and log the limit.
  ASSERT_EQ(::rename(scratch.at("large.dat").c_str(), scratch.at("controls.dat").c_str()), 0);
  testing::RecordedInputDevices devices;
  InputBindings bindings;
  bindings.setInputDevices(devices);
  const testing::LogCapture log;
  EXPECT_EQ(bindings.load("controls.dat", InputBindings::DevicesAndBindings, "The defaults are used."),
            InputBindings::Damaged);
  EXPECT_NE(log.text().find("Could not open \"controls.dat\" for reading controls:\nFile too large (over " +
                            std::to_string(kMaxControlsFileBytes) + " bytes).\nThe defaults are used.\n"),
            std::string::npos)
      << log.text();
  resourceLocator.clear();
}

}  // namespace
}  // namespace karvossa
