/*
 * Shortens texts: with n 10 and slack 3, 14 characters become 10 plus dots.
 */
#include "ui/text_format.h"

namespace karvossa {

std::string truncateText(std::string_view text, size_t n, size_t slack) {
  if (text.size() > n + slack) return std::string(text.substr(0, n)) + "...";
  return std::string(text);
}

}  // namespace karvossa
