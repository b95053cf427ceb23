// The edit control's geometry and painting: the widths of the shown characters (measured one
// character at a time with the control's font), the format rectangle, horizontal scrolling that
// keeps the caret in view, and the picture of the visible characters with the selection in the
// highlight colours. A password is measured and drawn as its password characters only.
#include <algorithm>
#include <string>

#include "user/controls/edit.h"

namespace vp::wm::controls {
namespace {

int FormatWidth(const RECT& r) { return std::max<int>(0, r.right - r.left); }

// Where the text starts in client coordinates: aligned while it fits, scrolled otherwise.
int TextOrigin(Edit& e) {
  const RECT r = FormatRect(e.hwnd, e);
  const int room = FormatWidth(r) - e.text.Width();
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

EditMeasure::EditMeasure(Edit& e) : e_(e), password_(IsPassword(e.hwnd)) {}

EditMeasure::~EditMeasure() {
  if (oldFont_) SelectObject(dc_, oldFont_);
  if (dc_) ReleaseDC(e_.hwnd, dc_);
}

HDC EditMeasure::Dc() {
  if (!opened_) {
    opened_ = true;
    dc_ = GetDC(e_.hwnd);
    oldFont_ = dc_ ? SelectObject(dc_, FontOr(e_.font)) : nullptr;
  }
  return dc_;
}

// A width that could not be measured (no DC) is not remembered.
int EditMeasure::Measure(const char* s, size_t n) {
  SIZE size{};
  HDC dc = Dc();
  return dc && GetTextExtentPoint32A(dc, s, static_cast<int>(n), &size) ? size.cx : -1;
}

int EditMeasure::Width(const char* s, size_t n) {
  int* known = nullptr;
  if (password_) {
    known = &e_.maskWidth;
    s = &e_.passwordChar;
    n = 1;
  } else if (n == 1) {
    known = &e_.singleWidths[static_cast<unsigned char>(*s)];
  } else {
    const unsigned key = static_cast<unsigned char>(s[0]) * 256u + static_cast<unsigned char>(s[1]);
    const auto it = e_.pairWidths.find(key);
    if (it != e_.pairWidths.end()) return it->second;
    const int w = Measure(s, n);
    if (w >= 0) e_.pairWidths.emplace(key, w);
    return std::max(w, 0);
  }
  if (*known < 0) *known = Measure(s, n);
  return std::max(*known, 0);
}

int EditMeasure::LineHeight() {
  TEXTMETRICA tm{};
  HDC dc = Dc();
  return dc && GetTextMetricsA(dc, &tm) ? tm.tmHeight : 0;
}

void EnsureLayout(Edit& e) {
  if (e.layoutValid) return;
  EditMeasure measure(e);
  e.lineHeight = measure.LineHeight();
  e.text.Remeasure(measure);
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
  return TextOrigin(e) + e.text.XOf(pos);
}

size_t PosFromX(Edit& e, int x) {
  EnsureLayout(e);
  const int tx = x - TextOrigin(e);
  const size_t after = e.text.FirstBoundaryFrom(tx);
  if (after == 0) return 0;
  const size_t before = e.text.Prev(after);
  return tx - e.text.XOf(before) < e.text.XOf(after) - tx ? before : after;
}

size_t FittingPrefix(Edit& e, const char* s, size_t n, int room) {
  EditMeasure measure(e);
  size_t pos = 0;
  for (int width = 0; pos < n;) {
    const size_t length = CharLengthAt(s, n, pos);
    width += measure.Width(s + pos, length);
    if (width > room) break;
    pos += length;
  }
  return pos;
}

bool ScrollToCaret(Edit& e) {
  EnsureLayout(e);
  const int old = e.scrollX;
  const int width = FormatWidth(FormatRect(e.hwnd, e));
  const int total = e.text.Width();
  const int caret = e.text.XOf(e.caret);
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
  // The characters in view, and one more on each side for the ink that overhangs its cell.
  const size_t first = e.text.Prev(e.text.LastBoundaryUpTo(clip.left - origin));
  const size_t last = e.text.Next(e.text.FirstBoundaryFrom(clip.right - origin));
  const bool password = IsPassword(e.hwnd);
  std::string mask;
  HGDIOBJ oldFont = SelectObject(dc, FontOr(e.font));
  // Draws the characters between the boundaries `from` and `to`, clamped to those in view.
  auto run = [&](size_t from, size_t to, bool selected) {
    from = std::clamp(from, first, last);
    to = std::clamp(to, first, last);
    if (from >= to) return;
    const char* s = e.text.data() + from;
    size_t n = to - from;
    if (password) {
      size_t count = 0;
      for (size_t at = from; at < to; at += e.text.CharLength(at)) ++count;
      mask.assign(count, e.passwordChar);
      s = mask.data();
      n = count;
    }
    const int x = origin + e.text.XOf(from);
    if (!selected) {
      ExtTextOutA(dc, x, format.top, ETO_CLIPPED, &clip, s, static_cast<UINT>(n), nullptr);
      return;
    }
    RECT cell{x, format.top, origin + e.text.XOf(to), format.top + e.lineHeight};
    IntersectRect(&cell, &cell, &clip);
    const COLORREF text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const COLORREF back = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    ExtTextOutA(dc, x, format.top, ETO_OPAQUE | ETO_CLIPPED, &cell, s, static_cast<UINT>(n), nullptr);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
  };
  const bool showSelection = GetFocus() == e.hwnd || (style & ES_NOHIDESEL);
  const size_t end = e.text.size();
  const size_t a = showSelection ? e.SelStart() : end;
  const size_t b = showSelection ? e.SelEnd() : end;
  run(0, a, false);
  run(a, b, true);
  run(b, end, false);
  SelectObject(dc, oldFont);
}

}  // namespace vp::wm::controls
