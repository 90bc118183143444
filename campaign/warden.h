// The prison's warden, who speaks the battle briefings and signs the prison's letters.
#pragma once

namespace karvossa {

inline constexpr const char* kWardenSurname = "Korvane";

}  // namespace karvossa
