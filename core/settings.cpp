/*
 * Moves the global settings between their fields and a text file through one registry bound to
 * them. Loading takes the whole file into memory, lets the registry assign the keys it knows and
 * then pulls the results into their ranges; saving renders the bound keys to memory and replaces
 * the file in one step. A load that cannot read its file saves the current field values there
 * instead.
 */
#include "core/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

#include "base/global_order.h"
#include "core/file_replacement.h"
#include "core/log.h"
#include "core/settings_registry.h"
#include "core/stdio_file.h"

namespace karvossa {

// The priority builds this before globals that have none, so their constructors can already read
// it.
[[gnu::init_priority(global_order::kCoreServices)]] Settings settings;

namespace {

constexpr const char* kHeader = "# Game configuation.  Edit at your own peril.";

void writeSettingsFile(std::string_view path, const SettingsRegistry& registry) {
  std::ostringstream text;
  // The stream would otherwise take the global locale, which could change the spelling of numbers
  // it formats.
  text.imbue(std::locale::classic());
  text << kHeader << "\n\n";
  registry.write(text);
  const std::string bytes = text.str();
  if (replaceFile(std::string(path), {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})) return;
  log.warning() << "Could not write the settings to \"" << path << "\": " << std::strerror(errno) << std::endl;
}

// Every field bound once (the settings live as long as the program). Each use starts without loose values, so a
// key that no field is bound to does not outlive the file it was read from.
SettingsRegistry& boundRegistry() {
  // The binding runs on the first use only and stores addresses of fields, which stay good because
  // the global record never moves.
  static SettingsRegistry registry = [] {
    SettingsRegistry bound;
    settings.bind(bound);
    return bound;
  }();
  registry.forgetLooseValues();
  return registry;
}

}  // namespace

// These spellings are the file's format. After renaming one, the old key in a player's file
// matches no field, so its value is ignored and gone after the next save.
void Settings::bind(SettingsRegistry& registry) {
  registry.bindInt("Ren.WindowedSize.x", &windowedSize.x);
  registry.bindInt("Ren.WindowedSize.y", &windowedSize.y);
  registry.bindInt("Ren.FullScreenSize.x", &fullScreenSize.x);
  registry.bindInt("Ren.FullScreenSize.y", &fullScreenSize.y);
  registry.bindBool("Ren.FullScreen", &fullScreen);
  registry.bindBool("Ren.RefreshSync", &refreshSync);
  registry.bindInt("Ren.BitsColor", &bitsColor);
  registry.bindInt("Ren.BitsDepth", &bitsDepth);
  registry.bindInt("Ren.Antialias", &antialias);
  registry.bindBool("Ren.Trilinear", &trilinear);
  registry.bindFloat("Ren.Anistropy", &anisotropy);
  registry.bindBool("Ren.Bump", &bump);
  registry.bindBool("Ren.Glow", &glow);
  registry.bindBool("Ren.Smoke", &smoke);
  registry.bindFloat("Ren.LodScale", &lodScale);
  registry.bindFloat("Ren.LodBumpCutoff", &lodBumpCutoff);
  registry.bindFloat("Ren.OutsideLag", &outsideLag);
  registry.bindFloat("Input.MouseNullZone", &mouseNullZone);
  registry.bindFloat("Input.MouseFullZone", &mouseFullZone);
  registry.bindFloat("Input.MouseExp", &mouseExp);
  registry.bindText("Audio.Device", &audioDevice);
  registry.bindFloat("Audio.Volume.Music", &musicVolume);
  registry.bindFloat("Audio.Volume.Effects", &effectsVolume);
  registry.bindFloat("Audio.MaxChannels", &maxChannels);
  registry.bindBool("Audio.PlayDefaultMusic", &playDefaultMusic);
  registry.bindBool("Audio.ShuffleMusic", &shuffleMusic);
}

void loadSettings(std::string_view path) {
  std::vector<std::uint8_t> bytes;
  StdioFile file;
  if (!file.open(path) || !file.readWhole(bytes, kMaxSettingsFileBytes)) {
    // Copied at once, since the logging and file calls below may change errno.
    const int cause = errno;
    // A missing file is normal on a first start, so it is created without a warning.
    if (cause != ENOENT) {
      log.warning() << "Could not read the settings from \"" << path
                    << "\": " << readFailure(cause, kMaxSettingsFileBytes) << std::endl;
    }
    file.close();
    saveSettings(path);
    return;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  readSettings(in);
}

void readSettings(std::istream& in) {
  SettingsRegistry& registry = boundRegistry();
  // A key missing from the input leaves its field as it was, so the value held before the read
  // remains.
  registry.read(in);
  // The negated tests also catch a value that is not a number.
  if (!(settings.anisotropy > 1.0f)) settings.anisotropy = 1.0f;
  // Both 1.5 and NaN become 0.9 here, so the next test has a real number to compare.
  if (!(settings.outsideLag < 0.9f)) settings.outsideLag = 0.9f;
  if (settings.outsideLag < 0.0f) settings.outsideLag = 0.0f;
  // A size no display gives would leave no window to play in; the window clamps further to the screen.
  for (Vector2i* size : {&settings.windowedSize, &settings.fullScreenSize}) {
    // Each axis is limited by itself: a width of 100 becomes 640, and 20000 becomes 16384.
    size->x = std::clamp(size->x, kSmallestWindow.x, kLargestWindow.x);
    size->y = std::clamp(size->y, kSmallestWindow.y, kLargestWindow.y);
  }
  settings.musicVolume = std::clamp(settings.musicVolume, 0.0f, 1.0f);
  settings.effectsVolume = std::clamp(settings.effectsVolume, 0.0f, 1.0f);
  settings.maxChannels = std::max(settings.maxChannels, 1.0f);
}

void saveSettings(std::string_view path) {
  SettingsRegistry& registry = boundRegistry();
  writeSettingsFile(path, registry);
}

}  // namespace karvossa
