/*
 * Builds the player's manual as one HTML page by alternating fixed blocks of prose with sections
 * generated from data. addPlayerManual reads ships.cfg, readShipSheets turns it into a list of
 * sheets, and writePlayerManual joins the pieces, with the default controls filling the bindings
 * table. The fixed blocks depend on their order: the first opens the page's elements, the last
 * closes them, and section numbers are typed into the text.
 */
#include "tools/datakit/content/player_manual.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/datakit/content/control_captions.h"
#include "tools/datakit/content/data_set.h"
#include "tools/datakit/content/default_controls.h"

namespace karvossa {

namespace {

// Carriage returns count as blanks, so files with Windows line ends read the same. The early
// return for a blank line is needed because substr throws when its start is npos.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Works on one character at a time, so the ampersand of a replacement is not escaped again. Quotes
// pass through unchanged: the result fits text between tags, not attribute values.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// Rounds to the given number of decimals, none by default, so 85.94 is printed as 86. The buffer
// bounds the output, and snprintf cuts a longer number short.
std::string figure(float value, int decimals = 0) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  return text;
}

// Puts each name in its own key box with a space between them; an empty list gives an empty
// string.
std::string keys(const std::vector<std::string>& names) {
  std::string out;
  // Appended piece by piece: GCC 12 warns of an overlap inside operator+ of a literal and a string (-Wrestrict).
  for (size_t i = 0; i < names.size(); ++i)
    out.append(i ? " " : "").append("<kbd>").append(escaped(names[i])).append("</kbd>");
  return out;
}

// Searching backwards from position 0 can only match at the start, which makes this a prefix test.
// The added dot keeps a race from matching a longer name that merely begins the same way.
bool isRace(const ShipSheet& ship, const std::string& race) { return ship.table.rfind(race + ".", 0) == 0; }

// Earth's types are the squadron's fighters and the carrier they fly from.
bool isEarthFighter(const ShipSheet& ship) { return isRace(ship, "Earth") && ship.table != "Earth.Varorove"; }

// Sections 1 and 2, with the style sheet and the table of contents. Each contents link needs a
// matching id further on; those for controls and ships are written by writeControls and
// writeShips. The page declares itself as ASCII, so text added here should stay within it. The
// main element stays open for the pieces that follow.
constexpr const char* kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="us-ascii">
<title>Karvossa - Prisoner's Manual</title>
<style>
body { background: #0b0e14; color: #c9cfdb; font: 15px/1.55 "DejaVu Sans", sans-serif; margin: 0; }
main { max-width: 860px; margin: 0 auto; padding: 24px 32px 64px; }
h1 { color: #e4e8f2; letter-spacing: 0.12em; font-size: 34px; margin: 24px 0 4px; }
h2 { color: #8c9ff0; border-bottom: 1px solid #2b3350; padding-bottom: 4px; margin-top: 40px; }
h3 { color: #dfe3ee; margin-bottom: 4px; }
p.lead { color: #8e97aa; margin-top: 0; }
a { color: #9fb0f5; }
table { border-collapse: collapse; width: 100%; margin: 12px 0; }
th, td { text-align: left; padding: 5px 10px; border-bottom: 1px solid #1f2538; vertical-align: top; }
th { color: #8c9ff0; font-weight: bold; }
kbd { background: #1a1f2e; border: 1px solid #56617f; border-radius: 4px; padding: 1px 6px; font: 13px "DejaVu Sans Mono", monospace; color: #f0f2f8; }
.note { background: #121826; border-left: 3px solid #707fc4; padding: 8px 14px; margin: 14px 0; }
nav ol { columns: 2; color: #8e97aa; }
</style>
</head>
<body>
<main>
<h1>KARVOSSA</h1>
<p class="lead">Prisoner's manual. Issued to every inmate of the penal squadron aboard the UED Varorove.</p>
<nav><ol>
<li><a href="#situation">Your situation</a></li>
<li><a href="#start">First steps</a></li>
<li><a href="#controls">Controls</a></li>
<li><a href="#flying">Flying and fighting</a></li>
<li><a href="#pad">The PAD</a></li>
<li><a href="#campaign">The campaign</a></li>
<li><a href="#ships">Ships</a></li>
<li><a href="#weapons">Weapons</a></li>
<li><a href="#settings">Settings</a></li>
<li><a href="#files">Your files</a></li>
</ol></nav>

<h2 id="situation">1. Your situation</h2>
<p>You have been found guilty of crimes against the United Earth, and your sentence is a debt of
$500,000,000. You will not pay it in money. You will pay it by flying for the penal squadron of the fleet
carrier Varorove, against the most dangerous ships of the three alien races Earth is at war with.</p>
<p>Between battles you sit in your cell. Your PAD, a hand-held terminal, is your only window: it carries your
orders, your mail, the squadron's archive and the passing weeks. Battles won take rewards off the debt, though
not every battle pays.</p>

<h2 id="start">2. First steps</h2>
<ol>
<li><b>Choose a prisoner.</b> The first screen lists the prisoner profiles on this computer. Choose
<b>New</b>, type a name and accept it; the new prisoner gets a number and a folder of his own. Select an
existing profile to carry on where it left off, or <b>Delete</b> one you are done with.</li>
<li><b>The story.</b> A new prisoner first wakes from stasis and hears how he came to be here. Click or press a
key to move on after each line. <kbd>Escape</kbd> skips the story.</li>
<li><b>The main menu.</b> <b>Start</b> (or <b>Continue</b>) takes you to your cell and your PAD.
<b>Profile</b> changes prisoner, <b>Settings</b> opens the video, audio and control settings,
<b>Manual</b> opens this page and <b>Exit</b> leaves the game. In flight, <kbd>Escape</kbd> pauses the battle;
the pause menu's <b>Reference</b> shows the controls at a glance.</li>
<li><b>Your first week.</b> Read your mail, then press <b>Next Week</b> until a battle is due. When the alert
lamp over the cell door burns, choose your ship and press <b>Fly Mission</b>.</li>
</ol>
)";

// Sections 4 to 6, placed between the generated controls and ships. The rules told here are plain
// prose and not derived from game data, so a change in how the game behaves has to be carried over
// by hand.
constexpr const char* kFlying = R"(
<h2 id="flying">4. Flying and fighting</h2>
<h3>Launch and return</h3>
<p>Every battle begins in the Varorove's launch bays: the autopilot flies your squad out and hands you the
controls once you are clear. Stay near the carrier: after a victory she comes back for her squads. The battle
is over when the last enemy breaks up, or when you are shot down.</p>
<h3>Moving</h3>
<p>With mouse flight on, the mouse steers: move it to turn and pitch. The throttle sets a target speed that the
engines hold; <b>Full stop</b> drops it to nothing. <b>Boost</b> gives a short burst of speed and a sharper
turn; it needs a few seconds to recharge before it works again. Roll to line up with a target that crosses your
path. The look keys turn your view without turning the ship; <b>Look behind</b> shows what is on your tail.</p>
<h3>Targets</h3>
<p>The HUD brackets the ship you are aiming at. <b>Lock target</b> keeps it selected until it is destroyed or you
lock again. Against anything that moves, aim at the lead marker ahead of the target, not at the target itself:
that is where your shots and the ship will meet. The radar shows friends and enemies around you; nearby mines
get markers of their own.</p>
<h3>Damage</h3>
<p>Your health gauge shows what is left of your hull. Scraping a warship's hull drains your own, whatever
fighter you fly, from your first battle on: against a big ship, turn away before you touch it and come round
again. Damaged ships trail smoke; a dying ship breaks up with explosions that hurt whatever is close, so do not
follow your kill in. If your fighter is destroyed, your escape pod is recovered after the battle and you are
revived in the infirmary. The debt stays where it was.</p>
<h3>Your squad</h3>
<p>Your wingmen fight as well as the pilot they fly with. If you hang back or hit little, your squad suffers for
it: its pilots hit less and are hit harder. Go in with them from the start.</p>

<h2 id="pad">5. The PAD</h2>
<p>The PAD shows a home page with the week and your debt, and these pages:</p>
<table>
<tr><th>Page</th><th>What it holds</th></tr>
<tr><td>Emails</td><td>Your inbox. Unread mail is marked. Some mail offers replies: a reply can cost you or earn
you money, and says so. Answer in a quiet week and the answer comes the next week; answer on a battle week and
it comes as soon as the battle is over (after the Final, with the next week).</td></tr>
<tr><td>Archive</td><td>The squadron's documents: ship class sheets, race dossiers, prison regulations and war
reports. Worth reading before you meet a new enemy.</td></tr>
<tr><td>Mission</td><td>On a battle week: the battle your squad must fly and its briefing. Battles are
compulsory.</td></tr>
<tr><td>Ship</td><td>On a battle week: the fighter you will fly, with its speed, handling and armour ratings.
Greyed-out slots show ships you cannot choose for this battle.</td></tr>
</table>
<p><b>Next Week</b> (bottom right) lets a quiet week go by. On a battle week the button reads <b>Fly
Mission</b> and launches the battle once a ship is chosen. Neither works while a mail is open or unread: open
every mail first.</p>

<h2 id="campaign">6. The campaign</h2>
<p>The war goes on week by week. Most weeks are quiet; on battle weeks your squad is sent out. A battle won
with every enemy destroyed brings a harder one on the next battle week; until then the same battle waits for
you. After a win the results screen ranks the ten pilots of the squad by score
and, for a battle that pays, shows the reward taken off your debt. After a loss you are revived and the battle
is not paid; from the second time on, the loss screen tells you how often you have been brought back.
Winning the Final ends the campaign: no more battles are posted, and the Mission page says so. The weeks, the
mail and the archive go on.</p>
<div class="note">Mail does not wait: once the week has passed, its mail is gone and can no longer be
answered, so reply before you press Next Week or Fly Mission.</div>
)";

// Sections 8 to 10. It has to come last, as it closes the elements opened in kHead. The weapon
// notes, such as the two seconds of overheating, are typed in and do not follow ships.cfg.
constexpr const char* kWeapons = R"(
<h2 id="weapons">8. Weapons</h2>
<h3>Your fighter</h3>
<p><b>Fire</b> uses your fighter's guns; <b>Special</b> its special weapon or device. What a fighter carries
depends on its class:</p>
<table>
<tr><th>Weapon</th><th>How it works</th></tr>
<tr><td>Bolt guns</td><td>Straight, quick bolts; full damage for most of their flight, less at the far end of
their reach. Paired guns fire alternately at twice the rate.</td></tr>
<tr><td>Machine gun</td><td>Fires far faster than any bolt gun and overheats: when it does, it stops for two
seconds. Fire in bursts.</td></tr>
<tr><td>Persuader</td><td>A heavy photon cannon that needs time to recharge between shots.</td></tr>
<tr><td>Disruptor</td><td>A special gun with slow, hard-hitting shots.</td></tr>
<tr><td>Missiles</td><td>Guided missiles in salvos from a small store: they steer after their target.</td></tr>
<tr><td>Mines</td><td>Dropped behind you; they drift to a stop, arm after a few seconds and wait.</td></tr>
<tr><td>Beam</td><td>A continuous ray for as long as you hold fire, cut when you let go.</td></tr>
<tr><td>Devices</td><td>Some fighters carry a device as well: a ram shield at the bow, an energy shield, a
short teleport or repair drones (see the ships below).</td></tr>
</table>
<h3>What the enemy fires</h3>
<p>The large ships' turrets aim for themselves and lead their targets. Learn their colours:</p>
<table>
<tr><th>Race</th><th>Their fire</th></tr>
<tr><td>Earth</td><td>Yellow tracers and shell bursts (your own side, and the pirates).</td></tr>
<tr><td>RizoRar</td><td>Amber-orange plasma, often in quick volleys.</td></tr>
<tr><td>Duzevadod</td><td>Cold blue-white plasma and heavy beams down their spines.</td></tr>
<tr><td>Zurozaver</td><td>Thin cyan and magenta beams that sweep across their arc.</td></tr>
</table>
<p>Mines of every race show on the HUD. Explosive and cluster mines go off when you come close, timed mines when
their time is up, and freeze mines hold a ship where it is for a few seconds. Homing shots turn after you:
turn hard across their path. A blue blast switches off the weapons of every ship it catches for a moment.</p>

<h2 id="settings">9. Settings</h2>
<table>
<tr><th>Screen</th><th>Entries</th></tr>
<tr><td>Video</td><td>Resolution, Fullscreen, Frame Sync (no tearing, at some cost in frame rate), Texture
filter, Level of Detail, Bump Mapping, Smoke Effects and Outside View Lag (how loosely the chase view
follows).</td></tr>
<tr><td>Audio</td><td>Effects volume, Music volume, the sound Device, No default music (battle music only from
your own Music folder) and Shuffle music.</td></tr>
<tr><td>Controls</td><td>Every flight action with its bindings. Choose an action, then press the key, button or
move the axis you want for it; <kbd>Escape</kbd> cancels. <b>Defaults</b> restores the bindings this manual
lists.</td></tr>
<tr><td>Devices</td><td>Input Device (mouse or joystick), Sensitivity and Invert y-axis.</td></tr>
</table>
<p><b>Accept</b> keeps your changes, <b>Cancel</b> throws them away.</p>

<h2 id="files">10. Your files</h2>
<p>The game keeps everything in its working folder: <code>settings.cfg</code> (the settings),
<code>run.log</code> (what happened in the last run), <code>Players/</code> (one folder per prisoner, with
his save and his controls) and the screenshots <code>ScreenShot1.bmp</code>, <code>ScreenShot2.bmp</code>
and on. Put your own <code>.ogg</code> tracks in a <code>Music</code> folder there to hear them in battle.</p>
</main>
</body>
</html>
)";

// Writes section 3 from the bindings it is given, so the table follows the controls data without
// edits here.
void writeControls(std::ostringstream& out, const ControlsFile& controls) {
  out << "\n<h2 id=\"controls\">3. Controls</h2>\n"
      << "<p>The bindings every new prisoner starts with. All flight controls can be changed under "
      << "<b>Settings</b>, <b>Controls</b>; <b>Reference</b> on the pause menu shows the default bindings over the "
         "game.</p>\n"
      << "<table>\n<tr><th>Action</th><th>Inputs</th></tr>\n";
  for (const ControlLine& line : describeControls(controls)) {
    out << "<tr><td>" << escaped(line.caption) << "</td><td>" << keys(line.forward);
    // A two-way action lists its opposite direction after a slash; an action without one has an
    // empty back list and gets no slash.
    if (!line.back.empty()) out << " / " << keys(line.back);
    out << "</td></tr>\n";
  }
  out << "</table>\n";
  // The sentence appears only when the given controls have mouse flight switched on.
  if (controls.mouseFlight) out << "<p>Mouse flight is on: moving the mouse turns and pitches the ship.</p>\n";
  out << "<h3>Keys that always work</h3>\n<table>\n";
  // These texts go into the page as they stand, unlike the captions above, so they must already be
  // valid as HTML.
  for (const FixedKey& key : fixedKeys())
    out << "<tr><td><kbd>" << key.key << "</kbd></td><td>" << key.effect << "</td></tr>\n";
  out << "</table>\n<p><kbd>Escape</kbd> during a battle pauses it and opens the pause menu; in the menus it backs "
      << "out of the screen. <kbd>F1</kbd> works once the launch is over.</p>\n";
}

// Writes section 7 in several passes over the same list: the fighters' table, Earth's remaining
// ships, then one list for each alien race. Within a group ships keep the order of the input. A
// ship whose table name has none of the four race prefixes appears nowhere.
void writeShips(std::ostringstream& out, const std::vector<ShipSheet>& ships) {
  out << "\n<h2 id=\"ships\">7. Ships</h2>\n<h3>Earth's fighters</h3>\n"
      << "<p>Speeds are in units a second, turns in degrees a second, hull in points of damage.</p>\n"
      << "<table>\n<tr><th>Fighter</th><th>Speed</th><th>Boost</th><th>Turn</th><th>Hull</th><th>Notes</th></tr>\n";
  for (const ShipSheet& ship : ships) {
    if (!isEarthFighter(ship)) continue;
    // A boost speed of 0 means the ship has no boost and prints as none. Turn rates are stored in
    // radians a second and multiplied by 57.2958 for degrees: 1.5 becomes 86.
    out << "<tr><td><b>" << escaped(ship.name) << "</b></td><td>" << figure(ship.speedMax) << "</td><td>"
        << (ship.boostSpeedMax > 0 ? figure(ship.boostSpeedMax) : "none") << "</td><td>"
        << figure(ship.turnMax * 57.2958f) << "</td><td>" << figure(ship.health) << "</td><td>"
        << escaped(ship.description) << "</td></tr>\n";
  }
  out << "</table>\n";
  // Earth ships kept out of the fighters' table get a paragraph of name and description here,
  // without figures.
  for (const ShipSheet& ship : ships) {
    if (isRace(ship, "Earth") && !isEarthFighter(ship))
      out << "<p><b>" << escaped(ship.name) << "</b>: " << escaped(ship.description) << "</p>\n";
  }
  // table is the prefix used to pick the ships, while title and look are text for the page.
  struct Race {
    const char* table;
    const char* title;
    const char* look;
  };
  // Give the prefix as it stands in ships.cfg but without the dot, which isRace adds. Title and
  // look are written without escaping.
  const Race races[] = {
      {"RizoRar", "The RizoRar",
       "Organic, insect-like hulls in crimson and amber: segmented carapaces and curved prows."},
      {"Duzevadod", "The Duzevadod", "Heavy slabs and wedges of dark bronze and gunmetal, thick armour, few windows."},
      {"Zurozaver", "The Zurozaver", "Crystal: faceted prisms, spires and rings in pale teal and violet."},
  };
  for (const Race& race : races) {
    out << "<h3>" << race.title << "</h3>\n<p>" << race.look << "</p>\n<ul>\n";
    for (const ShipSheet& ship : ships) {
      if (!isRace(ship, race.table)) continue;
      // The hull figure follows the description directly, so the description should end with its
      // own full stop.
      out << "<li><b>" << escaped(ship.name) << "</b>: " << escaped(ship.description) << " Hull " << figure(ship.health)
          << ".</li>\n";
    }
    out << "</ul>\n";
  }
}

}  // namespace

// Reads the file line by line. At the top level a line of text names a ship's table and the
// comment lines directly above it become its description; the braces after it hold key = value
// lines. Unknown keys are ignored, and fields not given keep the defaults of ShipSheet.
std::vector<ShipSheet> readShipSheets(const std::string& text) {
  std::vector<ShipSheet> ships;
  std::istringstream lines(text);
  std::string line;
  std::string comment;
  // Counts open braces: 0 is between tables, 1 is directly inside a ship, and more is a nested
  // block.
  int depth = 0;
  while (std::getline(lines, line)) {
    // Trimming first makes indentation irrelevant and lets the brace tests below compare whole
    // lines.
    line = trimmed(line);
    if (line.rfind("#", 0) == 0) {
      // Consecutive comment lines are joined with a space, so "# Fast." and "# Fragile." give
      // "Fast. Fragile." Comments inside a block are notes for whoever edits the file and do not
      // reach the manual.
      if (depth == 0) comment.append(comment.empty() ? "" : " ").append(trimmed(line.substr(1)));
      continue;
    }
    // A brace counts only when alone on its line. One placed after the table name would become
    // part of the name and leave the depth unchanged.
    if (line == "{") {
      ++depth;
      continue;
    }
    if (line == "}") {
      // Stopping at 0 keeps a surplus closing brace from making the depth negative, which would
      // hide the ships that follow it.
      depth = depth > 0 ? depth - 1 : 0;
      continue;
    }
    if (depth == 0) {
      if (line.empty()) {
        // A blank line drops the comment gathered so far, so a general remark set apart from a
        // table does not become the next ship's description.
        comment.clear();
      } else {
        // The sheet joins the list as soon as its name is read; the keys that follow are written
        // into the last element. The comment is then cleared so that the next ship cannot inherit
        // it.
        ShipSheet ship;
        ship.table = line;
        ship.description = comment;
        ships.push_back(ship);
        comment.clear();
      }
      continue;
    }
    const size_t equals = line.find('=');
    // Only keys directly inside a ship count, so a Health in a nested block cannot overwrite the
    // hull. The test for an empty list covers a block that comes before any name, where back()
    // would have no element to return.
    if (ships.empty() || depth != 1 || equals == std::string::npos) continue;
    const std::string key = trimmed(line.substr(0, equals));
    // The split is at the first equals sign, so the value may contain others.
    std::string value = trimmed(line.substr(equals + 1));
    ShipSheet& ship = ships.back();
    if (key == "Name") {
      // Removes one surrounding pair of quotes. The length test matters for a value that is a
      // single quote mark, which is both its first and last character.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      ship.name = value;
      continue;
    }
    // Text that does not begin with a number gives 0, and anything after the number is ignored.
    // For BoostSpeedMax, 0 then reads as no boost.
    const float number = std::strtof(value.c_str(), nullptr);
    if (key == "SpeedMax") ship.speedMax = number;
    if (key == "BoostSpeedMax") ship.boostSpeedMax = number;
    if (key == "TurnMax") ship.turnMax = number;
    if (key == "Health") ship.health = number;
  }
  return ships;
}

// The order follows the printed section numbers: 1 and 2, controls 3, flying to campaign 4 to 6,
// ships 7, and weapons to files 8 to 10. A new section means renumbering the headings and
// extending the contents list in kHead.
std::string writePlayerManual(const ControlsFile& controls, const std::vector<ShipSheet>& ships) {
  std::ostringstream out;
  out << kHead;
  writeControls(out, controls);
  out << kFlying;
  writeShips(out, ships);
  out << kWeapons;
  return out.str();
}

// Adds the page as manual.html to the given folder. When ships.cfg cannot be opened it throws
// before adding anything, so no manual without ship data is left behind.
void addPlayerManual(DataSet& manualFolder, const std::string& authoredFolder) {
  const std::filesystem::path path = std::filesystem::path(authoredFolder) / "ships.cfg";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  // An empty file sets the fail flag on text, yet str() still returns an empty string, so the page
  // is written with no ships listed.
  text << in.rdbuf();
  manualFolder.addText("manual.html", writePlayerManual(defaultControls(), readShipSheets(text.str())));
}

}  // namespace karvossa
