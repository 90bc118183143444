// Fixtures for the settings, PAD and result screens: which widgets a layout placed, and a small profile with
// mail, offers and a squad, kept in a scratch folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/file_fixtures.h"
#include "ui/menu_picture.h"

namespace karvossa {
class Widget;
}

namespace karvossa::testing {

// Runs the layout and returns the candidates it placed (in the candidates' order) and its picture.
struct Placement {
  MenuPicture picture;
  std::vector<Widget*> placed;

  bool has(const Widget& widget) const;
};
Placement runLayout(const std::function<MenuPicture()>& layout, const std::vector<Widget*>& candidates);

// A profile of week 2 (a mission turn) with three offers, the first selected, the Shark chosen, three mails
// (the second read, the third with two replies) and a squad. The scratch folder is the working directory while
// it lives and the only search root, so nothing of the data set is read.
class ScreenProfile {
 public:
  ScreenProfile();
  ~ScreenProfile();
  ScreenProfile(const ScreenProfile&) = delete;
  ScreenProfile& operator=(const ScreenProfile&) = delete;

  ScratchDirectory scratch;

 private:
  std::string previousDirectory_;
};

}  // namespace karvossa::testing
