// The counted texts of the campaign's files (a uint32 byte count, then the bytes, cut at the first NUL when read).
#pragma once

#include <string>

#include "base/binary_reader.h"

namespace karvossa {

// False, reading nothing more, when the count or the bytes it announces run past the end of the source.
bool readCountedText(BinaryReader& in, std::string& text);

}  // namespace karvossa
