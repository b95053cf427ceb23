// Splitting GBK (code page 936) byte strings into characters for glyph lookup.
#pragma once

#include <vector>

#include "windows.h"

namespace vp::gdi::text {

struct GbkChar {
  char32_t code;  // Unicode, or kDefaultGlyph for a byte that is no character
  int bytes;      // 1 or 2
};

// A lead byte followed by a trail byte is one character; a stray byte draws the default glyph.
std::vector<GbkChar> DecodeGbk(const char* text, size_t length);

}  // namespace vp::gdi::text
