// TextOutA and ExtTextOutA: a single line with the top-left of its cell at the given point.
#include <algorithm>

#include "gdi/text/gbk_decode.h"
#include "gdi/text/text_line.h"

using namespace vp::gdi;

namespace {

// The rectangle with its corners in order (Windows takes either order), in device coordinates.
RECT ToDeviceRect(const DcObject& dc, const RECT& r) {
  const POINT tl = ToDevice(dc, std::min(r.left, r.right), std::min(r.top, r.bottom));
  const POINT br = ToDevice(dc, std::max(r.left, r.right), std::max(r.top, r.bottom));
  return RECT{tl.x, tl.y, br.x, br.y};
}

}  // namespace

extern "C" {

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                        const INT* lpDx) {
  if (c > 0 && !lpString) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // The opaque rectangle needs no font: this is how solid rectangles are filled.
  if ((options & ETO_OPAQUE) && lprect) FillDeviceRect(*dc, ToDeviceRect(*dc, *lprect), ToPixel(dc->state.bkColor));
  if (c == 0) return TRUE;
  FontInstance* f = RealizeCurrent(*dc);
  if (!f) return FALSE;
  std::vector<text::PlacedChar> line;
  size_t byte = 0;
  for (const text::GbkChar& ch : text::DecodeGbk(lpString, c)) {
    int advance = 0;
    if (lpDx) {  // one advance per byte: a double-byte character moves by the sum of its two
      long long sum = 0;
      for (int i = 0; i < ch.bytes; ++i) sum += lpDx[byte + i];
      advance = ClampCoordinate(sum);
    } else {
      advance = f->GlyphFor(ch.code).advance;
    }
    byte += ch.bytes;
    line.push_back({ch.code, advance});
  }
  const RECT clip = lprect ? ToDeviceRect(*dc, *lprect) : RECT{};
  text::DrawLine(*dc, *f, ToDevice(*dc, x, y), line, (options & ETO_CLIPPED) && lprect ? &clip : nullptr);
  return TRUE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  if (c < 0) return FALSE;
  return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

}  // extern "C"
