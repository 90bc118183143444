/*
 * Gives minizip read-only file callbacks over a byte vector. The vector's address travels as the
 * opaque pointer; openCursor pairs it with a position that starts at 0, and the read, tell and
 * seek callbacks work on that cursor until closeCursor deletes it.
 */
#include "core/memory_zip.h"

#include <algorithm>
#include <cstring>

namespace karvossa {

namespace {

struct MemoryCursor {
  const std::vector<std::uint8_t>* bytes;
  std::uint64_t position = 0;
};

MemoryCursor* cursorOf(voidpf stream) { return static_cast<MemoryCursor*>(stream); }

voidpf ZCALLBACK openCursor(voidpf opaque, const void*, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  return new MemoryCursor{static_cast<const std::vector<std::uint8_t>*>(opaque)};
}

uLong ZCALLBACK readCursor(voidpf, voidpf stream, void* destination, uLong size) {
  MemoryCursor* cursor = cursorOf(stream);
  // seekCursor keeps the position within the size, so this cannot wrap; with 2 bytes left, a
  // request for 5 gets 2.
  const std::uint64_t left = cursor->bytes->size() - cursor->position;
  const std::uint64_t count = std::min<std::uint64_t>(size, left);
  if (count > 0) std::memcpy(destination, cursor->bytes->data() + cursor->position, count);
  cursor->position += count;
  return static_cast<uLong>(count);
}

uLong ZCALLBACK refuseWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK tellCursor(voidpf, voidpf stream) { return cursorOf(stream)->position; }

long ZCALLBACK seekCursor(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  MemoryCursor* cursor = cursorOf(stream);
  const std::uint64_t size = cursor->bytes->size();
  std::uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = cursor->position;
  if (origin == ZLIB_FILEFUNC_SEEK_END) base = size;
  // Compared by subtraction because base + offset could wrap: at size 100, a base of 100 takes
  // offset 0 and refuses 1.
  if (offset > size || base > size - offset) return -1;
  cursor->position = base + offset;
  return 0;
}

int ZCALLBACK closeCursor(voidpf, voidpf stream) {
  delete cursorOf(stream);
  return 0;
}

int ZCALLBACK noError(voidpf, voidpf) { return 0; }

}  // namespace

unzFile openMemoryZip(const std::vector<std::uint8_t>& bytes) {
  // The cast only fits the hook's pointer type; openCursor makes it const again.
  zlib_filefunc64_def functions{openCursor, readCursor,  refuseWrite, tellCursor,
                                seekCursor, closeCursor, noError,     const_cast<std::vector<std::uint8_t>*>(&bytes)};
  return unzOpen2_64("memory", &functions);
}

}  // namespace karvossa
