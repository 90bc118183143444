// Binds configuration keys to fields and moves values between a settings file and those fields.
// Keys match without regard to letter case. Values for keys that no field is bound to are kept as
// loose values until forgotten, and written back by write(). The registry does not own the bound fields.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "base/text_compare.h"
#include "core/value_adapter.h"

namespace karvossa {

enum class LooseKind { Integer, Real, Text, Boolean };

struct LooseValue {
  LooseKind kind = LooseKind::Integer;
  std::int32_t integer = 0;  // the number of the integer and boolean kinds (0 or 1 for booleans)
  float real = 0;
  std::string text;
};

class SettingsRegistry {
 public:
  // Binds (or re-binds) the key; a loose value already read for it is applied to the field and dropped.
  void bind(std::string_view key, void* field, const ValueAdapter& adapter);
  void bindInt(std::string_view key, std::int32_t* field) { bind(key, field, intAdapter()); }
  void bindBool(std::string_view key, bool* field) { bind(key, field, boolAdapter()); }
  void bindFloat(std::string_view key, float* field) { bind(key, field, floatAdapter()); }
  void bindText(std::string_view key, std::string* field) { bind(key, field, textAdapter()); }

  // One setting per line: a key, "=" and a value (which may follow on the next line). Lines that do
  // not start so are passed over; a later line for a key overrides an earlier one.
  void read(std::istream& in);
  // Every bound and loose key in byte order of the keys, one "key = value" line each.
  void write(std::ostream& out) const;

  // An integer or boolean number for the key (assignInt on a bound field).
  void setValue(std::string_view key, std::int32_t number, LooseKind kind);
  // The loose value of the key, created empty when missing.
  LooseValue& looseValue(std::string_view key);
  void forgetLooseValues() { loose_.clear(); }

 private:
  struct Binding {
    void* field;
    const ValueAdapter* adapter;
  };

  const Binding* findBinding(std::string_view key) const;
  void setReal(std::string_view key, float value);
  void setText(std::string_view key, const std::string& text);

  std::map<std::string, Binding, NoCaseLess> bound_;
  std::map<std::string, LooseValue, NoCaseLess> loose_;
};

}  // namespace karvossa
