// DrawTextA: formatted text in a rectangle.
#include <algorithm>
#include <cstring>

#include "gdi/text/text_layout.h"

using namespace vp::gdi;

extern "C" {

int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  if (!lprc || cchText < -1 || (cchText != 0 && !lpchText)) return 0;
  std::lock_guard<std::recursive_mutex> lock(Lock());
  DcObject* dc = LookupDc(hdc);
  FontInstance* f = dc ? RealizeCurrent(*dc) : nullptr;
  if (!f) return 0;
  const size_t length = cchText == -1 ? std::strlen(lpchText) : static_cast<size_t>(cchText);
  const RECT r = *lprc;
  const std::vector<text::Line> lines = text::LayOut(*f, lpchText, length, format, r.right - r.left);
  const int lineHeight = f->height();
  const int height = static_cast<int>(lines.size()) * lineHeight;
  if (format & DT_CALCRECT) {
    int width = 0;
    for (const text::Line& line : lines) width = std::max(width, text::WidthOf(line));
    lprc->right = lprc->left + width;
    lprc->bottom = lprc->top + height;
    return height;
  }
  int offset = 0;  // of the first line below the rectangle's top
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      offset = (r.bottom - r.top - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      offset = r.bottom - r.top - lineHeight;
  }
  const POINT tl = ToDevice(*dc, r.left, r.top);
  const POINT br = ToDevice(*dc, r.right, r.bottom);
  const RECT clip{tl.x, tl.y, br.x, br.y};
  int y = r.top + offset;
  for (const text::Line& line : lines) {
    const int width = text::WidthOf(line);
    int x = r.left;
    if (format & DT_CENTER)
      x += (r.right - r.left - width) / 2;
    else if (format & DT_RIGHT)
      x = r.right - width;
    text::DrawLine(*dc, *f, ToDevice(*dc, x, y), line, (format & DT_NOCLIP) ? nullptr : &clip);
    y += lineHeight;
  }
  // With DT_VCENTER or DT_BOTTOM the result is the offset from the top to the text's bottom.
  return offset + height;
}

}  // extern "C"
