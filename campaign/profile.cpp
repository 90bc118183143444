/*
 * Creates, loads, saves and deletes the profile folders, each with a player.dat and the control
 * bindings. The global profile is active while its name is not empty, and save refuses to write
 * without one. Causes of failure travel in errno, so each is read before another call can
 * overwrite it, and failed saves are passed on through profileSaveFailed when that is set.
 */
#include "campaign/profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/global_order.h"
#include "campaign/email_templates.h"
#include "campaign/player_file.h"
#include "core/directory_iterator.h"
#include "core/file_paths.h"
#include "core/file_replacement.h"
#include "core/log.h"
#include "core/stdio_file.h"

namespace karvossa {

// The priority fixes when this global is constructed relative to those in other source files, an
// order the language otherwise leaves open.
[[gnu::init_priority(global_order::kCampaign)]] Profile profile;

void (*profileSaveFailed)(const std::string& file, const std::string& reason, std::string_view consequence) = nullptr;

namespace {

constexpr const char* kPlayersFolder = "Players/";
constexpr const char* kPlayerFileName = "player.dat";
constexpr std::uint32_t kPrisonerNumberRange = 260000000;

// After a failed controls save, while errno still holds its cause.
void tellControlsNotSaved(const std::string& folder, std::string_view consequence) {
  if (profileSaveFailed) profileSaveFailed(folder + Controls::kFileName, std::strerror(errno), consequence);
}

// The folder without its final separator, so that lstat sees what the name itself is.
std::string withoutFinalSeparator(std::string_view folder) {
  // "Players/x//" becomes "Players/x"; the size test in the loop keeps a lone "/" whole.
  std::string path = toSlashes(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string withFinalSeparator(std::string_view folder) {
  std::string path = toSlashes(folder);
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

// Clearing the name is what makes isLoaded false. Fields such as debt, turn and folder keep their
// old values until startNew or load sets them.
void Profile::forgetActive() {
  name.clear();
  inbox.clear();
  lastSent.clear();
  schedule.clear();
  controls_.clearBindings();
}

bool Profile::create(const std::string& playerName) {
  Random clockSeeded;
  clockSeeded.seedFromTime();
  return create(playerName, clockSeeded.state());
}

// The order matters: startNew draws from the generator, and scheduleEmails needs the new turn and
// debt, the loaded templates and the empty lastSent left by forgetActive.
bool Profile::create(const std::string& playerName, std::uint32_t randomState) {
  forgetActive();
  random.setState(randomState);
  startNew(playerName);
  controls_.loadDefaults();
  loadEmailTemplates();
  scheduleEmails();
  return save();
}

void Profile::startNew(const std::string& playerName) {
  name = playerName;
  debt = kStartingDebt;
  turn = 1;
  chosenShipClass = -1;
  selectedOffer = -1;
  flags = 0;
  ownRecord = PilotRecord{};
  completedBattles.clear();
  offers.clear();  // a new profile starts without the previous one's offers

  std::uint32_t number = 0;
  // Draws again while anything at all stands at the path, so a new profile never takes over an
  // existing folder. The numbers drawn thus depend on the disk as well as on the generator's
  // state.
  do {
    number = random.next() % kPrisonerNumberRange;
    prisonerNumber = formatPrisonerNumber(number);
    folder = kPlayersFolder + prisonerNumber + "/";
  } while (pathKind(withoutFinalSeparator(folder)) != NoEntry);

  // The set starts with the player's own number, so he and the squad pilots all get different
  // ones; insert reports false for a repeated number and forces another draw.
  std::set<std::uint32_t> used = {number};
  for (SquadPilotRecord& pilot : squadPilots) {
    do {
      pilot.number = random.next() % kPrisonerNumberRange;
    } while (!used.insert(pilot.number).second);
    pilot.record = PilotRecord{};
  }
}

bool Profile::load(const std::string& profileFolder) {
  log.info() << "Loading player \"" << profileFolder << "\"\n";
  loadEmailTemplates();
  const std::string loadFolder = withFinalSeparator(profileFolder);
  const std::string path = loadFolder + kPlayerFileName;
  std::vector<std::uint8_t> bytes;
  StdioFile file;
  if (!file.open(path) || !file.readWhole(bytes, kMaxPlayerFileBytes)) {
    // Copied at once, since logging may change errno. A missing file is no error worth a log line,
    // but still makes load fail.
    const int cause = errno;
    if (cause != ENOENT) {
      log.error() << "Could not read player file \"" << path << "\": " << readFailure(cause, kMaxPlayerFileBytes)
                  << std::endl;
    }
    controls_.loadForProfile(loadFolder);
    return false;
  }
  if (!decodePlayerFile(bytes, *this)) {
    log.error() << "Player file is wrong version or invalid." << std::endl;
    forgetActive();
    return false;
  }
  // The folder is not part of player.dat. Setting it only after a good decode keeps a failed load
  // from pointing at a folder that was not loaded.
  folder = loadFolder;
  controls_.loadForProfile(folder);
  return true;
}

bool Profile::save(std::string_view consequence) {
  if (!isLoaded()) return false;
  const std::string path = folder + kPlayerFileName;
  // A folder that cannot be made is the reason itself: a write into it would only find no such folder.
  std::string reason;
  if (!createDirectory(withoutFinalSeparator(folder), true)) {
    reason = std::string("Cannot make its folder: ") + std::strerror(errno);
  } else if (!replaceFile(path, encodePlayerFile(*this))) {
    reason = std::strerror(errno);
  }
  // An empty reason stands for success, so each failing branch above must set one.
  const bool written = reason.empty();
  if (!written) {
    log.error() << "Could not write player file \"" << path << "\": " << reason << std::endl;
    if (profileSaveFailed) profileSaveFailed(path, reason, consequence);
  }
  // One notice a save: a controls.dat that fails beside player.dat fails for the same cause.
  if (!controls_.saveForProfile(folder) && written) tellControlsNotSaved(folder, consequence);
  return written;
}

void Profile::close() { forgetActive(); }

void Profile::saveControls() {
  if (!controls_.saveForProfile(folder, Controls::Always)) tellControlsNotSaved(folder, {});
}

void Profile::loadControls() { controls_.loadForProfile(folder); }

bool Profile::markIntroStoryShown() {
  const bool wasShown = introStoryShown();
  flags |= IntroStoryShown;
  return !wasShown;
}

std::string saveFailureText(const std::string& file, const std::string& reason, std::string_view consequence) {
  std::string text = "Could not save " + file + ":\n" + reason;
  if (!consequence.empty()) text.append("\n").append(consequence);
  return text;
}

std::string readProfileName(std::string_view profileFolder) {
  StdioFile file;
  if (!file.open(joinPath(profileFolder, kPlayerFileName))) return "";
  // The size is tested before anything is read. No system call has failed here, so errno is set by
  // hand for the caller.
  if (file.size() > kMaxPlayerFileBytes) {
    errno = EFBIG;
    return "";
  }
  std::string name = decodeProfileName(file);
  if (name.empty()) errno = EINVAL;
  return name;
}

std::string formatPrisonerNumber(std::uint32_t value) {
  char text[16];
  // The first four parts use up the factors 100, 26, 10 and 10000, whose product is 260,000,000,
  // so different values below that range give different texts; the last two characters are derived
  // extras. 123456789 gives "89J3-4748-9Y".
  std::snprintf(text, sizeof text, "%02u%c%u-%04u-%u%c", value % 100, static_cast<int>('A' + (value / 100) % 26),
                (value / 2600) % 10, (value / 26000) % 10000, (value / 7919) % 10,
                static_cast<int>('A' + (value / 79190) % 26));
  return text;
}

bool deleteProfileFolder(std::string_view profileFolder) {
  const std::string path = withoutFinalSeparator(profileFolder);
  const std::string_view players = kPlayersFolder;
  // Something must follow "Players/", so the players' folder itself is refused. The child test
  // then rejects "Players/..", which would name the parent, and any deeper path.
  if (path.size() <= players.size() || path.compare(0, players.size(), players) != 0) return false;
  const std::string child = path.substr(players.size());
  if (child == "." || child == ".." || child.find('/') != std::string::npos) return false;
  struct stat info {};
  // lstat describes a link itself and not its target, so a link to a folder fails the directory
  // test.
  if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return removeDirectory(path, FileEntry);
}

}  // namespace karvossa
