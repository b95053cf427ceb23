// Our text engine: which installed face draws a character for a Windows face name, the stock GUI
// font of a Chinese system, glyph pictures, and our choices where the API leaves a case open.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <climits>
#include <cstring>

#include "text_support.h"

namespace {

// Windows face names map to installed faces; Chinese characters always come from the CJK face.
TEST(TextEngineTest, FacesForWindowsNamesAndCjkCharacters) {
  struct Case {
    const char* face;
    const char* text;
    const char* drawnBy;
  };
  const Case cases[] = {
      {"Tahoma", "A", "DejaVu Sans"},
      {"MS Shell Dlg", "A", "DejaVu Sans"},
      {"", "A", "DejaVu Sans"},
      {"Courier New", "A", "DejaVu Sans Mono"},
      {"No Such Face 42", "A", "DejaVu Sans"},
      {kSongTi, "A", "WenQuanYi Micro Hei"},
      {"SimHei", "A", "WenQuanYi Micro Hei"},
      {"Tahoma", kCe, "WenQuanYi Micro Hei"},
      {"Courier New", kCe, "WenQuanYi Micro Hei"},
      {kSongTi, kCe, "WenQuanYi Micro Hei"},
  };
  Canvas canvas(4, 4);
  for (const Case& c : cases) {
    ScopedFont font(canvas.dc(), -16, c.face);
    char name[64] = "";
    ASSERT_TRUE(VpGetGlyphFaceName(canvas.dc(), c.text, static_cast<int>(std::strlen(c.text)), name, sizeof name));
    EXPECT_STREQ(name, c.drawnBy) << "face " << c.face << ", text " << c.text;
  }
}

// The stock GUI font of a Chinese system draws everything with the CJK face.
TEST(TextEngineTest, StockGuiFontUsesTheCjkFace) {
  Canvas canvas(4, 4);
  HGDIOBJ previous = SelectObject(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
  char name[64] = "";
  ASSERT_TRUE(VpGetGlyphFaceName(canvas.dc(), "A", 1, name, sizeof name));
  EXPECT_STREQ(name, "WenQuanYi Micro Hei");
  EXPECT_EQ(Metrics(canvas.dc()).tmHeight - Metrics(canvas.dc()).tmInternalLeading, 12);
  SelectObject(canvas.dc(), previous);
}

// Our default quality is anti-aliased: intermediate shades between text and background.
TEST(TextEngineTest, DefaultQualityIsAntialiased) {
  TextCanvas canvas(100, 30);
  ScopedFont font(canvas.dc(), -16, "Tahoma", FW_NORMAL, DEFAULT_QUALITY);
  ASSERT_TRUE(TextOutA(canvas.dc(), 2, 2, "Wave", 4));
  int shades = 0;
  for (const COLORREF p : canvas.Pixels()) shades += p != 0xFFFFFF && p != 0x000000;
  EXPECT_GT(shades, 10);
}

// An empty text is one line high; a stray lead byte is a character of its own and does not
// swallow the next byte.
TEST(TextEngineTest, EmptyTextAndStrayLeadBytes) {
  Canvas canvas(4, 4);
  ScopedFont font(canvas.dc(), -16, "Tahoma");
  const HDC dc = canvas.dc();
  EXPECT_EQ(Extent(dc, "").cy, Metrics(dc).tmHeight);
  EXPECT_GT(Extent(dc, "\xB2").cx, 0);
  EXPECT_EQ(Extent(dc, "\xB2 ").cx, Extent(dc, "\xB2").cx + Extent(dc, " ").cx);
}

// Null pointers and negative counts, which the API leaves undefined (Windows may fault): our
// platform fails the call.
TEST(TextEngineTest, NullPointersAndNegativeCountsFail) {
  Canvas canvas(4, 4);
  const HDC dc = canvas.dc();
  TEXTMETRICA tm;
  SIZE size;
  RECT r{0, 0, 10, 10};
  EXPECT_FALSE(GetTextMetricsA(dc, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32A(dc, nullptr, 3, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(dc, "abc", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(dc, "abc", 3, nullptr));
  EXPECT_FALSE(TextOutA(dc, 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOutA(dc, 0, 0, "abc", -2));
  EXPECT_FALSE(ExtTextOutA(dc, 0, 0, 0, nullptr, nullptr, 3, nullptr));
  EXPECT_EQ(DrawTextA(dc, nullptr, 3, &r, 0), 0);
  EXPECT_EQ(DrawTextA(dc, "abc", 3, nullptr, 0), 0);
  EXPECT_TRUE(GetTextMetricsA(dc, &tm)) << "the DC still works";
}

// An empty text measures one line high, and a text of no characters is centred like one.
TEST(TextEngineTest, EmptyTextMeasuresOneLine) {
  TextCanvas canvas(60, 40);
  ScopedFont font(canvas.dc(), -16);
  const TEXTMETRICA tm = Metrics(canvas.dc());
  RECT r{5, 5, 50, 30};
  EXPECT_EQ(DrawTextA(canvas.dc(), "", -1, &r, DT_CALCRECT), tm.tmHeight);
  EXPECT_EQ(r, (RECT{5, 5, 5, 5 + tm.tmHeight}));
  r = RECT{5, 5, 50, 30};
  EXPECT_EQ(DrawTextA(canvas.dc(), "abc", 0, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE),
            (25 - tm.tmHeight) / 2 + tm.tmHeight);
  EXPECT_EQ(canvas.InkAll().count, 0);
}

// Rectangles that span the whole range of an int are worked out without overflow: centred text
// lands in the middle, and a measured rectangle does not wrap round.
TEST(TextEngineTest, TheWholeRangeOfAnIntWithoutOverflow) {
  {
    TextCanvas canvas(60, 30);
    ScopedFont font(canvas.dc(), -16);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT r{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    DrawTextA(canvas.dc(), "WW", 2, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_GT(canvas.InkAll().count, 0) << "about the origin";
  }
  TextCanvas canvas(60, 30);
  ScopedFont font(canvas.dc(), -16);
  RECT r{INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX};
  const int height = DrawTextA(canvas.dc(), "WW", 2, &r, DT_CALCRECT);
  EXPECT_GT(height, 0);
  EXPECT_EQ(r.left, INT_MAX - 5);
  EXPECT_GE(r.right, r.left);
  EXPECT_GE(r.bottom, r.top);
}

}  // namespace
