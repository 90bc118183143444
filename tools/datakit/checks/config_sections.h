// The names of the authored configuration files' blocks, checked against the names the game's readers ask for.
// The readers pass over a block of a name they do not know, and the game then flies with the defaults of the
// block meant (a gun without damage): the kit refuses such a file instead.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace karvossa {

// Checks the text of the file of that name (relative to the authored folder; files no reader takes by block
// names pass). A top-level block name the game does not read, or a weapon bias that ships.cfg's Weapons list
// does not take, throws std::runtime_error "<file>:<line>: ..." naming it.
void checkBlockNames(const std::string& fileName, std::string_view text);
// The same for every file of a set, by its name in the set.
void checkBlockNames(const std::map<std::string, std::vector<std::uint8_t>>& files);

}  // namespace karvossa
