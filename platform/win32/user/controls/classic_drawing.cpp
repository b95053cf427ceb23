/*
 * Measures, places and draws captions, and draws edges and focus dots pixel by pixel. DrawCaption
 * takes its position from CaptionBounds, so a caller that measures first gets the box that is
 * later drawn. Text is measured with the font selected in the DC, which must therefore be the same
 * for both calls. The brushes are the system's own and are not deleted here.
 */
#include "user/controls/classic_drawing.h"

namespace vp::wm::controls {
namespace {

// DrawText honours these two only for single lines, so they are stripped from its flags and the
// vertical place is worked out here.
constexpr UINT kVertical = DT_VCENTER | DT_BOTTOM;

void Line(HDC dc, LONG l, LONG t, LONG r, LONG b, int color) {
  const RECT line{l, t, r, b};
  FillRect(dc, &line, GetSysColorBrush(color));
}

}  // namespace

RECT CaptionBounds(HDC dc, const std::string& text, const RECT& r, UINT format) {
  RECT calc{0, 0, r.right - r.left, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &calc, (format & ~kVertical) | DT_CALCRECT);
  const LONG w = calc.right - calc.left, h = calc.bottom - calc.top;
  // Text 60 by 32 centred both ways in a rectangle 100 by 40 leaves 40 and 8 free, so it starts 20
  // across and 4 down. Text larger than r makes these negative, and centred or far-aligned text
  // then starts outside r.
  const LONG freeX = (r.right - r.left) - w, freeY = (r.bottom - r.top) - h;
  const LONG x = r.left + ((format & DT_RIGHT) ? freeX : (format & DT_CENTER) ? freeX / 2 : 0);
  const LONG y = r.top + ((format & DT_BOTTOM) ? freeY : (format & DT_VCENTER) ? freeY / 2 : 0);
  return RECT{x, y, x + w, y + h};
}

RECT DrawCaption(HDC dc, const std::string& text, const RECT& r, UINT format, bool enabled, Disabled look) {
  const RECT box = CaptionBounds(dc, text, r, format);
  if (text.empty()) return box;
  // Drawn at its place with the horizontal alignment kept, so wrapped lines align one by one.
  RECT at{r.left, box.top, r.right, box.bottom};
  const UINT placed = format & ~kVertical;
  const int n = static_cast<int>(text.size());
  if (enabled) {
    DrawTextA(dc, text.c_str(), n, &at, placed);
    return box;
  }
  const COLORREF oldColor = GetTextColor(dc);
  if (look == Disabled::kGrayText) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), n, &at, placed);
  } else {
    // The shadow text is drawn over the highlight copy one pixel down and right; an opaque
    // background would wipe that copy out.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT lit = at;
    OffsetRect(&lit, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text.c_str(), n, &lit, placed);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    DrawTextA(dc, text.c_str(), n, &at, placed);
    SetBkMode(dc, oldMode);
  }
  SetTextColor(dc, oldColor);
  return box;
}

void DrawEtchedEdges(HDC dc, const RECT& r, UINT sides) {
  // Outer lines: shadow above and to the left, highlight below and to the right; then the inner
  // lines one pixel in, the other way round.
  for (int pass = 0; pass < 2; ++pass) {
    const LONG in = pass;
    const int topLeft = pass == 0 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
    const int bottomRight = pass == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
    const LONG l = r.left + in, t = r.top + in, rt = r.right - in, b = r.bottom - in;
    // A rectangle two pixels wide or high has no room for the inner lines and ends after the first
    // pass.
    if (rt <= l || b <= t) return;
    if (sides & kEdgeTop) Line(dc, l, t, rt, t + 1, topLeft);
    if (sides & kEdgeLeft) Line(dc, l, t, l + 1, b, topLeft);
    if (sides & kEdgeBottom) Line(dc, l, b - 1, rt, b, bottomRight);
    if (sides & kEdgeRight) Line(dc, rt - 1, t, rt, b, bottomRight);
  }
}

void DrawFocusDots(HDC dc, const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  auto invert = [dc](LONG x, LONG y) {
    const COLORREF c = GetPixel(dc, x, y);
    // GetPixel gives CLR_INVALID outside the clipping region, and such pixels are skipped.
    if (c != CLR_INVALID) SetPixelV(dc, x, y, ~c & 0x00FFFFFF);
  };
  // Walk the outline once, so that corners are not inverted twice.
  for (LONG x = r.left; x < r.right; ++x) {
    if ((x - r.left) % 2 == 0) invert(x, r.top);
    // The dots follow the distance from the top left corner, so the pattern runs on round the
    // corners. In a rectangle 5 by 4 the top row has columns 0, 2 and 4, the bottom row 1 and 3.
    if (r.bottom - 1 > r.top && (x - r.left + r.bottom - 1 - r.top) % 2 == 0) invert(x, r.bottom - 1);
  }
  for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
    if ((y - r.top) % 2 == 0) invert(r.left, y);
    if (r.right - 1 > r.left && (r.right - 1 - r.left + y - r.top) % 2 == 0) invert(r.right - 1, y);
  }
}

std::string WindowText(HWND hwnd) {
  const int n = GetWindowTextLengthA(hwnd);
  // One byte more than the length makes room for the terminator; the resize then cuts the string
  // to what was really copied.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), n + 1)));
  return text;
}

}  // namespace vp::wm::controls
