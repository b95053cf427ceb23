// TextOutA and ExtTextOutA, by the pixels they leave.
#include <gtest/gtest.h>

#include <climits>

#include "text_support.h"

namespace {

// Draws short strings onto small white canvases and judges the result by the bounding box and
// number of changed pixels. A test selects a ScopedFont on a TextCanvas, sets colours and modes,
// draws, and reads the picture back through InkAll, InkIn or Is. Expected positions come from
// Metrics and Extent on the same DC while the font is still selected, so the checks follow the
// font instead of fixed glyph sizes. Where a size cannot be predicted, two canvases are drawn and
// compared.
constexpr COLORREF kWhite = 0xFFFFFF;
// A COLORREF is laid out 0x00BBGGRR, so red sits in the low byte.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlack = 0x000000;

// Right and bottom are exclusive in both rectangles, so shared edges count as inside.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST(TextOutTest, OpaqueModeFillsTheCellAndTransparentModeOnlyInks) {
  for (const int mode : {OPAQUE, TRANSPARENT}) {
    SCOPED_TRACE(mode == OPAQUE ? "opaque" : "transparent");
    TextCanvas canvas(120, 40);
    ScopedFont font(canvas.dc(), -16);
    SetBkColor(canvas.dc(), kRed);
    SetTextColor(canvas.dc(), kBlack);
    SetBkMode(canvas.dc(), mode);
    ASSERT_TRUE(TextOutA(canvas.dc(), 10, 8, "Hi", 2));
    const SIZE cell = Extent(canvas.dc(), "Hi");
    const RECT box{10, 8, 10 + cell.cx, 8 + cell.cy};
    // In opaque mode the cell is red before the glyphs go on, so the reference colour for ink has
    // to change with the mode.
    const COLORREF background = mode == OPAQUE ? kRed : kWhite;
    EXPECT_TRUE(canvas.Is(box.left, box.top, background));
    // Since right and bottom are exclusive, this is the last pixel of the cell; the three checks
    // after it look one step outside.
    EXPECT_TRUE(canvas.Is(box.right - 1, box.bottom - 1, background));
    EXPECT_TRUE(canvas.Is(box.right, box.top, kWhite));
    EXPECT_TRUE(canvas.Is(box.left, box.bottom, kWhite));
    EXPECT_TRUE(canvas.Is(box.left - 1, box.top, kWhite));
    const Ink ink = canvas.InkIn(box, background);
    EXPECT_GT(ink.count, 20);
    // InkAll compares with white, so in opaque mode the red cell itself counts as ink and must
    // match the box exactly. In transparent mode the whole canvas must show the same ink box as
    // the cell alone.
    EXPECT_EQ(canvas.InkAll().box, mode == OPAQUE ? box : ink.box) << "nothing drawn outside the cell";
  }
}

// The cell's top is at y; "H" stands on the baseline, tmAscent below it.
TEST(TextOutTest, TextStandsOnTheBaselineBelowTheGivenTop) {
  TextCanvas canvas(80, 40);
  ScopedFont font(canvas.dc(), -20);
  SetBkMode(canvas.dc(), TRANSPARENT);
  ASSERT_TRUE(TextOutA(canvas.dc(), 5, 7, "H", 1));
  const TEXTMETRICA tm = Metrics(canvas.dc());
  const RECT box = canvas.InkAll().box;
  // "H" has no descender, so the exclusive bottom of its ink is the baseline itself.
  EXPECT_EQ(box.bottom, 7 + tm.tmAscent);
  EXPECT_GE(box.top, 7 + tm.tmInternalLeading);
  // At least 12 rows of ink are required above the baseline for an em of 20 pixels.
  EXPECT_LE(box.top, 7 + tm.tmAscent - 12) << "a capital is most of the em high";
  EXPECT_GE(box.left, 5);
  EXPECT_LE(box.right, 5 + Extent(canvas.dc(), "H").cx);
}

TEST(TextOutTest, TheViewportOriginMovesTheText) {
  TextCanvas plain(100, 50);
  TextCanvas moved(100, 50);
  for (TextCanvas* c : {&plain, &moved}) {
    ScopedFont font(c->dc(), -16);
    if (c == &moved) SetViewportOrgEx(c->dc(), 20, 5, nullptr);
    ASSERT_TRUE(TextOutA(c->dc(), 3, 4, "Ag", 2));
    SetViewportOrgEx(c->dc(), 0, 0, nullptr);  // read back in device coordinates
  }
  // The same text is drawn at the same logical point on both canvases, so the plain picture
  // shifted by the origin must give the moved one.
  RECT expected = plain.InkAll().box;
  OffsetRect(&expected, 20, 5);
  EXPECT_EQ(moved.InkAll().box, expected);
}

// How solid rectangles are filled: corners in either order, an empty string, the DC's font unused.
TEST(TextOutTest, OpaqueRectangleNeedsNoText) {
  const RECT filled{5, 6, 25, 16};
  // The second rectangle swaps left and right, the third top and bottom; all must fill the same
  // area.
  for (const RECT& r : {filled, RECT{25, 6, 5, 16}, RECT{5, 16, 25, 6}}) {
    SCOPED_TRACE(::testing::PrintToString(r));
    TextCanvas canvas(40, 30);
    SetBkColor(canvas.dc(), kRed);
    // ETO_OPAQUE fills with the background colour even though the background mode is transparent.
    SetBkMode(canvas.dc(), TRANSPARENT);
    ASSERT_TRUE(ExtTextOutA(canvas.dc(), 0, 0, ETO_OPAQUE, &r, "", 0, nullptr));
    const Ink ink = canvas.InkAll();
    EXPECT_EQ(ink.box, filled);
    // 25 - 5 columns by 16 - 6 rows, with the right and bottom edges left unpainted.
    EXPECT_EQ(ink.count, 20 * 10);
    EXPECT_TRUE(canvas.Is(10, 10, kRed));
  }
}

TEST(TextOutTest, ClippedOutputStaysInItsRectangle) {
  const RECT r{10, 10, 30, 22};
  for (const bool clipped : {true, false}) {
    SCOPED_TRACE(clipped ? "ETO_CLIPPED" : "unclipped");
    TextCanvas canvas(120, 40);
    ScopedFont font(canvas.dc(), -20);
    SetBkMode(canvas.dc(), TRANSPARENT);
    // The text starts 4 pixels above the rectangle, and four wide letters do not fit in the 18
    // columns left of its right edge. The unclipped run must therefore spill out, which shows that
    // the clipped run really cut something.
    ASSERT_TRUE(ExtTextOutA(canvas.dc(), 12, 6, clipped ? ETO_CLIPPED : 0, &r, "WWWW", 4, nullptr));
    const Ink ink = canvas.InkAll();
    // Without ink the box is {0, 0, 0, 0}, which lies outside r, so the unclipped run would pass
    // with nothing drawn.
    ASSERT_GT(ink.count, 0);
    EXPECT_EQ(Inside(ink.box, r), clipped);
  }
}

TEST(TextOutTest, SpacingArrayPlacesEachCharacter) {
  TextCanvas one(100, 30);
  TextCanvas two(100, 30);
  for (TextCanvas* c : {&one, &two}) {
    ScopedFont font(c->dc(), -16);
    // The second "l" starts at 5 + 30 = 35 whatever the font's own advance is; a count of 1 draws
    // only the first.
    const INT dx[] = {30, 30};
    ASSERT_TRUE(ExtTextOutA(c->dc(), 5, 5, 0, nullptr, "ll", c == &one ? 1 : 2, dx));
  }
  const RECT single = one.InkAll().box;
  const RECT pair = two.InkAll().box;
  EXPECT_EQ(pair.left, single.left);
  EXPECT_EQ(pair.right, single.right + 30);
  // The strip runs from the end of the first letter to the start of the second, which is the first
  // one's left edge moved by 30.
  EXPECT_EQ(two.InkIn(RECT{single.right, 0, pair.left + 30, 30}).count, 0) << "nothing between the two";
}

// Spaces have no glyphs: whatever ink they leave is the font's underline or strike-out.
TEST(TextOutTest, UnderlineAndStrikeOutRunUnderAndThroughTheText) {
  struct Case {
    BYTE underline;
    BYTE strikeOut;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE(c.underline ? "underline" : c.strikeOut ? "strike-out" : "plain");
    TextCanvas canvas(100, 40);
    ScopedFont font(canvas.dc(), -16, "Tahoma", FW_NORMAL, DEFAULT_QUALITY, c.underline, c.strikeOut);
    SetBkMode(canvas.dc(), TRANSPARENT);
    ASSERT_TRUE(TextOutA(canvas.dc(), 4, 4, "    ", 4));
    const TEXTMETRICA tm = Metrics(canvas.dc());
    const LONG width = Extent(canvas.dc(), "    ").cx;
    const Ink ink = canvas.InkAll();
    if (!c.underline && !c.strikeOut) {
      EXPECT_EQ(ink.count, 0);
      // The remaining checks need a box, and plain spaces leave none.
      continue;
    }
    const LONG baseline = 4 + tm.tmAscent;
    EXPECT_EQ(ink.box.left, 4);
    EXPECT_EQ(ink.box.right, 4 + width);
    EXPECT_LE(ink.box.bottom - ink.box.top, 2);
    if (c.underline) {
      EXPECT_GE(ink.box.top, baseline);
      EXPECT_LE(ink.box.bottom, 4 + tm.tmHeight);
    } else {
      EXPECT_LT(ink.box.bottom, baseline);
      // The right side works out to 4 + tmInternalLeading, the top of the em, so the strike-out
      // must lie between there and the baseline.
      EXPECT_GT(ink.box.top, baseline - tm.tmAscent + tm.tmInternalLeading);
    }
  }
}

TEST(TextOutTest, GbkTextDrawsChineseGlyphs) {
  TextCanvas chinese(100, 30);
  TextCanvas questions(100, 30);
  for (TextCanvas* c : {&chinese, &questions}) {
    ScopedFont font(c->dc(), -16, "Tahoma");
    // The four GBK bytes are two characters, so two question marks are what a failed conversion
    // might leave; the pictures must differ.
    const std::string text = c == &chinese ? kCeShi : "??";
    ASSERT_TRUE(TextOutA(c->dc(), 2, 2, text.data(), static_cast<int>(text.size())));
  }
  const Ink ink = chinese.InkAll();
  EXPECT_GT(ink.count, 40);
  EXPECT_GT(ink.box.right - ink.box.left, 24) << "two full-width characters";
  EXPECT_NE(chinese.Pixels(), questions.Pixels());
}

// NONANTIALIASED_QUALITY: the glyphs are never anti-aliased, only text and background.
TEST(TextOutTest, NonAntialiasedQualityDrawsOnlyTheTextColour) {
  TextCanvas canvas(100, 30);
  ScopedFont font(canvas.dc(), -16, "Tahoma", FW_NORMAL, NONANTIALIASED_QUALITY);
  ASSERT_TRUE(TextOutA(canvas.dc(), 2, 2, "Wave", 4));
  int shades = 0;
  // Each comparison adds 0 or 1, so this counts the pixels that are neither pure text nor pure
  // background.
  for (const COLORREF p : canvas.Pixels()) shades += p != kWhite && p != kBlack;
  EXPECT_GT(canvas.InkAll().count, 30);
  EXPECT_EQ(shades, 0);
}

TEST(TextOutTest, BoldInksMoreThanNormal) {
  int counts[2] = {};
  for (int bold = 0; bold < 2; ++bold) {
    TextCanvas canvas(120, 30);
    ScopedFont font(canvas.dc(), -16, "Tahoma", bold ? FW_BOLD : FW_NORMAL);
    ASSERT_TRUE(TextOutA(canvas.dc(), 2, 2, "Bold", 4));
    counts[bold] = canvas.InkAll().count;
  }
  // Bold must ink over a fifth more: with 100 pixels for normal, at least 121. Multiplying first
  // keeps the fraction in integer arithmetic.
  EXPECT_GT(counts[1], counts[0] * 6 / 5);
}

}  // namespace

// Positions, rectangles and advances anywhere in the range of an int: the text that can reach
// the canvas is drawn where it belongs, the rest is not, and nothing overflows on the way.
TEST(TextOutTest, CoordinatesAtTheEndsOfTheirRangeDrawOnlyWhatReachesTheCanvas) {
  const RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  // The first letter stays at x = 5 and is the only one to reach the canvas; the next would start
  // at 5 + INT_MAX, beyond an int.
  const INT wide[] = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  const struct {
    const char* name;
    int x, y;
    UINT options;
    const RECT* rect;
    const INT* dx;
    bool inks;
  } cases[] = {
      {"far left and up", INT_MIN, INT_MIN, 0, nullptr, nullptr, false},
      {"far right and down", INT_MAX, INT_MAX, 0, nullptr, nullptr, false},
      {"clipped to the whole range", 5, 5, ETO_CLIPPED, &huge, nullptr, true},
      {"opaque over the whole range", INT_MAX, 5, ETO_OPAQUE, &huge, nullptr, true},
      {"advances that overflow", 5, 5, 0, nullptr, wide, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextCanvas canvas(60, 30);
    ScopedFont font(canvas.dc(), -16);
    // Black background makes the opaque fill show up as ink even when the text itself starts at
    // INT_MAX.
    SetBkColor(canvas.dc(), 0x000000);
    ASSERT_TRUE(ExtTextOutA(canvas.dc(), c.x, c.y, c.options, c.rect, "WWWW", 4, c.dx));
    EXPECT_EQ(canvas.InkAll().count > 0, c.inks);
  }
  TextCanvas canvas(60, 30);
  ScopedFont font(canvas.dc(), -16);
  SetViewportOrgEx(canvas.dc(), 20, 20, nullptr);
  // In device coordinates this is INT_MAX - 10 + 20, ten more than an int can hold.
  ASSERT_TRUE(TextOutA(canvas.dc(), INT_MAX - 10, INT_MAX - 10, "W", 1));
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  EXPECT_EQ(canvas.InkAll().count, 0) << "the viewport origin does not wrap a far point round";
}
