// DrawFrameControl in the classic 3-D look with the system colours: push buttons (raised, or sunken
// when pushed), check boxes and radio buttons here; caption, menu and scroll bar glyphs in
// frame_glyphs.cpp.
#include "gdi/frame_control.h"

#include <algorithm>
#include <cmath>

#include "vpplatform.h"

namespace vp::gdi {
namespace {

void Fill(DcObject& dc, LONG l, LONG t, LONG r, LONG b, uint32_t p) { FillDeviceRect(dc, RECT{l, t, r, b}, p); }

RECT Deflate(RECT r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

}  // namespace

// GetSysColor yields 0x00BBGGRR while surfaces hold 0x00RRGGBB, so red and blue are swapped: pure
// red 0x0000FF becomes 0xFF0000.
uint32_t SysPixel(int index) { return ToPixel(GetSysColor(index)); }

void FrameEdge(DcObject& dc, const RECT& r, uint32_t topLeft, uint32_t bottomRight) {
  // The top and left strips stop one pixel short of the far corners, which the right and bottom
  // strips cover in full. In a 10 x 10 frame the top covers columns 0 to 8 and the right strip
  // takes column 9.
  Fill(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
  Fill(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
  Fill(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
  Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
}

// The styles are tested in order of precedence: mono beats flat, and flat beats pushed, so a flat
// button looks the same when pushed.
void PushButtonFrame(DcObject& dc, const RECT& r, UINT state) {
  if (state & DFCS_MONO) {
    FrameEdge(dc, r, SysPixel(COLOR_WINDOWFRAME), SysPixel(COLOR_WINDOWFRAME));
  } else if (state & DFCS_FLAT) {
    FrameEdge(dc, r, SysPixel(COLOR_BTNSHADOW), SysPixel(COLOR_BTNSHADOW));
  } else if (state & DFCS_PUSHED) {
    FrameEdge(dc, r, SysPixel(COLOR_BTNSHADOW), SysPixel(COLOR_BTNHIGHLIGHT));
    FrameEdge(dc, Deflate(r, 1), SysPixel(COLOR_3DDKSHADOW), SysPixel(COLOR_3DLIGHT));
  } else {
    FrameEdge(dc, r, SysPixel(COLOR_BTNHIGHLIGHT), SysPixel(COLOR_3DDKSHADOW));
    FrameEdge(dc, Deflate(r, 1), SysPixel(COLOR_3DLIGHT), SysPixel(COLOR_BTNSHADOW));
  }
  // The inset must match the number of edges drawn above: one for mono and flat, two for the 3-D
  // looks.
  const RECT face = Deflate(r, (state & (DFCS_MONO | DFCS_FLAT)) ? 1 : 2);
  FillDeviceRect(dc, face, SysPixel(COLOR_BTNFACE));
}

// A stroke three pixels high, down to the lowest point and up to the right, scaled from the
// classic 9 x 9 interior (a 7 x 7 mark at an offset of 1).
void CheckMark(DcObject& dc, const RECT& inside, uint32_t ink) {
  // Taken from the width alone but used for rows as well, so the interior is expected to be
  // square. A 13-pixel check box less its 2-pixel border on each side leaves 9, a scale of exactly
  // 1.
  const double scale = (inside.right - inside.left) / 9.0;
  for (int i = 0; i < 7; ++i) {
    const int low = i <= 2 ? 2 + i : 6 - (i - 2);  // the lowest row of the stroke in column i
    // A column's right edge is rounded from the same value as the next column's left edge, so
    // scaled columns meet without gaps.
    const LONG x0 = inside.left + static_cast<LONG>(std::lround((1 + i) * scale));
    const LONG x1 = inside.left + static_cast<LONG>(std::lround((2 + i) * scale));
    const LONG y0 = inside.top + static_cast<LONG>(std::lround((1 + low - 2) * scale));
    const LONG y1 = inside.top + static_cast<LONG>(std::lround((2 + low) * scale));
    // Rounding can collapse a column at small sizes, so at least one pixel is kept. With an
    // interior 4 wide, column 1 runs from 1 to 1 and is widened to end at 2.
    Fill(dc, x0, y0, std::max(x1, x0 + 1), std::max(y1, y0 + 1), ink);
  }
}

namespace {

// The largest square centred in r.
RECT Square(const RECT& r) {
  const LONG side = std::min(r.right - r.left, r.bottom - r.top);
  // An odd leftover pixel goes to the right or bottom: in a 13 x 10 rectangle the square of 10
  // starts 1 pixel in and leaves 2 on the right.
  const LONG left = r.left + (r.right - r.left - side) / 2, top = r.top + (r.bottom - r.top - side) / 2;
  return RECT{left, top, left + side, top + side};
}

uint32_t BoxInterior(UINT state) {
  return SysPixel((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW);
}
uint32_t Mark(UINT state) { return SysPixel((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT); }

void CheckBox(DcObject& dc, const RECT& r, UINT state) {
  const RECT box = Square(r);
  if (RectEmpty(box)) return;
  FrameEdge(dc, box, SysPixel(COLOR_BTNSHADOW), SysPixel(COLOR_BTNHIGHLIGHT));
  FrameEdge(dc, Deflate(box, 1), SysPixel(COLOR_3DDKSHADOW), SysPixel(COLOR_3DLIGHT));
  const RECT inside = Deflate(box, 2);
  FillDeviceRect(dc, inside, BoxInterior(state));
  if (state & DFCS_CHECKED) CheckMark(dc, inside, Mark(state));
}

// Classifies each pixel of the square by its distance from the centre, from the outside in:
// outside the disc, two shaded rings, then the dot or the interior.
void RadioButton(DcObject& dc, const RECT& r, UINT state) {
  const RECT box = Square(r);
  const LONG side = box.right - box.left;
  if (side <= 0) return;
  // The centre is in pixel indices, hence side - 1. A side of 12 gives centre 5.5, radius 6 and
  // dot 2, so the rings cover distances 5 to 6 and 4 to 5.
  const double c = (side - 1) / 2.0, radius = side / 2.0, dot = std::max(1.0, side / 6.0);
  const bool mask = (state & 0xFF) == DFCS_BUTTONRADIOMASK;
  for (LONG j = 0; j < side; ++j) {
    for (LONG i = 0; i < side; ++i) {
      const double d = std::hypot(i - c, j - c);
      // The diagonal from bottom left to top right splits the light; pixels on it count as lower
      // right, as the corners do in FrameEdge.
      const bool upperLeft = i + j < side - 1;
      uint32_t p;
      if (d >= radius) {
        // Outside the disc an ordinary button leaves the background untouched, while a mask paints
        // the whole square, white around a black disc.
        if (!mask) continue;
        p = kWhite;
      } else if (mask) {
        p = kBlack;
      } else if (d >= radius - 1) {
        p = SysPixel(upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
      } else if (d >= radius - 2) {
        p = SysPixel(upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
      } else if ((state & DFCS_CHECKED) && d < dot) {
        p = Mark(state);
      } else {
        p = BoxInterior(state);
      }
      Fill(dc, box.left + i, box.top + j, box.left + i + 1, box.top + j + 1, p);
    }
  }
}

}  // namespace
}  // namespace vp::gdi

using namespace vp::gdi;

extern "C" BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc || !lprc) return FALSE;
  const POINT o = ToDevice(*dc, lprc->left, lprc->top);
  // Only the top-left corner is mapped; the size is carried over unchanged, because the DC has an
  // origin but no scaling.
  const RECT r{o.x, o.y, o.x + (lprc->right - lprc->left), o.y + (lprc->bottom - lprc->top)};
  if (uType != DFC_BUTTON) return DrawGlyphControl(*dc, r, uType, uState);
  // The low byte selects the button type and the higher bits are flags. DFCS_BUTTONCHECK is 0, so
  // a state with flags alone draws a check box.
  switch (uState & 0xFF) {
    case DFCS_BUTTONPUSH:
      PushButtonFrame(*dc, r, uState);
      return TRUE;
    case DFCS_BUTTONCHECK:
    case DFCS_BUTTON3STATE:
      CheckBox(*dc, r, uState);
      return TRUE;
    case DFCS_BUTTONRADIO:
    case DFCS_BUTTONRADIOIMAGE:
    case DFCS_BUTTONRADIOMASK:
      RadioButton(*dc, r, uState);
      return TRUE;
    default:
      return FALSE;
  }
}
