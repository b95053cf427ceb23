// The combo box (COMBOBOX): creation of its list and edit, its geometry, and the CB_ messages,
// most of which it passes to its list as the matching LB_ messages.
#include <algorithm>
#include <string>

#include "user/controls/combo_box.h"

namespace vp::wm::controls::combo {
namespace {

constexpr int kMaxItemHeight = 255;
constexpr char kEmpty[] = "";

bool OwnerDraw(HWND hwnd) { return (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

// CBS_OWNERDRAWVARIABLE: the parent gives the selection field's height (item -1).
int MeasureField(HWND hwnd, int height) {
  // The structure starts with the given height, so that height comes back if there is no parent or
  // the parent leaves it alone.
  MEASUREITEMSTRUCT mis{
      ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(-1), 0, static_cast<UINT>(height), 0};
  if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  return static_cast<int>(mis.itemHeight);
}

DWORD ListStyle(DWORD style) {
  // The owner-draw bits have the same values in both style sets and pass straight through; sorting
  // and strings have different values and are translated.
  DWORD list = LBS_COMBOBOX | (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
  if (style & CBS_SORT) list |= LBS_SORT;
  if (style & CBS_HASSTRINGS) list |= LBS_HASSTRINGS;
  return list;
}

// Places the edit over the field and, for CBS_SIMPLE, the list under the face.
void LayOut(HWND hwnd, Combo& s) {
  RECT field = FieldRect(hwnd, s);
  InflateRect(&field, -1, -1);
  if (s.edit) MoveWindow(s.edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
  if (TypeOf(hwnd) == CBS_SIMPLE && s.list) {
    RECT client;
    GetClientRect(hwnd, &client);
    // A combo box shorter than its face gets a list of height 0, not a negative one.
    MoveWindow(s.list, 0, FaceHeight(s), client.right, std::max(0, static_cast<int>(client.bottom) - FaceHeight(s)),
               TRUE);
  }
}

// The face's height follows the selection field; the height asked for is the dropped height.
void FitHeight(HWND hwnd, Combo& s) {
  // selHeight must be set before this call, since the face is computed from it. The resize asks
  // for exactly FaceHeight, which WM_WINDOWPOSCHANGING lets through without taking it for a new
  // dropped height. A CBS_SIMPLE box keeps its size and only has its parts laid out again.
  if (TypeOf(hwnd) != CBS_SIMPLE) {
    RECT r;
    GetWindowRect(hwnd, &r);
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, FaceHeight(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  LayOut(hwnd, s);
  Redraw(hwnd);
}

LRESULT OnCreate(HWND hwnd, Combo& s, const CREATESTRUCTA* cs) {
  const DWORD style = StyleOf(hwnd);
  // The height asked for is kept now, because FitHeight shrinks the window to its face at the end.
  s.droppedHeight = cs->cy;
  s.selHeight = FontHeight(hwnd, nullptr) + 2;
  const HINSTANCE instance = cs->hInstance;
  if (TypeOf(hwnd) == CBS_SIMPLE) {
    // Only this child list has LBS_NOTIFY; its notifications arrive in OnCommand. The popup list
    // below is created without it.
    s.list =
        CreateWindowExA(WS_EX_CLIENTEDGE, "ComboLBox", kEmpty, WS_CHILD | WS_VISIBLE | LBS_NOTIFY | ListStyle(style), 0,
                        0, 0, 0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance, hwnd);
  } else {
    s.list = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "ComboLBox", kEmpty,
                             WS_POPUP | WS_BORDER | ListStyle(style), 0, 0, 0, 0, hwnd, nullptr, instance, hwnd);
  }
  // Returning -1 from WM_CREATE makes the creation of the combo box fail.
  if (!s.list) return -1;
  if (TypeOf(hwnd) != CBS_DROPDOWNLIST) {
    s.edit =
        CreateWindowExA(0, "EDIT", kEmpty, WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0), 0,
                        0, 0, 0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), instance, nullptr);
    if (!s.edit) return -1;
    SubclassEdit(s.edit);
  }
  // The list must exist by now, as it supplies the fixed item height. With CBS_OWNERDRAWVARIABLE
  // the parent is asked instead, starting from the font's height.
  if (style & CBS_OWNERDRAWFIXED) s.selHeight = static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0));
  if (style & CBS_OWNERDRAWVARIABLE) s.selHeight = MeasureField(hwnd, s.selHeight);
  FitHeight(hwnd, s);
  return 0;
}

void SetFont(HWND hwnd, Combo& s, HFONT font, BOOL redraw) {
  s.font = font;
  if (s.edit) SendMessageA(s.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  SendMessageA(s.list, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  // An owner-drawn field keeps the height it was given; otherwise the field follows the new font.
  if (!OwnerDraw(hwnd)) s.selHeight = FontHeight(hwnd, font) + 2;
  FitHeight(hwnd, s);
}

LRESULT SetItemHeight(HWND hwnd, Combo& s, WPARAM index, LPARAM lParam) {
  // Index -1 means the selection field, any other an item of the list. The cast lets a 32-bit and
  // a 64-bit -1 both match.
  if (static_cast<int>(index) != -1) return ToList(s, LB_SETITEMHEIGHT, index, lParam);
  const int height = LOWORD(lParam);
  if (height <= 0 || height > kMaxItemHeight) return CB_ERR;
  s.selHeight = height;
  FitHeight(hwnd, s);
  return CB_OKAY;
}

LRESULT SetCurSel(HWND hwnd, Combo& s, WPARAM index) {
  const LRESULT r = ToList(s, LB_SETCURSEL, index);
  // LB_SETCURSEL also answers LB_ERR when asked for -1, so a deliberate clearing and a bad index
  // both end with nothing selected and return the error.
  if (r == LB_ERR) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(-1));
  // While the list is down, the new selection becomes the one a cancel goes back to.
  if (s.dropped) s.selAtDrop = Selection(s);
  ShowSelectionInEdit(hwnd, s);
  Redraw(hwnd);
  return r;
}

// WM_GETTEXT and WM_GETTEXTLENGTH of a CBS_DROPDOWNLIST: the selected item's text.
LRESULT SelectionText(HWND hwnd, Combo& s, UINT msg, WPARAM size, LPARAM buffer) {
  const int cur = Selection(s);
  std::string text;
  if (cur >= 0 && HasStrings(hwnd)) {
    // LB_GETTEXT writes a terminator after the text, so the buffer has one byte more, which is
    // dropped again below.
    text.resize(static_cast<size_t>(ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(cur))) + 1);
    ToList(s, LB_GETTEXT, static_cast<WPARAM>(cur), reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
  }
  if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
  if (!buffer || size == 0) return 0;
  // Long text is cut to leave room for the terminator: "Green" with size 4 gives "Gre" and returns
  // 3.
  const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  text.copy(reinterpret_cast<char*>(buffer), n);
  reinterpret_cast<char*>(buffer)[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT OnCommand(HWND hwnd, Combo& s, WPARAM wParam, LPARAM lParam) {
  const HWND from = reinterpret_cast<HWND>(lParam);
  const WORD code = HIWORD(wParam);
  // settingText keeps out the changes that ShowSelectionInEdit makes itself, so the parent hears
  // only of others.
  if (from == s.edit && !s.settingText && (code == EN_CHANGE || code == EN_UPDATE)) {
    // Typing while the list is down selects the first item that begins with the text; without a
    // match the selection stays. It goes to the list directly, because SetCurSel would overwrite
    // what is being typed.
    if (code == EN_CHANGE && s.dropped && HasStrings(hwnd)) {
      char text[1024] = {};
      GetWindowTextA(s.edit, text, sizeof text);
      const LRESULT match = ToList(s, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
      if (match != LB_ERR) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(match));
    }
    NotifyParent(hwnd, code == EN_CHANGE ? CBN_EDITCHANGE : CBN_EDITUPDATE);
  } else if (from == s.list && code == LBN_SELCHANGE) {
    // A click in a CBS_SIMPLE combo box's list.
    ShowSelectionInEdit(hwnd, s);
    NotifyParent(hwnd, CBN_SELENDOK);
    NotifyParent(hwnd, CBN_SELCHANGE);
  } else if (from == s.list && code == LBN_DBLCLK) {
    NotifyParent(hwnd, CBN_DBLCLK);
  }
  return 0;
}

LRESULT ComboMessage(HWND hwnd, Combo& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The CB_ error values equal the LB_ ones, so the list's answers can be returned as they are.
  switch (msg) {
    case CB_ADDSTRING:
      return ToList(s, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING:
      return ToList(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      const LRESULT r = ToList(s, LB_DELETESTRING, wParam);
      Redraw(hwnd);
      return r;
    }
    case CB_RESETCONTENT:
      ToList(s, LB_RESETCONTENT);
      // Nothing is selected any more, so this empties the edit.
      ShowSelectionInEdit(hwnd, s);
      Redraw(hwnd);
      return CB_OKAY;
    case CB_GETCOUNT:
      return ToList(s, LB_GETCOUNT);
    case CB_GETCURSEL:
      return ToList(s, LB_GETCURSEL);
    case CB_SETCURSEL:
      return SetCurSel(hwnd, s, wParam);
    case CB_GETLBTEXT:
      return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return ToList(s, LB_GETTEXTLEN, wParam);
    case CB_FINDSTRING:
      return ToList(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return ToList(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      // The search is separate from the selection so that SetCurSel can bring the edit and the
      // face up to date. Without a match nothing changes.
      const LRESULT found = ToList(s, LB_FINDSTRING, wParam, lParam);
      if (found != LB_ERR) SetCurSel(hwnd, s, static_cast<WPARAM>(found));
      return found;
    }
    case CB_GETITEMDATA:
      return ToList(s, LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA:
      return ToList(s, LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX:
      return ToList(s, LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
      return ToList(s, LB_SETTOPINDEX, wParam);
    case CB_SETITEMHEIGHT:
      return SetItemHeight(hwnd, s, wParam, lParam);
    case CB_GETITEMHEIGHT:
      return static_cast<int>(wParam) == -1 ? s.selHeight : ToList(s, LB_GETITEMHEIGHT, wParam);
    case CB_SHOWDROPDOWN:
      if (wParam)
        Open(hwnd, s, false);
      else
        Close(hwnd, CloseHow::kQuiet);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return CB_ERR;
      GetWindowRect(hwnd, r);
      // The window itself is only as high as its face, so the dropped height is put in. Created
      // 120 high with a field height of 18, the window is 24 high but reports 120. A CBS_SIMPLE
      // window already includes its list.
      if (TypeOf(hwnd) != CBS_SIMPLE) r->bottom = r->top + std::max(s.droppedHeight, FaceHeight(s));
      return CB_OKAY;
    }
    case CB_LIMITTEXT:
      if (!s.edit) return CB_ERR;
      SendMessageA(s.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      return s.edit ? SendMessageA(s.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      if (!s.edit) return CB_ERR;
      // The halves are widened as signed numbers: 0xFFFF must reach EM_SETSEL as -1, not 65535.
      // Start 0 and end -1 select the whole text.
      SendMessageA(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                   static_cast<short>(HIWORD(lParam)));
      return TRUE;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Combo* s = StateOf(hwnd);
  // Messages can arrive before WM_NCCREATE has made the state; they get the default handling.
  if (!s && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      MakeState<Combo>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      return OnCreate(hwnd, *s, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_DESTROY:
      // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
      // once and that would call Close on a window being destroyed.
      s->dropped = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      // A CBS_SIMPLE list is a child and goes with the window; the popup is destroyed here unless
      // it is already gone.
      if (TypeOf(hwnd) != CBS_SIMPLE && IsWindow(s->list)) DestroyWindow(s->list);
      return 0;
    case WM_NCDESTROY:
      FreeState<Combo>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      // A height other than the face's is taken as the new dropped height, and the window stays at
      // its face. With a face of 24, a request for 150 stores 150 and leaves the window 24 high.
      if (wp && !(wp->flags & SWP_NOSIZE) && TypeOf(hwnd) != CBS_SIMPLE && wp->cy != FaceHeight(*s)) {
        s->droppedHeight = wp->cy;
        wp->cy = FaceHeight(*s);
      }
      return 0;
    }
    case WM_SIZE:
      LayOut(hwnd, *s);
      Redraw(hwnd);
      return 0;
    case WM_ERASEBKGND:
      // Reporting the background as erased keeps it from being filled ahead of WM_PAINT, which
      // would flicker.
      return 1;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_SETFONT:
      SetFont(hwnd, *s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE:
      if (s->edit) EnableWindow(s->edit, static_cast<BOOL>(wParam));
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
      if (s->edit)
        SetFocus(s->edit);
      else
        FocusIn(hwnd);
      return 0;
    case WM_KILLFOCUS:
      FocusOut(hwnd, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window, or to none, cancels the dropped list.
      if (s->dropped && reinterpret_cast<HWND>(lParam) != hwnd) Close(hwnd, CloseHow::kCancel);
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
      OnMouse(hwnd, *s, msg, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(hwnd, *s, wParam);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (OnKey(hwnd, msg, wParam)) return 0;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CHAR:
      OnChar(hwnd, *s, wParam);
      return 0;
    case WM_GETDLGCODE:
      // With the list down all keys are claimed, so a dialog does not take Enter or Escape for its
      // own buttons.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_COMMAND:
      return OnCommand(hwnd, *s, wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
      // The edit's colours are the combo box's parent's to choose.
      HWND parent = GetParent(hwnd);
      return parent ? SendMessageA(parent, msg, wParam, lParam) : 0;
    }
    case WM_SETTEXT:
      if (s->edit) return SendMessageA(s->edit, msg, wParam, lParam);
      if (!lParam) return CB_ERR;
      {
        // Without an edit, setting the text means selecting the item with exactly that text; if
        // there is none the selection stays and the call fails.
        const LRESULT found = ToList(*s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
        if (found == LB_ERR) return CB_ERR;
        SetCurSel(hwnd, *s, static_cast<WPARAM>(found));
      }
      return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      if (s->edit) return SendMessageA(s->edit, msg, wParam, lParam);
      return SelectionText(hwnd, *s, msg, wParam, lParam);
    default:
      // The range takes in the messages that ComboMessage handles; a number within it that has no
      // case there still gets the default handling.
      if (msg >= CB_GETEDITSEL && msg <= CB_SETTOPINDEX) return ComboMessage(hwnd, *s, msg, wParam, lParam);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

WNDCLASSA MakeComboClass() {
  WNDCLASSA wc{};
  // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ComboProc;
  wc.cbWndExtra = sizeof(Combo*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "COMBOBOX";
  return wc;
}

const bool registered = AddSystemClass(MakeComboClass);

}  // namespace

Combo* StateOf(HWND hwnd) { return StateIn<Combo>(hwnd); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool HasStrings(HWND hwnd) { return !OwnerDraw(hwnd) || (StyleOf(hwnd) & CBS_HASSTRINGS); }

// The last 2 pays for the one pixel LayOut takes off each side of the field. With a field height
// of 18 the face is 24, the field 20 and the edit 18 again.
int FaceHeight(const Combo& s) { return s.selHeight + 2 * kEdge + 2; }

RECT FieldRect(HWND hwnd, const Combo& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  const RECT button = ButtonRect(hwnd, s);
  // The field ends where the button starts, or at the edge for CBS_SIMPLE. In a client 120 wide
  // with a 17 pixel button, the button spans 101 to 118 and the field 2 to 101.
  const int right = IsRectEmpty(&button) ? client.right - kEdge : button.left;
  return RECT{kEdge, kEdge, right, FaceHeight(s) - kEdge};
}

RECT ButtonRect(HWND hwnd, const Combo& s) {
  if (TypeOf(hwnd) == CBS_SIMPLE) return RECT{};
  RECT client;
  GetClientRect(hwnd, &client);
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  return RECT{client.right - kEdge - width, kEdge, client.right - kEdge, FaceHeight(s) - kEdge};
}

LRESULT ToList(const Combo& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Before the list exists this answers LB_ERR, which Selection passes on as -1, meaning no
  // selection.
  return s.list ? SendMessageA(s.list, msg, wParam, lParam) : LB_ERR;
}

int Selection(const Combo& s) { return static_cast<int>(ToList(s, LB_GETCURSEL)); }

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

void ShowSelectionInEdit(HWND hwnd, Combo& s) {
  if (!s.edit) return;
  const int cur = Selection(s);
  std::string text;
  // With no selection, or with owner-drawn items that have no strings, the text stays empty and
  // the edit is cleared.
  if (cur >= 0 && HasStrings(hwnd)) {
    text.resize(static_cast<size_t>(ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(cur))) + 1);
    ToList(s, LB_GETTEXT, static_cast<WPARAM>(cur), reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
  }
  // SetWindowTextA sends EN_UPDATE and EN_CHANGE to OnCommand before it returns, so the flag needs
  // to be set only around this call.
  s.settingText = true;
  SetWindowTextA(s.edit, text.c_str());
  s.settingText = false;
  // With the focus in the combo box the whole text is selected, so the next key typed replaces it.
  if (s.focused) SendMessageA(s.edit, EM_SETSEL, 0, -1);
}

}  // namespace vp::wm::controls::combo
