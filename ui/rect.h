// A rectangle of the 1024 x 768 UI space, origin top-left, y down. Its right and bottom edges are outside.
#pragma once

#include <cstdint>

namespace karvossa {

struct Rect {
  int32_t x0 = 0;
  int32_t y0 = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;

  constexpr bool contains(int x, int y) const { return x0 <= x && x < x1 && y0 <= y && y < y1; }
  constexpr Rect inset(int by) const { return {x0 + by, y0 + by, x1 - by, y1 - by}; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace karvossa
