// printf-style formatting that takes no lock, no locale and no heap, for use inside signal handlers.
// Conversions d, i, u, x, X, s, c and %; flags '-' and '0'; a field width; length modifiers l, ll and z.
// Like snprintf it writes at most size bytes including the terminator and returns the length of the whole text.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace karvossa {

std::size_t formatSignalSafe(char* out, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

std::size_t formatSignalSafeV(char* out, std::size_t size, const char* format, va_list arguments);

}  // namespace karvossa
