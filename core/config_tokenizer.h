// The token grammar shared by every text configuration file (settings.cfg, races.cfg, ships.cfg,
// asteroids.cfg, weapons.cfg), read line by line from any input stream the caller keeps alive.
//
// Tokens never span lines, except that next() takes further lines while it finds only blank space.
// Blank space is every byte that is at most 32 taken as a signed char, so bytes 128-255 are blank
// outside strings. An Error token (a character that starts no token, an unterminated string, a
// malformed number) does not move the cursor: a caller that meets one moves on itself, with
// readLine(). The typed "= value" readers never fail: a wrong token gives 0, an
// empty text, (0, 0, 0) or an unchanged list, and their list loops step over Error tokens.
// Numbers are converted with leadingInteger / leadingFloat (base/text_conversion.h), never the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "base/vector.h"

namespace karvossa {

// Only End is 0.
enum class TokenType : int {
  End = 0,
  Error = -1,
  Integer = 2,
  Real = 3,
  String = 4,
  Identifier = 5,
  Hash = 6,         // #
  Equals = 7,       // =
  OpenBrace = 9,    // {
  CloseBrace = 10,  // }
  OpenParen = 11,   // (
  CloseParen = 12,  // )
  Comma = 13,       // ,
};

// Integer, Real, String and Identifier set the text and End empties it; marks and Error keep the text
// of the previous token read into the same ConfigToken.
struct ConfigToken {
  TokenType type = TokenType::End;
  std::string text;
};

// "\n" becomes a line feed, "\t" a tab, a backslash and any other character that character; a
// backslash at the very end is dropped.
std::string unescapeText(std::string_view text);

class ConfigTokenizer {
 public:
  ConfigTokenizer() = default;
  explicit ConfigTokenizer(std::istream& input) { attach(input); }

  // Keeps the stream (not owned) and reads the first line.
  void attach(std::istream& input);
  // Replaces the current line (and whatever is left of it) by the next one, cursor at its start.
  // False at the end of input, where the line becomes empty.
  bool readLine();
  // Fills the token with the next one, taking further lines as needed; gives its type.
  TokenType next(ConfigToken& token);

  // "=" and a value: the leading integer (or real) of the value token's text whatever its type.
  // When the first token is not "=", 0 and that token is consumed.
  std::int32_t readInt();
  float readFloat();
  // "=" and a String or Identifier: its text; otherwise empty.
  std::string readString();
  // "=", an optional identifier ("C" in either case marks a colour in 0-255, scaled by 1/255), "{",
  // three values separated by "," and "}". Anything else gives (0, 0, 0).
  Vector3 readVector();
  // "=" and "{", then every Integer token up to "}" or the end is appended; other tokens pass.
  void readIntList(std::vector<std::int32_t>& list);
  // "=" and "{", then vectors "{x, y, z}" each with an optional "C" prefix, up to "}" or the end. A
  // vector that closes with fewer than three numbers is not appended and ends the whole list.
  void readVectorList(std::vector<Vector3>& list);

 private:
  // Moves the cursor one character on within the current line: the lists' way past an Error token.
  void skipCharacter();
  TokenType readNumber(ConfigToken& token);
  TokenType readQuoted(ConfigToken& token);
  // Reads a token, and when it is an identifier notes whether it is the colour prefix "C" and reads
  // the token after it.
  TokenType nextAfterColourPrefix(ConfigToken& token, bool& colour);

  std::istream* input_ = nullptr;
  std::string line_;
  std::size_t cursor_ = 0;
};

}  // namespace karvossa
