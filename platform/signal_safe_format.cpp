/*
 * Walks the format once and sends its output character by character through Output, which stores
 * what fits and counts the rest too. formatSignalSafeV parses flags, width and length modifiers,
 * then takes the argument with the matching type. Numbers are turned into digits by putNumber and,
 * like strings and characters, padded by putPadded. All working state is in local variables, so a
 * call that interrupts another does not disturb it.
 */
#include "platform/signal_safe_format.h"

#include <cstdint>

namespace karvossa {

namespace {

class Output {
 public:
  Output(char* out, std::size_t size) : out_(out), size_(size) {}
  void put(char c) {
    // The extra one keeps a byte for the terminator. With size 4, "hello" stores "hel" while the
    // length still reaches 5, which tells the caller that the text was cut.
    if (length_ + 1 < size_) out_[length_] = c;
    ++length_;
  }
  void repeat(char c, int count) {
    for (int i = 0; i < count; ++i) put(c);
  }
  std::size_t finish() {
    // Size 0 leaves the buffer untouched, so out may then be null.
    if (size_ > 0) out_[length_ < size_ ? length_ : size_ - 1] = '\0';
    return length_;
  }

 private:
  char* out_;
  std::size_t size_;
  std::size_t length_ = 0;
};

struct Field {
  bool leftAlign = false;
  bool zeroPad = false;
  int width = 0;
};

// Spaces go before the sign and zeros after it: -42 in width 6 becomes "   -42" or "-00042". Left
// alignment overrides zero padding, as trailing zeros would change the number.
void putPadded(Output& output, const Field& field, const char* text, int length, bool negative) {
  const int total = length + (negative ? 1 : 0);
  const int padding = field.width > total ? field.width - total : 0;
  if (!field.leftAlign && !field.zeroPad) output.repeat(' ', padding);
  if (negative) output.put('-');
  if (!field.leftAlign && field.zeroPad) output.repeat('0', padding);
  for (int i = 0; i < length; ++i) output.put(text[i]);
  if (field.leftAlign) output.repeat(' ', padding);
}

void putNumber(Output& output, const Field& field, std::uint64_t magnitude, bool negative, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // Room enough: 64 bits need at most 20 decimal or 16 hexadecimal digits. They come out lowest
  // first and are turned round below.
  char reversed[24];
  int count = 0;
  do {
    reversed[count++] = digits[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  char text[24];
  for (int i = 0; i < count; ++i) text[i] = reversed[count - 1 - i];
  putPadded(output, field, text, count, negative);
}

}  // namespace

std::size_t formatSignalSafeV(char* out, std::size_t size, const char* format, va_list arguments) {
  Output output(out, size);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      output.put(*p);
      continue;
    }
    ++p;
    Field field;
    for (;; ++p) {
      if (*p == '-') {
        field.leftAlign = true;
      } else if (*p == '0') {
        field.zeroPad = true;
      } else {
        break;
      }
    }
    while (*p >= '0' && *p <= '9') field.width = field.width * 10 + (*p++ - '0');
    int longs = 0;
    bool sizeType = false;
    for (;; ++p) {
      if (*p == 'l') {
        ++longs;
      } else if (*p == 'z') {
        sizeType = true;
      } else {
        break;
      }
    }
    switch (*p) {
      case 'd':
      case 'i': {
        std::int64_t value = sizeType     ? static_cast<std::int64_t>(va_arg(arguments, long))
                             : longs > 1  ? va_arg(arguments, long long)
                             : longs == 1 ? va_arg(arguments, long)
                                          : va_arg(arguments, int);
        const bool negative = value < 0;
        // Negated as unsigned, because the lowest 64-bit value has no positive counterpart and
        // negating it signed would overflow. For -5 the complement is 4, and adding 1 gives 5.
        const std::uint64_t magnitude =
            negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
        putNumber(output, field, magnitude, negative, 10, false);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        const std::uint64_t value = sizeType     ? va_arg(arguments, std::size_t)
                                    : longs > 1  ? va_arg(arguments, unsigned long long)
                                    : longs == 1 ? va_arg(arguments, unsigned long)
                                                 : va_arg(arguments, unsigned);
        putNumber(output, field, value, false, *p == 'u' ? 10 : 16, *p == 'X');
        break;
      }
      case 's': {
        const char* text = va_arg(arguments, const char*);
        if (text == nullptr) text = "(null)";
        int length = 0;
        while (text[length] != '\0') ++length;
        // Zeros pad only numbers; a string with the '0' flag gets spaces.
        field.zeroPad = false;
        putPadded(output, field, text, length, false);
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(arguments, int));
        field.zeroPad = false;
        putPadded(output, field, &c, 1, false);
        break;
      }
      case '%':
        output.put('%');
        break;
      // The format ended inside a conversion. Returning here keeps the loop's increment from
      // stepping past the terminator.
      case '\0':
        return output.finish();
      default:
        output.put('%');
        output.put(*p);
        break;
    }
  }
  return output.finish();
}

std::size_t formatSignalSafe(char* out, std::size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::size_t length = formatSignalSafeV(out, size, format, arguments);
  va_end(arguments);
  return length;
}

}  // namespace karvossa
