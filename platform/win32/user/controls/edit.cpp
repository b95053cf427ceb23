// The single-line edit control ("EDIT"): its window class and procedure. The text lives only in
// the control's own buffer, never in the window manager's window text.
#include <algorithm>
#include <cstring>

#include "user/controls/edit.h"

namespace vp::wm::controls {

// Null before OnCreate has stored the state and after WM_NCDESTROY has cleared it.
Edit* EditOf(HWND hwnd) { return reinterpret_cast<Edit*>(GetWindowLongPtrA(hwnd, 0)); }
DWORD EditStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool IsPassword(HWND hwnd) { return (EditStyle(hwnd) & ES_PASSWORD) != 0; }

namespace {

// No erase is asked for, as PaintEdit covers the background itself.
void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Such a selection appears and disappears with the focus, so a focus change must repaint it. With
// ES_NOHIDESEL it looks the same either way.
bool SelectionShownOnlyWithFocus(HWND hwnd, const Edit& e) {
  return e.anchor != e.caret && !(EditStyle(hwnd) & ES_NOHIDESEL);
}

void ShowCaretHere(Edit& e) {
  // The layout must be valid first, as the caret takes its height from lineHeight. A new caret
  // starts hidden, hence the ShowCaret at the end.
  EnsureLayout(e);
  CreateCaret(e.hwnd, nullptr, 1, e.lineHeight);
  PlaceCaret(e);
  ShowCaret(e.hwnd);
}

void OnSetFocus(HWND hwnd, Edit& e) {
  ShowCaretHere(e);
  if (SelectionShownOnlyWithFocus(hwnd, e)) Repaint(hwnd);
  NotifyParent(hwnd, EN_SETFOCUS);
}

void OnKillFocus(HWND hwnd, Edit& e) {
  DestroyCaret();
  // Otherwise a lead byte typed before the focus left would pair with a byte typed after it
  // returns.
  e.pendingLead = 0;
  // Ends a mouse selection; the WM_CAPTURECHANGED that follows reaches OnEditMouse through
  // EditProc.
  if (e.tracking) ReleaseCapture();
  if (SelectionShownOnlyWithFocus(hwnd, e)) Repaint(hwnd);
  NotifyParent(hwnd, EN_KILLFOCUS);
}

// SetWindowLongA sends WM_STYLECHANGED, so Relayout runs inside this call.
void ChangeStyle(HWND hwnd, DWORD set, DWORD clear) {
  const DWORD style = EditStyle(hwnd);
  SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>((style & ~clear) | set));
}

// The text changed its look (font, password characters, size): lay out and place it anew.
void Relayout(HWND hwnd, Edit& e, bool repaint) {
  // The old layout and widths must go before ScrollToCaret, which would otherwise place the caret
  // by them.
  e.layoutValid = false;
  e.ForgetWidths();
  ScrollToCaret(e);
  // The caret is made anew because its height may have changed with the font.
  if (GetFocus() == hwnd) ShowCaretHere(e);
  if (repaint) Repaint(hwnd);
}

// The pointers get full 32-bit positions, but the result has 16 bits for each: 2 to 5 returns
// 0x00050002, and a position above 65535 makes it -1.
LRESULT GetSelection(const Edit& e, WPARAM wParam, LPARAM lParam) {
  const size_t start = e.SelStart(), end = e.SelEnd();
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
  if (start > 0xFFFF || end > 0xFFFF) return -1;
  return MAKELRESULT(start, end);
}

// EM_SETSEL: a negative start removes the selection; a negative end, or one past the text,
// means the end of the text. The caret goes to the end given.
void SetSelectionRequest(HWND hwnd, Edit& e, WPARAM wParam, LPARAM lParam) {
  // The casts to int turn the usual -1 into a negative number. In a text of 10 bytes, (0, -1)
  // selects 0 to 10 and (3, 99) selects 3 to 10.
  const int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
  const size_t length = e.text.size();
  if (start < 0) {
    SetSelection(hwnd, e.caret, e.caret, true);
    return;
  }
  const size_t from = std::min<size_t>(static_cast<size_t>(start), length);
  const size_t to = end < 0 ? length : std::min<size_t>(static_cast<size_t>(end), length);
  SetSelection(hwnd, from, to, true);
}

// size includes the terminator: for "hello" and a size of 4 it copies "hel" and returns 3. A size
// of 0 leaves no room even for the terminator, so nothing is written.
LRESULT CopyTextOut(const Edit& e, WPARAM size, LPARAM buffer) {
  if (size == 0 || !buffer) return 0;
  const size_t n = std::min<size_t>(e.text.size(), size - 1);
  char* out = reinterpret_cast<char*>(buffer);
  std::memcpy(out, e.text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT OnCreate(HWND hwnd, LPARAM lParam) {
  auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
  auto* e = new Edit;
  e->hwnd = hwnd;
  SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(e));
  if (!cs) return DefWindowProcA(hwnd, WM_NCCREATE, 0, lParam);
  // lpszName may hold a resource number instead of a pointer, which must not be read as a string.
  if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
    EditMeasure measure(*e);
    e->text.Assign(cs->lpszName, std::strlen(cs->lpszName), measure);
  }
  // DefWindowProcA gets a copy without the name, so it has no text to store; the caller's
  // structure stays unchanged.
  CREATESTRUCTA nameless = *cs;
  nameless.lpszName = nullptr;
  return DefWindowProcA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&nameless));
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) return OnCreate(hwnd, lParam);
  Edit* e = EditOf(hwnd);
  // Covers messages sent before WM_NCCREATE and after WM_NCDESTROY.
  if (!e) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY:
      // The pointer is cleared before the delete, so a later message finds no state instead of a
      // freed one.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete e;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_DESTROY:
      if (GetFocus() == hwnd) DestroyCaret();
      return 0;
    case WM_GETDLGCODE:
      // DLGC_HASSETSEL tells a dialog that it can select the text with EM_SETSEL when the focus
      // arrives by Tab. Tab and Enter are not asked for, so they stay with the dialog.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
      SetEditText(hwnd, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      return TRUE;
    case WM_GETTEXT:
      return CopyTextOut(*e, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(e->text.size());
    case WM_SETFONT:
      e->font = reinterpret_cast<HFONT>(wParam);
      Relayout(hwnd, *e, LOWORD(lParam) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(e->font);
    case WM_SIZE:
      Relayout(hwnd, *e, true);
      return 0;
    case WM_ENABLE:
      Repaint(hwnd);
      return 0;
    case WM_STYLECHANGED:
      Relayout(hwnd, *e, true);
      return 0;
    case WM_SETFOCUS:
      OnSetFocus(hwnd, *e);
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus(hwnd, *e);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the background with the parent's brush
    case WM_PAINT: {
      // A caller may pass its own DC in wParam; it is painted on without BeginPaint and EndPaint.
      if (wParam) {
        PaintEdit(*e, reinterpret_cast<HDC>(wParam));
        return 0;
      }
      PAINTSTRUCT ps;
      if (HDC dc = BeginPaint(hwnd, &ps)) {
        // BeginPaint can send messages, so the state is looked up again, while EndPaint must
        // follow in either case.
        if ((e = EditOf(hwnd))) PaintEdit(*e, dc);
        EndPaint(hwnd, &ps);
      }
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintEdit(*e, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_KEYDOWN:
      OnEditKeyDown(hwnd, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      OnEditChar(hwnd, static_cast<unsigned char>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_CAPTURECHANGED:
      OnEditMouse(hwnd, msg, wParam, lParam);
      return 0;
    case WM_CUT:
      CutSelection(hwnd);
      return 0;
    case WM_COPY:
      CopySelection(hwnd);
      return 0;
    case WM_PASTE:
      PasteClipboard(hwnd);
      return 0;
    case WM_CLEAR:
      ClearSelection(hwnd);
      return 0;
    case EM_GETSEL:
      return GetSelection(*e, wParam, lParam);
    case EM_SETSEL:
      SetSelectionRequest(hwnd, *e, wParam, lParam);
      return 0;
    case EM_REPLACESEL: {
      // Null text counts as empty, which deletes the selection.
      const char* s = lParam ? reinterpret_cast<const char*>(lParam) : "";
      ReplaceSelection(hwnd, s, std::strlen(s));
      return 0;
    }
    case EM_SCROLLCARET:
      if (ScrollToCaret(*e)) Repaint(hwnd);
      PlaceCaret(*e);
      return TRUE;
    case EM_GETMODIFY:
      return e->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      e->modified = wParam != 0;
      return 0;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit. Text already longer than the new limit is not cut here.
      e->limit = wParam ? std::min<size_t>(wParam, kMaxEditLimit) : kMaxEditLimit;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(e->limit);
    case EM_SETPASSWORDCHAR:
      // A zero character only removes ES_PASSWORD; the old passwordChar is kept, though
      // EM_GETPASSWORDCHAR then returns 0.
      if (static_cast<char>(wParam)) e->passwordChar = static_cast<char>(wParam);
      ChangeStyle(hwnd, static_cast<char>(wParam) ? ES_PASSWORD : 0, static_cast<char>(wParam) ? 0 : ES_PASSWORD);
      // ChangeStyle sends messages, so the state is looked up again before use.
      if ((e = EditOf(hwnd))) Relayout(hwnd, *e, true);
      return 0;
    case EM_GETPASSWORDCHAR:
      return IsPassword(hwnd) ? static_cast<unsigned char>(e->passwordChar) : 0;
    case EM_SETREADONLY:
      ChangeStyle(hwnd, wParam ? ES_READONLY : 0, wParam ? 0 : ES_READONLY);
      Repaint(hwnd);
      return TRUE;
    case EM_GETRECT:
      if (lParam) {
        EnsureLayout(*e);
        *reinterpret_cast<RECT*>(lParam) = FormatRect(hwnd, *e);
      }
      return 0;
    case EM_POSFROMCHAR:
      if (wParam >= e->text.size()) return -1;
      // Floor moves a position on a trail byte back to the start of its character.
      return MAKELRESULT(XOfPos(*e, e->text.Floor(wParam)), FormatRect(hwnd, *e).top);
    case EM_CHARFROMPOS:
      // The high word is the line number, which is 0 with a single line.
      return MAKELRESULT(PosFromX(*e, GET_X_LPARAM(lParam)), 0);
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

WNDCLASSA MakeEditClass() {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = EditProc;
  // Room for the one pointer that EditOf reads at offset 0.
  wc.cbWndExtra = sizeof(Edit*);
  wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
  // Class names are compared without regard to case, so "EDIT" finds this class too.
  wc.lpszClassName = "Edit";
  return wc;
}

const bool registered = AddSystemClass(MakeEditClass);

}  // namespace
}  // namespace vp::wm::controls
