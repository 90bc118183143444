/*
 * Checks the binary file reader: typed reads that move a position forward, size and position
 * queries, the kinds of path it refuses, and reading a whole file under a size limit. Each test
 * writes its own bytes into a scratch folder. Failures are told through the return value and
 * errno, so tests clear errno where an old value could mislead.
 */
#include "core/stdio_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

using testing::ScratchDirectory;
using testing::writeBytes;

TEST(StdioFileTest, ReadsLittleEndianValues) {
  ScratchDirectory scratch;
  // The length is given because the bytes include zeros. They are one byte, a 16-bit value, a
  // 32-bit integer, a float, then the length 2 and its two letters: 1 + 2 + 4 + 4 + 4 + 2 = 17.
  writeBytes(scratch.at("x.dat"), std::string("\xab\x34\x12\xfe\xff\xff\xff\x00\x00\xc0\x3f\x02\x00\x00\x00Jo", 17));
  StdioFile file;
  EXPECT_EQ(file.close(), 0);
  ASSERT_TRUE(file.open(scratch.at("x.dat")));
  EXPECT_EQ(file.size(), 17u);
  EXPECT_EQ(file.readUint8(), 0xab);
  EXPECT_EQ(file.readUint16(), 0x1234);
  EXPECT_EQ(file.readInt32(), -2);
  EXPECT_EQ(file.readFloat(), 1.5f);
  EXPECT_EQ(file.position(), 11u);
  EXPECT_EQ(file.readString32(), "Jo");
  // The file is used up here, so a number reads as 0 and a string as empty.
  EXPECT_EQ(file.readUint32(), 0u);
  EXPECT_EQ(file.readString(1000), "");
}

TEST(StdioFileTest, SizeIsTheFilesAndLeavesThePositionAlone) {
  ScratchDirectory scratch;
  writeBytes(scratch.at("x.dat"), std::string("\x07\x00\x00\x00\x02\x00\x00\x00Jo", 10));
  StdioFile file;
  EXPECT_EQ(file.size(), 0u);
  ASSERT_TRUE(file.open(scratch.at("x.dat")));
  EXPECT_EQ(file.readUint8(), 7);
  EXPECT_EQ(file.size(), 10u);
  EXPECT_EQ(file.position(), 1u);
  EXPECT_EQ(file.bytesLeft(), 9u);
  EXPECT_EQ(file.readUint8(), 0);
  writeBytes(scratch.at("y.dat"), "abc");
  // Opening while another file is still open switches to the new one, and the size follows.
  ASSERT_TRUE(file.open(scratch.at("y.dat")));
  EXPECT_EQ(file.size(), 3u);
  EXPECT_EQ(file.close(), 0);
  EXPECT_EQ(file.size(), 0u);
}

// Nothing but a regular file opens, and a named pipe with no writer does not hold the open up.
TEST(StdioFileTest, OpensOnlyARegularFileAndSaysWhyNot) {
  ScratchDirectory scratch;
  std::filesystem::create_directories(scratch.at("folder"));
  ASSERT_EQ(mkfifo(scratch.at("pipe").c_str(), 0644), 0);
  struct Case {
    std::string path;
    int cause;
  };
  // The pipe gives ENXIO, the system's answer to an open that would otherwise wait for the other
  // end.
  const Case cases[] = {
      {"", ENOENT}, {scratch.at("missing/x.dat"), ENOENT}, {scratch.at("folder"), EISDIR}, {scratch.at("pipe"), ENXIO}};
  for (const Case& c : cases) {
    StdioFile file;
    errno = 0;
    EXPECT_FALSE(file.open(c.path)) << c.path;
    EXPECT_EQ(errno, c.cause) << c.path;
    EXPECT_FALSE(file.isOpen()) << c.path;
  }
}

TEST(StdioFileTest, ReadsAWholeFileOfUpToTheBoundAndNothingOfALargerOne) {
  ScratchDirectory scratch;
  constexpr std::size_t kBound = 10;
  struct Case {
    std::size_t size;
    bool read;
  };
  // Tries the empty file, the exact limit and one byte more, where an off-by-one would show.
  for (const Case c : {Case{0, true}, Case{kBound, true}, Case{kBound + 1, false}}) {
    const std::string bytes(c.size, 'x');
    writeBytes(scratch.at("x.dat"), bytes);
    StdioFile file;
    ASSERT_TRUE(file.open(scratch.at("x.dat")));
    // Starts with content, so a refused read must also empty the vector.
    std::vector<std::uint8_t> read = {1, 2};
    errno = 0;
    EXPECT_EQ(file.readWhole(read, kBound), c.read) << c.size;
    EXPECT_EQ(std::string(read.begin(), read.end()), c.read ? bytes : "") << c.size;
    if (!c.read) {
      EXPECT_EQ(errno, EFBIG);
    }
  }
}

TEST(StdioFileTest, AFileThatGrowsPastTheBoundWhileOpenIsNotReadEither) {
  ScratchDirectory scratch;
  writeBytes(scratch.at("x.dat"), "abc");
  StdioFile file;
  ASSERT_TRUE(file.open(scratch.at("x.dat")));
  // Extends the open file from 3 to 11 bytes, one over the limit, so a size remembered from the
  // open would be out of date.
  ASSERT_EQ(truncate(scratch.at("x.dat").c_str(), 11), 0);
  std::vector<std::uint8_t> read;
  EXPECT_FALSE(file.readWhole(read, 10));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_TRUE(read.empty());
}

TEST(StdioFileTest, AReadFailureIsTheSystemsReasonWithTheBoundForAFileTooLarge) {
  EXPECT_EQ(readFailure(ENXIO, 10), "No such device or address");
  EXPECT_EQ(readFailure(EFBIG, 10), "File too large (over 10 bytes)");
}

}  // namespace
}  // namespace karvossa
