// Changes to an edit control's text and selection, with the notifications the parent gets
// (EN_UPDATE before the change is shown, EN_CHANGE after it, EN_MAXTEXT when text is cut), and
// the clipboard commands. A password is never copied out: no copy, no cut.
#include <algorithm>
#include <cstring>
#include <vector>

#include "user/controls/edit.h"

namespace vp::wm::controls {
namespace {

// Formats and shows a changed text: EN_UPDATE, the repaint, EN_CHANGE.
void ShowChange(HWND hwnd) {
  Edit* e = EditOf(hwnd);
  if (!e) return;
  ScrollToCaret(*e);
  NotifyParent(hwnd, EN_UPDATE);
  if (!(e = EditOf(hwnd))) return;
  InvalidateRect(hwnd, nullptr, FALSE);
  PlaceCaret(*e);
  UpdateWindow(hwnd);
  NotifyParent(hwnd, EN_CHANGE);
}

bool ReadOnly(HWND hwnd) { return (EditStyle(hwnd) & ES_READONLY) != 0; }

}  // namespace

void ConvertCase(DWORD style, char* s, size_t n) {
  if (!(style & (ES_UPPERCASE | ES_LOWERCASE))) return;
  for (size_t at = 0; at < n; at += CharLengthAt(s, n, at)) {
    char& c = s[at];
    if (CharLengthAt(s, n, at) != 1) continue;  // the trail byte of a pair is no letter
    if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

void SetSelection(HWND hwnd, size_t anchor, size_t caret, bool scroll) {
  Edit* e = EditOf(hwnd);
  if (!e) return;
  anchor = e->text.Floor(anchor);
  caret = e->text.Floor(caret);
  const bool hadSelection = e->anchor != e->caret;
  bool repaint = (hadSelection || anchor != caret) && (anchor != e->anchor || caret != e->caret);
  e->anchor = anchor;
  e->caret = caret;
  if (scroll && ScrollToCaret(*e)) repaint = true;
  if (repaint) InvalidateRect(hwnd, nullptr, FALSE);
  PlaceCaret(*e);
}

void ReplaceSelection(HWND hwnd, const char* s, size_t n) {
  Edit* e = EditOf(hwnd);
  if (!e) return;
  const size_t from = e->SelStart(), to = e->SelEnd();
  const size_t kept = e->text.size() - (to - from);
  size_t take = WholeCharPrefix(s, n, e->limit > kept ? e->limit - kept : 0);
  if (take > 0 && !(EditStyle(hwnd) & ES_AUTOHSCROLL)) {
    // Without horizontal scrolling the text must fit the format rectangle.
    EnsureLayout(*e);
    const RECT r = FormatRect(hwnd, *e);
    const int room = (r.right - r.left) - e->text.Width() + (e->text.XOf(to) - e->text.XOf(from));
    take = FittingPrefix(*e, s, take, room);
  }
  const bool cut = take < n;
  if (take > 0 || from != to) {
    EditMeasure measure(*e);
    e->text.Replace(from, to, s, take, measure);
    e->anchor = e->caret = e->text.Floor(from + take);
    e->modified = true;
    ShowChange(hwnd);
  }
  if (cut) NotifyParent(hwnd, EN_MAXTEXT);
}

void SetEditText(HWND hwnd, const char* s) {
  Edit* e = EditOf(hwnd);
  if (!e) return;
  EditMeasure measure(*e);
  e->text.Assign(s, std::strlen(s), measure);
  e->anchor = e->caret = 0;
  e->scrollX = 0;
  e->modified = false;
  e->pendingLead = 0;
  ShowChange(hwnd);
}

void CopySelection(HWND hwnd) {
  Edit* e = EditOf(hwnd);
  if (!e || IsPassword(hwnd) || e->anchor == e->caret || !OpenClipboard(hwnd)) return;
  EmptyClipboard();
  const size_t from = e->SelStart(), n = e->SelEnd() - from;
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n + 1)) {
    char* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, e->text.data() + from, n);
    p[n] = '\0';
    GlobalUnlock(block);
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  }
  CloseClipboard();
}

void ClearSelection(HWND hwnd) {
  Edit* e = EditOf(hwnd);
  if (!e || ReadOnly(hwnd) || e->anchor == e->caret) return;
  ReplaceSelection(hwnd, "", 0);
}

void CutSelection(HWND hwnd) {
  if (IsPassword(hwnd) || ReadOnly(hwnd)) return;
  CopySelection(hwnd);
  ClearSelection(hwnd);
}

void PasteClipboard(HWND hwnd) {
  if (ReadOnly(hwnd) || !EditOf(hwnd) || !OpenClipboard(hwnd)) return;
  // The first line of the clipboard's text, taken out before the parent hears of the change.
  std::vector<char> line;
  HANDLE block = GetClipboardData(CF_TEXT);
  if (const char* p = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
    const char* end = p;
    for (const char* limit = p + GlobalSize(block); end < limit && *end && *end != '\r' && *end != '\n'; ++end) {
    }
    line.assign(p, end);
    GlobalUnlock(block);
  }
  CloseClipboard();
  ConvertCase(EditStyle(hwnd), line.data(), line.size());
  if (!line.empty()) ReplaceSelection(hwnd, line.data(), line.size());
  WipeBytes(line.data(), line.size());
}

}  // namespace vp::wm::controls
