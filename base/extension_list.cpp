/*
 * Finds a name as a whole word by checking the characters on both sides of each substring match.
 */
#include "base/extension_list.h"

namespace karvossa {

bool hasExtension(std::string_view name, std::string_view list) {
  // An empty name would match without moving the search forward, and the loop could run forever.
  if (name.empty()) return false;
  size_t at = 0;
  while ((at = list.find(name, at)) != std::string_view::npos) {
    const size_t end = at + name.size();
    const bool startsWord = at == 0 || list[at - 1] == ' ';
    const bool endsWord = end == list.size() || list[end] == ' ';
    if (startsWord && endsWord) return true;
    // Part of a longer word: "foo" in "foobar foo" is passed over at 0 and accepted at 7.
    at = end;
  }
  return false;
}

}  // namespace karvossa
