#include "render/window_request.h"

#include <gtest/gtest.h>

#include <ostream>

namespace karvossa {

std::ostream& operator<<(std::ostream& out, const WindowRequest& request) {
  return out << request.size.x << "x" << request.size.y << " depth " << request.depthBits << " samples "
             << request.samples;
}

namespace {

// The samples go first, then the depth, and the size only when neither helps: a player keeps all that the
// display can give of what he asked.
TEST(WindowRequests, GiveUpSamplesThenDepthAtTheAskedSizeBeforeTheDefaultSize) {
  const Vector2i standard(800, 600);
  const Vector2i big(1600, 1200);
  struct Case {
    const char* what;
    WindowRequest asked;
    std::vector<WindowRequest> tried;
  };
  const Case cases[] = {
      {"the defaults", {standard, 16, 0}, {{standard, 16, 0}}},
      {"multisampling", {standard, 16, 4}, {{standard, 16, 4}, {standard, 16, 0}}},
      {"a deep buffer", {standard, 99, 0}, {{standard, 99, 0}, {standard, 16, 0}}},
      {"both", {standard, 99, 8}, {{standard, 99, 8}, {standard, 99, 0}, {standard, 16, 8}, {standard, 16, 0}}},
      {"a size of its own", {big, 16, 0}, {{big, 16, 0}, {standard, 16, 0}}},
      {"everything",
       {big, 32, 2},
       {{big, 32, 2},
        {big, 32, 0},
        {big, 16, 2},
        {big, 16, 0},
        {standard, 32, 2},
        {standard, 32, 0},
        {standard, 16, 2},
        {standard, 16, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(windowRequests(c.asked, standard), c.tried) << c.what;
}

}  // namespace
}  // namespace karvossa
