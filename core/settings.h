// The user's settings: one global record read by every subsystem directly. Built with its defaults
// before the program body runs, filled from settings.cfg in the working directory by loadSettings
// and written back whole by saveSettings (keys that no field is bound to do not survive a save).
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "base/vector.h"

namespace karvossa {

class SettingsRegistry;

inline constexpr std::string_view kSettingsFileName = "settings.cfg";
// The file as written holds 26 short lines; a player's comments and old keys leave it far below this.
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{1} << 20;
// The window sizes settings.cfg may ask for.
inline constexpr Vector2i kSmallestWindow{640, 480};
inline constexpr Vector2i kLargestWindow{16384, 16384};

struct Settings {
  Vector2i fullScreenSize{800, 600};
  Vector2i windowedSize{640, 480};
  bool fullScreen = true;
  std::int32_t bitsColor = 0;
  std::int32_t bitsDepth = 0;
  bool refreshSync = false;
  std::int32_t antialias = 0;
  bool trilinear = true;
  float anisotropy = 1.0f;
  bool bump = true;
  bool glow = true;
  bool smoke = true;
  float lodScale = 1.0f;
  float lodBumpCutoff = 4.0f;
  float outsideLag = 0.05f;
  float mouseNullZone = 0.01f;
  float mouseFullZone = 0.1f;
  float mouseExp = 1.5f;
  Vector3 interfaceColor{0.44f, 0.53f, 0.89f};  // r, g, b of the menu tint; not kept in the file
  bool softwareCursor = true;                   // not kept in the file
  std::string audioDevice = "Default";
  float musicVolume = 0.5f;
  float effectsVolume = 1.0f;
  float maxChannels = 64.0f;
  bool playDefaultMusic = true;
  bool shuffleMusic = false;

  // Every field back to the defaults above.
  void setDefaults() { *this = Settings(); }
  // Binds every key of settings.cfg to its field.
  void bind(SettingsRegistry& registry);
};

extern Settings settings;

// Reads the file into settings and clamps anisotropy, outsideLag, the window sizes, the volumes (0 to 1) and
// maxChannels (at least 1); a value that is no number keeps a number field as it was, and a yes/no field reads
// any word but yes, true or on as no. Only a regular file of at most kMaxSettingsFileBytes is read, and opening it
// never waits; one that cannot be read is replaced with the defaults, as a missing one is created, with a warning
// naming the reason (a failure to write logs a warning too).
void loadSettings(std::string_view path = kSettingsFileName);
// Rewrites the file from settings: a header line, an empty line and the bound keys. The file is
// replaced whole, through a scratch file beside it named as the file with ".tmp" appended.
void saveSettings(std::string_view path = kSettingsFileName);
// What loadSettings does with an open file, on any stream.
void readSettings(std::istream& in);

}  // namespace karvossa
