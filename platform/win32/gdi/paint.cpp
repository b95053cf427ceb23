// Filling, framing, lines and single pixels.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gdi/gdi_internal.h"
#include "vpplatform.h"

namespace vp::gdi {
namespace {

// Paints rectangles, regions, lines, single pixels and coverage masks onto the surface behind a
// DC. The exported functions take the lock, resolve the handles, move logical coordinates to
// device coordinates and pass a pixel value to the inner painters. Those clip to the visible area
// and fit the value to the surface with Quantize before they write. Fills and frames all end in
// FillDeviceRect. The pen position in dc->state is what links MoveToEx and successive LineTo
// calls.
bool Visible(DcObject& dc, const Surface& s, POINT p) {
  if (p.x < 0 || p.y < 0 || p.x >= s.width || p.y >= s.height) return false;
  // With neither a device nor a clip, the surface bounds just tested are the whole answer, and
  // DeviceClip need not be asked.
  if (!dc.device && !dc.state.clip) return true;
  return DeviceClip(dc).Contains(p.x, p.y);
}

// Maps the origin once and adds it to all four edges, which holds only while the mapping is a pure
// shift. With the origin at (10, 20), the rectangle 0, 0, 5, 5 becomes 10, 20, 15, 25.
RECT DeviceRect(const DcObject& dc, int l, int t, int r, int b) {
  const POINT o = ToDevice(dc, 0, 0);
  return RECT{l + o.x, t + o.y, r + o.x, b + o.y};
}

// False means there is no line to draw, either because the handle is not a pen or because the pen
// is PS_NULL; the pixel is then left unset.
bool PenColor(DcObject& dc, uint32_t& pixel) {
  PenObject* pen = LookupAs<PenObject>(dc.state.pen, Kind::Pen);
  if (!pen || pen->style == PS_NULL) return false;
  pixel = ToPixel(pen->color);
  return true;
}

bool SelectedBrushColor(DcObject& dc, uint32_t& pixel) {
  COLORREF color = 0;
  if (!BrushColor(static_cast<HBRUSH>(dc.state.brush), color)) return false;
  pixel = ToPixel(color);
  return true;
}

// The pixels of a one-pixel line from `from` to `to`, the end point excluded (device coordinates).
void DrawLine(DcObject& dc, POINT from, POINT to, uint32_t pixel) {
  const Surface s = TargetOf(dc);
  const Region& clip = DeviceClip(dc);
  const uint32_t value = Quantize(s, pixel);
  int x = from.x, y = from.y;
  // Integer line stepping, with dy kept negative so that one error term serves both axes. From (0,
  // 0) to (3, 1), dx is 3, dy is -1 and the error starts at 2; the pixels are (0, 0), (1, 0) and
  // (2, 1).
  const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
  const int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
  int error = dx + dy;
  while (x != to.x || y != to.y) {
    // The end points may lie outside the surface, so the clip test has to come before the row is
    // addressed. Clipped pixels still advance the error, which keeps the visible part on the same
    // path.
    if (clip.Contains(x, y)) s.Row(y)[x] = value;
    // Taken once for both tests: the first branch changes the error, and the second must still
    // judge the old value.
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void FillRegion(DcObject& dc, const Region& logical, uint32_t pixel) {
  for (const RECT& r : logical.Rects()) FillDeviceRect(dc, DeviceRect(dc, r.left, r.top, r.right, r.bottom), pixel);
}

}  // namespace

// Takes device coordinates, unlike the exported functions. An empty rectangle returns before the
// target is looked up.
void FillDeviceRect(DcObject& dc, const RECT& rect, uint32_t pixel) {
  if (RectEmpty(rect)) return;
  const Surface s = TargetOf(dc);
  const uint32_t value = Quantize(s, pixel);
  ForEachVisiblePart(dc, rect, [&](const RECT& r) {
    // Whole rows of a surface without padding lie end to end: one span.
    if (r.left == 0 && r.right == s.width && s.stride == s.width) {
      FillPixels(s.Row(r.top), static_cast<ptrdiff_t>(r.bottom - r.top) * s.width, value);
      return;
    }
    for (LONG y = r.top; y < r.bottom; ++y) FillPixels(s.Row(y) + r.left, r.right - r.left, value);
  });
}

#if defined(__SSE2__)
namespace {

// Four pixels of BlendCoverage at once, with the same results: coverage 0 keeps the pixel, 255
// writes solid, and between them each channel is (c * a + o * (255 - a) + 127) / 255, the
// division exact as (v + 1 + (v >> 8)) >> 8 for every v up to 255 * 255 + 127, the fourth byte 0.
LONG BlendFour(uint32_t* row, const BYTE* cov, LONG px, LONG end, uint32_t ink, uint32_t solid) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i inkWide = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(ink)), zero);
  const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF), solidFour = _mm_set1_epi32(static_cast<int>(solid));
  // Stops when fewer than four pixels remain and returns the first one not handled, where the
  // scalar loop in BlendCoverage carries on.
  for (; px + 4 <= end; px += 4) {
    uint32_t four = 0;
    std::memcpy(&four, cov + px, sizeof four);
    // Four uncovered pixels are skipped without reading or writing the surface.
    if (four == 0) continue;
    const __m128i a8 = _mm_cvtsi32_si128(static_cast<int>(four));
    const __m128i a16 = _mm_unpacklo_epi8(a8, a8);
    const __m128i a = _mm_unpacklo_epi16(a16, a16);  // each pixel's coverage in its four bytes
    __m128i* const pixels = reinterpret_cast<__m128i*>(row + px);
    const __m128i old = _mm_loadu_si128(pixels);
    auto blend = [&](__m128i aWide, __m128i oldWide) {
      // The sums fit unsigned 16-bit lanes: the largest v is 65152, and adding 1 and v >> 8 gives
      // 65407, still below 65536.
      __m128i v = _mm_add_epi16(_mm_mullo_epi16(inkWide, aWide), _mm_mullo_epi16(oldWide, _mm_sub_epi16(full, aWide)));
      v = _mm_add_epi16(v, half);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    const __m128i low = blend(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(old, zero));
    const __m128i high = blend(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(old, zero));
    const __m128i mixed = _mm_and_si128(_mm_packus_epi16(low, high), colour);
    // Each coverage byte was spread over its pixel's four bytes, so one 32-bit comparison finds
    // coverage 0 (all bits clear) or 255 (all bits set).
    const __m128i none = _mm_cmpeq_epi32(a, zero), whole = _mm_cmpeq_epi32(a, _mm_set1_epi32(-1));
    const __m128i out = _mm_or_si128(_mm_or_si128(_mm_and_si128(none, old), _mm_and_si128(whole, solidFour)),
                                     _mm_andnot_si128(_mm_or_si128(none, whole), mixed));
    _mm_storeu_si128(pixels, out);
  }
  return px;
}

}  // namespace
#endif

// Blends one colour through a mask of one byte per pixel, with pitch bytes from row to row. The
// point (x, y) is in device coordinates and matches the first mask byte.
void BlendCoverage(DcObject& dc, int x, int y, const BYTE* coverage, int width, int height, int pitch, COLORREF color) {
  if (!coverage || width <= 0 || height <= 0) return;
  const Surface s = TargetOf(dc);
  const uint32_t ink = ToPixel(color);
  const uint32_t solid = Quantize(s, ink);
  ForEachVisiblePart(dc, RECT{x, y, x + width, y + height}, [&](const RECT& r) {
    for (LONG py = r.top; py < r.bottom; ++py) {
      uint32_t* row = s.Row(py);
      // The pointer is moved back by x so that surface columns index the mask directly: with x =
      // 10, cov[10] is the first byte of the row. Visible parts lie inside the rectangle, so px
      // never falls below x.
      const BYTE* cov = coverage + static_cast<ptrdiff_t>(py - y) * pitch - x;
      LONG px = r.left;
#if defined(__SSE2__)
      // A monochrome surface thresholds instead of blending, so it goes through the scalar loop
      // alone.
      if (!s.monochrome) px = BlendFour(row, cov, px, r.right, ink, solid);
#endif
      for (; px < r.right; ++px) {
        const unsigned a = cov[px];
        if (a == 0) continue;
        if (a == 255 || s.monochrome) {
          // On a monochrome surface coverage of 128 or more sets the pixel and less leaves it as
          // it was. Elsewhere only 255 gets here.
          if (a >= 128) row[px] = solid;
          continue;
        }
        const uint32_t d = row[px];
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          const unsigned c = (ink >> shift) & 0xFF, o = (d >> shift) & 0xFF;
          // Adding 127 rounds to nearest. Ink 200 over 100 at coverage 128 gives (25600 + 12700 +
          // 127) / 255 = 150.
          out |= ((c * a + o * (255 - a) + 127) / 255) << shift;
        }
        row[px] = out;
      }
    }
  });
}

}  // namespace vp::gdi

using namespace vp::gdi;

extern "C" {

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hDC);
  COLORREF color = 0;
  // A null brush fails here too, so the result is 0 and nothing is painted.
  if (!dc || !lprc || !BrushColor(hbr, color)) return 0;
  FillDeviceRect(*dc, DeviceRect(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom), ToPixel(color));
  return 1;
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hDC);
  COLORREF color = 0;
  if (!dc || !lprc || !BrushColor(hbr, color)) return 0;
  const RECT r = DeviceRect(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
  if (RectEmpty(r)) return 1;
  const uint32_t p = ToPixel(color);
  // The four strips lie inside the rectangle and overlap at the corners, where the same value is
  // simply written twice. A rectangle one pixel high has its top and bottom strips on the same
  // row.
  FillDeviceRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, p);
  FillDeviceRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p);
  FillDeviceRect(*dc, RECT{r.left, r.top, r.left + 1, r.bottom}, p);
  FillDeviceRect(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, p);
  return 1;
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  RegionObject* r = LookupAs<RegionObject>(hrgn, Kind::Region);
  if (!dc || !r) return FALSE;
  uint32_t pixel = 0;
  // A DC without a usable brush paints nothing and still succeeds, whereas FillRgn fails when its
  // brush gives no colour.
  if (SelectedBrushColor(*dc, pixel)) FillRegion(*dc, r->region, pixel);
  return TRUE;
}

BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  RegionObject* r = LookupAs<RegionObject>(hrgn, Kind::Region);
  COLORREF color = 0;
  if (!dc || !r || !BrushColor(hbr, color)) return FALSE;
  FillRegion(*dc, r->region, ToPixel(color));
  return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // Corners may come in any order; they are sorted before the shift to device coordinates.
  RECT r = DeviceRect(*dc, std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
  uint32_t pen = 0, brush = 0;
  const bool hasPen = PenColor(*dc, pen);
  if (!hasPen) {
    // Without a pen the figure is one pixel smaller in each direction, as on Windows.
    --r.right;
    --r.bottom;
  }
  // The brush stays inside the frame. For 0, 0, 10, 10 at origin zero the pen takes rows and
  // columns 0 and 9 and the brush 1 to 8; without a pen the brush covers 0 to 8.
  if (SelectedBrushColor(*dc, brush))
    FillDeviceRect(*dc, hasPen ? RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1} : r, brush);
  // Without this test a rectangle of zero width would still get a strip one pixel wide, since each
  // strip adds its own thickness.
  if (hasPen && !RectEmpty(r)) {
    FillDeviceRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, pen);
    FillDeviceRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, pen);
    FillDeviceRect(*dc, RECT{r.left, r.top, r.left + 1, r.bottom}, pen);
    FillDeviceRect(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, pen);
  }
  return TRUE;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->state.penPos;
  // The position is stored in logical coordinates and converted only when LineTo draws, so an
  // origin changed in between moves the start point as well.
  dc->state.penPos = POINT{x, y};
  return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  uint32_t pixel = 0;
  if (PenColor(*dc, pixel))
    DrawLine(*dc, ToDevice(*dc, dc->state.penPos.x, dc->state.penPos.y), ToDevice(*dc, x, y), pixel);
  // The position advances even when no pen draws. The excluded end pixel becomes the first pixel
  // of the next segment, so a chain of lines has no gaps.
  dc->state.penPos = POINT{x, y};
  return TRUE;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  const Surface s = TargetOf(*dc);
  const POINT p = ToDevice(*dc, x, y);
  // Visible checks the surface bounds itself, so after this line the row and column can be
  // addressed directly.
  if (!s.bits || !Visible(*dc, s, p)) return CLR_INVALID;
  return ToColor(s.Row(p.y)[p.x]);
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  const Surface s = TargetOf(*dc);
  const POINT p = ToDevice(*dc, x, y);
  if (!s.bits || !Visible(*dc, s, p)) return CLR_INVALID;
  const uint32_t value = Quantize(s, ToPixel(color));
  s.Row(p.y)[p.x] = value;
  // Returns the colour actually stored, which may differ from the one requested once Quantize has
  // fitted it to the surface.
  return ToColor(value);
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color) {
  return SetPixel(hdc, x, y, color) != CLR_INVALID ? TRUE : FALSE;
}

}  // extern "C"
