// What follows the campaign's last battle: the Warden's letter on the outcome, delivered at once. Its template
// (and the letters its replies lead to) are never scheduled by a trigger.
#pragma once

#include <cstdint>

namespace karvossa {

inline constexpr std::uint32_t kCampaignEndingMailId = 900;

}  // namespace karvossa
