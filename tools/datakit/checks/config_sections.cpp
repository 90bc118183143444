/*
 * Rejects a config file that uses a block name its reader would not know. The map overload passes
 * the bytes of each file as text to the other overload, which picks the name lists by file name
 * and skips files that have none. It then follows the braces line by line to tell which list a
 * name belongs to, and throws at the first unknown name with the file and line number.
 */
#include "tools/datakit/checks/config_sections.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "base/text_compare.h"
#include "core/config_tokenizer.h"
#include "weapons/weapon_specs.h"
#include "world/race.h"
#include "world/ship_type.h"
#include "world/weapon_catalog.h"

namespace karvossa {

namespace {

struct NameList {
  const char* kind;  // what the error calls a name of the list
  std::vector<std::string_view> names;

  bool holds(std::string_view name) const {
    // The readers ignore letter case.
    return std::any_of(names.begin(), names.end(), [&](std::string_view known) { return equalsNoCase(known, name); });
  }
};

// A file's block names as its reader takes them; the names come from the reader's own tables.
struct FileNames {
  const char* file;
  NameList blocks;           // at the top level
  const char* listKey = "";  // a key inside a block whose own braces hold one name of `list` a line
  NameList list = {"", {}};
};

template <class Range, class Name>
std::vector<std::string_view> namesOf(const Range& range, Name name) {
  // Stores views, not copies, so the name function must return text that outlives the list.
  std::vector<std::string_view> names;
  for (const auto& entry : range) names.emplace_back(name(entry));
  return names;
}

const char* itself(const char* name) { return name; }

const std::vector<FileNames>& checkedFiles() {
  static const std::vector<FileNames> files = {
      {"weapons.cfg", {"weapon section", namesOf(weaponSections(), [](const WeaponSection& s) { return s.name; })}},
      {"ships.cfg",
       {"ship type", namesOf(shipTypeTable, [](const ShipTypeRow& row) { return row.name; })},
       "Weapons",
       {"weapon bias", namesOf(kWeaponFamilies, [](const WeaponFamily& family) { return family.biasKey; })}},
      {"races.cfg", {"race", namesOf(kRaceNames, itself)}},
  };
  return files;
}

}  // namespace

void checkBlockNames(const std::string& fileName, std::string_view text) {
  const auto& files = checkedFiles();
  const auto checked = std::find_if(files.begin(), files.end(), [&](const FileNames& f) { return fileName == f.file; });
  if (checked == files.end()) return;
  std::istringstream lines{std::string(text)};
  int depth = 0;
  bool listNext = false;  // the line before named the list key
  bool inList = false;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::istringstream lineStream(line);
    ConfigTokenizer tokens(lineStream);
    ConfigToken token;
    const TokenType kind = tokens.next(token);
    // The flag lasts for one line: only a brace at the start of the very next line opens the list,
    // and even a blank line between them clears it.
    const bool listOpens = std::exchange(listNext, false);
    if (kind == TokenType::OpenBrace) {
      inList = listOpens;
      ++depth;
    } else if (kind == TokenType::CloseBrace) {
      inList = false;
      // A surplus closing brace leaves the depth at 0, so the names after it are still checked as
      // blocks.
      depth = std::max(depth - 1, 0);
    } else if (kind == TokenType::Identifier) {
      // Keys inside a block but outside its list get no name list and pass unchecked.
      const NameList* names = depth == 0 ? &checked->blocks : inList ? &checked->list : nullptr;
      if (names && !names->holds(token.text)) {
        throw std::runtime_error(fileName + ":" + std::to_string(number) + ": the game reads no " + names->kind +
                                 " named " + token.text);
      }
      // In ships.cfg, Weapons inside a ship block sets the flag, the brace on the next line opens
      // the list at depth 2, and the names there are checked as weapon biases.
      listNext = depth == 1 && equalsNoCase(token.text, checked->listKey);
    }
  }
}

void checkBlockNames(const std::map<std::string, std::vector<std::uint8_t>>& files) {
  for (const auto& [name, bytes] : files) {
    checkBlockNames(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
}

}  // namespace karvossa
