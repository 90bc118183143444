/*
 * Feeds short texts to the tokenizer through string streams and compares what comes back with
 * tables of expected results. The first half drains whole inputs into token lists and pins down
 * how errors, line ends and escapes behave. The second half calls one typed reader on a fresh
 * tokenizer and then asks for the next token, because where a reader stops matters as much as the
 * value it returns. Token text is compared even for marks and errors, which leave the text of the
 * token before them in place.
 */
#include "core/config_tokenizer.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace karvossa {
namespace {

using T = TokenType;

// A plain copy of one result, so that whole lists can be compared with ==. The text takes part in
// the comparison for every type.
struct Token {
  TokenType type;
  std::string text;
  bool operator==(const Token&) const = default;
};

// googletest prints tokens through this operator when a comparison fails. The type appears as its
// number.
std::ostream& operator<<(std::ostream& out, const Token& token) {
  return out << static_cast<int>(token.type) << " '" << token.text << "'";
}

// Every token up to End; after an Error the rest of the line is dropped, as the settings reader does.
std::vector<Token> tokenize(const std::string& text) {
  // The tokenizer is attached to this stream and reads from it as it goes, so the stream has to
  // live as long as the tokenizer is used.
  std::istringstream input(text);
  ConfigTokenizer tokenizer(input);
  ConfigToken token;
  std::vector<Token> tokens;
  // Bounds the loop should End never come. The list then lacks its closing End and the comparison
  // fails instead of the test hanging.
  for (int guard = 0; guard < 100; ++guard) {
    const TokenType type = tokenizer.next(token);
    // The type is delivered twice, as the return value and in the token, and the two must agree.
    EXPECT_EQ(type, token.type);
    tokens.push_back({type, token.text});
    if (type == T::End) break;
    // An Error leaves the cursor in place, so without this call the same Error would come back
    // until the guard runs out.
    if (type == T::Error) tokenizer.readLine();
  }
  return tokens;
}

// The expected tokens include the final End, since tokenize() stores it before it stops. The name
// becomes part of the test name, so it may hold only letters, digits and underscores.
struct TokenCase {
  const char* name;
  std::string input;
  std::vector<Token> tokens;
};

class TokenTableTest : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenTableTest, GivesTheTokens) { EXPECT_EQ(tokenize(GetParam().input), GetParam().tokens); }

// Marks carry the text of the token before them, which is why Equals is listed with "Ren.Bump". An
// Error on the first token has empty text, as nothing came before it. Some literals are split
// after a hex escape because the escape would otherwise swallow a following c, d or e as another
// hex digit. In UnterminatedString the rest of the first line is dropped, and the lone quote after
// close then opens a second string without an end.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenTableTest,
    testing::Values(
        TokenCase{"KeyEqualsWord",
                  "Ren.Bump = yes",
                  {{T::Identifier, "Ren.Bump"}, {T::Equals, "Ren.Bump"}, {T::Identifier, "yes"}, {T::End, ""}}},
        TokenCase{"TabCarriageReturnAndHighByteAreBlank",
                  "a\tb\rc\xC8"
                  "d\x01"
                  "e",
                  {{T::Identifier, "a"},
                   {T::Identifier, "b"},
                   {T::Identifier, "c"},
                   {T::Identifier, "d"},
                   {T::Identifier, "e"},
                   {T::End, ""}}},
        TokenCase{"HighByteEndsIdentifierAndNumber",
                  "ab\xC8"
                  "cd 12\xFF",
                  {{T::Identifier, "ab"}, {T::Identifier, "cd"}, {T::Integer, "12"}, {T::End, ""}}},
        TokenCase{"EmptyInput", "", {{T::End, ""}}},
        TokenCase{"OnlyBlankLines", "   \n\t\n\r\n \x80\n", {{T::End, ""}}},
        TokenCase{
            "BlankLinesBetweenTokens", "a\n\n   \nb\r\n", {{T::Identifier, "a"}, {T::Identifier, "b"}, {T::End, ""}}},
        TokenCase{"IdentifierCharacters",
                  "_under_1.x9 Z",
                  {{T::Identifier, "_under_1.x9"}, {T::Identifier, "Z"}, {T::End, ""}}},
        TokenCase{
            "SignedIntegers", "-12 +7 0", {{T::Integer, "-12"}, {T::Integer, "+7"}, {T::Integer, "0"}, {T::End, ""}}},
        TokenCase{"Reals",
                  "3.5 1e5 1.5E-3 -2.",
                  {{T::Real, "3.5"}, {T::Real, "1e5"}, {T::Real, "1.5E-3"}, {T::Real, "-2."}, {T::End, ""}}},
        TokenCase{"LeadingPointIsAnInteger", ".5", {{T::Integer, ".5"}, {T::End, ""}}},
        TokenCase{"LeadingPointWithExponentIsReal", ".5e2", {{T::Real, ".5e2"}, {T::End, ""}}},
        TokenCase{"CharacterAfterPointIsAlwaysTaken", "3.x", {{T::Real, "3.x"}, {T::End, ""}}},
        TokenCase{"ExponentMarkerEndsTheLine", "1e\n5", {{T::Real, "1e"}, {T::Integer, "5"}, {T::End, ""}}},
        TokenCase{"ExponentSignEndsTheLine", "1e+\n5", {{T::Real, "1e+"}, {T::Integer, "5"}, {T::End, ""}}},
        TokenCase{"CarriageReturnBelongsToTheLineEnd",
                  "1e\r\nx -\r\ny",
                  {{T::Real, "1e"}, {T::Identifier, "x"}, {T::Error, "x"}, {T::Identifier, "y"}, {T::End, ""}}},
        TokenCase{"NumberFollowedByMark",
                  "12,3}",
                  {{T::Integer, "12"}, {T::Comma, "12"}, {T::Integer, "3"}, {T::CloseBrace, "3"}, {T::End, ""}}},
        TokenCase{"LettersAfterDigits", "12abc\nnext", {{T::Error, ""}, {T::Identifier, "next"}, {T::End, ""}}},
        TokenCase{"TwoPoints", "1.5.3", {{T::Error, ""}, {T::End, ""}}},
        TokenCase{
            "LoneSignAtLineEnd", "x -\ny", {{T::Identifier, "x"}, {T::Error, "x"}, {T::Identifier, "y"}, {T::End, ""}}},
        TokenCase{"EscapedQuoteStaysInString",
                  R"("say \"hi\"" x)",
                  {{T::String, "say \"hi\""}, {T::Identifier, "x"}, {T::End, ""}}},
        TokenCase{"StringEscapes", R"("a\nb\tc\\d\qe")", {{T::String, "a\nb\tc\\dqe"}, {T::End, ""}}},
        TokenCase{"EmptyString", R"("" x)", {{T::String, ""}, {T::Identifier, "x"}, {T::End, ""}}},
        TokenCase{"StringKeepsHighBytesAndBlanks", "\" a\xC8 \"", {{T::String, " a\xC8 "}, {T::End, ""}}},
        TokenCase{
            "UnterminatedString",
            "key \"open\nclose\"",
            {{T::Identifier, "key"}, {T::Error, "key"}, {T::Identifier, "close"}, {T::Error, "close"}, {T::End, ""}}},
        TokenCase{"BackslashBeforeLineEnd", "\"open\\\"\nx", {{T::Error, ""}, {T::Identifier, "x"}, {T::End, ""}}},
        TokenCase{"Marks",
                  "k#={}(),",
                  {{T::Identifier, "k"},
                   {T::Hash, "k"},
                   {T::Equals, "k"},
                   {T::OpenBrace, "k"},
                   {T::CloseBrace, "k"},
                   {T::OpenParen, "k"},
                   {T::CloseParen, "k"},
                   {T::Comma, "k"},
                   {T::End, ""}}},
        TokenCase{
            "StrayCharacter", "a @ b\nc", {{T::Identifier, "a"}, {T::Error, "a"}, {T::Identifier, "c"}, {T::End, ""}}}),
    [](const testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

struct ErrorCase {
  const char* name;
  std::string line;
};

class ErrorTokenTest : public testing::TestWithParam<ErrorCase> {};

// Asking again gives the same Error, and not the word behind it: the cursor stays where it was.
TEST_P(ErrorTokenTest, RepeatsWithTheTextKept) {
  std::istringstream input(GetParam().line);
  ConfigTokenizer tokenizer(input);
  // Filled with values no case can produce, so text that was cleared or overwritten is noticed.
  ConfigToken token{T::Integer, "before"};
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(tokenizer.next(token), T::Error);
    EXPECT_EQ(token.text, "before");
  }
}

// Most lines have a word behind the bad part, which a cursor that moved would return on the second
// attempt. For a lone sign the second attempt would give End instead. In UnterminatedString the
// second quote is escaped and so does not close the string.
INSTANTIATE_TEST_SUITE_P(Table, ErrorTokenTest,
                         testing::Values(ErrorCase{"LettersAfterDigits", "  12abc x"},
                                         ErrorCase{"TwoPoints", "1.5.3 x"},
                                         ErrorCase{"UnderscoreAfterNumber", "\t7_ x"}, ErrorCase{"LoneMinus", "   -"},
                                         ErrorCase{"LonePlus", "+"}, ErrorCase{"UnterminatedString", " \"abc\\\" x"},
                                         ErrorCase{"Semicolon", "; x"}, ErrorCase{"At", "@x"}),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(ConfigTokenizer, NewTokenIsEndWithEmptyText) {
  const ConfigToken token;
  EXPECT_EQ(token.type, T::End);
  // Fixes End at zero, so a zero-initialised type also reads as End.
  EXPECT_EQ(static_cast<int>(token.type), 0);
  EXPECT_TRUE(token.text.empty());
}

TEST(ConfigTokenizer, ReadLineDropsTheRestOfTheLine) {
  std::istringstream input("a b c\nd\r\n\ne");
  ConfigTokenizer tokenizer(input);
  ConfigToken token;
  ASSERT_EQ(tokenizer.next(token), T::Identifier);
  // True means that another line was there to move to. The call further down returns false because
  // "e" stands on the last line.
  ASSERT_TRUE(tokenizer.readLine());
  EXPECT_EQ(tokenizer.next(token), T::Identifier);
  EXPECT_EQ(token.text, "d");
  // Going from "d" to "e" needs no readLine(): next() crosses the line end and the blank line by
  // itself.
  EXPECT_EQ(tokenizer.next(token), T::Identifier);
  EXPECT_EQ(token.text, "e");
  EXPECT_FALSE(tokenizer.readLine());
  EXPECT_EQ(tokenizer.next(token), T::End);

  std::istringstream other("x");
  // The tokenizer has already reported End here, so attach() must also make it forget that the
  // earlier input ran out.
  tokenizer.attach(other);
  EXPECT_EQ(tokenizer.next(token), T::Identifier);
  EXPECT_EQ(token.text, "x");
}

TEST(ConfigTokenizer, WithoutInputEverythingIsEnd) {
  ConfigTokenizer tokenizer;
  // Starts with a type and text that next() has to replace, as End clears the text, unlike Error
  // and the marks.
  ConfigToken token{T::Identifier, "x"};
  EXPECT_FALSE(tokenizer.readLine());
  EXPECT_EQ(tokenizer.next(token), T::End);
  EXPECT_TRUE(token.text.empty());
  EXPECT_EQ(tokenizer.readInt(), 0);
}

// Only n and t turn into control characters. Any other character behind a backslash stands for
// itself, and a backslash at the very end is dropped.
TEST(UnescapeText, Table) {
  EXPECT_EQ(unescapeText(R"(plain)"), "plain");
  EXPECT_EQ(unescapeText(R"(a\nb)"), "a\nb");
  EXPECT_EQ(unescapeText(R"(a\tb)"), "a\tb");
  EXPECT_EQ(unescapeText(R"(\"q\")"), "\"q\"");
  EXPECT_EQ(unescapeText(R"(back\\slash)"), "back\\slash");
  EXPECT_EQ(unescapeText(R"(\x)"), "x");
  EXPECT_EQ(unescapeText("end\\"), "end");
  EXPECT_EQ(unescapeText(""), "");
}

// Typed readers: each case runs the reader, then checks the token that follows it.
Token tokenAfter(ConfigTokenizer& tokenizer) {
  // The token is new, so a mark or an Error shows up with empty text here. That is why the tables
  // below expect entries such as a Comma with "".
  ConfigToken token;
  tokenizer.next(token);
  return {token.type, token.text};
}

const Token kEnd{T::End, ""};
Token word(const char* text) { return {T::Identifier, text}; }

// Both readers must leave the same token behind, so one field serves for the two checks.
struct NumberCase {
  const char* name;
  std::string input;
  std::int32_t integer;
  float real;
  Token after;
};

class NumberReaderTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberReaderTest, ReadsIntAndFloat) {
  const NumberCase& test = GetParam();
  {
    // Each reader gets its own stream over the same input, since the first one consumes it. The
    // inner scope lets the names be used again.
    std::istringstream input(test.input);
    ConfigTokenizer tokenizer(input);
    EXPECT_EQ(tokenizer.readInt(), test.integer);
    EXPECT_EQ(tokenAfter(tokenizer), test.after);
  }
  std::istringstream input(test.input);
  ConfigTokenizer tokenizer(input);
  EXPECT_FLOAT_EQ(tokenizer.readFloat(), test.real);
  EXPECT_EQ(tokenAfter(tokenizer), test.after);
}

// A missing "=" costs one token: in NoEquals the 42 is taken in its place, the result is 0 and x
// follows. A mark in the place of the value is consumed too, while an Error stays and is returned
// again. The integer reader stops at the first character that is not a digit, so 1.5e3 gives 1,
// whereas the float reader gives 1500.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberReaderTest,
    testing::Values(
        NumberCase{"Integer", "= 42 x", 42, 42, word("x")}, NumberCase{"Negative", "= -12", -12, -12, kEnd},
        NumberCase{"RealTruncates", "= 7.9", 7, 7.9f, kEnd}, NumberCase{"Exponent", "= 1.5e3", 1, 1500, kEnd},
        NumberCase{"LeadingPoint", "= .5", 0, 0.5f, kEnd}, NumberCase{"PointQuirk", "= 3.x", 3, 3, kEnd},
        NumberCase{"StringValue", "= \"15x\"", 15, 15, kEnd}, NumberCase{"WordValue", "= yes", 0, 0, kEnd},
        NumberCase{"ValueOnNextLine", "=\n  5\nz", 5, 5, word("z")}, NumberCase{"NoEquals", "42 x", 0, 0, word("x")},
        NumberCase{"MarkAsValue", "= , 3", 0, 0, {T::Integer, "3"}}, NumberCase{"EndAfterEquals", "=", 0, 0, kEnd},
        NumberCase{"ErrorAsValue", "= 12abc", 0, 0, {T::Error, ""}}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

TEST(ConfigTokenizer, ReadStringTable) {
  // Quoted strings and bare words are accepted as values. A number, a missing "=" and an
  // unterminated string each give an empty result.
  const std::pair<std::string, std::string> cases[] = {
      {"= \"Default device\"", "Default device"},
      {"= Word.x", "Word.x"},
      {"= \"a\\\"b\"", "a\"b"},
      {"= 12", ""},
      {"\"x\"", ""},
      {"= \"open", ""},
  };
  for (const auto& [text, expected] : cases) {
    std::istringstream input(text);
    ConfigTokenizer tokenizer(input);
    EXPECT_EQ(tokenizer.readString(), expected) << text;
  }
}

struct VectorCase {
  const char* name;
  std::string input;
  Vector3 expected;
};

class ReadVectorTest : public testing::TestWithParam<VectorCase> {};

TEST_P(ReadVectorTest, GivesTheVector) {
  std::istringstream input(GetParam().input);
  ConfigTokenizer tokenizer(input);
  const Vector3 v = tokenizer.readVector();
  EXPECT_NEAR(v.x, GetParam().expected.x, 1e-5f);
  EXPECT_NEAR(v.y, GetParam().expected.y, 1e-5f);
  EXPECT_NEAR(v.z, GetParam().expected.z, 1e-5f);
}

// The prefix C, in either case, divides the components by 255: 128 becomes 0.50196 and 51 becomes
// 0.2. Another prefix such as V is accepted and changes nothing. When the form is wrong the result
// is the zero vector and not the part read so far, so { 1, 2 } does not give (1, 2, 0).
INSTANTIATE_TEST_SUITE_P(Table, ReadVectorTest,
                         testing::Values(VectorCase{"Colour", "= C { 255, 128, 0 }", {1.0f, 0.50196f, 0}},
                                         VectorCase{"LowerCaseColour", "= c{255,255,51}", {1, 1, 0.2f}},
                                         VectorCase{"Plain", "= { 255, 128, 0 }", {255, 128, 0}},
                                         VectorCase{"OtherPrefixIsNotScaled", "= V { 1.5, -2, 3e1 }", {1.5f, -2, 30}},
                                         VectorCase{"AcrossLines", "=\n{\n1,\n2,\n3\n}", {1, 2, 3}},
                                         VectorCase{"TwoComponents", "= { 1, 2 }", {0, 0, 0}},
                                         VectorCase{"FourComponents", "= { 1, 2, 3, 4 }", {0, 0, 0}},
                                         VectorCase{"WrongSeparator", "= { 1; 2, 3 }", {0, 0, 0}},
                                         VectorCase{"NoEquals", "{ 1, 2, 3 }", {0, 0, 0}},
                                         VectorCase{"NoBrace", "= 1, 2, 3", {0, 0, 0}},
                                         VectorCase{"Unclosed", "= { 1, 2, 3", {0, 0, 0}}),
                         [](const testing::TestParamInfo<VectorCase>& info) { return info.param.name; });

TEST(ConfigTokenizer, RealsBeyondTheFloatRangeSaturate) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  // 1e99 fits a double but not a float, while 1e999 is beyond both, so the two take different ways
  // to the limit. The sign must survive, and the infinity that a plain conversion could give is
  // not accepted.
  std::istringstream input("= 1e99\n= { 1e999, -1e99, 0 }\n");
  ConfigTokenizer tokenizer(input);
  EXPECT_EQ(tokenizer.readFloat(), kLargest);
  const Vector3 v = tokenizer.readVector();
  EXPECT_EQ(v.x, kLargest);
  EXPECT_EQ(v.y, -kLargest);
}

struct IntListCase {
  const char* name;
  std::string input;
  std::vector<std::int32_t> appended;
  Token after;
};

class ReadIntListTest : public testing::TestWithParam<IntListCase> {};

TEST_P(ReadIntListTest, AppendsTheIntegers) {
  std::istringstream input(GetParam().input);
  ConfigTokenizer tokenizer(input);
  // The list starts with an entry of its own to show that the reader appends and does not clear.
  std::vector<std::int32_t> list{99};
  tokenizer.readIntList(list);
  std::vector<std::int32_t> expected{99};
  expected.insert(expected.end(), GetParam().appended.begin(), GetParam().appended.end());
  EXPECT_EQ(list, expected);
  EXPECT_EQ(tokenAfter(tokenizer), GetParam().after);
}

// Inside the braces whatever is not an integer is passed over, errors included, and reading goes
// on up to the closing brace or the end. For 12abc the digits are skipped as well, so no 12
// appears. After an unterminated quote the reader still finds the 2 behind it on the same line.
// Without "=" or "{" the token found in its place is consumed and nothing is appended: "= 1, 2"
// loses the 1 and continues at the comma.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadIntListTest,
    testing::Values(IntListCase{"RealsArePassedOver", "= { 1, 2.5, 3 } tail", {1, 3}, word("tail")},
                    IntListCase{"AcrossLines", "= {\n 1,\n\n -2\n}\nnext", {1, -2}, word("next")},
                    IntListCase{"Empty", "= { } tail", {}, word("tail")},
                    IntListCase{"StrayCharacter", "= { 1, @, 2 } tail", {1, 2}, word("tail")},
                    IntListCase{"UnterminatedString", "= { 1, \"open, 2 } tail", {1, 2}, word("tail")},
                    IntListCase{"MalformedNumber", "= { 12abc, 3 } tail", {3}, word("tail")},
                    IntListCase{"UnclosedAtEnd", "= { 4, 5", {4, 5}, kEnd},
                    IntListCase{"NoEquals", "{ 1, 2 }", {}, {T::Integer, "1"}},
                    IntListCase{"NoBrace", "= 1, 2", {}, {T::Comma, ""}}),
    [](const testing::TestParamInfo<IntListCase>& info) { return info.param.name; });

struct VectorListCase {
  const char* name;
  std::string input;
  std::vector<Vector3> appended;
  Token after;
};

class ReadVectorListTest : public testing::TestWithParam<VectorListCase> {};

TEST_P(ReadVectorListTest, AppendsTheVectors) {
  std::istringstream input(GetParam().input);
  ConfigTokenizer tokenizer(input);
  std::vector<Vector3> list{{9, 9, 9}};
  tokenizer.readVectorList(list);
  const std::vector<Vector3>& expected = GetParam().appended;
  // Fatal on purpose, because the loop below indexes the list by the expected count.
  ASSERT_EQ(list.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(list[i + 1].x, expected[i].x, 1e-5f) << i;
    EXPECT_NEAR(list[i + 1].y, expected[i].y, 1e-5f) << i;
    EXPECT_NEAR(list[i + 1].z, expected[i].z, 1e-5f) << i;
  }
  EXPECT_EQ(tokenAfter(tokenizer), GetParam().after);
}

// A vector with too few components ends the whole list: in { {1,2}, {4,5,6} } the inner brace is
// consumed where a comma was due, nothing is appended and the next token is the comma behind it.
// Stray characters are milder and are skipped both inside and between vectors, although the
// single-vector reader gives zero for { 1; 2, 3 }. When the input ends early, complete vectors are
// kept and a half-read one is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadVectorListTest,
    testing::Values(
        VectorListCase{"PlainAndColour", "= { {1,2,3}, C{255,0,0} } tail", {{1, 2, 3}, {1, 0, 0}}, word("tail")},
        VectorListCase{"ShortVectorEndsTheList", "= { {1,2}, {4,5,6} }", {}, {T::Comma, ""}},
        VectorListCase{
            "AcrossLines", "= {\n {1.5, 2, 3}\n {4, 5, 6}\n}\nnext", {{1.5f, 2, 3}, {4, 5, 6}}, word("next")},
        VectorListCase{"Empty", "= { } tail", {}, word("tail")},
        VectorListCase{"StrayCharacterInVector", "= { {1,@,2,3}, {4,5,6} } tail", {{1, 2, 3}, {4, 5, 6}}, word("tail")},
        VectorListCase{
            "StrayCharacterBetweenVectors", "= { {1,2,3} @ {4,5,6} } tail", {{1, 2, 3}, {4, 5, 6}}, word("tail")},
        VectorListCase{"UnterminatedString", "= { {1,2,3}, \"x, {4,5,6} } tail", {{1, 2, 3}, {4, 5, 6}}, word("tail")},
        VectorListCase{"OnlyAStrayCharacter", "= { @ } tail", {}, word("tail")},
        VectorListCase{"UnclosedAtEnd", "= { {1,2,3}", {{1, 2, 3}}, kEnd},
        VectorListCase{"UnclosedVectorAtEnd", "= { {1,2", {}, kEnd},
        VectorListCase{"NoEquals", "{ {1,2,3} }", {}, {T::OpenBrace, ""}},
        VectorListCase{"NoBrace", "= (1,2,3)", {}, {T::Integer, "1"}}),
    [](const testing::TestParamInfo<VectorListCase>& info) { return info.param.name; });

}  // namespace
}  // namespace karvossa
