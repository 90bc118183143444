/*
 * Converts between settings values and fields of four types reached through untyped pointers. Each
 * adapter takes an integer, a float or text and stores it as its own type, gives the field back in
 * those forms, and prints the spelling used in the settings file. The adapters hold no state, so
 * one shared object serves all fields of its type.
 */
#include "core/value_adapter.h"

#include <cmath>

#include "base/text_conversion.h"

namespace karvossa {

namespace {

// A value of a number field must start with one: a word (such as nan or inf) keeps the field as it was.
bool startsWithNumber(const std::string& text) {
  // For "-.5" the sign and the point are stepped over and the 5 decides; "nan", "- 5" and a lone
  // "+" give false.
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) return false;
  if (text[at] == '-' || text[at] == '+') ++at;
  if (at < text.size() && text[at] == '.') ++at;
  return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// T must be the field's real type, because the cast cannot check it. The typed bind functions of
// SettingsRegistry pair each pointer with its matching adapter; a direct call to bind has to do
// the same.
template <typename T>
T& as(void* field) {
  return *static_cast<T*>(field);
}
template <typename T>
const T& as(const void* field) {
  return *static_cast<const T*>(field);
}

class IntAdapter : public ValueAdapter {
 public:
  void assignInt(void* field, std::int32_t value) const override { as<std::int32_t>(field) = value; }
  void assignFloat(void* field, float value) const override {
    // Infinity and NaN have no integer to become, so the field keeps its value.
    if (std::isfinite(value)) as<std::int32_t>(field) = truncateToInt(value);
  }
  void assignText(void* field, const std::string& text) const override {
    if (startsWithNumber(text)) as<std::int32_t>(field) = leadingInteger(text);
  }
  std::int32_t toInt(const void* field) const override { return as<std::int32_t>(field); }
  float toFloat(const void* field) const override { return static_cast<float>(as<std::int32_t>(field)); }
  std::string toText(const void* field) const override { return intToText(as<std::int32_t>(field)); }
  void write(const void* field, std::ostream& out) const override { out << intToText(as<std::int32_t>(field)); }
};

class BoolAdapter : public ValueAdapter {
 public:
  // Any number but zero is a yes, so 2 and -1 both store true.
  void assignInt(void* field, std::int32_t value) const override { as<bool>(field) = value != 0; }
  // Unlike a number, a yes/no value has no harmful reading: anything that is not yes reads as no.
  void assignFloat(void* field, float value) const override { as<bool>(field) = !std::isnan(value) && value != 0; }
  void assignText(void* field, const std::string& text) const override { as<bool>(field) = parseBool(text); }
  std::int32_t toInt(const void* field) const override { return as<bool>(field) ? 1 : 0; }
  float toFloat(const void* field) const override { return as<bool>(field) ? 1.0f : 0.0f; }
  std::string toText(const void* field) const override { return boolToText(as<bool>(field)); }
  void write(const void* field, std::ostream& out) const override { out << (as<bool>(field) ? "yes" : "no"); }
};

class FloatAdapter : public ValueAdapter {
 public:
  // A whole number in the file arrives here even for a float field: 32 is stored as 32.0f. Beyond
  // 2^24 the last digits may be lost.
  void assignInt(void* field, std::int32_t value) const override { as<float>(field) = static_cast<float>(value); }
  void assignFloat(void* field, float value) const override {
    // readSettings limits the volumes with std::clamp, which passes a NaN through, so a NaN has to
    // be stopped before it is stored.
    if (std::isfinite(value)) as<float>(field) = value;
  }
  void assignText(void* field, const std::string& text) const override {
    if (startsWithNumber(text)) as<float>(field) = leadingFloat(text);
  }
  std::int32_t toInt(const void* field) const override { return truncateToInt(as<float>(field)); }
  float toFloat(const void* field) const override { return as<float>(field); }
  std::string toText(const void* field) const override { return floatToText(as<float>(field)); }
  void write(const void* field, std::ostream& out) const override { out << floatToText(as<float>(field)); }
};

class TextAdapter : public ValueAdapter {
 public:
  // A number given for a text key is kept as text, so an unquoted 5 becomes "5".
  void assignInt(void* field, std::int32_t value) const override { as<std::string>(field) = intToText(value); }
  void assignFloat(void* field, float value) const override { as<std::string>(field) = floatToText(value); }
  void assignText(void* field, const std::string& text) const override { as<std::string>(field) = text; }
  std::int32_t toInt(const void* field) const override { return leadingInteger(as<std::string>(field)); }
  float toFloat(const void* field) const override { return leadingFloat(as<std::string>(field)); }
  std::string toText(const void* field) const override { return as<std::string>(field); }
  // Escaped, so that a quote or backslash in the text reads back unchanged.
  void write(const void* field, std::ostream& out) const override {
    out << '"' << escapeText(as<std::string>(field)) << '"';
  }
};

}  // namespace

// Built on the first call, so it is ready even for globals constructed early, and its address
// stays good for the bindings that store it.
const ValueAdapter& intAdapter() {
  static const IntAdapter adapter;
  return adapter;
}

const ValueAdapter& boolAdapter() {
  static const BoolAdapter adapter;
  return adapter;
}

const ValueAdapter& floatAdapter() {
  static const FloatAdapter adapter;
  return adapter;
}

const ValueAdapter& textAdapter() {
  static const TextAdapter adapter;
  return adapter;
}

}  // namespace karvossa
