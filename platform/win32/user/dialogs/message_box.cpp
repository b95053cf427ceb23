// MessageBoxA: a real modal dialog with the text, an icon for the MB_ICON kinds and the buttons of
// the MB_ type, in the Chinese system's texts; keyboard and mouse answer it like any dialog.
#include <algorithm>
#include <string>
#include <vector>

#include "user/dialogs/dialog_internal.h"
#include "vpplatform.h"
#include "vpdialogtemplate.h"

namespace {

// Button texts of a code page 936 system, GBK.
constexpr char kOk[] = "\xC8\xB7\xB6\xA8";          // "确定"
constexpr char kCancel[] = "\xC8\xA1\xCF\xFB";      // "取消"
constexpr char kYes[] = "\xCA\xC7(&Y)";             // "是(&Y)"
constexpr char kNo[] = "\xB7\xF1(&N)";              // "否(&N)"
constexpr char kRetry[] = "\xD6\xD8\xCA\xD4(&R)";   // "重试(&R)"
constexpr char kAbort[] = "\xD6\xD0\xD6\xB9(&A)";   // "中止(&A)"
constexpr char kIgnore[] = "\xBA\xF6\xC2\xD4(&I)";  // "忽略(&I)"

struct Button {
  int id;
  const char* text;
};

// The order is both the left-to-right order on screen and the index that the default button bits
// count in. Unlisted types get a lone OK, so the list is never empty; Layout and BoxProc rely on
// that when they take the last or the first button.
std::vector<Button> ButtonsOf(UINT type) {
  switch (type & 0x0F) {
    case MB_OKCANCEL:
      return {{IDOK, kOk}, {IDCANCEL, kCancel}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, kAbort}, {IDRETRY, kRetry}, {IDIGNORE, kIgnore}};
    case MB_YESNOCANCEL:
      return {{IDYES, kYes}, {IDNO, kNo}, {IDCANCEL, kCancel}};
    case MB_YESNO:
      return {{IDYES, kYes}, {IDNO, kNo}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, kRetry}, {IDCANCEL, kCancel}};
    default:
      return {{IDOK, kOk}};
  }
}

// Lives on MessageBoxA's stack. The dialog keeps only a pointer to it, which holds because the
// modal call returns after the dialog has ended.
struct Box {
  std::string text;
  UINT type;
  std::vector<Button> buttons;
};

constexpr int kMargin = 12, kIcon = 32, kButtonWidth = 75, kButtonHeight = 23, kGap = 6;
constexpr int kTextId = 0xFFFF;

// The icon bits of the type, such as 0x10 for MB_ICONHAND or 0x30 for MB_ICONEXCLAMATION; 0 means
// no icon, and Layout then reserves no room for one.
int IconKind(UINT type) { return static_cast<int>(type & 0xF0); }

void PaintIcon(HWND dialog, const Box& box) {
  const int kind = IconKind(box.type);
  if (!kind) return;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  const COLORREF fill = kind == MB_ICONHAND          ? RGB(204, 0, 0)
                        : kind == MB_ICONEXCLAMATION ? RGB(230, 180, 0)
                                                     : RGB(0, 80, 200);
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, fill);
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
  // A round badge: rows of a circle, with the kind's sign in white.
  for (int y = 0; y < kIcon; ++y) {
    // Despite its name, half is the square of the row's half width, and w becomes the largest
    // integer whose square fits in it. For y = 0, dy is -15.5 and half is 256 - 240.25 = 15.75, so
    // w is 3 and the row runs from x = 25 to 31; for y = 15, w is 15.
    const double dy = y - (kIcon - 1) / 2.0;
    const double half = (kIcon / 2.0) * (kIcon / 2.0) - dy * dy;
    if (half <= 0) continue;
    int w = 0;
    while ((w + 1) * (w + 1) <= half) ++w;
    RECT row{kMargin + kIcon / 2 - w, kMargin + y, kMargin + kIcon / 2 + w, kMargin + y + 1};
    FillRect(dc, &row, brush);
  }
  // Question and information share the blue badge and differ only in the sign; kinds without a
  // case of their own get "i".
  const char* sign = kind == MB_ICONHAND ? "X" : kind == MB_ICONEXCLAMATION ? "!" : kind == MB_ICONQUESTION ? "?" : "i";
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT r{kMargin, kMargin, kMargin + kIcon, kMargin + kIcon};
  DrawTextA(dc, sign, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The old objects go back first, because a brush or pen must not be deleted while it is selected
  // into a DC.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  EndPaint(dialog, &ps);
}

// Runs inside WM_INITDIALOG: measures the text, creates the label and the buttons, then gives the
// dialog the size they need and centres it on the screen.
void Layout(HWND dialog, const Box& box) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  RECT text{0, 0, 400, 0};
  // DT_CALCRECT draws nothing and writes the needed size into text, wrapping at 400 pixels.
  // DT_NOPREFIX matches the label's SS_NOPREFIX, so an ampersand is measured as it is shown.
  DrawTextA(dc, box.text.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteDC(dc);
  const int textLeft = kMargin + (IconKind(box.type) ? kIcon + kMargin : 0);
  const int textHeight = std::max<int>(text.bottom, IconKind(box.type) ? kIcon : 0);
  // One gap fewer than buttons: three take 3 * 81 - 6 = 237 pixels, so such a box is at least 261
  // wide inside its frame.
  const int buttonsWidth = static_cast<int>(box.buttons.size()) * (kButtonWidth + kGap) - kGap;
  const int width = std::max<int>(textLeft + text.right + kMargin, buttonsWidth + 2 * kMargin);
  const int buttonsTop = kMargin + textHeight + kMargin;
  const int height = buttonsTop + kButtonHeight + kMargin;
  // Text lower than the icon is centred beside it: 16 pixels of text next to the 32 pixel icon
  // start at 12 + 8 = 20.
  HWND label = CreateWindowExA(0, "STATIC", box.text.c_str(), WS_CHILD | WS_VISIBLE | 0x0080 /* SS_NOPREFIX */,
                               textLeft, kMargin + (textHeight - text.bottom) / 2, text.right, text.bottom, dialog,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(kTextId)), nullptr, nullptr);
  SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  int x = (width - buttonsWidth) / 2;
  // MB_DEFBUTTON2 (0x100) gives index 1. An index past the end falls back to the last button, as
  // MB_DEFBUTTON3 does on a Yes/No box.
  const int defaultIndex =
      std::min<int>(static_cast<int>((box.type >> 8) & 0x0F), static_cast<int>(box.buttons.size()) - 1);
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    // Only the first button starts a group, so the arrow keys go round all the buttons and never
    // reach the label before them.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                        (static_cast<int>(i) == defaultIndex ? 0x01 /* BS_DEFPUSHBUTTON */ : 0);
    HWND b =
        CreateWindowExA(0, "BUTTON", box.buttons[i].text, style, x, buttonsTop, kButtonWidth, kButtonHeight, dialog,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(box.buttons[i].id)), nullptr, nullptr);
    SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    x += kButtonWidth + kGap;
  }
  // width and height are the client area; SetWindowPos takes the outer size, so the frame's insets
  // are added.
  RECT frame{0, 0, width, height};
  const RECT insets = vp::wm::FrameInsets(static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)),
                                          static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  frame.right += insets.left + insets.right;
  frame.bottom += insets.top + insets.bottom;
  const HWND after = (box.type & (MB_SYSTEMMODAL | MB_TOPMOST)) ? HWND_TOPMOST : HWND_TOP;
  SetWindowPos(dialog, after, (GetSystemMetrics(SM_CXSCREEN) - frame.right) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - frame.bottom) / 2, frame.right, frame.bottom, SWP_NOACTIVATE);
  // The buttons are created here in code, so the default id and the control to get the focus are
  // recorded here too. The id makes Enter work while the focus is on no push button.
  SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(box.buttons[static_cast<size_t>(defaultIndex)].id), 0);
  vp::wm::dialogs::StateOf(dialog)->lastFocus = GetDlgItem(dialog, box.buttons[static_cast<size_t>(defaultIndex)].id);
}

bool Has(const Box& box, int id) {
  return std::any_of(box.buttons.begin(), box.buttons.end(), [&](const Button& b) { return b.id == id; });
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores the pointer; messages that arrive during creation see null,
  // hence the checks below.
  auto* box = reinterpret_cast<Box*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Layout(dialog, *reinterpret_cast<Box*>(lParam));
      return FALSE;  // the default button has the focus already
    case WM_PAINT:
      if (!box || !IconKind(box->type)) return FALSE;  // nothing of its own to paint
      PaintIcon(dialog, *box);
      return TRUE;
    case WM_COMMAND: {
      if (!box) return FALSE;
      int id = LOWORD(wParam);
      // Escape and the close box answer a box without Cancel only when it has one button.
      if (id == IDCANCEL && !Has(*box, IDCANCEL)) {
        // With Yes/No, Escape is swallowed and the box stays open; with a lone OK it answers IDOK.
        if (box->buttons.size() != 1) return TRUE;
        id = box->buttons.front().id;
      }
      // Commands with an id that no button has are swallowed, so the result is always one of the
      // box's buttons.
      if (Has(*box, id)) EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

// Blocks until a button answers and returns its id. A null text shows as empty.
extern "C" int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  Box box{lpText ? lpText : "", uType, ButtonsOf(uType)};
  const VpDialog shape{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                       (uType & (MB_SYSTEMMODAL | MB_TOPMOST)) ? static_cast<DWORD>(WS_EX_TOPMOST) : 0,
                       0,
                       0,
                       100,
                       40,
                       lpCaption ? lpCaption : "\xB4\xED\xCE\xF3",  // "错误", the system's caption
                       nullptr,
                       0,
                       0,
                       nullptr};
  const VpDialogTemplate t(shape);
  // A system- or task-modal box holds off every other window of the thread while it is open.
  std::vector<HWND> heldOff;
  if (uType & (MB_SYSTEMMODAL | MB_TASKMODAL)) {
    // The owner is left out because the modal dialog call disables and enables it itself. hWnd may
    // be a child, so its root is compared.
    HWND owner = hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr;
    // Windows already disabled are not collected, or they would come back enabled afterwards. The
    // list is complete before the first EnableWindow, whose messages could otherwise change the
    // window order during the walk.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
      if (w != owner && IsWindowEnabled(w) && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId())
        heldOff.push_back(w);
    for (HWND w : heldOff) EnableWindow(w, FALSE);
  }
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, t.Get(), hWnd, &BoxProc, reinterpret_cast<LPARAM>(&box));
  // A held-off window may have been destroyed while the box was open.
  for (HWND w : heldOff)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  // A dialog that could not be created gives 0 or -1; both are returned as 0.
  return result > 0 ? static_cast<int>(result) : 0;
}
