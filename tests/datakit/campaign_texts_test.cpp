/*
 * Checks the parsers that turn the authored mail and archive sources into records. The sources are
 * written inline; good ones are compared field by field, and mistaken ones must throw.
 */
#include "tools/datakit/content/campaign_texts.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace karvossa {
namespace {

TEST(CampaignTexts, AMailRecordReadsAsWritten) {
  const std::vector<EmailsFileRecord> records = parseMailSource(
      "# a comment\n"
      "mail first 7\nfrom Warden\nsubject Hello\ntrigger random\nlevel 2\nrate 300\nweeks 3\nrepeatable\noffer 1\n"
      "body\nLine one\n\nLine three\nend\nreply Yes {$10} -> second\nreply No\n"
      "mail second 8\nfrom Clerk\nsubject Re\ntrigger none\nbody\nNoted.\nend\n");
  ASSERT_EQ(records.size(), 2u);
  const EmailsFileRecord& first = records[0];
  EXPECT_EQ(first.id, 7u);
  // The blank line inside the body is kept, but no line feed follows the last line.
  EXPECT_EQ(first.body, "Line one\n\nLine three");
  EXPECT_EQ(first.trigger, 1u);
  EXPECT_EQ(first.level, 2);
  EXPECT_EQ(first.rate, 300);
  EXPECT_EQ(first.weeks, 3);
  EXPECT_TRUE(first.repeatable && first.limited);
  EXPECT_EQ(first.offered, 1);
  ASSERT_EQ(first.replies.size(), 2u);
  EXPECT_EQ(first.replies[0].text, "Yes {$10}");
  // The reply names a mail that is defined further down. The result is that mail's position in the
  // list, 1, and not its id, 8.
  EXPECT_EQ(first.replies[0].followUpRecord, 1);
  // A reply without an arrow holds no position at all, which differs from position 0.
  EXPECT_FALSE(first.replies[1].followUpRecord);
}

TEST(CampaignTexts, SourcesTheGameWouldMisreadAreRefused) {
  const std::string head = "mail a 1\nfrom F\nsubject S\nbody\nB\nend\n";
  for (const std::string& source : {
           // The rows cover an unknown trigger, a zero rate, an offer without enough replies, a
           // missing target, a repeated name, a body without its end, a byte outside ASCII and a
           // field before any mail.
           head + "trigger sometimes\n",
           head + "trigger random\nrate 0\n",
           head + "offer 2\nreply only one\n",
           head + "reply x -> nowhere\n",
           head + "mail a 2\nfrom F\nsubject S\nbody\nB\nend\n",
           std::string("mail a 1\nfrom F\nsubject S\nbody\nno end\n"),
           std::string("mail a 1\nfrom Caf\xe9\nsubject S\nbody\nB\nend\n"),
           std::string("from F\n"),
       }) {
    EXPECT_THROW(parseMailSource(source), std::runtime_error) << source;
  }
  EXPECT_THROW(parseArchiveSource("title\ntext\nend\n"), std::runtime_error);
}

TEST(CampaignTexts, ArchiveEntriesKeepTheirLines) {
  const std::vector<ArchiveFileEntry> entries = parseArchiveSource("entry One\nA\nB\nend\n\nentry Two\nC\nend\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].title, "One");
  EXPECT_EQ(entries[0].text, "A\nB");
  // The blank line between two entries belongs to neither text.
  EXPECT_EQ(entries[1].text, "C");
}

}  // namespace
}  // namespace karvossa
