// DrawTextA: alignment, clipping, measuring, line and word breaks, prefixes, ellipsis and tabs.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "support/test_platform.h"
#include "text_support.h"

namespace {

// Colour expected of a pixel that no call has painted; the opaque-mode test looks for it just past
// the end of a short line.
constexpr COLORREF kWhite = 0xFFFFFF;

// Passes the length explicitly and takes the rectangle by value, so whatever DrawTextA writes into
// it stays local and callers can reuse theirs. The result is the text height that DrawTextA
// reports.
int Draw(HDC dc, const std::string& text, RECT r, UINT format) {
  return DrawTextA(dc, text.data(), static_cast<int>(text.size()), &r, format);
}

// DT_CALCRECT makes DrawTextA write the measured rectangle into its argument. Here that is the
// by-value copy, which is then returned, so the caller's own rectangle keeps its starting values.
// The height is stored only when a pointer is given.
RECT CalcRect(HDC dc, const std::string& text, RECT r, UINT format, int* height = nullptr) {
  const int h = DrawTextA(dc, text.data(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  if (height) *height = h;
  return r;
}

// Allows one pixel either way, because halving an odd remainder when centring may round up or
// down: for an expected 10 it accepts 9, 10 and 11.
bool Near(LONG actual, LONG expected) { return actual >= expected - 1 && actual <= expected + 1; }

// Each alignment puts the ink where the text's cell goes: left, centred or right, and at the top,
// centred or at the bottom of the rectangle.
TEST(DrawTextTest, AlignmentPlacesTheTextInTheRectangle) {
  // The rectangle is 160 by 60 and starts at different x and y offsets, so mixing up the axes or
  // ignoring the origin moves the ink.
  const RECT r{20, 10, 180, 70};
  const std::string text = "HHxH";
  struct Case {
    UINT format;
    const char* name;
  };
  const Case cases[] = {
      {DT_LEFT | DT_TOP, "left top"},
      {DT_CENTER | DT_TOP, "center top"},
      {DT_RIGHT | DT_TOP, "right top"},
      {DT_LEFT | DT_VCENTER, "left vcenter"},
      {DT_CENTER | DT_VCENTER, "center vcenter"},
      {DT_RIGHT | DT_VCENTER, "right vcenter"},
      {DT_LEFT | DT_BOTTOM, "left bottom"},
      {DT_CENTER | DT_BOTTOM, "center bottom"},
      {DT_RIGHT | DT_BOTTOM, "right bottom"},
  };
  // Ink doesn't fill its cell, so its position can't be computed from the rectangle alone.
  // TextOutA draws the same text once without any DrawTextA alignment, and each case must match
  // that ink box shifted by dx and dy.
  TextCanvas reference(200, 80);
  ScopedFont referenceFont(reference.dc(), -16);
  ASSERT_EQ(TextOutA(reference.dc(), r.left, r.top, text.data(), static_cast<int>(text.size())), TRUE);
  const RECT at = reference.InkAll().box;  // the ink of the text with its cell at the top-left
  const SIZE cell = Extent(reference.dc(), text);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh canvas, as InkAll would otherwise also find the text of the cases
    // before it.
    TextCanvas canvas(200, 80);
    ScopedFont font(canvas.dc(), -16);
    const int result = Draw(canvas.dc(), text, r, c.format | DT_SINGLELINE);
    // DT_LEFT and DT_TOP are zero and can't be tested with &, so a zero shift stands for them.
    // With a cell 40 wide in the 160 wide rectangle, centring gives dx = 60 and right alignment dx
    // = 120.
    LONG dx = 0, dy = 0;
    if (c.format & DT_CENTER) dx = (r.right - r.left - cell.cx) / 2;
    if (c.format & DT_RIGHT) dx = r.right - r.left - cell.cx;
    if (c.format & DT_VCENTER) dy = (r.bottom - r.top - cell.cy) / 2;
    if (c.format & DT_BOTTOM) dy = r.bottom - r.top - cell.cy;
    const RECT box = canvas.InkAll().box;
    EXPECT_TRUE(Near(box.left, at.left + dx) && Near(box.right, at.right + dx)) << box;
    EXPECT_TRUE(Near(box.top, at.top + dy) && Near(box.bottom, at.bottom + dy)) << box;
    // The result is the offset from the top to the bottom of the text as drawn (a centred text may
    // round either way).
    EXPECT_EQ(result, box.top - at.top + cell.cy);
  }
}

// DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE. The text has no line
// break, yet without the flag it must land exactly where DT_TOP puts it.
TEST(DrawTextTest, VerticalAlignmentNeedsASingleLine) {
  TextCanvas top(100, 80);
  TextCanvas asked(100, 80);
  for (TextCanvas* c : {&top, &asked}) {
    ScopedFont font(c->dc(), -16);
    Draw(c->dc(), "Hi", RECT{0, 0, 100, 80}, c == &top ? DT_TOP : DT_VCENTER | DT_BOTTOM);
  }
  EXPECT_EQ(asked.InkAll().box, top.InkAll().box);
}

TEST(DrawTextTest, TextIsClippedToTheRectangleUnlessNoClip) {
  // Only 30 pixels wide, far too narrow for six W at this font size, so the text must run past the
  // right edge.
  const RECT r{10, 10, 40, 40};
  for (const bool noClip : {false, true}) {
    SCOPED_TRACE(noClip ? "DT_NOCLIP" : "clipped");
    TextCanvas canvas(200, 60);
    ScopedFont font(canvas.dc(), -20);
    // An opaque background counts as ink too, so the test covers the clipping of the filled cells
    // as well as of the glyphs.
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), 0x00FFFF);
    Draw(canvas.dc(), "WWWWWW", r, DT_SINGLELINE | DT_VCENTER | (noClip ? DT_NOCLIP : 0));
    const Ink inside = canvas.InkIn(r);
    // Takes the full canvas height to the right of the rectangle, the direction in which the
    // left-aligned text overflows.
    const Ink outside = canvas.InkIn(RECT{r.right, 0, 200, 60});
    EXPECT_GT(inside.count, 0);
    if (noClip)
      EXPECT_GT(outside.count, 100);
    else
      EXPECT_EQ(outside.count, 0);
  }
}

TEST(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
  TextCanvas canvas(200, 100);
  ScopedFont font(canvas.dc(), -16);
  const HDC dc = canvas.dc();
  const TEXTMETRICA tm = Metrics(dc);
  // The expected lines are listed by hand, and both the width and the height are derived from
  // them. "\r\n" is one break, each lone "\r" is a break of its own, and a break at the very end
  // adds no further line.
  struct Case {
    std::string text;
    UINT format;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Hello", 0, {"Hello"}},
      {"ab\ncd\r\nefghij", 0, {"ab", "cd", "efghij"}},
      {"one\r\rthree", 0, {"one", "", "three"}},
      {"last\n", 0, {"last"}},
      {kCeShi, 0, {kCeShi}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int height = 0;
    // Starts from a one-pixel rectangle away from the origin: left and top must be kept, while
    // right and bottom must come from the text and not from the size passed in. For "one\r\rthree"
    // the bottom is 9 plus three line heights, as the empty line counts.
    const RECT got = CalcRect(dc, c.text, RECT{7, 9, 8, 10}, c.format, &height);
    LONG width = 0;
    for (const std::string& line : c.lines) width = std::max(width, Extent(dc, line).cx);
    EXPECT_EQ(got, (RECT{7, 9, 7 + width, 9 + static_cast<LONG>(c.lines.size()) * tm.tmHeight}));
    EXPECT_EQ(height, got.bottom - got.top);
  }
  const RECT single = CalcRect(dc, "ab\ncd", RECT{0, 0, 1, 1}, DT_SINGLELINE);
  EXPECT_EQ(single.bottom, tm.tmHeight) << "DT_SINGLELINE keeps line breaks on one line";
  // Checked last so that it covers all the measuring calls above at once.
  EXPECT_EQ(canvas.InkAll().count, 0);
}

// Word breaks wrap at spaces and between Chinese characters. A word wider than the line stays
// whole and DT_CALCRECT widens the rectangle to it; DT_EDITCONTROL breaks it, as an edit control does.
TEST(DrawTextTest, WordBreakMakesLinesThatFit) {
  TextCanvas canvas(200, 200);
  ScopedFont font(canvas.dc(), -16);
  const HDC dc = canvas.dc();
  const TEXTMETRICA tm = Metrics(dc);
  const LONG ce = Extent(dc, kCe).cx;
  const std::string chinese = std::string(kCeShi) + kCeShi + kCeShi + kCeShi + kCeShi;  // ten characters
  const std::string longWord = "Wwwwwwwwwwwwwwww";
  // A zero in the last field means that no exact right edge is expected, only one that stays
  // within the width.
  struct Case {
    std::string text;
    LONG width;
    UINT format;
    int lines;
    LONG right;  // of the measured rectangle, when not the widest line within the width
  };
  // The first two widths leave room for the space after a line's last word, so they don't depend
  // on the rule tested in the next test. Three Chinese characters fit in 3 * ce + 1, so ten make
  // lines of 3, 3, 3 and 1. In the last row the lines are "ab", an empty one, "cd" and "ef":
  // explicit breaks count along with the wrapped ones.
  const Case cases[] = {
      {"alpha beta gamma", Extent(dc, "alpha beta ").cx + 1, 0, 2, 0},
      {"alpha beta gamma", std::max(Extent(dc, "alpha ").cx, Extent(dc, "gamma").cx) + 1, 0, 3, 0},
      {"alpha beta gamma", Extent(dc, "alpha beta gamma").cx, 0, 1, 0},
      {chinese, 3 * ce + 1, 0, 4, 0},
      {longWord, Extent(dc, "Wwwww").cx, 0, 1, Extent(dc, longWord).cx},
      {"ab " + longWord, Extent(dc, "Wwwww").cx, 0, 2, Extent(dc, longWord).cx},
      {longWord, Extent(dc, "Wwwww").cx, DT_EDITCONTROL, 4, 0},
      {"ab\n\ncd ef", std::max(Extent(dc, "ab").cx, Extent(dc, "cd").cx) + 1, 0, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.width) + " format " + std::to_string(c.format));
    // The height of 10 is less than one line, so the measured bottom must grow to hold all lines.
    const RECT r{0, 0, c.width, 10};
    const RECT got = CalcRect(dc, c.text, r, DT_WORDBREAK | c.format);
    EXPECT_EQ(got.bottom, c.lines * tm.tmHeight);
    // A word that can't be broken pushes the right edge beyond the given width to exactly the
    // width of the word. Otherwise the measured rectangle may be narrower than asked, but not
    // wider.
    if (c.right)
      EXPECT_EQ(got.right, c.right);
    else
      EXPECT_LE(got.right, c.width);
    Canvas drawn(200, 200);
    ScopedFont drawnFont(drawn.dc(), -16);
    // Drawing must break the lines just as measuring did, so the height it returns is held to the
    // same line count.
    const int height = Draw(drawn.dc(), c.text, RECT{0, 0, c.width, 200}, DT_WORDBREAK | c.format);
    EXPECT_EQ(height, c.lines * tm.tmHeight);
  }
  // At 40 pixels the text is much too wide, which would force a wrap if the flag were on.
  const RECT wide = CalcRect(dc, "alpha beta gamma", RECT{0, 0, 40, 10}, 0);
  EXPECT_EQ(wide.bottom, tm.tmHeight) << "no wrapping without DT_WORDBREAK";
}

// The space at a break belongs to neither line: a line fits when its words do.
TEST(DrawTextTest, WordBreakNeedsNoRoomForTheSpaceAtTheBreak) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "a line breaks early unless the space after its last word fits too; \"Lines are "
      "automatically broken between words if a word would extend past the edge of the "
      "rectangle\"");
  TextCanvas canvas(200, 100);
  ScopedFont font(canvas.dc(), -16);
  const HDC dc = canvas.dc();
  const LONG width = Extent(dc, "alpha beta").cx + 1;
  // Guards the premise: the width holds both words but not the space after them. If the space also
  // fitted, the test would pass without showing anything about it.
  ASSERT_LT(width, Extent(dc, "alpha beta ").cx);
  // The lines are "alpha beta" and "gamma". The right edge ends at the last letter of the first
  // line, one pixel inside the given width, so the space isn't measured either.
  const RECT got = CalcRect(dc, "alpha beta gamma", RECT{0, 0, width, 10}, DT_WORDBREAK);
  EXPECT_EQ(got.bottom, 2 * Metrics(dc).tmHeight);
  EXPECT_EQ(got.right, Extent(dc, "alpha beta").cx);
}

TEST(DrawTextTest, WrappedLinesAreDrawnOneBelowAnother) {
  TextCanvas canvas(200, 100);
  ScopedFont font(canvas.dc(), -16);
  const TEXTMETRICA tm = Metrics(canvas.dc());
  // Holds one word but not two, so the three words take three lines.
  const LONG width = Extent(canvas.dc(), "HHH").cx + 2;
  Draw(canvas.dc(), "HHH HHH HHH", RECT{0, 0, width, 100}, DT_WORDBREAK);
  // Looks at one band of tmHeight pixels per line. A line that is missing or drawn over another
  // leaves its band without enough ink.
  for (int line = 0; line < 3; ++line)
    EXPECT_GT(canvas.InkIn(RECT{0, line * tm.tmHeight, width, (line + 1) * tm.tmHeight}).count, 30) << line;
  // Nothing may follow the third band, and the next check makes sure that no line sticks out to
  // the right.
  EXPECT_EQ(canvas.InkIn(RECT{0, 3 * tm.tmHeight, 200, 100}).count, 0);
  EXPECT_EQ(canvas.InkIn(RECT{width, 0, 200, 100}).count, 0);
}

// "&x" underlines x; "&&" is an &; DT_NOPREFIX shows every & and DT_HIDEPREFIX hides the line.
TEST(DrawTextTest, PrefixesUnderlineTheNextCharacter) {
  // The field shown holds the characters that remain after prefix handling; its extent is the
  // width that measuring must report.
  struct Case {
    const char* text;
    UINT format;
    const char* shown;
    bool underline;
  };
  const Case cases[] = {
      {"&Hello", 0, "Hello", true},
      {"&Hello", DT_NOPREFIX, "&Hello", false},
      {"Hi&&Ho", 0, "Hi&Ho", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.format));
    TextCanvas canvas(150, 40);
    ScopedFont font(canvas.dc(), -16);
    const TEXTMETRICA tm = Metrics(canvas.dc());
    // The 5 is the left edge of the rectangle. A prefix & must add no width, and "&&" must count
    // as a single &.
    EXPECT_EQ(CalcRect(canvas.dc(), c.text, RECT{5, 5, 6, 6}, c.format).right, 5 + Extent(canvas.dc(), c.shown).cx);
    Draw(canvas.dc(), c.text, RECT{5, 5, 150, 40}, c.format | DT_SINGLELINE);
    // None of the shown characters reaches below the baseline: only an underline does.
    const Ink below = canvas.InkIn(RECT{0, 5 + tm.tmAscent, 150, 40});
    // Without an underline the region has no ink, so there is no box to compare and the remaining
    // checks are skipped.
    if (!c.underline) {
      EXPECT_EQ(below.count, 0);
      continue;
    }
    // The underline must begin in the left half of the H and end in its right half. With an H 12
    // wide, the left edge may be 5 to 10 and the right edge 12 to 17, which rules out a line under
    // the whole word.
    const LONG h = Extent(canvas.dc(), "H").cx;
    EXPECT_GE(below.box.left, 5);
    EXPECT_LT(below.box.left, 5 + h / 2);
    EXPECT_GT(below.box.right, 5 + h / 2);
    EXPECT_LE(below.box.right, 5 + h) << "under the H only";
  }
}

TEST(DrawTextTest, HidePrefixDrawsNoUnderline) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "DT_HIDEPREFIX still underlines the prefixed letter; \"The letter that follows will "
      "not be underlined\"");
  TextCanvas canvas(150, 40);
  ScopedFont font(canvas.dc(), -16);
  const TEXTMETRICA tm = Metrics(canvas.dc());
  // The & takes no room here either, so the width is that of "Hello" alone.
  EXPECT_EQ(CalcRect(canvas.dc(), "&Hello", RECT{5, 5, 6, 6}, DT_HIDEPREFIX).right,
            5 + Extent(canvas.dc(), "Hello").cx);
  Draw(canvas.dc(), "&Hello", RECT{5, 5, 150, 40}, DT_HIDEPREFIX | DT_SINGLELINE);
  // Shows that the text was drawn at all; otherwise a blank canvas would pass the next check.
  EXPECT_GT(canvas.InkAll().count, 0);
  EXPECT_EQ(canvas.InkIn(RECT{0, 5 + tm.tmAscent, 150, 40}).count, 0) << "nothing below the baseline";
}

TEST(DrawTextTest, EndEllipsisShortensALineToFit) {
  const std::string text = "A rather long caption that cannot fit";
  const RECT r{10, 5, 110, 35};
  TextCanvas plain(300, 40);
  TextCanvas shortened(300, 40);
  // Both canvases use DT_NOCLIP, so a line that is too long shows up past the rectangle instead of
  // being cut off at its edge. Only the ellipsis flag can then keep the text inside.
  for (TextCanvas* c : {&plain, &shortened}) {
    ScopedFont font(c->dc(), -16);
    Draw(c->dc(), text, r, DT_SINGLELINE | DT_NOCLIP | (c == &shortened ? DT_END_ELLIPSIS : 0));
  }
  // Confirms that the full text really overflows, here by more than 50 pixels.
  EXPECT_GT(plain.InkAll().box.right, r.right + 50);
  const RECT box = shortened.InkAll().box;
  EXPECT_LE(box.right, r.right);
  EXPECT_GT(box.right, r.right - 20) << "as much text as fits";
  // The three dots are the last ink, low on the line, just above the baseline.
  ScopedFont font(shortened.dc(), -16);
  // The font is selected again because the one in the loop ended with its block, and the metrics
  // and extents below depend on the font in the DC.
  const TEXTMETRICA tm = Metrics(shortened.dc());
  const LONG dots = Extent(shortened.dc(), "...").cx;
  // A window as wide as three dots that ends at the last ink. Letters in it would reach above half
  // the ascent, so the height of the topmost ink tells dots from letters.
  const Ink end = shortened.InkIn(RECT{box.right - dots, 5, box.right, 5 + tm.tmAscent});
  EXPECT_GT(end.count, 0);
  EXPECT_GT(end.box.top, 5 + tm.tmAscent / 2);
  RECT measured = CalcRect(shortened.dc(), text, r, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(measured.right, r.right);
}

// Calls DrawTextA directly with a length of -1, which makes it look for the terminating null and
// find it at once. The opaque background would reveal a cell filled for the empty line.
TEST(DrawTextTest, EmptyTextIsOneEmptyLine) {
  TextCanvas canvas(60, 40);
  ScopedFont font(canvas.dc(), -16);
  const TEXTMETRICA tm = Metrics(canvas.dc());
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), 0x00FF00);
  RECT r{5, 5, 50, 30};
  EXPECT_EQ(DrawTextA(canvas.dc(), "", -1, &r, DT_CALCRECT), tm.tmHeight);
  // DT_CALCRECT has just overwritten the rectangle, so it is set again before the drawing call.
  r = RECT{5, 5, 50, 30};
  EXPECT_EQ(DrawTextA(canvas.dc(), "", -1, &r, 0), tm.tmHeight);
  EXPECT_EQ(canvas.InkAll().count, 0);
}

TEST(DrawTextTest, TabsExpandToStopsOfEightAverageCharacters) {
  TextCanvas canvas(10, 10);
  ScopedFont font(canvas.dc(), -16);
  const HDC dc = canvas.dc();
  // With an average width of 7 a stop is 56 pixels, so the b starts at 56 after one tab and at 112
  // after two. This holds because "a" is narrower than one stop.
  const LONG stop = 8 * Metrics(dc).tmAveCharWidth;
  EXPECT_EQ(CalcRect(dc, "a\tb", RECT{0, 0, 1, 1}, DT_EXPANDTABS).right, stop + Extent(dc, "b").cx);
  EXPECT_EQ(CalcRect(dc, "a\t\tb", RECT{0, 0, 1, 1}, DT_EXPANDTABS).right, 2 * stop + Extent(dc, "b").cx);
  // Without DT_EXPANDTABS the tab is measured like any other character, just as the plain extent
  // does.
  EXPECT_EQ(CalcRect(dc, "a\tb", RECT{0, 0, 1, 1}, 0).right, Extent(dc, "a\tb").cx);
}

TEST(DrawTextTest, OpaqueModeFillsOnlyTheTextCells) {
  TextCanvas canvas(120, 60);
  ScopedFont font(canvas.dc(), -16);
  const TEXTMETRICA tm = Metrics(canvas.dc());
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), 0xFF0000);
  Draw(canvas.dc(), "ab\nabcd", RECT{10, 10, 110, 60}, 0);
  // The fill is as wide as the longer line and two lines high, not the 100 by 50 rectangle passed
  // in.
  EXPECT_EQ(canvas.InkAll().box, (RECT{10, 10, 10 + Extent(canvas.dc(), "abcd").cx, 10 + 2 * tm.tmHeight}));
  EXPECT_TRUE(canvas.Is(10, 10, 0xFF0000));
  // This pixel is just right of "ab" on the first line. It lies inside the overall box, so the box
  // check alone would miss a first line filled to the width of the second.
  EXPECT_TRUE(canvas.Is(10 + Extent(canvas.dc(), "ab").cx, 10, kWhite)) << "the first line is shorter";
}

TEST(DrawTextTest, AFaceThatIsNotInstalledStillRenders) {
  TextCanvas canvas(150, 40);
  ScopedFont font(canvas.dc(), -16, "No Such Face 42");
  // Mixes Latin and Chinese characters, so the substitute for the unknown face has to cope with
  // both.
  const std::string text = std::string("Ok ") + kCeShi;
  EXPECT_GT(Draw(canvas.dc(), text, RECT{0, 0, 150, 40}, DT_SINGLELINE), 0);
  EXPECT_GT(canvas.InkAll().count, 60);
}

}  // namespace

// Rectangles that reach the ends of the range of an int: text is laid out, aligned and clipped,
// and only the part that reaches the canvas is drawn.
TEST(DrawTextTest, RectanglesAtTheEndsOfTheRangeAlignAndClip) {
  // The field inks tells whether any pixel should reach the 60 by 30 canvas. The second rectangle
  // is 2147483688 wide, more than an int holds, so a width computed in 32 bits turns negative and
  // the text misses its corner at (40, 25). In the third, adding the text width to the left edge
  // passes INT_MAX; a wrapped coordinate mustn't bring ink back onto the canvas.
  const struct {
    const char* name;
    RECT rect;
    UINT format;
    bool inks;
  } cases[] = {
      {"whole range, left top", {0, 0, INT_MAX, INT_MAX}, DT_LEFT | DT_TOP, true},
      {"whole range, right bottom", {INT_MIN, INT_MIN, 40, 25}, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, true},
      {"far away", {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX}, DT_NOCLIP, false},
      {"wrapped in the whole range", {0, 0, INT_MAX, INT_MAX}, DT_WORDBREAK, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextCanvas canvas(60, 30);
    ScopedFont font(canvas.dc(), -16);
    // Leaves the background unpainted, so that only glyph pixels count as ink.
    SetBkMode(canvas.dc(), TRANSPARENT);
    Draw(canvas.dc(), "WW", c.rect, c.format);
    EXPECT_EQ(canvas.InkAll().count > 0, c.inks);
  }
}
