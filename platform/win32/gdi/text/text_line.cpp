/*
 * Paints one line in layers: the opaque background, then each character's glyph and prefix
 * underline, then the font's own underline and strike-out over the whole width. DrawLine moves a
 * pen along by the advances, while Fill and DrawGlyph cut their piece to the clip rectangle and
 * skip it when nothing is left. Horizontal sums run in 64 bits and pass through ClampCoordinate
 * before they are used as int.
 */
#include "gdi/text/text_line.h"

#include <climits>

namespace vp::gdi::text {
namespace {

void Fill(DcObject& dc, RECT r, const RECT& clip, COLORREF color) {
  r = Intersect(r, clip);
  if (!RectEmpty(r)) FillDeviceRect(dc, r, ToPixel(color));
}

void DrawGlyph(DcObject& dc, const Glyph& g, int x, int y, const RECT& clip, COLORREF color) {
  const RECT box = Intersect(RECT{x, y, x + g.width, y + g.height}, clip);
  if (RectEmpty(box)) return;
  // Skips the rows and columns that were clipped away: a glyph 10 wide that loses 2 rows and 3
  // columns starts at 2 * 10 + 3 = 23. The row stride stays g.width, however narrow the box is.
  const BYTE* first = g.coverage.data() + static_cast<size_t>(box.top - y) * g.width + (box.left - x);
  BlendCoverage(dc, box.left, box.top, first, box.right - box.left, box.bottom - box.top, g.width, color);
}

}  // namespace

int WidthOf(const std::vector<PlacedChar>& line) {
  long long width = 0;
  for (const PlacedChar& c : line) width += c.advance;
  return ClampCoordinate(width);
}

void DrawLine(DcObject& dc, FontInstance& font, POINT origin, const std::vector<PlacedChar>& line, const RECT* clip) {
  // Half the int range on each side keeps even the width of this unbounded rectangle, 2147483647,
  // within an int.
  const RECT bounds = clip ? *clip : RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
  const int width = WidthOf(line);
  origin = POINT{ClampCoordinate(origin.x), ClampCoordinate(origin.y)};
  const int baseline = origin.y + font.ascent;
  const COLORREF color = dc.state.textColor;
  if (dc.state.bkMode == OPAQUE)
    Fill(dc, RECT{origin.x, origin.y, origin.x + width, origin.y + font.height()}, bounds, dc.state.bkColor);
  long long pen = origin.x;  // advances may be anything a caller gives ExtTextOutA
  for (const PlacedChar& c : line) {
    const int x = ClampCoordinate(pen);
    if (c.ink) {
      const Glyph& g = font.GlyphFor(c.code);
      DrawGlyph(dc, g, ClampCoordinate(pen + g.left), baseline - g.top, bounds, color);
    }
    if (c.underline) {
      const int top = baseline + font.underlineOffset;
      Fill(dc, RECT{x, top, ClampCoordinate(pen + c.advance), top + font.underlineThickness}, bounds, color);
    }
    pen += c.advance;
  }
  if (font.logfont.lfUnderline) {
    const int top = baseline + font.underlineOffset;
    Fill(dc, RECT{origin.x, top, origin.x + width, top + font.underlineThickness}, bounds, color);
  }
  if (font.logfont.lfStrikeOut) {
    // The strike offset counts upwards from the baseline, the underline offset downwards.
    const int top = baseline - font.strikeOffset;
    Fill(dc, RECT{origin.x, top, origin.x + width, top + font.strikeThickness}, bounds, color);
  }
}

}  // namespace vp::gdi::text
