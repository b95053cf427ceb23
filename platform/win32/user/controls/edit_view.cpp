// The edit control's geometry and painting: the layout of the shown text (measured one
// character at a time with the control's font), the format rectangle, horizontal scrolling that
// keeps the caret in view, and the picture with the selection in the highlight colours. A
// password is laid out and drawn as its password characters only.
#include <algorithm>
#include <string>

#include "user/controls/edit.h"

namespace vp::wm::controls {
namespace {

int CharWidth(HDC dc, const char* s, size_t n) {
  SIZE size{};
  return dc && GetTextExtentPoint32A(dc, s, static_cast<int>(n), &size) ? size.cx : 0;
}

// The boundary index of a position.
size_t IndexOf(const Edit& e, size_t pos) {
  return static_cast<size_t>(std::lower_bound(e.bounds.begin(), e.bounds.end(), pos) - e.bounds.begin());
}

int FormatWidth(const RECT& r) { return std::max<int>(0, r.right - r.left); }

// Where the text starts in client coordinates: aligned while it fits, scrolled otherwise.
int TextOrigin(Edit& e) {
  const RECT r = FormatRect(e.hwnd, e);
  const int room = FormatWidth(r) - e.xs.back();
  int align = 0;
  if (room > 0) {
    const DWORD style = EditStyle(e.hwnd);
    if (style & ES_CENTER)
      align = room / 2;
    else if (style & ES_RIGHT)
      align = room - 1;  // the caret stays inside at the end
  }
  return r.left + align - e.scrollX;
}

}  // namespace

void EnsureLayout(Edit& e) {
  if (e.layoutValid) return;
  e.bounds.clear();
  e.xs.clear();
  HDC dc = GetDC(e.hwnd);
  HGDIOBJ oldFont = dc ? SelectObject(dc, FontOr(e.font)) : nullptr;
  TEXTMETRICA tm{};
  e.lineHeight = dc && GetTextMetricsA(dc, &tm) ? tm.tmHeight : 0;
  const bool password = IsPassword(e.hwnd);
  const int maskWidth = password ? CharWidth(dc, &e.passwordChar, 1) : 0;
  int x = 0;
  for (size_t pos = 0;;) {
    e.bounds.push_back(pos);
    e.xs.push_back(x);
    const size_t n = e.text.CharLength(pos);
    if (n == 0) break;
    x += password ? maskWidth : CharWidth(dc, e.text.data() + pos, n);
    pos += n;
  }
  if (oldFont) SelectObject(dc, oldFont);
  if (dc) ReleaseDC(e.hwnd, dc);
  e.layoutValid = true;
}

RECT FormatRect(HWND hwnd, const Edit& e) {
  RECT r{};
  GetClientRect(hwnd, &r);
  r.left += kEditMargin;
  r.right = std::max(r.left, r.right - kEditMargin);
  if (r.bottom - r.top > e.lineHeight + 1) r.top += 1;
  return r;
}

int XOfPos(Edit& e, size_t pos) {
  EnsureLayout(e);
  return TextOrigin(e) + e.xs[std::min(IndexOf(e, pos), e.xs.size() - 1)];
}

size_t PosFromX(Edit& e, int x) {
  EnsureLayout(e);
  const int tx = x - TextOrigin(e);
  size_t i = static_cast<size_t>(std::lower_bound(e.xs.begin(), e.xs.end(), tx) - e.xs.begin());
  if (i == e.xs.size()) return e.bounds.back();
  if (i > 0 && tx - e.xs[i - 1] < e.xs[i] - tx) --i;
  return e.bounds[i];
}

int WidthOf(Edit& e, const char* s, size_t n) {
  HDC dc = GetDC(e.hwnd);
  HGDIOBJ oldFont = dc ? SelectObject(dc, FontOr(e.font)) : nullptr;
  const int w = IsPassword(e.hwnd) ? static_cast<int>(CharCountOf(s, n)) * CharWidth(dc, &e.passwordChar, 1)
                                   : CharWidth(dc, s, n);
  if (oldFont) SelectObject(dc, oldFont);
  if (dc) ReleaseDC(e.hwnd, dc);
  return w;
}

bool ScrollToCaret(Edit& e) {
  EnsureLayout(e);
  const int old = e.scrollX;
  const int width = FormatWidth(FormatRect(e.hwnd, e));
  const int total = e.xs.back();
  const int caret = e.xs[std::min(IndexOf(e, e.caret), e.xs.size() - 1)];
  if (!(EditStyle(e.hwnd) & ES_AUTOHSCROLL) || total < width) {
    e.scrollX = 0;
  } else {
    // Out of view, the text jumps by a quarter of the width, as the classic control does.
    if (caret < e.scrollX)
      e.scrollX = caret - width / 4;
    else if (caret > e.scrollX + width - 1)
      e.scrollX = caret - (width - 1) + width / 4;
    e.scrollX = std::clamp(e.scrollX, 0, std::max(0, total - width + 1));
  }
  return e.scrollX != old;
}

void PlaceCaret(Edit& e) {
  if (GetFocus() != e.hwnd) return;
  SetCaretPos(XOfPos(e, e.caret), FormatRect(e.hwnd, e).top);
}

void PaintEdit(Edit& e, HDC dc) {
  const DWORD style = EditStyle(e.hwnd);
  const bool greyed = (style & (WS_DISABLED | ES_READONLY)) != 0;
  HBRUSH brush = ParentColors(e.hwnd, dc, greyed ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  RECT client{};
  GetClientRect(e.hwnd, &client);
  if (brush) FillRect(dc, &client, brush);
  EnsureLayout(e);
  const RECT format = FormatRect(e.hwnd, e);
  const RECT clip{format.left, client.top, format.right, client.bottom};
  const int origin = TextOrigin(e);
  const bool password = IsPassword(e.hwnd);
  const std::string mask(password ? e.bounds.size() - 1 : 0, e.passwordChar);
  HGDIOBJ oldFont = SelectObject(dc, FontOr(e.font));
  // Draws the characters between boundary indexes i and j.
  auto run = [&](size_t i, size_t j, bool selected) {
    if (i >= j) return;
    const char* s = password ? mask.data() + i : e.text.data() + e.bounds[i];
    const size_t n = password ? j - i : e.bounds[j] - e.bounds[i];
    const int x = origin + e.xs[i];
    if (!selected) {
      ExtTextOutA(dc, x, format.top, ETO_CLIPPED, &clip, s, static_cast<UINT>(n), nullptr);
      return;
    }
    RECT cell{x, format.top, origin + e.xs[j], format.top + e.lineHeight};
    IntersectRect(&cell, &cell, &clip);
    const COLORREF text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const COLORREF back = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    ExtTextOutA(dc, x, format.top, ETO_OPAQUE | ETO_CLIPPED, &cell, s, static_cast<UINT>(n), nullptr);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
  };
  const bool showSelection = GetFocus() == e.hwnd || (style & ES_NOHIDESEL);
  const size_t last = e.bounds.size() - 1;
  const size_t a = showSelection ? IndexOf(e, e.SelStart()) : last;
  const size_t b = showSelection ? IndexOf(e, e.SelEnd()) : last;
  run(0, a, false);
  run(a, b, true);
  run(b, last, false);
  SelectObject(dc, oldFont);
}

}  // namespace vp::wm::controls
