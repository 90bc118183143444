/*
 * Compares folded bytes up to the shorter length, then lets the lengths decide.
 */
#include "base/text_compare.h"

namespace karvossa {

namespace {
unsigned char upper(char c) {
  // Unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}
}  // namespace

int compareNoCase(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char ca = upper(a[i]), cb = upper(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // "ab" against "ABC" gets here with no difference and gives -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace karvossa
