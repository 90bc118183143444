#include "render/window_resize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace karvossa {
namespace {

// A window whose size the player keeps changing: each reading shows the next size he asked for, the last one
// for good, and every surface size set is recorded with the reading it followed.
class ChangingWindow final : public ResizableWindow {
 public:
  explicit ChangingWindow(std::vector<Vector2i> readings) : readings_(std::move(readings)) {}
  std::optional<Vector2i> clientSize() override {
    latest_ = readings_[std::min(next_, readings_.size() - 1)];
    ++next_;
    return latest_;
  }
  bool setSurfaceSize(Vector2i size) override {
    set.push_back(size);
    stale = stale || size != latest_;
    return true;
  }
  std::vector<Vector2i> set;
  bool stale = false;  // a size was set that a newer reading had already replaced

 private:
  std::vector<Vector2i> readings_;
  size_t next_ = 0;
  Vector2i latest_;
};

TEST(FollowWindowSize, EndsAtThePlayersLastSizeAndSetsNoOlderOne) {
  struct Case {
    const char* what;
    std::vector<Vector2i> readings;
  };
  const Case cases[] = {
      {"the window keeps its size", {{800, 600}}},
      {"a newer size comes between two readings", {{340, 173}, {751, 432}}},
      {"several come while the game follows", {{340, 173}, {1, 1}, {4000, 3000}, {751, 432}}},
      {"the window goes back to a size it had", {{640, 480}, {751, 432}, {640, 480}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChangingWindow window(c.readings);
    EXPECT_EQ(followWindowSize(window, {1024, 768}), c.readings.back());
    ASSERT_FALSE(window.set.empty());
    EXPECT_EQ(window.set.back(), c.readings.back());
    EXPECT_FALSE(window.stale);
  }
}

TEST(FollowWindowSize, TakesTheEventsSizeWhenTheWindowCannotTell) {
  class SilentWindow final : public ResizableWindow {
   public:
    std::optional<Vector2i> clientSize() override { return std::nullopt; }
    bool setSurfaceSize(Vector2i size) override {
      set.push_back(size);
      return true;
    }
    std::vector<Vector2i> set;
  } window;
  EXPECT_EQ(followWindowSize(window, {751, 432}), Vector2i(751, 432));
  EXPECT_EQ(window.set, std::vector<Vector2i>{Vector2i(751, 432)});
}

// A window resized without end sends further events; following it stops after a few readings.
TEST(FollowWindowSize, AWindowThatNeverSettlesIsFollowedAFewTimes) {
  std::vector<Vector2i> readings;
  for (int i = 0; i < 100; ++i) readings.emplace_back(640 + i, 480);
  ChangingWindow window(readings);
  const std::optional<Vector2i> size = followWindowSize(window, {1024, 768});
  ASSERT_TRUE(size);
  EXPECT_EQ(*size, window.set.back());
  EXPECT_LT(window.set.size(), 20u);
  EXPECT_FALSE(window.stale);
}

}  // namespace
}  // namespace karvossa
