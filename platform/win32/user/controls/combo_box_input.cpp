// The combo box's input: the drop-down list opened by the button, F4 or Alt+Down and closed by
// a selection (CBN_SELENDOK), Escape or a click elsewhere (CBN_SELENDCANCEL); the keys that move
// the selection; the focus of the combo box and its edit; and the subclass of the edit.
#include <algorithm>
#include <cctype>

#include "user/controls/combo_box.h"

namespace vp::wm::controls::combo {
namespace {

// The window property that holds the edit's former window procedure: SubclassEdit writes it and
// EditSubclassProc reads it on each message.
constexpr char kEditProcProp[] = "VpComboEditProc";

// A null window is not family, so focus that goes to no window counts as leaving. The test also
// keeps a null s.edit from matching.
bool InFamily(HWND hwnd, const Combo& s, HWND other) {
  return other && (other == hwnd || other == s.edit || other == s.list);
}

// Adds up the item heights, with one item as the minimum and the room under the face as the
// maximum. With a droppedHeight of 120 and a face of 24, the room is 96: three items of 16 give 48
// + 2 = 50, ten give 96 + 2 = 98.
int ListHeight(const Combo& s) {
  const int count = static_cast<int>(ToList(s, LB_GETCOUNT));
  int total = 0;
  for (int i = 0; i < count; ++i) total += static_cast<int>(ToList(s, LB_GETITEMHEIGHT, static_cast<WPARAM>(i)));
  const int item = static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0));
  const int room = std::max(s.droppedHeight - FaceHeight(s), item);
  return std::min(std::max(total, item), room) + 2;  // with the list's one-pixel border
}

// The user moved the selection (keys or wheel), to index; the list may be dropped or not.
void MoveSelection(HWND hwnd, Combo& s, int index) {
  const int count = static_cast<int>(ToList(s, LB_GETCOUNT));
  if (count == 0) return;
  // Callers rely on this clamp and pass indexes past either end, such as cur + 1 on the last item.
  index = std::clamp(index, 0, count - 1);
  // A key pressed at the end of the list changes nothing, so the parent hears nothing.
  if (index == Selection(s)) return;
  ToList(s, LB_SETCURSEL, static_cast<WPARAM>(index));
  // This change is reported below. Moving selAtDrop along with it keeps Close from sending a
  // second CBN_SELCHANGE, and makes a later cancel return to this item.
  if (s.dropped) s.selAtDrop = index;
  ShowSelectionInEdit(hwnd, s);
  Redraw(hwnd);
  // A selection made in a list that is not dropped is the user's choice at once: CBN_SELENDOK
  // ("the user selects a list item") before CBN_SELCHANGE.
  if (TypeOf(hwnd) == CBS_SIMPLE || !s.dropped) NotifyParent(hwnd, CBN_SELENDOK);
  NotifyParent(hwnd, CBN_SELCHANGE);
}

// Whole items that fit in the list: 100 pixels with items of 16 give 6. Both lower bounds of 1
// matter: one avoids a division by zero, the other makes a page key move at least one item.
int PageSize(const Combo& s) {
  RECT r;
  GetClientRect(s.list, &r);
  return std::max(1, static_cast<int>(r.bottom) / std::max(1, static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0))));
}

// The item of the dropped list under a point of the combo box; -1 when it is outside the list.
int ListItemAt(HWND hwnd, const Combo& s, LPARAM lParam) {
  // While the list is down the combo box has the capture, so points arrive in its client
  // coordinates and can be negative. The GET_X_LPARAM macros keep the sign.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  MapWindowPoints(hwnd, s.list, &pt, 1);
  const LRESULT hit = ToList(s, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
  return HIWORD(hit) ? -1 : LOWORD(hit);
}

// Moves the list's selection without telling the parent. selAtDrop stays as it was, so Close can
// later restore it or see that the selection changed.
void Highlight(const Combo& s, int index) {
  if (index >= 0 && index != Selection(s)) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(index));
}

}  // namespace

void Open(HWND hwnd, Combo& s, bool byMouse) {
  if (s.dropped || TypeOf(hwnd) == CBS_SIMPLE || !IsWindow(s.list)) return;
  // Sent before the list is read or measured, so items the parent adds in its handler count for
  // the match and the height.
  NotifyParent(hwnd, CBN_DROPDOWN);
  // The parent may have destroyed the combo box in its handler; s must not be touched before this
  // check.
  if (!StateOf(hwnd)) return;
  // Text typed into the edit may name another item than the selected one. An exact match becomes
  // the selection; without a match the selection stays.
  if (s.edit && HasStrings(hwnd)) {
    char text[1024] = {};
    GetWindowTextA(s.edit, text, sizeof text);
    const LRESULT match = ToList(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (match != LB_ERR) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(match));
  }
  // Taken after the match above, so a cancel returns to the item that fits the edit's text.
  s.selAtDrop = Selection(s);
  RECT r;
  GetWindowRect(hwnd, &r);
  const int height = ListHeight(s);
  // The list goes above the combo box when it would pass the bottom of the screen: with a bottom
  // of 1040, a height of 98 and a screen of 1080, 1138 is too low and y becomes r.top - 98.
  const int y = r.bottom + height > GetSystemMetrics(SM_CYSCREEN) ? r.top - height : r.bottom;
  SetWindowPos(s.list, HWND_TOPMOST, r.left, y, r.right - r.left, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (s.selAtDrop >= 0) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s.selAtDrop));  // scrolls it into view
  s.dropped = true;
  // Lets one press on the button, a drag into the list and a release there select an item; see
  // WM_LBUTTONUP in OnMouse.
  s.buttonHeld = byMouse;
  s.pressedInList = false;
  // With the capture, OnMouse gets the moves over the list and the clicks outside it, which it
  // needs to close the list.
  SetCapture(hwnd);
  Redraw(hwnd);
}

void Close(HWND hwnd, CloseHow how) {
  Combo* s = StateOf(hwnd);
  if (!s || !s->dropped) return;
  // Cleared before the notifications, so a Close called again from a parent's handler returns at
  // once.
  s->dropped = false;
  s->buttonHeld = s->pressedInList = false;
  if (how == CloseHow::kCancel && Selection(*s) != s->selAtDrop)
    ToList(*s, LB_SETCURSEL, static_cast<WPARAM>(s->selAtDrop));
  if (how == CloseHow::kCommit) NotifyParent(hwnd, CBN_SELENDOK);
  if (how == CloseHow::kCancel) NotifyParent(hwnd, CBN_SELENDCANCEL);
  // Each notification may destroy the combo box, so the state is looked up again before its next
  // use.
  if (!(s = StateOf(hwnd))) return;
  SetWindowPos(s->list, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (GetCapture() == hwnd) ReleaseCapture();
  Redraw(hwnd);
  NotifyParent(hwnd, CBN_CLOSEUP);
  // CBN_SELENDOK goes out for every commit, but CBN_SELCHANGE only when the item differs from
  // selAtDrop, and then after CBN_CLOSEUP.
  if (!(s = StateOf(hwnd)) || how != CloseHow::kCommit || Selection(*s) == s->selAtDrop) return;
  ShowSelectionInEdit(hwnd, *s);
  NotifyParent(hwnd, CBN_SELCHANGE);
}

bool OnMouse(HWND hwnd, Combo& s, UINT msg, LPARAM lParam) {
  if (!s.dropped) {
    if (msg != WM_LBUTTONDOWN && msg != WM_LBUTTONDBLCLK) return false;
    FocusOnClick(s.edit ? s.edit : hwnd);
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT button = ButtonRect(hwnd, s);
    // A CBS_DROPDOWNLIST opens from its whole face, the others from their button. Open itself
    // refuses CBS_SIMPLE.
    if (TypeOf(hwnd) == CBS_DROPDOWNLIST || PtInRect(&button, pt)) Open(hwnd, s, true);
    return true;
  }
  const int item = ListItemAt(hwnd, s, lParam);
  switch (msg) {
    case WM_MOUSEMOVE:
      // Outside the list item is -1, which Highlight ignores, so the last item stays highlighted.
      Highlight(s, item);
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (item < 0) {
        Close(hwnd, CloseHow::kCancel);  // a click elsewhere
        return true;
      }
      Highlight(s, item);
      s.pressedInList = true;
      return true;
    case WM_LBUTTONUP:
      // A release over an item commits if the press was in the list or if the button that opened
      // it is still held. The release of a plain click on the drop-down button gives item -1 and
      // falls through to the lines below.
      if (item >= 0 && (s.buttonHeld || s.pressedInList)) {
        Highlight(s, item);
        Close(hwnd, CloseHow::kCommit);
        return true;
      }
      s.buttonHeld = s.pressedInList = false;  // the list stays down for a click
      Redraw(hwnd);
      return true;
    default:
      return false;
  }
}

// Returns true when the key is used up; on false EditSubclassProc passes it on to the edit.
bool OnKey(HWND hwnd, UINT msg, WPARAM key) {
  Combo* s = StateOf(hwnd);
  if (!s) return false;
  const bool simple = TypeOf(hwnd) == CBS_SIMPLE;
  // Alt with an arrow arrives as WM_SYSKEYDOWN. F4 is taken from WM_KEYDOWN alone, which leaves
  // Alt+F4 to close the window.
  const bool toggle = (msg == WM_KEYDOWN && key == VK_F4) || (msg == WM_SYSKEYDOWN && (key == VK_DOWN || key == VK_UP));
  if (toggle) {
    if (simple) return false;
    if (s->dropped)
      Close(hwnd, CloseHow::kCommit);
    else
      Open(hwnd, *s, false);
    return true;
  }
  if (msg != WM_KEYDOWN) return false;
  const int cur = Selection(*s);
  // With an edit and the list closed, Page Up, Page Down, Home and End are left to the edit.
  const bool listKeys = s->dropped || TypeOf(hwnd) == CBS_DROPDOWNLIST;
  switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
      if (!s->dropped) return false;
      Close(hwnd, key == VK_RETURN ? CloseHow::kCommit : CloseHow::kCancel);
      return true;
    case VK_UP:
      // Without a selection (-1) Up picks the first item. Down needs no such case, as -1 + 1 is 0.
      MoveSelection(hwnd, *s, cur < 0 ? 0 : cur - 1);
      return true;
    case VK_DOWN:
      MoveSelection(hwnd, *s, cur + 1);
      return true;
    case VK_PRIOR:
      if (!listKeys) return false;
      MoveSelection(hwnd, *s, cur - PageSize(*s));
      return true;
    case VK_NEXT:
      if (!listKeys) return false;
      MoveSelection(hwnd, *s, cur + PageSize(*s));
      return true;
    case VK_HOME:
      if (!listKeys) return false;
      MoveSelection(hwnd, *s, 0);
      return true;
    case VK_END:
      if (!listKeys) return false;
      MoveSelection(hwnd, *s, static_cast<int>(ToList(*s, LB_GETCOUNT)) - 1);
      return true;
    default:
      return false;
  }
}

// A CBS_DROPDOWNLIST selects the next item that starts with a typed character.
void OnChar(HWND hwnd, Combo& s, WPARAM ch) {
  // Printable ASCII only. With an edit the characters belong to its text.
  if (s.edit || !HasStrings(hwnd) || ch < 0x20 || ch > 0x7E) return;
  const char prefix[2] = {static_cast<char>(ch), '\0'};
  // LB_FINDSTRING starts after the given item and wraps round, so typing the same letter again
  // steps through the items that begin with it.
  const LRESULT found = ToList(s, LB_FINDSTRING, static_cast<WPARAM>(Selection(s)), reinterpret_cast<LPARAM>(prefix));
  if (found != LB_ERR) MoveSelection(hwnd, s, static_cast<int>(found));
}

void OnWheel(HWND hwnd, Combo& s, WPARAM wParam) {
  if (s.dropped) {
    SendMessageA(s.list, WM_MOUSEWHEEL, wParam, 0);
    return;
  }
  const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
  // Turning the wheel away from the user gives a positive delta and moves up: a delta of 240 is
  // two notches, from item 5 to item 3. No selection counts as item 0.
  if (notches && TypeOf(hwnd) == CBS_DROPDOWNLIST) MoveSelection(hwnd, s, std::max(0, Selection(s)) - notches);
}

void FocusIn(HWND hwnd) {
  Combo* s = StateOf(hwnd);
  // Focus that passes between the combo box and its edit finds the flag set, so CBN_SETFOCUS is
  // not repeated.
  if (!s || s->focused) return;
  s->focused = true;
  if (s->edit) SendMessageA(s->edit, EM_SETSEL, 0, -1);
  Redraw(hwnd);
  NotifyParent(hwnd, CBN_SETFOCUS);
}

void FocusOut(HWND hwnd, HWND newFocus) {
  Combo* s = StateOf(hwnd);
  // Focus moving to the combo box's own edit or list is no loss: the list stays down and the
  // parent is not told.
  if (!s || !s->focused || InFamily(hwnd, *s, newFocus)) return;
  Close(hwnd, CloseHow::kCancel);
  if (!(s = StateOf(hwnd))) return;
  s->focused = false;
  Redraw(hwnd);
  NotifyParent(hwnd, CBN_KILLFOCUS);
}

// The edit of a CBS_SIMPLE or CBS_DROPDOWN combo box: the keys of the list and the focus go to
// the combo box; everything else to the edit itself.
namespace {

LRESULT CALLBACK EditSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto prev = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kEditProcProp));
  HWND combo = GetParent(hwnd);
  Combo* s = StateOf(combo);
  if (!prev) return DefWindowProcA(hwnd, msg, wParam, lParam);
  // The edit can outlive the combo box's state while both are destroyed; it then works as a plain
  // edit.
  if (!s) return CallWindowProcA(prev, hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (OnKey(combo, msg, wParam)) return 0;
      break;
    case WM_MOUSEWHEEL:
      OnWheel(combo, *s, wParam);
      return 0;
    case WM_GETDLGCODE:
      // While the list is down, DLGC_WANTALLKEYS brings Enter and Escape here to close it;
      // otherwise a dialog would take them for its default and cancel buttons.
      return CallWindowProcA(prev, hwnd, msg, wParam, lParam) | DLGC_WANTARROWS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS: {
      // The edit handles the focus first, so it is ready when FocusIn selects its text and
      // notifies the parent.
      const LRESULT r = CallWindowProcA(prev, hwnd, msg, wParam, lParam);
      FocusIn(combo);
      return r;
    }
    case WM_KILLFOCUS: {
      const LRESULT r = CallWindowProcA(prev, hwnd, msg, wParam, lParam);
      FocusOut(combo, reinterpret_cast<HWND>(wParam));
      return r;
    }
    default:
      break;
  }
  return CallWindowProcA(prev, hwnd, msg, wParam, lParam);
}

}  // namespace

// Call it once for each edit: a second call would store EditSubclassProc as its own predecessor,
// and it would call itself without end.
void SubclassEdit(HWND edit) {
  const LONG_PTR prev = SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditSubclassProc));
  SetPropA(edit, kEditProcProp, reinterpret_cast<HANDLE>(prev));
}

}  // namespace vp::wm::controls::combo
