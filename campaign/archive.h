// The archive's titled texts from archive.dat, parsed on first use.
#pragma once

namespace karvossa {

// Frees the parsed entries, if any, and forgets them.
void releaseArchive();

}  // namespace karvossa
