/*
 * Reads one length-prefixed text, checking the count against the bytes left before it takes the
 * text.
 */
#include "campaign/counted_text.h"

namespace karvossa {

bool readCountedText(BinaryReader& in, std::string& text) {
  if (in.bytesLeft() < 4) return false;
  const std::uint32_t length = in.readUint32();
  if (length > in.bytesLeft()) return false;
  text = in.readString(length);
  return true;
}

}  // namespace karvossa
