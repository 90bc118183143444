/*
 * Parses key and value lines and passes each value to the field bound to its key, converted by
 * that field's adapter. With no field bound, the value is kept loose together with the kind it was
 * read as, so a later bind can still apply it and write can still print it. Binding and reading
 * may therefore come in either order.
 */
#include "core/settings_registry.h"

#include <optional>

#include "base/text_conversion.h"
#include "core/config_tokenizer.h"

namespace karvossa {

void SettingsRegistry::bind(std::string_view key, void* field, const ValueAdapter& adapter) {
  // Re-binding replaces the field and adapter but keeps the spelling the key was first bound with,
  // which write prints. The adapter is held by address and must outlive the registry.
  bound_.insert_or_assign(std::string(key), Binding{field, &adapter});
  const auto loose = loose_.find(key);
  if (loose == loose_.end()) return;
  const LooseValue& value = loose->second;
  switch (value.kind) {
    case LooseKind::Text:
      adapter.assignText(field, value.text);
      break;
    case LooseKind::Real:
      adapter.assignFloat(field, value.real);
      break;
    case LooseKind::Integer:
    case LooseKind::Boolean:
      adapter.assignInt(field, value.integer);
      break;
  }
  // The field now holds the value; left here as well, the key would be written twice.
  loose_.erase(loose);
}

const SettingsRegistry::Binding* SettingsRegistry::findBinding(std::string_view key) const {
  const auto found = bound_.find(key);
  return found == bound_.end() ? nullptr : &found->second;
}

void SettingsRegistry::setValue(std::string_view key, std::int32_t number, LooseKind kind) {
  if (const Binding* binding = findBinding(key)) return binding->adapter->assignInt(binding->field, number);
  LooseValue& value = looseValue(key);
  // The entry may be left from an earlier line of another kind, so kind must be set along with the
  // number to say which member counts.
  value.kind = kind;
  value.integer = number;
}

void SettingsRegistry::setReal(std::string_view key, float number) {
  if (const Binding* binding = findBinding(key)) return binding->adapter->assignFloat(binding->field, number);
  LooseValue& value = looseValue(key);
  value.kind = LooseKind::Real;
  value.real = number;
}

void SettingsRegistry::setText(std::string_view key, const std::string& text) {
  if (const Binding* binding = findBinding(key)) return binding->adapter->assignText(binding->field, text);
  LooseValue& value = looseValue(key);
  value.kind = LooseKind::Text;
  value.text = text;
}

LooseValue& SettingsRegistry::looseValue(std::string_view key) {
  auto found = loose_.find(key);
  if (found == loose_.end()) found = loose_.emplace(std::string(key), LooseValue{}).first;
  return found->second;
}

void SettingsRegistry::read(std::istream& in) {
  ConfigTokenizer tokenizer;
  tokenizer.attach(in);
  ConfigToken token;
  while (tokenizer.next(token) != TokenType::End) {
    if (token.type != TokenType::Identifier) {
      // Going on from the middle of the line could take a later word in it for a key.
      tokenizer.readLine();
      continue;
    }
    // Copied, because the next tokens overwrite token.
    const std::string key = token.text;
    if (tokenizer.next(token) != TokenType::Equals) {
      tokenizer.readLine();
      continue;
    }
    switch (tokenizer.next(token)) {
      case TokenType::Integer:
        setValue(key, leadingInteger(token.text), LooseKind::Integer);
        break;
      case TokenType::Real:
        setReal(key, leadingFloat(token.text));
        break;
      case TokenType::String:
        setText(key, token.text);
        break;
      case TokenType::Identifier:
        // A bare word such as yes is stored as 1 of the boolean kind; an unrecognised word goes on
        // as text, and the bound field's adapter decides what to make of it.
        if (const std::optional<bool> word = booleanWord(token.text)) {
          setValue(key, *word ? 1 : 0, LooseKind::Boolean);
        } else {
          setText(key, token.text);
        }
        break;
      default:
        break;
    }
    tokenizer.readLine();
  }
}

void SettingsRegistry::write(std::ostream& out) const {
  auto binding = bound_.begin();
  auto loose = loose_.begin();
  while (binding != bound_.end() || loose != loose_.end()) {
    // The ends are tested first because the comparison reads both fronts. Each pass prints one
    // entry and advances only the map it came from, until both are used up.
    if (loose == loose_.end() || (binding != bound_.end() && binding->first < loose->first)) {
      out << binding->first << " = ";
      binding->second.adapter->write(binding->second.field, out);
      ++binding;
    } else {
      const LooseValue& value = loose->second;
      out << loose->first << " = ";
      // boolAdapter reads through a bool pointer, so the stored integer needs a real bool to point
      // at.
      const bool flag = value.integer != 0;
      switch (value.kind) {
        case LooseKind::Integer:
          intAdapter().write(&value.integer, out);
          break;
        case LooseKind::Real:
          floatAdapter().write(&value.real, out);
          break;
        case LooseKind::Boolean:
          boolAdapter().write(&flag, out);
          break;
        case LooseKind::Text:
          textAdapter().write(&value.text, out);
          break;
      }
      ++loose;
    }
    out << '\n';
  }
}

}  // namespace karvossa
