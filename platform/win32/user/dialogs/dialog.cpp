// Dialog boxes: creation from a template (dialog units follow the dialog's font), the default
// dialog procedure, EndDialog and the modal loop (the owner is disabled while it runs).
#include <cstring>
#include <map>

#include "user/controls/control_support.h"
#include "user/dialogs/dialog_internal.h"
#include "user/dialogs/dialog_template.h"
#include "vpplatform.h"

namespace vp::wm::dialogs {
namespace {

// The map is never deleted, so it stays usable while other static objects are destroyed at exit.
// Its nodes do not move, so a DialogState pointer stays valid until that dialog's own entry is
// erased.
std::map<HWND, DialogState>& States() {
  static auto* states = new std::map<HWND, DialogState>;
  return *states;
}

WNDCLASSA DialogClass() {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = DefDlgProcA;
  // Reserves the window bytes behind DWLP_DLGPROC and DWLP_MSGRESULT, which DefDlgProcA reads and
  // writes.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "#32770";
  return wc;
}
const bool registered = controls::AddSystemClass(&DialogClass);

// Item class ordinals: 0x80 BUTTON ... 0x85 COMBOBOX; another ordinal is a class atom.
LPCSTR ClassOf(const TemplateName& name) {
  static const char* const kOrdinals[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
  if (!name.ordinal) return name.text.c_str();
  if (name.ordinal >= 0x80 && name.ordinal <= 0x85) return kOrdinals[name.ordinal - 0x80];
  return MAKEINTRESOURCEA(name.ordinal);
}

// Messages whose result a dialog procedure returns itself rather than through DWLP_MSGRESULT.
bool ResultIsDirect(UINT msg) {
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_INITDIALOG || msg == 0x0039 ||
         msg == 0x002E || msg == 0x002F || msg == 0x0037;
}

// Measures the average character width and the height of a font, the base from which dialog units
// are scaled. It falls back to 8 by 16 when the font yields no measurements.
SIZE BaseUnits(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{};
  TEXTMETRICA tm{};
  GetTextExtentPoint32A(dc, kLetters, 52, &extent);
  GetTextMetricsA(dc, &tm);
  // The font has to leave the DC before its owner can delete it.
  SelectObject(dc, old);
  DeleteDC(dc);
  // Averages over the 52 letters with rounding: an extent of 338 gives 338 / 26 = 13, then (13 +
  // 1) / 2 = 7 for a true average of 6.5.
  const LONG cx = extent.cx > 0 ? (extent.cx / 26 + 1) / 2 : 8;
  return SIZE{cx, tm.tmHeight > 0 ? tm.tmHeight : 16};
}

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height. With a base of 6 by 13, x = 10 becomes 15 and y = 8 becomes 13. The size is scaled apart
// from the position, so equal sizes stay equal wherever the items stand.
RECT ToPixels(SIZE base, int x, int y, int cx, int cy) {
  const int left = MulDiv(x, base.cx, 4), top = MulDiv(y, base.cy, 8);
  return RECT{left, top, left + MulDiv(cx, base.cx, 4), top + MulDiv(cy, base.cy, 8)};
}

// Sets owns to true only for a font created here, which then has to be deleted; the stock font
// used otherwise must not be treated as owned.
HFONT DialogFont(const DialogTemplate& t, bool& owns) {
  owns = false;
  if ((t.style & DS_SETFONT) && !t.face.empty() && t.pointSize) {
    LOGFONTA lf{};
    // Converts points to pixels at 96 dpi: 8 points give 11 after rounding. The negative sign asks
    // for a character height, not a cell height.
    lf.lfHeight = -MulDiv(t.pointSize, 96, 72);
    lf.lfWeight = t.weight ? t.weight : FW_NORMAL;
    lf.lfItalic = t.italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long
    // face name is cut but still terminated.
    std::strncpy(lf.lfFaceName, t.face.c_str(), LF_FACESIZE - 1);
    if (HFONT f = CreateFontIndirectA(&lf)) {
      owns = true;
      return f;
    }
  }
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

// The lock guards only the lookup. The pointer dies with the dialog's entry in WM_NCDESTROY, so
// callers fetch it again after sending messages that might destroy the dialog.
DialogState* StateOf(HWND dialog) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  auto it = States().find(dialog);
  return it == States().end() ? nullptr : &it->second;
}

}  // namespace vp::wm::dialogs

using namespace vp::wm;
using namespace vp::wm::dialogs;

namespace {

// Creates the dialog of a template read from its binary form.
HWND CreateFromTemplate(HINSTANCE hInstance, const DialogTemplate& t, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  if (t.hasMenu) {  // this platform has no menus, so a template's menu is never found
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  bool ownsFont = false;
  HFONT font = DialogFont(t, ownsFont);
  const SIZE base = BaseUnits(font);
  // The dialog stays hidden while its controls are made and WM_INITDIALOG runs; the template's own
  // style decides at the end whether it is shown.
  const DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
  const RECT client = ToPixels(base, t.x, t.y, t.cx, t.cy);
  // A window that is neither child nor popup is overlapped and gets a caption even if its style
  // lacks one, so the frame is computed with it. The template's size describes the client area,
  // and the insets are added around it.
  const RECT insets = FrameInsets(style | ((style & (WS_CHILD | WS_POPUP)) ? 0 : WS_CAPTION), t.exStyle);
  const int width = client.right - client.left + insets.left + insets.right;
  const int height = client.bottom - client.top + insets.top + insets.bottom;
  POINT at{client.left, client.top};
  if (t.style & DS_CENTER) {
    at = POINT{(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
  } else if (hWndParent && !(style & WS_CHILD)) {
    // A popup's template position is relative to the client area of its parent, while window
    // creation expects screen coordinates. A child keeps its parent-relative position.
    ClientToScreen(hWndParent, &at);
  }
  const bool ownClass = t.className.ordinal || !t.className.text.empty();
  HWND dialog = CreateWindowExA(t.exStyle, ownClass ? ClassOf(t.className) : WC_DIALOG, t.title.c_str(), style, at.x,
                                at.y, width, height, hWndParent, nullptr, hInstance, nullptr);
  if (!dialog) {
    // No window exists to clean up after a failed creation, so the font is deleted here. Once the
    // state entry holds it, WM_NCDESTROY takes over.
    if (ownsFont) DeleteObject(font);
    return nullptr;
  }
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    DialogState& s = States()[dialog];
    s.font = font;
    s.ownsFont = ownsFont;
  }
  // Set only after creation, so messages sent while the window is being created find no dialog
  // procedure and take the default path.
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(lpDialogFunc));
  SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const TemplateItem& item : t.items) {
    const RECT r = ToPixels(base, item.x, item.y, item.cx, item.cy);
    // An item is forced to be a child of the dialog, whatever its template style says.
    DWORD itemStyle = (item.style | WS_CHILD) & ~WS_POPUP;
    DWORD itemExStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
    // The controls of a dialog have the three-dimensional look: a plain border becomes the sunken
    // client edge.
    if ((itemStyle & WS_CAPTION) == WS_BORDER) {
      itemStyle &= ~WS_BORDER;
      itemExStyle |= WS_EX_CLIENTEDGE;
    }
    // An ordinal title (an icon or bitmap id) has no text of its own here.
    HWND control = CreateWindowExA(itemExStyle, ClassOf(item.className), item.title.text.c_str(), itemStyle, r.left,
                                   r.top, r.right - r.left, r.bottom - r.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), hInstance,
                                   const_cast<void*>(item.createData));
    if (!control) {  // a template control that cannot be made fails the whole dialog
      // Destroying the dialog also destroys the controls made so far, and its WM_NCDESTROY
      // releases the font and the state.
      DestroyWindow(dialog);
      return nullptr;
    }
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // A default push button makes its id the dialog's default; a later one takes it over.
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) SetDefaultId(dialog, item.id);
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // Sent once all controls exist, so the procedure can reach each of them. Its result tells
  // whether the focus choice is left to the dialog.
  const LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), dwInitParam);
  // The procedure may have destroyed the dialog, and a stale handle must not be returned.
  if (!IsWindow(dialog)) return nullptr;
  if (DialogState* s = StateOf(dialog); s && s->ended) {
    // EndDialog during WM_INITDIALOG: the dialog goes before it is shown or given the focus.
    return dialog;
  }
  if (DialogState* s = StateOf(dialog)) {
    // TRUE: the first tab stop. FALSE: the control the procedure focused or chose, else the
    // first tab stop. An edit that the dialog chose itself has its whole text selected.
    HWND focus = GetFocus();
    // With a FALSE result the dialog still chooses when neither the focus lies inside it nor a
    // last focus was recorded.
    const bool chooses = setFocus || !((focus && IsChild(dialog, focus)) || s->lastFocus);
    if (chooses) {
      s->lastFocus = first;
      // The range 0 to -1 selects the whole text; DLGC_HASSETSEL marks controls that understand
      // EM_SETSEL.
      if (first && (SendMessageA(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) SendMessageA(first, EM_SETSEL, 0, -1);
    } else if (focus && IsChild(dialog, focus)) {
      s->lastFocus = focus;
    }
  }
  if (t.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

// Runs a dialog modally: the owner is disabled while its loop runs.
INT_PTR RunModal(HINSTANCE hInstance, const DialogTemplate& t, HWND hWndParent, DLGPROC lpDialogFunc,
                 LPARAM dwInitParam) {
  // The top-level ancestor is disabled, because disabling only a child passed as parent would
  // leave the rest of its window usable.
  HWND owner = hWndParent ? GetAncestor(hWndParent, GA_ROOT) : nullptr;
  // An owner that is already disabled is left that way at the end, so an inner dialog does not
  // enable a window that an outer one has disabled.
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  HWND dialog = CreateFromTemplate(hInstance, t, owner, lpDialogFunc, dwInitParam);
  if (!dialog) {
    if (disableOwner) EnableWindow(owner, TRUE);
    return -1;
  }
  DialogState* s = StateOf(dialog);
  if (s && !s->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    // Showing the dialog sends messages that can end or destroy it, so the state is looked up
    // again.
    if (DialogState* again = StateOf(dialog); again && again->lastFocus) SetFocus(again->lastFocus);
  }
  INT_PTR result = -1;
  for (;;) {
    // Looked up on each turn, since a dispatched message may have destroyed the dialog; a missing
    // entry ends the loop as a set ended flag does.
    s = StateOf(dialog);
    if (!s || s->ended) break;
    MSG msg;
    // The owner is told about idling when the queue is empty, just before GetMessageA blocks.
    if (owner && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
      SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // GetMessageA has taken WM_QUIT off the queue, so it is posted again with its exit code.
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that waits outside
      break;
    }
    // Keyboard navigation is tried first; a message it consumes must not be dispatched a second
    // time.
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // If the dialog was destroyed without EndDialog, or the loop stopped on WM_QUIT before it ended,
  // the result stays -1.
  if ((s = StateOf(dialog)) != nullptr && s->ended) result = s->result;
  if (disableOwner) EnableWindow(owner, TRUE);  // before the dialog goes, so the owner is activated
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

// A template in memory is read to the end of the registered resource that holds it; elsewhere up to
// its own terminators, as the caller vouches for it.
bool ReadMemoryTemplate(LPCDLGTEMPLATEA data, DialogTemplate& out) {
  const size_t inResource = vp::ResourceBytesFrom(data);
  if (ReadDialogTemplate(data, inResource ? inResource : static_cast<size_t>(-1) / 2, out)) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

// A named RT_DIALOG resource, never read past its size.
bool ReadResourceTemplate(HINSTANCE hInstance, LPCSTR name, DialogTemplate& out) {
  HRSRC found = FindResourceA(hInstance, name, RT_DIALOG);
  // A missing resource keeps the error code of the failed search, while one that cannot be parsed
  // reports ERROR_INVALID_PARAMETER.
  if (!found) return false;
  if (ReadDialogTemplate(LockResource(LoadResource(hInstance, found)), SizeofResource(hInstance, found), out))
    return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace

extern "C" {

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  DialogTemplate t;
  if (!ReadMemoryTemplate(lpTemplate, t)) return nullptr;
  return CreateFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  DialogTemplate t;
  if (!ReadResourceTemplate(hInstance, lpTemplateName, t)) return nullptr;
  return CreateFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

// Only records the result and marks the dialog as ended; RunModal destroys the window after its
// loop has seen the mark. A dialog made by the CreateDialog functions is not destroyed by this
// call.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  DialogState* s = StateOf(hDlg);
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  s->result = nResult;
  s->ended = true;
  PostMessageA(hDlg, WM_NULL, 0, 0);  // wakes the modal loop
  return TRUE;
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  DialogTemplate t;
  // Returns -1 for an unreadable template, the same value RunModal gives when the dialog cannot be
  // created.
  if (!ReadMemoryTemplate(hDialogTemplate, t)) return -1;
  return RunModal(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  DialogTemplate t;
  if (!ReadResourceTemplate(hInstance, lpTemplateName, t)) return -1;
  return RunModal(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
  if (proc) {
    // Cleared before each call, so a procedure that returns TRUE without setting a result yields 0
    // and not the value left by an earlier message.
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    const INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
    // The procedure may have destroyed the dialog, and its window bytes can then no longer be
    // read.
    if (!IsWindow(hDlg)) return handled;
    if (handled) return ResultIsDirect(Msg) ? handled : GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
  }
  // Reached when there is no procedure or it returned FALSE; CreateFromTemplate reads the FALSE as
  // "focus already chosen".
  if (Msg == WM_INITDIALOG) return FALSE;
  switch (Msg) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      HBRUSH brush =
          reinterpret_cast<HBRUSH>(SendMessageA(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
      if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
      RECT client;
      GetClientRect(hDlg, &client);
      FillRect(dc, &client, brush);
      return TRUE;
    }
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hDlg, IDCANCEL);
      // A disabled Cancel button blocks closing. Without such a button the command is still
      // posted, with a null control handle.
      if (!cancel || IsWindowEnabled(cancel))  // posted, as the documentation says
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0 /* BN_CLICKED */), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_NEXTDLGCTL: {
      // A nonzero low word of lParam means that wParam is the control's handle; otherwise wParam
      // gives the direction, nonzero for the previous tab stop.
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0);
      FocusControl(hDlg, target);
      return 0;
    }
    case DM_GETDEFID: {
      const int id = DefaultId(hDlg);
      // With no default id the whole result is 0, without the DC_HASDEFID mark.
      return id ? MAKELONG(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
      SetDefaultId(hDlg, static_cast<int>(wParam));
      return TRUE;
    case WM_SETFOCUS:
    case WM_ACTIVATE: {
      DialogState* s = StateOf(hDlg);
      if (!s) return 0;
      // Losing activation records which control had the focus, and the code below restores it on
      // the next activation. A focus outside the dialog does not replace the recorded one.
      if (Msg == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hDlg, focus)) s->lastFocus = focus;
        return 0;
      }
      // The remembered control may have been destroyed since, in which case the first tab stop is
      // used.
      HWND target = s->lastFocus && IsWindow(s->lastFocus) ? s->lastFocus : GetNextDlgTabItem(hDlg, nullptr, FALSE);
      if (target) SetFocus(target);
      return 0;
    }
    case WM_SETFONT:
      if (DialogState* s = StateOf(hDlg)) s->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: {
      DialogState* s = StateOf(hDlg);
      return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    }
    case WM_NCDESTROY: {
      std::lock_guard<std::recursive_mutex> guard(Lock());
      auto it = States().find(hDlg);
      if (it != States().end()) {
        if (it->second.ownsFont) DeleteObject(it->second.font);
        // From here StateOf returns null for this dialog, which also stops a modal loop still
        // running for it.
        States().erase(it);
      }
      return DefWindowProcA(hDlg, Msg, wParam, lParam);
    }
    default:
      return DefWindowProcA(hDlg, Msg, wParam, lParam);
  }
}

// A missing control yields 0, which cannot be told apart from a message result of 0.
LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SendMessageA(item, Msg, wParam, lParam) : 0;
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item) {
    // The caller gets an empty string, not stale buffer contents, when the control does not exist.
    if (lpString && cchMax > 0) *lpString = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, lpString, cchMax));
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SetWindowTextA(item, lpString) : FALSE;
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  char text[64] = {};
  // Starts as FALSE so that each early return reports failure. A return value of 0 alone is
  // ambiguous, since "0" is also valid text.
  if (lpTranslated) *lpTranslated = FALSE;
  if (!GetDlgItemTextA(hDlg, nIDDlgItem, text, sizeof text)) return 0;
  const char* p = text;
  while (*p == ' ') ++p;
  // In unsigned mode a minus sign is not skipped, so the digit test below rejects "-5".
  const bool negative = bSigned && *p == '-';
  if (negative) ++p;
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + static_cast<unsigned>(*p - '0');
    // Checked after each digit, so v stays far below the 64-bit limit however long the text is. In
    // signed mode 2147483648 passes here because it is valid after a minus sign.
    if (v > (bSigned ? 0x80000000ull : 0xFFFFFFFFull)) return 0;
  }
  while (*p == ' ') ++p;
  // Rejects trailing text such as "12x", and 2147483648 without a minus sign in signed mode.
  if (*p || (bSigned && !negative && v > 0x7FFFFFFFull)) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  // A negative value is returned as its 32-bit pattern: "-5" gives 0xFFFFFFFB, which the caller
  // casts back to int.
  return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  char text[24];
  // The same bits print differently by mode: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
  // otherwise. The longest result has 11 characters and fits the buffer.
  std::snprintf(text, sizeof text, bSigned ? "%d" : "%u", uValue);
  return SetDlgItemTextA(hDlg, nIDDlgItem, text);
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  if (!item) return FALSE;
  SendMessageA(item, 0x00F1 /* BM_SETCHECK */, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  return item ? static_cast<UINT>(SendMessageA(item, 0x00F0 /* BM_GETCHECK */, 0, 0)) : 0;
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  // The group must have consecutive ids. Each button in the range is set or cleared, and ids
  // without a control are skipped because CheckDlgButton just fails for them.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) CheckDlgButton(hDlg, id, id == nIDCheckButton ? 1 : 0);
  return TRUE;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  DialogState* s = StateOf(hDlg);
  if (!s || !lpRect) return FALSE;
  // Measured from the font the dialog has now, so the result follows a later WM_SETFONT. A window
  // without dialog state fails above and leaves the rectangle untouched.
  const SIZE base = BaseUnits(s->font);
  *lpRect = RECT{MulDiv(lpRect->left, base.cx, 4), MulDiv(lpRect->top, base.cy, 8), MulDiv(lpRect->right, base.cx, 4),
                 MulDiv(lpRect->bottom, base.cy, 8)};
  return TRUE;
}

LONG WINAPI GetDialogBaseUnits(void) {
  // Based on the system font, so these units do not fit a dialog with another font; MapDialogRect
  // serves that case.
  const SIZE base = BaseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  return MAKELONG(base.cx, base.cy);
}

}  // extern "C"
