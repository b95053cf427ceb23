// Raster operations: PatBlt, BitBlt and StretchBlt. Source pixels are first brought into the
// destination's format (monochrome to colour through the destination's text and background
// colours, colour to monochrome by the source's background colour), then combined with the
// pattern (the destination's brush) and the destination by the ternary raster operation.
#include <algorithm>
#include <cstring>

#include "gdi/gdi_internal.h"
#include "vpplatform.h"

namespace vp::gdi {
namespace {

// Source pixels already in the destination's format, addressed by destination coordinates:
// pixel (x, y) is at base + (y + dy) * stride + (x + dx).
struct SourceRows {
  const uint32_t* base;
  ptrdiff_t stride;
  int dx;
  int dy;
  const uint32_t* Row(int y, int x) const { return base + (y + dy) * stride + (x + dx); }
};

BYTE RopCode(DWORD rop) { return static_cast<BYTE>((rop >> 16) & 0xFF); }
bool UsesSource(BYTE code) { return ((code >> 2) & 0x33) != (code & 0x33); }
bool UsesPattern(BYTE code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

// Any of the 256 operations, bit by bit: bit (p << 2 | s << 1 | d) of the code gives the result.
uint32_t Rop3(BYTE code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & 0xFFFFFFu;
}

constexpr uint64_t kColour = 0x00FFFFFF00FFFFFFull;  // the colour bits of two pixels

void ApplyRow(BYTE code, uint32_t* d, const uint32_t* s, uint32_t p, int n) {
  switch (code) {
    case 0xCC:
      std::memmove(d, s, static_cast<size_t>(n) * 4);
      return;  // SRCCOPY
    case 0x88:
      CombinePixels(d, s, n, [](auto a, auto b) { return a & b; });
      return;  // SRCAND
    case 0xEE:
      CombinePixels(d, s, n, [](auto a, auto b) { return a | b; });
      return;  // SRCPAINT
    case 0x66:
      CombinePixels(d, s, n, [](auto a, auto b) { return a ^ b; });
      return;  // SRCINVERT
    case 0x44:
      CombinePixels(d, s, n, [](auto a, auto b) { return b & ~a & kColour; });
      return;  // SRCERASE
    case 0x33:
      CombinePixels(d, s, n, [](auto, auto b) { return ~b & kColour; });
      return;  // NOTSRCCOPY
    case 0xF0:
      FillPixels(d, n, p);
      return;  // PATCOPY
    case 0x5A:
      for (int i = 0; i < n; ++i) d[i] ^= p;
      return;  // PATINVERT
    case 0x55:
      for (int i = 0; i < n; ++i) d[i] = ~d[i] & 0xFFFFFFu;
      return;  // DSTINVERT
    case 0x00:
      FillPixels(d, n, 0u);
      return;  // BLACKNESS
    case 0xFF:
      FillPixels(d, n, 0xFFFFFFu);
      return;  // WHITENESS
    default:
      for (int i = 0; i < n; ++i) d[i] = Rop3(code, p, s ? s[i] : 0, d[i]);
  }
}

// Runs the operation over the destination rectangle `area` (device coordinates), clipped.
void Apply(DcObject& dst, const RECT& area, const SourceRows* src, DWORD rop) {
  const BYTE code = RopCode(rop);
  const Surface s = TargetOf(dst);
  uint32_t pattern = 0;
  if (UsesPattern(code)) {
    COLORREF color = 0;
    if (!BrushColor(static_cast<HBRUSH>(dst.state.brush), color)) return;  // a null brush paints nothing
    pattern = Quantize(s, ToPixel(color));
  }
  ForEachVisiblePart(dst, area, [&](const RECT& r) {
    for (LONG y = r.top; y < r.bottom; ++y)
      ApplyRow(code, s.Row(y) + r.left, src ? src->Row(y, r.left) : nullptr, pattern, r.right - r.left);
  });
}

uint32_t Convert(uint32_t pixel, bool fromMono, bool toMono, uint32_t srcBk, uint32_t dstText, uint32_t dstBk) {
  if (fromMono == toMono) return pixel;
  if (fromMono) return pixel == kWhite ? dstBk : dstText;
  return (pixel & 0xFFFFFFu) == srcBk ? kWhite : kBlack;
}

struct Extent {
  int origin;  // first device coordinate covered
  int size;    // positive
  bool flipped;
};

// A signed extent from an origin: a negative size covers origin + size + 1 ... origin.
Extent Normalize(int origin, int size) {
  return size >= 0 ? Extent{origin, size, false} : Extent{origin + size + 1, -size, true};
}

// The source index for destination index i (0 ... dst - 1) when stretching src to dst, and the
// end of the run of source indices that it stands for when shrinking.
void SourceSpan(int i, int dst, int src, int& first, int& end) {
  first = static_cast<int>(static_cast<long long>(i) * src / dst);
  end = std::max(first + 1, static_cast<int>(static_cast<long long>(i + 1) * src / dst));
}

uint32_t Combine(int mode, uint32_t a, uint32_t b) {
  switch (mode) {
    case BLACKONWHITE:
      return a & b;
    case WHITEONBLACK:
      return a | b;
    default:
      return a;  // COLORONCOLOR and HALFTONE keep one of the pixels
  }
}

}  // namespace
}  // namespace vp::gdi

using namespace vp::gdi;

extern "C" {

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc || UsesSource(RopCode(rop))) return FALSE;
  const Extent ex = Normalize(x, w), ey = Normalize(y, h);
  const POINT o = ToDevice(*dc, ex.origin, ey.origin);
  Apply(*dc, RECT{o.x, o.y, o.x + ex.size, o.y + ey.size}, nullptr, rop);
  return TRUE;
}

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dst = LookupDc(hdc);
  if (!dst) return FALSE;
  const BYTE code = RopCode(rop);
  if (cx < 0) {
    x += cx;
    x1 += cx;
    cx = -cx;
  }
  if (cy < 0) {
    y += cy;
    y1 += cy;
    cy = -cy;
  }
  const POINT d = ToDevice(*dst, x, y);
  RECT area{d.x, d.y, d.x + cx, d.y + cy};
  if (!UsesSource(code)) {
    Apply(*dst, area, nullptr, rop);
    return TRUE;
  }
  DcObject* src = LookupDc(hdcSrc);
  if (!src) return FALSE;
  const Surface from = TargetOf(*src), to = TargetOf(*dst);
  if (!from.bits || !to.bits) return FALSE;
  const POINT s = ToDevice(*src, x1, y1);
  const int dx = s.x - d.x, dy = s.y - d.y;  // destination to source offset
  // Only what lies on the source surface is copied.
  area = Intersect(area, RECT{-dx, -dy, from.width - dx, from.height - dy});
  if (RectEmpty(area)) return TRUE;

  const bool convert = from.monochrome != to.monochrome;
  const bool sameSurface = from.bits == to.bits;
  if (!convert && !sameSurface) {
    const SourceRows rows{from.bits, from.stride, dx, dy};
    Apply(*dst, area, &rows, rop);
    return TRUE;
  }
  // Converted or overlapping: take a copy of the source area in the destination's format first.
  const int w = area.right - area.left, h = area.bottom - area.top;
  std::vector<uint32_t> copy(static_cast<size_t>(w) * static_cast<size_t>(h));
  const uint32_t srcBk = ToPixel(src->state.bkColor);
  const uint32_t dstText = ToPixel(dst->state.textColor), dstBk = ToPixel(dst->state.bkColor);
  for (int row = 0; row < h; ++row) {
    const uint32_t* in = from.Row(area.top + row + dy) + area.left + dx;
    uint32_t* out = copy.data() + static_cast<size_t>(row) * w;
    for (int col = 0; col < w; ++col)
      out[col] = Convert(in[col], from.monochrome, to.monochrome, srcBk, dstText, dstBk);
  }
  const SourceRows rows{copy.data(), w, -area.left, -area.top};
  Apply(*dst, area, &rows, rop);
  return TRUE;
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  if (wDest == wSrc && hDest == hSrc && wDest > 0 && hDest > 0)
    return BitBlt(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, rop);
  DcObject* dst = LookupDc(hdcDest);
  if (!dst || wDest == 0 || hDest == 0) return FALSE;
  const BYTE code = RopCode(rop);
  const Extent dxe = Normalize(xDest, wDest), dye = Normalize(yDest, hDest);
  const POINT d = ToDevice(*dst, dxe.origin, dye.origin);
  const RECT area{d.x, d.y, d.x + dxe.size, d.y + dye.size};
  if (!UsesSource(code)) {
    Apply(*dst, area, nullptr, rop);
    return TRUE;
  }
  DcObject* src = LookupDc(hdcSrc);
  if (!src || wSrc == 0 || hSrc == 0) return FALSE;
  const Surface from = TargetOf(*src), to = TargetOf(*dst);
  if (!from.bits || !to.bits) return FALSE;
  const Extent sxe = Normalize(xSrc, wSrc), sye = Normalize(ySrc, hSrc);
  const POINT s = ToDevice(*src, sxe.origin, sye.origin);
  const bool mirrorX = dxe.flipped != sxe.flipped, mirrorY = dye.flipped != sye.flipped;
  const int mode = dst->state.stretchMode;
  const uint32_t srcBk = ToPixel(src->state.bkColor);
  const uint32_t dstText = ToPixel(dst->state.textColor), dstBk = ToPixel(dst->state.bkColor);

  // The stretched picture in the destination's format; destination pixels whose source lies off
  // the source surface are left out.
  const int w = dxe.size, h = dye.size;
  std::vector<uint32_t> picture(static_cast<size_t>(w) * static_cast<size_t>(h));
  RECT valid{w, h, 0, 0};
  for (int row = 0; row < h; ++row) {
    int firstRow = 0, endRow = 0;
    SourceSpan(mirrorY ? h - 1 - row : row, h, sye.size, firstRow, endRow);
    if (h >= sye.size) endRow = firstRow + 1;
    for (int col = 0; col < w; ++col) {
      int firstCol = 0, endCol = 0;
      SourceSpan(mirrorX ? w - 1 - col : col, w, sxe.size, firstCol, endCol);
      if (w >= sxe.size) endCol = firstCol + 1;
      bool inside = true, any = false;
      uint32_t value = 0;
      for (int sy = firstRow; sy < endRow && inside; ++sy) {
        const int py = s.y + sy;
        for (int sx = firstCol; sx < endCol; ++sx) {
          const int px = s.x + sx;
          if (px < 0 || py < 0 || px >= from.width || py >= from.height) {
            inside = false;
            break;
          }
          const uint32_t p = from.Row(py)[px] & 0xFFFFFFu;
          value = any ? Combine(mode, value, p) : p;
          any = true;
        }
      }
      if (!inside) continue;
      picture[static_cast<size_t>(row) * w + col] =
          Convert(value, from.monochrome, to.monochrome, srcBk, dstText, dstBk);
      valid = RECT{std::min<LONG>(valid.left, col), std::min<LONG>(valid.top, row),
                   std::max<LONG>(valid.right, col + 1), std::max<LONG>(valid.bottom, row + 1)};
    }
  }
  if (RectEmpty(valid)) return TRUE;
  const SourceRows rows{picture.data(), w, -area.left, -area.top};
  Apply(*dst, RECT{area.left + valid.left, area.top + valid.top, area.left + valid.right, area.top + valid.bottom},
        &rows, rop);
  return TRUE;
}

}  // extern "C"
