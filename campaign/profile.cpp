#include "campaign/profile.h"

#include <sys/stat.h>

#include "base/global_order.h"

namespace karvossa {

[[gnu::init_priority(global_order::kCampaign)]] Profile profile;

std::string Profile::folder() const { return "Players/" + name + "/"; }

void Profile::save() {
  mkdir("Players", 0755);
  mkdir(folder().c_str(), 0755);
  controls_.saveForProfile(folder());
}

void Profile::advanceTurn() { save(); }

}  // namespace karvossa
