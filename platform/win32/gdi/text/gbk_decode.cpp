/*
 * Walks a byte string from left to right and turns it into characters with their byte counts.
 * ASCII passes straight through, while a lead and trail pair or a stray byte goes to Convert,
 * which looks in its static map before it asks the system. The byte counts add up to the input
 * length, so a caller can match characters to per-byte data.
 */
#include "gdi/text/gbk_decode.h"

#include <unordered_map>

#include "gdi/text/font_instance.h"

namespace vp::gdi::text {
namespace {

bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Code page conversion of one character, remembered (callers hold the GDI lock).
char32_t Convert(const char* bytes, int length) {
  static std::unordered_map<unsigned, char32_t> known;
  // One-byte keys stay at or below 0xFF and pairs start at 0x8140, so the two cannot collide;
  // bytes C4 E3 give key 0xC4E3.
  const unsigned key = length == 1 ? static_cast<unsigned char>(bytes[0])
                                   : (static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]));
  if (auto it = known.find(key); it != known.end()) return it->second;
  WCHAR wide[2];
  const int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, length, wide, 2);
  // Failure returns 0 and a surrogate pair returns 2, so both become the default glyph, and that
  // result is remembered too.
  const char32_t code = (n == 1 && wide[0] != 0xFFFD) ? wide[0] : kDefaultGlyph;
  known.emplace(key, code);
  return code;
}

}  // namespace

std::vector<GbkChar> DecodeGbk(const char* text, size_t length) {
  std::vector<GbkChar> out;
  out.reserve(length);
  for (size_t i = 0; i < length;) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back({b, 1});
      ++i;
    } else if (IsLead(b) && i + 1 < length && IsTrail(static_cast<unsigned char>(text[i + 1]))) {
      out.push_back({Convert(text + i, 2), 2});
      i += 2;
    } else {
      out.push_back({Convert(text + i, 1), 1});
      ++i;
    }
  }
  return out;
}

}  // namespace vp::gdi::text
