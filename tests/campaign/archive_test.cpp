/*
 * Checks how archive entries are read from bytes and how the shared list of them is loaded.
 * Reading ends at the stored count or at the end of the data, whichever comes first. The shared
 * list is filled on first use and kept until releaseArchive(), so tests that touch it release it
 * before and after.
 */
#include "campaign/archive.h"

#include <gtest/gtest.h>

#include "base/memory_reader.h"
#include "tests/campaign/campaign_scratch.h"
#include "tests/campaign/hand_written_bytes.h"
#include "tools/datakit/formats/archive_writer.h"

namespace karvossa {
namespace {

std::vector<ArchiveEntry> readBytes(const std::vector<uint8_t>& bytes) {
  MemoryReader in(bytes);
  return readArchive(in);
}

TEST(Archive, EntriesComeInFileOrderUpToTheCountOrTheEnd) {
  EXPECT_TRUE(readBytes(writeArchiveFile({})).empty());
  // The explicit length 7 keeps the zero byte inside the string. The title ends there as "Sec",
  // but reading still moves past all seven characters, or the text "Two" would be misread.
  const std::vector<uint8_t> two = writeArchiveFile({{"First", "One"}, {std::string("Sec\0ond", 7), "Two"}});
  const std::vector<ArchiveEntry> entries = readBytes(two);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].title, "First");
  EXPECT_EQ(entries[1].title, "Sec");
  EXPECT_EQ(entries[1].text, "Two");
  for (std::size_t length = 0; length < two.size(); ++length) {
    const std::vector<uint8_t> cut(two.begin(), two.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_LT(readBytes(cut).size(), 2u) << length;
  }
  std::vector<uint8_t> hugeCount = two;
  // The count occupies bytes 4 to 7, so this raises it far above the two entries present.
  hugeCount[7] = 0x7f;
  EXPECT_EQ(readBytes(hugeCount).size(), 2u);
}

// archive.dat as the format fixes it, written by hand with a distinct value in every field, so a reader and
// writer that agreed on a wrong order would still fail.
TEST(Archive, AHandWrittenFileReadsFieldByField) {
  test::HandWrittenBytes file;
  file.u32(0x5eed), file.u32(2);  // unused, the entry count
  file.text("Log of the Anvil"), file.text("Day one: the hull holds.");
  file.text("Cell rules"), file.text("Lights out at the second bell.");
  // This entry is complete, so the count of 2 is what keeps it out.
  file.text("Beyond the count"), file.text("never read");
  const std::vector<ArchiveEntry> entries = readBytes(file.bytes);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].title, "Log of the Anvil");
  EXPECT_EQ(entries[0].text, "Day one: the hull holds.");
  EXPECT_EQ(entries[1].title, "Cell rules");
  EXPECT_EQ(entries[1].text, "Lights out at the second bell.");
}

TEST(Archive, IsReadOnFirstUseAndAMissingFileStaysEmpty) {
  testing::CampaignScratch scratch;
  releaseArchive();
  EXPECT_TRUE(archiveEntries().empty());
  const std::vector<uint8_t> bytes = writeArchiveFile({{"Title", "Text"}});
  testing::writeBytes(scratch.at("Data/archive.dat"), {bytes.begin(), bytes.end()});
  // The empty result is remembered too: a file that appears later goes unnoticed until the next
  // release.
  EXPECT_TRUE(archiveEntries().empty());
  releaseArchive();
  ASSERT_EQ(archiveEntries().size(), 1u);
  EXPECT_EQ(archiveEntries()[0].text, "Text");
  releaseArchive();
}

}  // namespace
}  // namespace karvossa
