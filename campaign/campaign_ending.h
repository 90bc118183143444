// What follows the campaign's last battle: the Warden's letter on the outcome, delivered at once. Its template is
// never scheduled by a trigger; the turn stays at the last battle, and a letter one of its replies asks for comes
// with the next week, which the campaign, now over, still gives.
#pragma once

#include <cstdint>

namespace karvossa {

inline constexpr std::uint32_t kCampaignEndingMailId = 900;

}  // namespace karvossa
