// The dialog keyboard interface: Tab and Shift+Tab through the tab stops, arrows through a group,
// Enter for the default button, Escape for IDCANCEL, and mnemonics.
#include <cctype>
#include <cstring>
#include <vector>

#include "user/dialogs/dialog_internal.h"
#include "vpplatform.h"

using namespace vp::wm;

namespace {

constexpr UINT kBmClick = 0x00F5;

// By the control's own style bits: a dialog's controls count while the dialog is still hidden.
bool Usable(HWND w) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

HWND Step(const std::vector<HWND>& list, HWND from, bool previous, bool (*eligible)(HWND)) {
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (list[i] == from) at = i;
  for (int k = 1; k <= n; ++k) {
    const int i = at < 0 ? (previous ? n - k : k - 1) : ((at + (previous ? -k : k)) % n + n) % n;
    if (eligible(list[i])) return list[i];
  }
  return nullptr;
}

bool TabStop(HWND w) { return Usable(w) && (GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP); }

UINT CodeOf(HWND w, MSG* msg) {
  return w ? static_cast<UINT>(SendMessageA(w, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)))
           : 0;
}

void Command(HWND dialog, int id, HWND control) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0 /* BN_CLICKED */), reinterpret_cast<LPARAM>(control));
}

// The control whose text marks ch with '&' ("&&" is a literal ampersand).
HWND Mnemonic(HWND dialog, char ch) {
  std::vector<HWND> list;
  dialogs::ListControls(dialog, list);
  for (HWND c : list) {
    if (!Usable(c)) continue;
    char text[256];
    GetWindowTextA(c, text, sizeof text);
    for (const char* p = text; *p; ++p) {
      if (*p != '&') continue;
      if (p[1] == '&') {
        ++p;
        continue;
      }
      if (std::tolower(static_cast<unsigned char>(p[1])) == std::tolower(static_cast<unsigned char>(ch))) return c;
    }
  }
  return nullptr;
}

bool HandleMnemonic(HWND dialog, char ch) {
  HWND c = Mnemonic(dialog, ch);
  if (!c) return false;
  if (CodeOf(c, nullptr) & DLGC_STATIC) {  // a label gives the focus to the control after it
    std::vector<HWND> list;
    dialogs::ListControls(dialog, list);
    dialogs::FocusControl(dialog, Step(list, c, false, &TabStop));
    return true;
  }
  dialogs::FocusControl(dialog, c);
  if (CodeOf(c, nullptr) & DLGC_BUTTON) SendMessageA(c, kBmClick, 0, 0);
  return true;
}

}  // namespace

void vp::wm::dialogs::ListControls(HWND dialog, std::vector<HWND>& out) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    out.push_back(c);
    if (GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) ListControls(c, out);
  }
}

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> list;
  dialogs::ListControls(hDlg, list);
  HWND next = Step(list, hCtl, bPrevious != FALSE, &TabStop);
  return next ? next : hCtl;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> list;
  dialogs::ListControls(hDlg, list);
  if (!hCtl) return Step(list, nullptr, bPrevious != FALSE, &Usable);
  // The group: from the control with WS_GROUP at or before hCtl up to the next WS_GROUP.
  int at = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    if (list[i] == hCtl) at = i;
  if (at < 0) return hCtl;
  int first = at;
  while (first > 0 && !(GetWindowLongA(list[first], GWL_STYLE) & WS_GROUP)) --first;
  int end = at + 1;
  while (end < static_cast<int>(list.size()) && !(GetWindowLongA(list[end], GWL_STYLE) & WS_GROUP)) ++end;
  std::vector<HWND> group(list.begin() + first, list.begin() + end);
  HWND next = Step(group, hCtl, bPrevious != FALSE, &Usable);
  return next ? next : hCtl;
}

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
  if (!lpMsg || !IsWindow(hDlg)) return FALSE;
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
  HWND focus = GetFocus();
  if (focus && focus != hDlg && !IsChild(hDlg, focus)) focus = nullptr;
  const UINT code = CodeOf(lpMsg->hwnd, lpMsg);
  if (lpMsg->message == WM_KEYDOWN && !(code & DLGC_WANTMESSAGE)) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (lpMsg->wParam) {
      case VK_TAB:
        if (code & DLGC_WANTTAB) break;
        dialogs::FocusControl(hDlg, GetNextDlgTabItem(hDlg, focus, shift));
        return TRUE;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN: {
        if (code & DLGC_WANTARROWS) break;
        HWND next = GetNextDlgGroupItem(hDlg, focus, lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP);
        if (next && next != focus) {
          dialogs::FocusControl(hDlg, next);
          if (CodeOf(next, nullptr) & DLGC_RADIOBUTTON) SendMessageA(next, kBmClick, 0, 0);
        }
        return TRUE;
      }
      case VK_RETURN: {
        // The button with the default look when it has the focus, else the default id's.
        if (focus && (CodeOf(focus, nullptr) & DLGC_DEFPUSHBUTTON)) {
          Command(hDlg, GetDlgCtrlID(focus), focus);
        } else {
          const int id = dialogs::DefaultId(hDlg);
          HWND button = id ? GetDlgItem(hDlg, id) : nullptr;
          if (!button || IsWindowEnabled(button)) Command(hDlg, id ? id : IDOK, button);
        }
        return TRUE;
      }
      case VK_ESCAPE:
        Command(hDlg, IDCANCEL, GetDlgItem(hDlg, IDCANCEL));
        return TRUE;
      default:
        break;
    }
  }
  if ((lpMsg->message == WM_SYSCHAR || (lpMsg->message == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)))) &&
      lpMsg->wParam > ' ' && lpMsg->wParam < 0x80 && HandleMnemonic(hDlg, static_cast<char>(lpMsg->wParam)))
    return TRUE;
  // Everything else for the dialog: translated and dispatched here.
  TranslateMessage(lpMsg);
  DispatchMessageA(lpMsg);
  return TRUE;
}

}  // extern "C"
