/*
 * Checks that resources can be read as a std::istream: ResourceStreamBuf refills its buffer from
 * an SDL_RWops, and ResourceStream offers the same to readers such as ConfigTokenizer. A fake
 * stream over a string notes the size of the requests and its own closing in a ReadLog, which
 * shows how the buffer uses its source. The ReadLog must outlive the stream that points to it. The
 * last tests use SDL's memory stream and names found through resourceLocator.
 */
#include "core/resource_stream.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/config_tokenizer.h"
#include "core/resource_locator.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

// A memory stream that records the size of every read request and whether it was closed.
struct ReadLog {
  std::string bytes;
  std::size_t position = 0;
  std::vector<int> requests;
  bool failReads = false;
  bool closed = false;
};

// The callbacks are plain function pointers and cannot capture the log, so it travels in data1.
// Seeking fails, so a reader that tried to measure the stream first would get -1.
SDL_RWops* loggingStream(ReadLog& log) {
  SDL_RWops* stream = SDL_AllocRW();
  stream->hidden.unknown.data1 = &log;
  stream->read = [](SDL_RWops* self, void* destination, int size, int count) -> int {
    ReadLog& log = *static_cast<ReadLog*>(self->hidden.unknown.data1);
    log.requests.push_back(size * count);
    if (log.failReads) return -1;
    const std::size_t wanted = static_cast<std::size_t>(size) * static_cast<std::size_t>(count);
    // The position never passes the end of bytes, so the difference cannot wrap, and at the end
    // the answer is 0 items.
    const std::size_t available = std::min(wanted, log.bytes.size() - log.position);
    log.bytes.copy(static_cast<char*>(destination), available, log.position);
    log.position += available;
    return static_cast<int>(available / static_cast<std::size_t>(size));
  };
  stream->seek = [](SDL_RWops*, int, int) -> int { return -1; };
  stream->write = [](SDL_RWops*, const void*, int, int) -> int { return -1; };
  stream->close = [](SDL_RWops* self) -> int {
    static_cast<ReadLog*>(self->hidden.unknown.data1)->closed = true;
    SDL_FreeRW(self);
    return 0;
  };
  return stream;
}

std::string readAll(std::istream& in) { return {std::istreambuf_iterator<char>(in), {}}; }

std::string numberedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "Key" + std::to_string(i) + " = " + std::to_string(i * 7) + "\n";
  return text;
}

TEST(ResourceStream, ReadsEverythingThroughOneReadPerRefillOfAtMost512Bytes) {
  ReadLog log;
  log.bytes = numberedLines(200);
  ASSERT_GT(log.bytes.size(), 2000u);
  {
    ResourceStream stream(loggingStream(log));
    EXPECT_TRUE(stream.isOpen());
    EXPECT_EQ(readAll(stream), log.bytes);
    EXPECT_FALSE(log.closed);
  }
  EXPECT_TRUE(log.closed);
  // 200 lines make 2530 bytes, so (2530 + 511) / 512 gives 5 refills: four full ones and one of
  // 482 bytes. A sixth request gets 0 bytes, and it too asks for 512.
  const std::size_t refills = (log.bytes.size() + 511) / 512;
  ASSERT_EQ(log.requests.size(), refills + 1);  // the last request finds the end
  for (const int request : log.requests) EXPECT_EQ(request, 512);
}

// The first 512 bytes end right after the 308 of Key44, whose line end opens the next buffer, so
// the tokenizer has to look across a refill to see that the number is complete.
TEST(ResourceStream, TokenizerReadsAcrossBufferBoundaries) {
  ReadLog log;
  log.bytes = numberedLines(300);
  ResourceStream stream(loggingStream(log));
  ConfigTokenizer tokenizer(stream);
  ConfigToken token;
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(tokenizer.next(token), TokenType::Identifier);
    ASSERT_EQ(token.text, "Key" + std::to_string(i));
    ASSERT_EQ(tokenizer.readInt(), i * 7);
  }
  EXPECT_EQ(tokenizer.next(token), TokenType::End);
}

TEST(ResourceStream, WithoutAStreamIsAtItsEndAtOnce) {
  ResourceStream stream(static_cast<SDL_RWops*>(nullptr));
  EXPECT_FALSE(stream.isOpen());
  EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
  ConfigTokenizer tokenizer(stream);
  ConfigToken token;
  EXPECT_EQ(tokenizer.next(token), TokenType::End);
}

// The read callback gives -1, which must count as the end and not as a number of bytes.
TEST(ResourceStream, FailedReadIsTheEnd) {
  ReadLog log;
  log.bytes = "never seen";
  log.failReads = true;
  ResourceStream stream(loggingStream(log));
  EXPECT_EQ(readAll(stream), "");
  EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
}

TEST(ResourceStreamBuf, LentBufferSetsTheReadSizeAndOwnBufferReturns) {
  ReadLog log;
  log.bytes = numberedLines(20);
  char lent[7];
  ResourceStreamBuf buffer;
  ASSERT_EQ(buffer.pubsetbuf(lent, sizeof lent), &buffer);
  buffer.open(loggingStream(log));
  std::istream in(&buffer);
  std::string first;
  // The first line is 9 bytes, so it takes two reads of 7 and leaves "Key1 " in the buffer, which
  // the later pubsetbuf drops.
  std::getline(in, first);
  EXPECT_EQ(first, "Key0 = 0");
  for (const int request : log.requests) EXPECT_EQ(request, 7);

  // Back to an own buffer: what was buffered is dropped, reads are 512 bytes again.
  const std::size_t requestsBefore = log.requests.size();
  buffer.pubsetbuf(nullptr, 0);
  in.get();
  ASSERT_GT(log.requests.size(), requestsBefore);
  EXPECT_EQ(log.requests[requestsBefore], 512);
}

TEST(ResourceStreamBuf, CloseAndReopenCloseThePreviousStream) {
  ReadLog first;
  first.bytes = "first";
  ReadLog second;
  second.bytes = "second";
  ResourceStreamBuf buffer;
  buffer.open(loggingStream(first));
  std::istream in(&buffer);
  EXPECT_EQ(in.get(), 'f');
  // Opening again drops the "irst" still in the buffer, so the text that follows starts with the
  // second stream.
  buffer.open(loggingStream(second));
  EXPECT_TRUE(first.closed);
  EXPECT_EQ(readAll(in), "second");
  buffer.close();
  EXPECT_TRUE(second.closed);
  EXPECT_FALSE(buffer.isOpen());
  in.clear();
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

TEST(ResourceStream, MemoryStreamFromSdl) {
  static const char kText[] = "Name = \"Earth\"\n";
  // SDL reads the text in place, hence the static array; sizeof - 1 leaves out the closing zero.
  ResourceStream stream(SDL_RWFromConstMem(kText, sizeof kText - 1));
  ConfigTokenizer tokenizer(stream);
  ConfigToken token;
  ASSERT_EQ(tokenizer.next(token), TokenType::Identifier);
  EXPECT_EQ(tokenizer.readString(), "Earth");
}

class ResourceStreamByNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    addSearchRoot(scratch_.path());
  }
  void TearDown() override { resourceLocator.clear(); }

  testing::ScratchDirectory scratch_;
};

TEST_F(ResourceStreamByNameTest, FindsPlainAndArchivedFilesAndReadsMissingOnesAsEmpty) {
  const std::string text = numberedLines(50);
  testing::writeBytes(scratch_.at("plain.cfg"), text);
  testing::writeBox(scratch_.at("Packed.box"), {{"inner.cfg", text, true}});

  // Packed/inner.cfg names an entry of Packed.box, here deflated, and must give the same text as
  // the plain file.
  for (const char* name : {"plain.cfg", "Packed/inner.cfg"}) {
    ResourceStream stream(name);
    EXPECT_TRUE(stream.isOpen()) << name;
    EXPECT_EQ(readAll(stream), text) << name;
  }
  ResourceStream missing("absent.cfg");
  EXPECT_FALSE(missing.isOpen());
  EXPECT_EQ(readAll(missing), "");
}

}  // namespace
}  // namespace karvossa
