// Fonts: creation, LOGFONT heights and text metrics, extents and bad handles.
#include <gtest/gtest.h>
#include <windows.h>

#include "text_support.h"

namespace {

// Reads the attributes back through GetObjectA and then creates a second font from them, so the
// structure has to survive the whole round trip.
TEST(FontTest, CreateKeepsTheLogfontAndRefusesNull) {
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
  HFONT font =
      CreateFontA(-13, 0, 0, 0, FW_BOLD, TRUE, FALSE, TRUE, GB2312_CHARSET, 0, 0, DEFAULT_QUALITY, FF_SWISS, kSongTi);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  // GetObjectA returns the number of bytes it stored, so a result equal to the structure size
  // means that all fields were filled in.
  LOGFONTA lf{};
  ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfCharSet, GB2312_CHARSET);
  EXPECT_STREQ(lf.lfFaceName, kSongTi);
  // Equal attributes still give a separate object with its own handle, so each of the two must be
  // deleted on its own.
  HFONT copy = CreateFontIndirectA(&lf);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, font);
  EXPECT_TRUE(DeleteObject(copy));
  EXPECT_TRUE(DeleteObject(font));
}

// Negative heights are character (em) heights, positive ones cell heights, zero a default size.
TEST(FontTest, LogfontHeightsGiveConsistentMetrics) {
  struct Case {
    const char* face;
    LONG height;
  };
  // The table mixes both signs and zero with Latin, Chinese and unknown faces, so a fallback face
  // has to follow the same height rules as an installed one.
  const Case cases[] = {{"Tahoma", -12}, {"Tahoma", -16},      {"Tahoma", 16},           {"Tahoma", 24}, {kSongTi, -12},
                        {kSongTi, 20},   {"Courier New", -14}, {"No Such Face 42", -15}, {"Arial", 0}};
  Canvas canvas(4, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    ScopedFont font(canvas.dc(), c.height, c.face);
    const TEXTMETRICA tm = Metrics(canvas.dc());
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmDescent, 0);
    EXPECT_GE(tm.tmInternalLeading, 0);
    // A negative height fixes the cell without its internal leading: for -12 the difference must
    // be exactly 12, while the whole cell may be up to 18 high.
    if (c.height < 0) {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
      EXPECT_LE(tm.tmHeight, -c.height * 3 / 2);
    } else if (c.height > 0) {
      // A positive height is the whole cell including the leading, so it must come back unchanged.
      EXPECT_EQ(tm.tmHeight, c.height);
    } else {
      // Zero leaves the size to the system, so only a plausible range can be checked.
      EXPECT_GE(tm.tmHeight, 12);
      EXPECT_LE(tm.tmHeight, 20);
    }
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_LT(tm.tmAveCharWidth, tm.tmHeight);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(tm.tmCharSet, GB2312_CHARSET);
    EXPECT_EQ(tm.tmBreakChar, ' ');
    // The break character must not lie before the first character that the font covers.
    EXPECT_LE(tm.tmFirstChar, tm.tmBreakChar);
  }
}

TEST(FontTest, MetricsReportStyleAndPitch) {
  Canvas canvas(4, 4);
  {
    // The block ends this font's lifetime before the loop below selects other fonts into the same
    // DC.
    ScopedFont font(canvas.dc(), -14, "Tahoma", FW_BOLD, DEFAULT_QUALITY, TRUE, TRUE, TRUE);
    const TEXTMETRICA tm = Metrics(canvas.dc());
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_TRUE(tm.tmItalic);
    EXPECT_TRUE(tm.tmUnderlined);
    EXPECT_TRUE(tm.tmStruckOut);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "set for a variable-pitch font";
  }
  // Fixed-pitch faces, as installed: every character as wide as the average.
  int fixed = 0;
  // Either name may be mapped to a variable-pitch face. The width checks therefore run only when
  // the metrics report a fixed pitch, and the counter makes sure that they ran at least once.
  for (const char* face : {"Courier New", "Courier"}) {
    SCOPED_TRACE(face);
    HFONT mono = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, face);
    // The earlier font is kept so that it can be selected again before the new one is deleted; a
    // font should not be deleted while a DC still uses it.
    HGDIOBJ previous = SelectObject(canvas.dc(), mono);
    const TEXTMETRICA tm = Metrics(canvas.dc());
    EXPECT_FALSE(tm.tmItalic | tm.tmUnderlined | tm.tmStruckOut);
    if (!(tm.tmPitchAndFamily & TMPF_FIXED_PITCH)) {  // the bit set means a variable pitch
      ++fixed;
      // The narrowest and the widest letters must have the same advance.
      EXPECT_EQ(Extent(canvas.dc(), "iiii").cx, Extent(canvas.dc(), "WWWW").cx);
      EXPECT_EQ(Extent(canvas.dc(), "x").cx, tm.tmAveCharWidth);
    }
    SelectObject(canvas.dc(), previous);
    DeleteObject(mono);
  }
  EXPECT_GT(fixed, 0) << "no fixed-pitch face";
}

// lfWidth is the average character width: the same text gets wider or narrower, not taller.
TEST(FontTest, LogfontWidthScalesCharactersHorizontally) {
  Canvas canvas(4, 4);
  // Measures two Latin and two Chinese characters in a font of the given width. It puts the
  // previous font back before deleting its own, so the calls don't affect each other.
  const auto measure = [&](LONG width, TEXTMETRICA* tm) {
    HFONT font = CreateFontA(-16, width, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    HGDIOBJ previous = SelectObject(canvas.dc(), font);
    *tm = Metrics(canvas.dc());
    const SIZE size = Extent(canvas.dc(), std::string("xx") + kCeShi);
    SelectObject(canvas.dc(), previous);
    DeleteObject(font);
    return size;
  };
  TEXTMETRICA natural, wide, narrow;
  // Must run first, as the other two widths derive from its average. With an average of 7 they ask
  // for 14 and, by integer division, 3.
  const SIZE normal = measure(0, &natural);
  const SIZE doubled = measure(2 * natural.tmAveCharWidth, &wide);
  const SIZE halved = measure(natural.tmAveCharWidth / 2, &narrow);
  EXPECT_NEAR(wide.tmAveCharWidth, 2 * natural.tmAveCharWidth, 1);
  EXPECT_NEAR(narrow.tmAveCharWidth, natural.tmAveCharWidth / 2, 1);
  // Each advance is rounded to whole pixels, so the tolerance allows one pixel for each of the
  // four characters.
  EXPECT_NEAR(doubled.cx, 2 * normal.cx, 4) << "Chinese characters scale with the Latin ones";
  EXPECT_NEAR(halved.cx, normal.cx / 2, 4);
  EXPECT_EQ(wide.tmHeight, natural.tmHeight);
  EXPECT_EQ(narrow.tmHeight, natural.tmHeight);
}

// Nothing is selected into the DC here, yet measuring must work and agree with the metrics on the
// line height.
TEST(FontTest, ADcWithoutASelectedFontUsesTheSystemFont) {
  Canvas canvas(4, 4);
  const TEXTMETRICA tm = Metrics(canvas.dc());
  EXPECT_GT(tm.tmHeight, 0);
  const SIZE size = Extent(canvas.dc(), "abc");
  EXPECT_GT(size.cx, 0);
  EXPECT_EQ(size.cy, tm.tmHeight);
}

TEST(FontTest, ExtentsGrowWithTheTextAndMeasureGbkWithCjkAdvances) {
  Canvas canvas(4, 4);
  ScopedFont font(canvas.dc(), -16, "Tahoma");
  const HDC dc = canvas.dc();
  const TEXTMETRICA tm = Metrics(dc);
  EXPECT_EQ(Extent(dc, "").cx, 0);
  EXPECT_EQ(Extent(dc, "a").cy, tm.tmHeight);
  EXPECT_LT(Extent(dc, "a").cx, Extent(dc, "ab").cx);
  EXPECT_LT(Extent(dc, "ab").cx, Extent(dc, "abc").cx);
  // The extent is the plain sum of the advances, without kerning. The widths expected in the
  // DrawTextA tests rely on such sums.
  EXPECT_EQ(Extent(dc, "abc").cx, Extent(dc, "a").cx + Extent(dc, "b").cx + Extent(dc, "c").cx);
  // Chinese characters are full width: about one em each, wider than the "?" of a failed lookup.
  const LONG ce = Extent(dc, kCe).cx;
  EXPECT_EQ(Extent(dc, kCeShi).cx, 2 * ce);
  // One em is 16 pixels at this height, with one pixel of tolerance for rounding.
  EXPECT_GE(ce, 15);
  EXPECT_LE(ce, 17);
  EXPECT_GT(Extent(dc, kCeShi).cx, Extent(dc, "??").cx);
}

// Absurd heights give a usable font, never a crash or an allocation beyond reason.
TEST(FontTest, ExtremeHeightsStillWork) {
  TextCanvas canvas(40, 40);
  // The smallest LONG is written as a subtraction because 2147483648 doesn't fit a LONG. Its
  // negation doesn't fit either, so an em height can't be had by just flipping the sign.
  for (const LONG height : {LONG{-2147483647 - 1}, LONG{2147483647}, LONG{-1}, LONG{1}}) {
    SCOPED_TRACE(height);
    ScopedFont font(canvas.dc(), height);
    const TEXTMETRICA tm = Metrics(canvas.dc());
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    // Metrics alone might not touch any glyph; drawing one makes the font produce its outline or
    // bitmap at the extreme size.
    EXPECT_TRUE(TextOutA(canvas.dc(), 0, 0, "W", 1));
  }
}

TEST(FontTest, BadHandlesFail) {
  HFONT font = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
  ASSERT_TRUE(DeleteObject(font));
  Canvas canvas(4, 4);
  // The handle was valid once, so this checks that deletion really retires it.
  EXPECT_EQ(SelectObject(canvas.dc(), font), nullptr) << "a deleted font";
  const HDC bogus = reinterpret_cast<HDC>(0xDEADBEE0);
  // The two outputs stay uninitialised, since only the return values are checked and nothing reads
  // them after a failed call.
  TEXTMETRICA tm;
  SIZE size;
  RECT r{0, 0, 10, 10};
  // Runs every call with both a non-null value that no create call returned and null. The
  // ExtTextOutA call has no text and would only fill the rectangle, so that path must check the DC
  // too. DrawTextA reports failure as a height of 0.
  for (HDC dc : {bogus, static_cast<HDC>(nullptr)}) {
    EXPECT_FALSE(GetTextMetricsA(dc, &tm));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "a", 1, &size));
    EXPECT_FALSE(TextOutA(dc, 0, 0, "a", 1));
    EXPECT_FALSE(ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
    EXPECT_EQ(DrawTextA(dc, "a", 1, &r, 0), 0);
  }
}

}  // namespace
