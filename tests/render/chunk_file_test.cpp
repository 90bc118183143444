/*
 * Checks how a ChunkFile opens a file, reads its directory and moves to its chunks, both for loose
 * files and for entries of an archive. The tests build their bytes with ChunkWriter, or field by
 * field where the header or directory has to be wrong, and put them under the scratch root. A file
 * is a 16-byte header, then 8-byte directory entries of tag and offset, then the chunk data.
 */
#include "render/chunk_file.h"

#include <gtest/gtest.h>

#include "tests/render/data_root_fixture.h"
#include "tools/datakit/formats/box_writer.h"
#include "tools/datakit/formats/byte_writer.h"
#include "tools/datakit/formats/chunk_writer.h"

namespace karvossa {
namespace {

using ChunkFileTest = testing::DataRootTest;

constexpr uint32_t kMesh = makeChunkTag('M', 'e', 's', 'h');
constexpr uint32_t kShdr = makeChunkTag('S', 'h', 'd', 'r');

// Sixteen bytes in all, 4 + 2 + 2 + 4 + 4, with the entry count last. The caller can spoil one
// field at a time; the third is fixed at zero.
std::vector<uint8_t> header(uint32_t magic, uint16_t zero, uint16_t version, uint32_t count) {
  ByteWriter out;
  out.u32(magic);
  out.u16(zero);
  out.u16(version);
  out.u32(0);
  out.u32(count);
  return out.take();
}

TEST_F(ChunkFileTest, WrittenChunksReadBackInDirectoryOrder) {
  // The first letter sits in the lowest byte: 4D, 65, 73, 68 are M, e, s, h, so the tag reads as
  // text in a little-endian file.
  EXPECT_EQ(kMesh, 0x6873654Du);
  ChunkWriter writer;
  // The chunks are added out of tag order and one tag is repeated, so sorting or merging them
  // would be noticed.
  writer.addChunk(kShdr, {1, 2, 3});
  writer.addChunk(kMesh, {4, 5});
  writer.addChunk(kMesh, {6, 7, 8, 9});
  put("a.model", writer.bytes());

  ChunkFile chunks;
  ASSERT_TRUE(chunks.open("a.model"));
  ASSERT_EQ(chunks.directory().size(), 3u);
  EXPECT_EQ(chunks.countChunks(kMesh), 2);
  EXPECT_EQ(chunks.countChunks(kShdr), 1);
  EXPECT_EQ(chunks.countChunks(makeChunkTag('W', 'e', 'p', 'n')), 0);
  // Positioned right after the directory, where the first chunk starts.
  EXPECT_EQ(chunks.file().position(), 16u + 3 * 8);
  // Offsets count from the start of the file: 16 bytes of header and three entries of 8 make 40.
  EXPECT_EQ(chunks.directory()[0].offset, 40u);
  const std::vector<std::vector<uint8_t>> expected = {{1, 2, 3}, {4, 5}, {6, 7, 8, 9}};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(chunks.seekTo(chunks.directory()[i]));
    // A directory entry gives no length, so the reader has to know how many bytes to ask for.
    std::vector<uint8_t> bytes(expected[i].size());
    EXPECT_EQ(chunks.file().read(bytes.data(), bytes.size()), bytes.size());
    EXPECT_EQ(bytes, expected[i]);
  }
}

TEST_F(ChunkFileTest, ChunksReadTheSameFromAnArchive) {
  ChunkWriter writer;
  writer.addChunk(makeChunkTag('W', 'e', 'p', 'n'), {1, 2, 3, 4});
  writer.addChunk(makeChunkTag('B', 'u', 'r', 'n'), {5, 6});
  writeBoxArchive(root() + "/Ships.box", {{"boxed.ship", writer.bytes()}});

  ChunkFile chunks;
  // The archive's name without its extension serves as the folder in the path.
  ASSERT_TRUE(chunks.open("Ships/boxed.ship"));
  ASSERT_EQ(chunks.directory().size(), 2u);
  // Read back to back from the end of the directory, as the ship data reader does.
  std::vector<uint8_t> bytes(6);
  // One read crosses from the first chunk's four bytes into the second's two, so the chunks must
  // lie without padding between them.
  EXPECT_EQ(chunks.file().read(bytes.data(), bytes.size()), 6u);
  EXPECT_EQ(bytes, std::vector<uint8_t>({1, 2, 3, 4, 5, 6}));
  // The end is that of the entry, not of the archive around it.
  EXPECT_EQ(chunks.file().bytesLeft(), 0u);
}

TEST_F(ChunkFileTest, EmptyDirectoryOpens) {
  put("empty.model", header(kChunkMagic, 0, 1, 0));
  ChunkFile chunks;
  ASSERT_TRUE(chunks.open("empty.model"));
  EXPECT_TRUE(chunks.directory().empty());
  EXPECT_EQ(chunks.countChunks(kMesh), 0);
}

TEST_F(ChunkFileTest, BadHeadersAndMissingFilesFail) {
  // The first three rows spoil one header field each; the other three end after 3, 12 and 0 bytes,
  // before the header is complete.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"magic", header(0x61746145, 0, 1, 0)},
      {"zero word", header(kChunkMagic, 1, 1, 0)},
      {"version", header(kChunkMagic, 0, 2, 0)},
      {"short", {0x44, 0x61, 0x74}},
      {"header cut after the version", {0x44, 0x61, 0x74, 0x61, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    put("bad.model", c.bytes);
    // A fresh object for each case, so no state from an earlier failure can affect the result.
    ChunkFile chunks;
    EXPECT_FALSE(chunks.open("bad.model")) << c.name;
  }
  ChunkFile missing;
  EXPECT_FALSE(missing.open("missing.model"));
  // Failure is told by the return value alone; nothing goes to the log.
  EXPECT_EQ(logText(), "");
}

TEST_F(ChunkFileTest, DirectoryLongerThanTheFileKeepsOnlyWholeEntries) {
  // The count promises over two billion entries, about 16 GiB of directory. Reading has to stop at
  // the end of the file and must not reserve memory by the declared count.
  std::vector<uint8_t> bytes = header(kChunkMagic, 0, 1, 0x7FFFFFFF);
  ByteWriter entries;
  entries.u32(kMesh);
  entries.u32(40);
  entries.u32(kShdr);
  entries.u32(44);
  entries.u16(7);  // a partial third entry
  bytes.insert(bytes.end(), entries.data().begin(), entries.data().end());
  put("long.model", bytes);

  ChunkFile chunks;
  ASSERT_TRUE(chunks.open("long.model"));
  EXPECT_EQ(chunks.declaredCount(), 0x7FFFFFFFu);
  ASSERT_EQ(chunks.directory().size(), 2u);
  EXPECT_EQ(chunks.directory()[1].tag, kShdr);
  EXPECT_EQ(chunks.directory()[1].offset, 44u);
  // Both offsets lie past the 34 bytes of the file.
  EXPECT_FALSE(chunks.seekTo(chunks.directory()[1]));
  // The file is 16 + 2 * 8 + 2 = 34 bytes long. Moving exactly to its end is allowed, though
  // nothing is left to read there; 44 is refused.
  EXPECT_TRUE(chunks.seekTo({kMesh, 34}));
}

}  // namespace
}  // namespace karvossa
