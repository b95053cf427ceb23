// The edit control's keyboard and mouse: caret movement and selection with the arrows, Home and
// End (Shift extends, Ctrl moves by words), Delete and Backspace, the clipboard keys, typed
// characters (a GBK lead byte waits for its trail byte) and selection with the mouse.
#include "user/controls/edit.h"

namespace vp::wm::controls {
namespace {

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }
bool ReadOnly(HWND hwnd) { return (EditStyle(hwnd) & ES_READONLY) != 0; }

// Moves the caret; with Shift the anchor stays, otherwise the selection collapses.
void MoveTo(HWND hwnd, Edit& e, size_t pos, bool extend) { SetSelection(hwnd, extend ? e.anchor : pos, pos, true); }

// Deletes the selection, or the character before (backward) or after the caret.
void DeleteChar(HWND hwnd, bool backward) {
  Edit* e = EditOf(hwnd);
  if (!e) return;
  if (ReadOnly(hwnd)) {
    MessageBeep(MB_OK);
    return;
  }
  if (e->anchor == e->caret) {
    const size_t other = backward ? e->text.Prev(e->caret) : e->text.Next(e->caret);
    if (other == e->caret) return;
    e->anchor = other;  // no repaint of this selection: the deletion repaints
  }
  ReplaceSelection(hwnd, "", 0);
}

void Type(HWND hwnd, char* s, size_t n) {
  const DWORD style = EditStyle(hwnd);
  const bool digit = n == 1 && s[0] >= '0' && s[0] <= '9';
  if ((style & ES_READONLY) || ((style & ES_NUMBER) && !digit)) {
    MessageBeep(MB_OK);
    return;
  }
  ConvertCase(style, s, n);
  ReplaceSelection(hwnd, s, n);
}

}  // namespace

void OnEditKeyDown(HWND hwnd, UINT vk) {
  Edit* e = EditOf(hwnd);
  if (!e) return;
  const bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
  const bool collapse = !shift && e->anchor != e->caret;
  switch (vk) {
    case VK_LEFT:
    case VK_UP:  // a single line: up and down go left and right
      MoveTo(hwnd, *e,
             ctrl       ? e->text.PrevWordStart(e->caret)
             : collapse ? e->SelStart()
                        : e->text.Prev(e->caret),
             shift);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      MoveTo(hwnd, *e, ctrl ? e->text.NextWordStart(e->caret) : collapse ? e->SelEnd() : e->text.Next(e->caret), shift);
      break;
    case VK_HOME:
      MoveTo(hwnd, *e, 0, shift);
      break;
    case VK_END:
      MoveTo(hwnd, *e, e->text.size(), shift);
      break;
    case VK_DELETE:
      if (shift)
        CutSelection(hwnd);
      else
        DeleteChar(hwnd, false);
      break;
    case VK_INSERT:
      if (ctrl)
        CopySelection(hwnd);
      else if (shift)
        PasteClipboard(hwnd);
      break;
    default:
      break;
  }
}

void OnEditChar(HWND hwnd, unsigned char ch) {
  Edit* e = EditOf(hwnd);
  if (!e) return;
  if (e->pendingLead) {
    char pair[2] = {static_cast<char>(e->pendingLead), static_cast<char>(ch)};
    e->pendingLead = 0;
    if (IsGbkTrail(ch)) {
      Type(hwnd, pair, 2);
      WipeBytes(pair, sizeof pair);
      return;
    }
    WipeBytes(pair, sizeof pair);  // a lead byte without its trail byte is dropped
  }
  switch (ch) {
    case 0x01:  // Ctrl+A
      SetSelection(hwnd, 0, e->text.size(), true);
      return;
    case 0x03:  // Ctrl+C
      CopySelection(hwnd);
      return;
    case 0x16:  // Ctrl+V
      if (ReadOnly(hwnd))
        MessageBeep(MB_OK);
      else
        PasteClipboard(hwnd);
      return;
    case 0x18:  // Ctrl+X
      CutSelection(hwnd);
      return;
    case 0x08:  // Backspace
      DeleteChar(hwnd, true);
      return;
    default:
      break;
  }
  if (ch < 0x20 || ch == 0x7F || ch == 0xFF) return;  // Tab, Enter, Escape and the like are the dialog's
  if (IsGbkLead(ch)) {
    e->pendingLead = ch;
    return;
  }
  char one = static_cast<char>(ch);
  Type(hwnd, &one, 1);
  WipeBytes(&one, 1);
}

void OnEditMouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam);
  switch (msg) {
    case WM_LBUTTONDOWN: {
      FocusOnClick(hwnd);
      Edit* e = EditOf(hwnd);
      if (!e) return;
      const size_t pos = PosFromX(*e, x);
      SetCapture(hwnd);
      e->tracking = true;
      SetSelection(hwnd, (wParam & MK_SHIFT) ? e->anchor : pos, pos, true);
      return;
    }
    case WM_LBUTTONDBLCLK: {
      Edit* e = EditOf(hwnd);
      if (!e) return;
      size_t start = 0, end = 0;
      e->text.WordAround(PosFromX(*e, x), &start, &end);
      SetSelection(hwnd, start, end, true);
      return;
    }
    case WM_MOUSEMOVE: {
      Edit* e = EditOf(hwnd);
      if (e && e->tracking) SetSelection(hwnd, e->anchor, PosFromX(*e, x), true);
      return;
    }
    case WM_LBUTTONUP: {
      Edit* e = EditOf(hwnd);
      if (e && e->tracking) {
        e->tracking = false;
        ReleaseCapture();
      }
      return;
    }
    case WM_CAPTURECHANGED:
      if (Edit* e = EditOf(hwnd)) e->tracking = false;
      return;
    default:
      return;
  }
}

}  // namespace vp::wm::controls
