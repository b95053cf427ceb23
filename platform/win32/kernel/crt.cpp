// _ltoa and its relatives.
#include <cstring>

#include "windows.h"

namespace {

char* FormatUnsigned(unsigned long value, char* buffer, int radix, bool negative) {
  if (!buffer) return buffer;
  if (radix < 2 || radix > 36) {
    buffer[0] = '\0';
    return buffer;
  }
  // Radix 2 gives the longest result, one digit per bit, so the array has room for it at either
  // width of unsigned long.
  char digits[sizeof(unsigned long) * 8 + 2];
  int n = 0;
  // Testing after the division makes 0 come out as "0". Digits arrive lowest first: 26 in radix 16
  // stores 'a', then '1', and the copy below reverses them.
  do {
    const unsigned d = static_cast<unsigned>(value % static_cast<unsigned long>(radix));
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    value /= static_cast<unsigned long>(radix);
  } while (value);
  char* out = buffer;
  if (negative) *out++ = '-';
  while (n) *out++ = digits[--n];
  *out = '\0';
  return buffer;
}

}  // namespace

extern "C" {

char* _ultoa(unsigned long value, char* buffer, int radix) { return FormatUnsigned(value, buffer, radix, false); }

char* _ltoa(long value, char* buffer, int radix) {
  // Negating as unsigned gives the right magnitude even for LONG_MIN, which has no positive long.
  if (radix == 10 && value < 0) return FormatUnsigned(0ul - static_cast<unsigned long>(value), buffer, radix, true);
  return FormatUnsigned(static_cast<unsigned long>(value), buffer, radix, false);
}

char* _itoa(int value, char* buffer, int radix) {
  if (radix == 10) return _ltoa(value, buffer, radix);
  // Going through unsigned int keeps -1 in radix 16 at int width, "ffffffff".
  return FormatUnsigned(static_cast<unsigned int>(value), buffer, radix, false);
}

}  // extern "C"
