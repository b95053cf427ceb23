// Fonts selected for a scope, and what text left on a canvas: the box and count of its inked
// pixels.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gdi/canvas.h"

// GBK test strings.
inline constexpr char kCeShi[] = "\xB2\xE2\xCA\xD4";   // "test": two Chinese characters
inline constexpr char kCe[] = "\xB2\xE2";              // its first character
inline constexpr char kSongTi[] = "\xCB\xCE\xCC\xE5";  // the name of the usual Chinese system face

inline bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

class ScopedFont {
 public:
  explicit ScopedFont(HDC dc, LONG height = -16, const char* face = "Tahoma", LONG weight = FW_NORMAL,
                      BYTE quality = DEFAULT_QUALITY, BYTE underline = 0, BYTE strikeOut = 0, BYTE italic = 0)
      : dc_(dc) {
    font_ = CreateFontA(height, 0, 0, 0, weight, italic, underline, strikeOut, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH | FF_DONTCARE, face);
    previous_ = SelectObject(dc_, font_);
  }
  ~ScopedFont() {
    SelectObject(dc_, previous_);
    DeleteObject(font_);
  }
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;

  HFONT handle() const { return font_; }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_;
};

inline TEXTMETRICA Metrics(HDC dc) {
  TEXTMETRICA tm{};
  EXPECT_TRUE(GetTextMetricsA(dc, &tm));
  return tm;
}

inline SIZE Extent(HDC dc, const std::string& s) {
  SIZE size{-1, -1};
  EXPECT_TRUE(GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size));
  return size;
}

struct Ink {
  RECT box{0, 0, 0, 0};  // bounding box of the pixels that differ from the background
  int count = 0;
};

// A white canvas that knows its size; a test that fails while it lives writes its picture.
class TextCanvas : public Canvas {
 public:
  TextCanvas(int width, int height) : Canvas(width, height) {}
  ~TextCanvas() {
    if (::testing::Test::HasFailure()) Save();
  }

  RECT all() const { return RECT{0, 0, width(), height()}; }

  Ink InkIn(RECT area, COLORREF background = 0xFFFFFF) const {
    Ink ink;
    for (int y = std::max<LONG>(0, area.top); y < std::min<LONG>(height(), area.bottom); ++y)
      for (int x = std::max<LONG>(0, area.left); x < std::min<LONG>(width(), area.right); ++x) {
        if (At(x, y) == background) continue;
        if (ink.count++ == 0) ink.box = RECT{x, y, x + 1, y + 1};
        ink.box.left = std::min<LONG>(ink.box.left, x);
        ink.box.right = std::max<LONG>(ink.box.right, x + 1);
        ink.box.bottom = y + 1;
      }
    return ink;
  }
  Ink InkAll(COLORREF background = 0xFFFFFF) const { return InkIn(all(), background); }

  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) out.push_back(At(x, y));
    return out;
  }
};
