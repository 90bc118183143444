/*
 * Checks the adapters that convert between plain values and a field reached through an untyped
 * pointer. A variant stands for the field: its alternative picks the adapter and its address is
 * what the adapter works on. One table assigns a value and compares the whole field afterwards;
 * the other reads a field back as integer, float, text and file form.
 */
#include "core/value_adapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <variant>

namespace karvossa {
namespace {

using Field = std::variant<std::int32_t, bool, float, std::string>;

// The list must follow the order of the alternatives in Field, since the variant's index selects
// the entry. A wrong order would make an adapter treat the memory as another type.
const ValueAdapter& adapterFor(const Field& field) {
  static const ValueAdapter* const adapters[] = {&intAdapter(), &boolAdapter(), &floatAdapter(), &textAdapter()};
  return *adapters[field.index()];
}

// Gives the address of the value held inside the variant, not of the variant itself. It is good
// only while the field lives and keeps the same alternative.
void* address(Field& field) {
  return std::visit([](auto& value) -> void* { return &value; }, field);
}

// One row of the conversion table: a field, what is assigned to it, and what it holds afterwards.
struct AssignCase {
  const char* label;
  Field field;
  std::function<void(const ValueAdapter&, void*)> assign;
  Field expected;
};

class ValueAdapterAssignTest : public ::testing::TestWithParam<AssignCase> {};

TEST_P(ValueAdapterAssignTest, ConvertsIntoTheField) {
  // The parameter is constant, so the adapter works on a copy.
  Field field = GetParam().field;
  GetParam().assign(adapterFor(field), address(field));
  // Comparing variants checks the alternative as well as the value.
  EXPECT_EQ(field, GetParam().expected);
}

auto assignInt(std::int32_t v) {
  return [v](const ValueAdapter& a, void* f) { a.assignInt(f, v); };
}
auto assignFloat(float v) {
  return [v](const ValueAdapter& a, void* f) { a.assignFloat(f, v); };
}
// Keeps the pointer and not a copy of the text, so the text must outlive the row; the table passes
// string literals.
auto assignText(const char* t) {
  return [t](const ValueAdapter& a, void* f) { a.assignText(f, t); };
}

// Reals lose their fraction toward zero, so -3.9 gives -3. Text may have blanks before the number
// and other characters after it: 42px gives 42, and -1.5e1x gives -15. Rows that expect a number
// to be kept start from 9 or 0.5, so writing 0 by mistake would show.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueAdapterAssignTest,
    ::testing::Values(
        AssignCase{"IntFromInt", 0, assignInt(-5), -5}, AssignCase{"IntFromFloat", 0, assignFloat(-3.9f), -3},
        AssignCase{"IntKeptForNan", 9, assignFloat(NAN), 9}, AssignCase{"IntFromText", 0, assignText("  42px"), 42},
        AssignCase{"BoolFromInt", false, assignInt(-1), true}, AssignCase{"BoolFromZeroInt", true, assignInt(0), false},
        AssignCase{"BoolFromFloat", false, assignFloat(0.25f), true},
        AssignCase{"BoolFalseForNan", true, assignFloat(NAN), false},
        AssignCase{"BoolFromText", false, assignText("On"), true},
        AssignCase{"BoolFromNumberText", true, assignText("0"), false},
        AssignCase{"FloatFromInt", 0.0f, assignInt(7), 7.0f},
        AssignCase{"FloatFromFloat", 0.0f, assignFloat(0.125f), 0.125f},
        AssignCase{"FloatFromText", 0.0f, assignText(" -1.5e1x"), -15.0f},
        // A value that is no number leaves a number field as it was; a yes/no field reads it as no.
        AssignCase{"IntKeptForAWord", 9, assignText("nan"), 9},
        AssignCase{"IntKeptForInfinity", 9, assignFloat(INFINITY), 9},
        AssignCase{"BoolFalseForAWord", true, assignText("maybe"), false},
        AssignCase{"FloatKeptForAWord", 0.5f, assignText("inf"), 0.5f},
        AssignCase{"FloatKeptForInfinity", 0.5f, assignFloat(-INFINITY), 0.5f},
        AssignCase{"FloatKeptForNan", 0.5f, assignFloat(NAN), 0.5f},
        AssignCase{"TextFromInt", std::string(), assignInt(-12), std::string("-12")},
        AssignCase{"TextFromFloat", std::string(), assignFloat(0.05f), std::string("0.05")},
        AssignCase{"TextFromText", std::string(), assignText("a \"b\""), std::string("a \"b\"")}),
    [](const ::testing::TestParamInfo<AssignCase>& info) { return std::string(info.param.label); });

// What each adapter reads back from a field: toInt, toFloat, toText and the file form.
struct ReadCase {
  const char* label;
  Field field;
  std::int32_t asInt;
  float asFloat;
  std::string asText;
  // Differs from asText where the file has its own form: yes and no for a bool, and quotes with
  // escapes around a text.
  std::string written;
};

class ValueAdapterReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ValueAdapterReadTest, ConvertsOutOfTheField) {
  Field field = GetParam().field;
  const ValueAdapter& adapter = adapterFor(field);
  EXPECT_EQ(adapter.toInt(address(field)), GetParam().asInt);
  EXPECT_FLOAT_EQ(adapter.toFloat(address(field)), GetParam().asFloat);
  EXPECT_EQ(adapter.toText(address(field)), GetParam().asText);
  std::ostringstream out;
  adapter.write(address(field), out);
  EXPECT_EQ(out.str(), GetParam().written);
}

// The row with 1234567 shows that only the text is cut to six digits; the integer still comes from
// the field itself. A text gives the number it begins with, 12.5 here, or 0 when it begins with
// none.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueAdapterReadTest,
    ::testing::Values(ReadCase{"Int", -7, -7, -7.0f, "-7", "-7"}, ReadCase{"BoolTrue", true, 1, 1.0f, "true", "yes"},
                      ReadCase{"BoolFalse", false, 0, 0.0f, "false", "no"},
                      ReadCase{"Float", 2.75f, 2, 2.75f, "2.75", "2.75"},
                      ReadCase{"FloatNegative", -0.5f, 0, -0.5f, "-0.5", "-0.5"},
                      ReadCase{"FloatSixDigits", 1234567.0f, 1234567, 1234567.0f, "1.23457e+06", "1.23457e+06"},
                      ReadCase{"Text", std::string("12.5 dB"), 12, 12.5f, "12.5 dB", "\"12.5 dB\""},
                      ReadCase{"TextEscaped", std::string("a\\b\"c"), 0, 0.0f, "a\\b\"c", "\"a\\\\b\\\"c\""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace karvossa
