#include "core/config_tokenizer.h"

#include "base/text_compare.h"
#include "base/text_conversion.h"

namespace karvossa {

namespace {

// The single-precision 1/255 that turns a colour component of 0-255 into 0-1.
constexpr float kColourScale = 0.003921569f;

// Signed, so bytes 128-255 count as blank along with the control characters and the space.
bool isBlank(char c) { return static_cast<signed char>(c) <= 32; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool continuesIdentifier(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '.'; }

TokenType markType(char c) {
  static constexpr std::string_view kMarks = "#={}(),";
  static constexpr TokenType kTypes[] = {TokenType::Hash,       TokenType::Equals,    TokenType::OpenBrace,
                                         TokenType::CloseBrace, TokenType::OpenParen, TokenType::CloseParen,
                                         TokenType::Comma};
  const std::size_t at = kMarks.find(c);
  return at == std::string_view::npos ? TokenType::Error : kTypes[at];
}

}  // namespace

std::string unescapeText(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\') {
      plain += text[at];
      continue;
    }
    if (++at == text.size()) break;
    const char escaped = text[at];
    plain += escaped == 'n' ? '\n' : (escaped == 't' ? '\t' : escaped);
  }
  return plain;
}

void ConfigTokenizer::attach(std::istream& input) {
  input_ = &input;
  readLine();
}

bool ConfigTokenizer::readLine() {
  cursor_ = 0;
  if (input_ == nullptr || !std::getline(*input_, line_)) {
    line_.clear();
    return false;
  }
  // A file written with CR LF line ends reads the same.
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  return true;
}

void ConfigTokenizer::skipCharacter() {
  if (cursor_ < line_.size()) ++cursor_;
}

TokenType ConfigTokenizer::next(ConfigToken& token) {
  token.type = TokenType::Error;
  for (;;) {
    while (cursor_ < line_.size() && isBlank(line_[cursor_])) ++cursor_;
    if (cursor_ < line_.size()) break;
    if (!readLine()) {
      token.type = TokenType::End;
      token.text.clear();
      return token.type;
    }
  }

  const char c = line_[cursor_];
  if (isLetter(c) || c == '_') {
    std::size_t end = cursor_ + 1;
    while (end < line_.size() && continuesIdentifier(line_[end])) ++end;
    token.type = TokenType::Identifier;
    token.text.assign(line_, cursor_, end - cursor_);
    cursor_ = end;
  } else if (c == '"') {
    readQuoted(token);
  } else if (isDigit(c) || c == '-' || c == '+' || c == '.') {
    readNumber(token);
  } else {
    token.type = markType(c);
    if (token.type != TokenType::Error) ++cursor_;
  }
  return token.type;
}

TokenType ConfigTokenizer::readQuoted(ConfigToken& token) {
  std::size_t at = cursor_ + 1;
  while (at < line_.size() && line_[at] != '"') at += line_[at] == '\\' ? 2 : 1;
  if (at >= line_.size()) return token.type = TokenType::Error;
  token.type = TokenType::String;
  token.text = unescapeText(std::string_view(line_).substr(cursor_ + 1, at - cursor_ - 1));
  cursor_ = at + 1;
  return token.type;
}

// The scan is deliberately loose: the character after a sign, a point or an exponent marker is
// taken whatever it is ("3.x" is a Real), and only the character behind the number is checked.
TokenType ConfigTokenizer::readNumber(ConfigToken& token) {
  const std::size_t size = line_.size();
  std::size_t at = cursor_;
  if (line_[at] == '-' || line_[at] == '+') {
    if (++at == size) return token.type = TokenType::Error;
  }
  const auto takeOneThenDigits = [&] {
    ++at;
    while (at < size && isDigit(line_[at])) ++at;
  };
  takeOneThenDigits();

  bool real = false;
  if (at < size && line_[at] == '.') {
    real = true;
    ++at;
    if (at < size) takeOneThenDigits();
  }
  if (at < size && (line_[at] == 'E' || line_[at] == 'e')) {
    real = true;
    ++at;
    if (at < size && (line_[at] == '-' || line_[at] == '+')) ++at;
    if (at < size) takeOneThenDigits();
  }
  if (at < size && continuesIdentifier(line_[at])) return token.type = TokenType::Error;

  token.type = real ? TokenType::Real : TokenType::Integer;
  token.text.assign(line_, cursor_, at - cursor_);
  cursor_ = at;
  return token.type;
}

std::int32_t ConfigTokenizer::readInt() {
  ConfigToken token;
  if (next(token) != TokenType::Equals) return 0;
  next(token);
  return leadingInteger(token.text);
}

float ConfigTokenizer::readFloat() {
  ConfigToken token;
  if (next(token) != TokenType::Equals) return 0;
  next(token);
  return leadingFloat(token.text);
}

std::string ConfigTokenizer::readString() {
  ConfigToken token;
  if (next(token) != TokenType::Equals) return {};
  const TokenType type = next(token);
  if (type != TokenType::String && type != TokenType::Identifier) return {};
  return token.text;
}

TokenType ConfigTokenizer::nextAfterColourPrefix(ConfigToken& token, bool& colour) {
  colour = false;
  TokenType type = next(token);
  if (type == TokenType::Identifier) {
    colour = equalsNoCase(token.text, "C");
    type = next(token);
  }
  return type;
}

Vector3 ConfigTokenizer::readVector() {
  ConfigToken token;
  if (next(token) != TokenType::Equals) return {};
  bool colour = false;
  if (nextAfterColourPrefix(token, colour) != TokenType::OpenBrace) return {};
  Vector3 vector;
  for (int i = 0; i < 3; ++i) {
    next(token);
    vector[i] = leadingFloat(token.text);
    const TokenType separator = i < 2 ? TokenType::Comma : TokenType::CloseBrace;
    if (next(token) != separator) return {};
  }
  return colour ? vector * kColourScale : vector;
}

void ConfigTokenizer::readIntList(std::vector<std::int32_t>& list) {
  ConfigToken token;
  if (next(token) != TokenType::Equals || next(token) != TokenType::OpenBrace) return;
  for (;;) {
    const TokenType type = next(token);
    if (type == TokenType::CloseBrace || type == TokenType::End) return;
    if (type == TokenType::Integer) list.push_back(leadingInteger(token.text));
    if (type == TokenType::Error) skipCharacter();
  }
}

void ConfigTokenizer::readVectorList(std::vector<Vector3>& list) {
  ConfigToken token;
  if (next(token) != TokenType::Equals || next(token) != TokenType::OpenBrace) return;
  for (;;) {
    bool colour = false;
    TokenType type = nextAfterColourPrefix(token, colour);
    if (type == TokenType::OpenBrace) {
      Vector3 vector;
      int count = 0;
      while (count < 3) {
        type = next(token);
        if (type == TokenType::Integer || type == TokenType::Real) {
          vector[count++] = leadingFloat(token.text);
        } else if (type == TokenType::CloseBrace || type == TokenType::End) {
          break;
        } else if (type == TokenType::Error) {
          skipCharacter();
        }
      }
      if (count == 3) {
        next(token);  // the vector's closing brace, whatever stands there
        list.push_back(colour ? vector * kColourScale : vector);
        continue;
      }
    }
    if (type == TokenType::CloseBrace || type == TokenType::End) return;
    if (type == TokenType::Error) skipCharacter();
  }
}

}  // namespace karvossa
