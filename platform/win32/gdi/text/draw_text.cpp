// DrawTextA: formatted text in a rectangle.
#include <algorithm>
#include <climits>
#include <cstring>

#include "gdi/text/text_layout.h"

using namespace vp::gdi;

namespace {

// A logical coordinate worked out in 64 bits, at the end of the range of a LONG when beyond it.
LONG ClampToLong(long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

extern "C" {

int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  if (!lprc || cchText < -1 || (cchText != 0 && !lpchText)) return 0;
  std::lock_guard<std::recursive_mutex> lock(Lock());
  DcObject* dc = LookupDc(hdc);
  FontInstance* f = dc ? RealizeCurrent(*dc) : nullptr;
  if (!f) return 0;
  const size_t length = cchText == -1 ? std::strlen(lpchText) : static_cast<size_t>(cchText);
  const RECT r = *lprc;
  // The rectangle's extent and every position in it are worked out in 64 bits: a rectangle may
  // span the whole range of a LONG.
  const long long rectWidth = static_cast<long long>(r.right) - r.left;
  const long long rectHeight = static_cast<long long>(r.bottom) - r.top;
  const std::vector<text::Line> lines = text::LayOut(*f, lpchText, length, format, ClampToLong(rectWidth));
  const int lineHeight = f->height();
  const int height = ClampCoordinate(static_cast<long long>(lines.size()) * lineHeight);
  if (format & DT_CALCRECT) {
    int width = 0;
    for (const text::Line& line : lines) width = std::max(width, text::WidthOf(line));
    lprc->right = ClampToLong(static_cast<long long>(lprc->left) + width);
    lprc->bottom = ClampToLong(static_cast<long long>(lprc->top) + height);
    return height;
  }
  long long offset = 0;  // of the first line below the rectangle's top
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      offset = (rectHeight - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      offset = rectHeight - lineHeight;
  }
  const POINT tl = ToDevice(*dc, r.left, r.top);
  const POINT br = ToDevice(*dc, r.right, r.bottom);
  const RECT clip{tl.x, tl.y, br.x, br.y};
  long long y = r.top + offset;
  for (const text::Line& line : lines) {
    const int width = text::WidthOf(line);
    long long x = r.left;
    if (format & DT_CENTER)
      x += (rectWidth - width) / 2;
    else if (format & DT_RIGHT)
      x = static_cast<long long>(r.right) - width;
    text::DrawLine(*dc, *f, ToDevice(*dc, ClampCoordinate(x), ClampCoordinate(y)), line,
                   (format & DT_NOCLIP) ? nullptr : &clip);
    y += lineHeight;
  }
  // With DT_VCENTER or DT_BOTTOM the result is the offset from the top to the text's bottom.
  return ClampCoordinate(offset + height);
}

}  // extern "C"
