// The BUTTON class: push buttons (and the default push button), check boxes, radio buttons, their
// automatic kinds, group boxes and owner-drawn buttons. A press by the mouse or the space bar
// shows the button pushed until it is released; released over the button it clicks: automatic
// boxes change their check first, then the parent gets BN_CLICKED. Owner-drawn buttons leave the
// picture to the parent (WM_DRAWITEM); the other kinds paint themselves (button_paint.cpp).
#include <strings.h>

#include "user/controls/button_paint.h"
#include "user/controls/control_support.h"

namespace vp::wm::controls {
namespace {

enum class Press { kNone, kMouse, kSpace };

struct Button {
  UINT check = BST_UNCHECKED;
  bool pushed = false;  // shown pushed: BST_PUSHED
  bool focused = false;
  Press press = Press::kNone;
  HFONT font = nullptr;
};

Button* StateOf(HWND hwnd) { return StateIn<Button>(hwnd); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsThreeState(DWORD type) { return type == BS_3STATE || type == BS_AUTO3STATE; }
bool IsCheckable(DWORD type) {
  return IsRadio(type) || IsThreeState(type) || type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

bool InClient(HWND hwnd, POINT pt) {
  RECT client;
  GetClientRect(hwnd, &client);
  return PtInRect(&client, pt) != FALSE;
}

void NotifyIfAsked(HWND hwnd, WORD code) {
  if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, code);
}

void DrawOwnerDrawn(HWND hwnd, HDC dc, UINT action) {
  const Button* b = StateOf(hwnd);
  if (!b) return;
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  item.itemAction = action;
  item.itemState =
      (b->pushed ? ODS_SELECTED : 0u) | (b->focused ? ODS_FOCUS : 0u) | (IsWindowEnabled(hwnd) ? 0u : ODS_DISABLED);
  item.hwndItem = hwnd;
  item.hDC = dc;
  GetClientRect(hwnd, &item.rcItem);
  const int saved = SaveDC(dc);
  ParentColors(hwnd, dc, WM_CTLCOLORBTN);
  SelectObject(dc, FontOr(b->font));
  if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
  RestoreDC(dc, saved);
}

void Paint(HWND hwnd, HDC dc) {
  const Button* b = StateOf(hwnd);
  if (!b) return;
  if (TypeOf(hwnd) == BS_OWNERDRAW) {
    DrawOwnerDrawn(hwnd, dc, ODA_DRAWENTIRE);
    return;
  }
  PaintButton(hwnd, dc,
              ButtonLook{StyleOf(hwnd), b->check, b->pushed, b->focused, IsWindowEnabled(hwnd) != FALSE, b->font});
}

void Invalidate(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// A change of the pushed state or of the focus: an owner-drawn button is drawn at once with
// that action, the other kinds at the next paint.
void ShowChange(HWND hwnd, UINT action) {
  if (TypeOf(hwnd) != BS_OWNERDRAW) {
    Invalidate(hwnd);
    return;
  }
  if (!IsWindowVisible(hwnd)) return;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  DrawOwnerDrawn(hwnd, dc, action);
  ReleaseDC(hwnd, dc);
}

void SetPushed(HWND hwnd, bool pushed) { SendMessageA(hwnd, BM_SETSTATE, pushed ? TRUE : FALSE, 0); }

// Ends a press without a click (the capture or the focus went away, or the button was disabled).
void CancelPress(HWND hwnd) {
  Button* b = StateOf(hwnd);
  if (!b || b->press == Press::kNone) return;
  const bool mouse = b->press == Press::kMouse;
  b->press = Press::kNone;
  SetPushed(hwnd, false);
  if (mouse && GetCapture() == hwnd) ReleaseCapture();
}

// Unchecks the other radio buttons of the group, automatic or not (the documentation says every
// other button of the group): the siblings from the one with WS_GROUP at or before this button up
// to the next one with WS_GROUP.
void UncheckGroup(HWND hwnd) {
  HWND first = hwnd;
  while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND s = first; s; s = GetWindow(s, GW_HWNDNEXT)) {
    if (s != first && (GetWindowLongA(s, GWL_STYLE) & WS_GROUP)) break;
    char cls[8];
    if (s == hwnd || !GetClassNameA(s, cls, sizeof cls) || strcasecmp(cls, "Button") != 0) continue;
    if (IsRadio(GetWindowLongA(s, GWL_STYLE) & BS_TYPEMASK)) SendMessageA(s, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void Click(HWND hwnd) {
  const Button* b = StateOf(hwnd);
  if (!b) return;
  switch (TypeOf(hwnd)) {
    case BS_AUTOCHECKBOX:
      SendMessageA(hwnd, BM_SETCHECK, b->check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case BS_AUTO3STATE:
      SendMessageA(hwnd, BM_SETCHECK, (b->check + 1) % 3, 0);
      break;
    case BS_AUTORADIOBUTTON:
      SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
      UncheckGroup(hwnd);
      break;
    default:
      break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

// An owner-drawn button is a button but no push button to the dialog manager, which therefore
// never gives it the default look: BM_SETSTYLE with BS_DEFPUSHBUTTON would end its owner drawing.
LRESULT DialogCode(DWORD type) {
  switch (type) {
    case BS_PUSHBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

LRESULT OnButtonDown(HWND hwnd, UINT msg) {
  const DWORD type = TypeOf(hwnd);
  if (type == BS_GROUPBOX) return 0;
  // A second press soon after the first: radio buttons, owner-drawn buttons and buttons with
  // BS_NOTIFY report a double click instead of a press.
  if (msg == WM_LBUTTONDBLCLK &&
      (IsRadio(type) || type == BS_OWNERDRAW || type == BS_USERBUTTON || (StyleOf(hwnd) & BS_NOTIFY))) {
    NotifyParent(hwnd, BN_DOUBLECLICKED);
    return 0;
  }
  FocusOnClick(hwnd);
  SetCapture(hwnd);
  Button* b = StateOf(hwnd);
  if (!b || GetCapture() != hwnd) return 0;
  b->press = Press::kMouse;
  SetPushed(hwnd, true);
  return 0;
}

LRESULT OnButtonUp(HWND hwnd, LPARAM lParam) {
  Button* b = StateOf(hwnd);
  if (!b || b->press != Press::kMouse) return 0;
  b->press = Press::kNone;
  SetPushed(hwnd, false);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (InClient(hwnd, PointOf(lParam))) Click(hwnd);
  return 0;
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Button* b = StateOf(hwnd);
  switch (msg) {
    case WM_NCCREATE:
      MakeState<Button>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
      FreeState<Button>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_NCHITTEST:
      if (TypeOf(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DialogCode(TypeOf(hwnd));
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      Invalidate(hwnd);
      return r;
    }
    case WM_SETFONT:
      if (!b) return 0;
      b->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Invalidate(hwnd);
      return 0;
    case WM_GETFONT:
      return b ? reinterpret_cast<LRESULT>(b->font) : 0;
    case WM_ENABLE:
      if (!wParam) CancelPress(hwnd);
      Invalidate(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnButtonDown(hwnd, msg);
    case WM_MOUSEMOVE:
      if (b && b->press == Press::kMouse && GetCapture() == hwnd) {
        const bool inside = InClient(hwnd, PointOf(lParam));
        if (inside != b->pushed) SetPushed(hwnd, inside);
      }
      return 0;
    case WM_LBUTTONUP:
      return OnButtonUp(hwnd, lParam);
    case WM_CAPTURECHANGED:
      if (b && b->press == Press::kMouse) CancelPress(hwnd);
      return 0;
    case WM_CANCELMODE:
      CancelPress(hwnd);
      return 0;
    case WM_KEYDOWN:
      // The space bar pushes; a held key's repeats (bit 30 set) change nothing.
      if (wParam == VK_SPACE && b && b->press == Press::kNone && TypeOf(hwnd) != BS_GROUPBOX && !(lParam & (1 << 30))) {
        b->press = Press::kSpace;
        SetPushed(hwnd, true);
        return 0;
      }
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
      if (wParam == VK_SPACE && b && b->press == Press::kSpace) {
        b->press = Press::kNone;
        SetPushed(hwnd, false);
        Click(hwnd);
        return 0;
      }
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
      if (!b) return 0;
      b->focused = true;
      ShowChange(hwnd, ODA_FOCUS);
      NotifyIfAsked(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (!b) return 0;
      b->focused = false;
      CancelPress(hwnd);
      ShowChange(hwnd, ODA_FOCUS);
      NotifyIfAsked(hwnd, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK:
      return b && IsCheckable(TypeOf(hwnd)) ? b->check : BST_UNCHECKED;
    case BM_SETCHECK: {
      const DWORD type = TypeOf(hwnd);
      if (!b || !IsCheckable(type)) return 0;
      const UINT check = wParam > (IsThreeState(type) ? BST_INDETERMINATE : BST_CHECKED)
                             ? (IsThreeState(type) ? BST_INDETERMINATE : BST_CHECKED)
                             : static_cast<UINT>(wParam);
      if (check != b->check) {
        b->check = check;
        Invalidate(hwnd);
      }
      return 0;
    }
    case BM_GETSTATE:
      if (!b) return 0;
      return (IsCheckable(TypeOf(hwnd)) ? b->check : 0u) | (b->pushed ? BST_PUSHED : 0u) |
             (b->focused ? BST_FOCUS : 0u);
    case BM_SETSTATE:
      if (b && b->pushed != (wParam != 0)) {
        b->pushed = wParam != 0;
        ShowChange(hwnd, ODA_SELECT);
      }
      return 0;
    case BM_SETSTYLE:
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>((StyleOf(hwnd) & 0xFFFF0000u) | LOWORD(wParam)));
      if (LOWORD(lParam)) Invalidate(hwnd);
      return 0;
    case BM_CLICK:
      // As a press and release of the left mouse button over the button.
      if (!IsWindowEnabled(hwnd)) return 0;
      SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

WNDCLASSA MakeButtonClass() {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ButtonProc;
  wc.cbWndExtra = sizeof(Button*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "Button";
  return wc;
}

const bool registered = AddSystemClass(MakeButtonClass);

}  // namespace
}  // namespace vp::wm::controls
