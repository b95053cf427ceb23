// A realised font: the FreeType faces of a LOGFONT at its pixel size, its metrics and its glyphs.
// Callers hold the GDI lock.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <unordered_map>
#include <vector>

#include "gdi/gdi_internal.h"

namespace vp::gdi {

namespace text {

// The code point that draws the font's default glyph (for bytes that are no character).
constexpr char32_t kDefaultGlyph = 0x110000;

// True for the CJK scripts and full-width forms, which always come from the CJK face.
bool IsCjk(char32_t code);

// A face at the font's size, with the style that has to be synthesised.
struct SizedFace {
  SizedFace() = default;
  ~SizedFace();
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  FT_Face face = nullptr;  // shared by all sizes, never closed
  FT_Size size = nullptr;  // activated before glyphs are loaded
  bool embolden = false;
  bool oblique = false;
  bool autohint = false;  // FreeType's auto-hinter instead of the face's own hints
};

struct Glyph {
  int advance = 0;  // pixels to the next pen position
  int left = 0;     // coverage origin from the pen position, pixels right
  int top = 0;      // and pixels above the baseline
  int width = 0;
  int height = 0;
  std::vector<BYTE> coverage;       // width * height, 0 ... 255
  const SizedFace* face = nullptr;  // the face that drew it
};

}  // namespace text

struct FontInstance {
  LOGFONTA logfont{};
  int ascent = 0;
  int descent = 0;
  int em = 0;  // character height in pixels
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int underlineOffset = 0;  // top of the underline, pixels below the baseline
  int underlineThickness = 1;
  int strikeOffset = 0;  // top of the strike-out line, pixels above the baseline
  int strikeThickness = 1;
  bool fixedPitch = false;
  bool monochrome = false;

  int height() const { return ascent + descent; }
  // The glyph for a code point, rendered once and kept.
  const text::Glyph& GlyphFor(char32_t code);

  // The faces and the glyph cache behind GlyphFor.
  text::SizedFace* CjkFace();
  text::SizedFace primary;
  std::unique_ptr<text::SizedFace> cjk;  // opened on first need; null when it is the primary face
  FT_F26Dot6 emSize = 0;                 // 26.6 pixels, for the fallback face
  FT_F26Dot6 emWidth = 0;                // the same unless the LOGFONT asks for a width
  bool cjkOpened = false;
  bool primaryIsCjk = false;
  std::unordered_map<char32_t, text::Glyph> glyphs;
};

// The font's realisation, made on first use and shared by fonts of equal LOGFONTs; null when no
// face can be opened.
FontInstance* Realize(FontObject& font);
// The realisation of the DC's current font; null when it has none.
FontInstance* RealizeCurrent(DcObject& dc);

}  // namespace vp::gdi
