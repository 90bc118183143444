// Converts between configuration values and one field of a known type. The settings registry holds
// the field's address beside its adapter; the adapter never owns the field.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace karvossa {

class ValueAdapter {
 public:
  virtual ~ValueAdapter() = default;
  virtual void assignInt(void* field, std::int32_t value) const = 0;
  virtual void assignFloat(void* field, float value) const = 0;
  virtual void assignText(void* field, const std::string& text) const = 0;
  virtual std::int32_t toInt(const void* field) const = 0;
  virtual float toFloat(const void* field) const = 0;
  virtual std::string toText(const void* field) const = 0;
  // The value as settings.cfg holds it.
  virtual void write(const void* field, std::ostream& out) const = 0;
};

// Adapters for int32_t, bool, float and std::string fields.
const ValueAdapter& intAdapter();
const ValueAdapter& boolAdapter();
const ValueAdapter& floatAdapter();
const ValueAdapter& textAdapter();

}  // namespace karvossa
