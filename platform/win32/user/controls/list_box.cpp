// The list box (LISTBOX) and the list of a combo box (ComboLBox): a single-selection list of
// strings or owner-drawn items that scrolls with the keys and the wheel. A list made with
// LBS_COMBOBOX belongs to the combo box given in lpCreateParams: it draws and measures for that
// combo box (ODT_COMBOBOX, to the combo box's parent) and asks the combo box's parent for its
// colours.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "user/controls/control_support.h"

namespace vp::wm::controls {
namespace {

constexpr int kTextIndent = 2;
constexpr int kWheelLines = 3;
constexpr int kMaxItemHeight = 255;

struct Item {
  std::string text;
  ULONG_PTR data = 0;
  int height = 0;  // LBS_OWNERDRAWVARIABLE only
};

// The state of one list window. `cur` is the selected index or -1 for none, and `top` is the first
// item drawn; code that shortens the list or changes heights passes `top` through SetTop again to
// bring it back into range.
struct ListBox {
  std::vector<Item> items;
  int cur = -1;
  int top = 0;
  int itemHeight = 0;
  HFONT font = nullptr;
  HWND combo = nullptr;  // the combo box this list belongs to
  bool focused = false;
};

ListBox* StateOf(HWND hwnd) { return StateIn<ListBox>(hwnd); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool OwnerDraw(DWORD style) { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool Variable(HWND hwnd) { return (StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) != 0; }
// A list that draws its own items holds strings whatever LBS_HASSTRINGS says. An owner-drawn list
// without that style keeps only the caller's value, in Item::data.
bool HasStrings(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  return !OwnerDraw(style) || (style & LBS_HASSTRINGS);
}
int Count(const ListBox& s) { return static_cast<int>(s.items.size()); }
// The cast to int turns a WPARAM of -1 into a negative index, which is refused like one past the
// end.
bool Valid(const ListBox& s, WPARAM index) {
  return static_cast<int>(index) >= 0 && static_cast<int>(index) < Count(s);
}

// Who owner-drawn items are drawn and measured by: the parent, or the combo box's parent.
struct Owner {
  HWND target;
  UINT type;
  UINT id;
  HWND item;
};
Owner OwnerOf(HWND hwnd, const ListBox& s) {
  // If the combo box is no longer a window, the list falls back to its own parent and identifies
  // itself as a plain list box.
  if (s.combo && IsWindow(s.combo))
    return Owner{GetParent(s.combo), ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(s.combo)), s.combo};
  return Owner{GetParent(hwnd), ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), hwnd};
}

int Measure(HWND hwnd, const ListBox& s, UINT itemId, ULONG_PTR data) {
  const Owner owner = OwnerOf(hwnd, s);
  RECT client;
  GetClientRect(hwnd, &client);
  // The struct starts with the list's current item height, so an owner that leaves it alone, or a
  // missing owner, yields that height. itemHeight must therefore be set before this is called.
  MEASUREITEMSTRUCT mis{owner.type, owner.id, itemId, static_cast<UINT>(client.right), static_cast<UINT>(s.itemHeight),
                        data};
  if (owner.target) SendMessageA(owner.target, WM_MEASUREITEM, owner.id, reinterpret_cast<LPARAM>(&mis));
  return static_cast<int>(mis.itemHeight);
}

int HeightOf(HWND hwnd, const ListBox& s, int index) {
  return Variable(hwnd) ? s.items[static_cast<size_t>(index)].height : s.itemHeight;
}

int ClientHeight(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return client.bottom;
}

// The largest top index that still fills the list from there to the last item.
int MaxTop(HWND hwnd, const ListBox& s) {
  // Takes items from the end while they fit whole. With a client height of 50 and five items of
  // 16, the room goes 34, 18, 2 and the result is 2.
  int room = ClientHeight(hwnd);
  int top = Count(s);
  while (top > 0 && room >= HeightOf(hwnd, s, top - 1)) room -= HeightOf(hwnd, s, --top);
  // When not even the last item fits, `top` is still the count and is pulled back to the last
  // item; an empty list gives 0.
  return std::min(top, std::max(0, Count(s) - 1));
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

void SetTop(HWND hwnd, ListBox& s, int top) {
  // Calling this with the present `top` is useful too: it moves the view back when the list has
  // become shorter or the window taller.
  top = std::clamp(top, 0, MaxTop(hwnd, s));
  if (top != s.top) Redraw(hwnd);
  s.top = top;
}

// Scrolls as little as shows the item; a list without a height yet keeps its place.
void EnsureVisible(HWND hwnd, ListBox& s, int index) {
  if (index < 0 || index >= Count(s) || ClientHeight(hwnd) <= 0) return;
  if (index < s.top) return SetTop(hwnd, s, index);
  int top = s.top, bottom = 0;
  // Adds up the heights from `top` through the item, then drops items from the top until the rest
  // fits. With items of 16, a client height of 50, top 0 and index 4, the sum 80 falls to 64 and
  // 48, so top becomes 2. An item taller than the window stops the loop at itself.
  for (int i = top; i <= index; ++i) bottom += HeightOf(hwnd, s, i);
  while (top < index && bottom > ClientHeight(hwnd)) bottom -= HeightOf(hwnd, s, top++);
  SetTop(hwnd, s, top);
}

RECT ItemRect(HWND hwnd, const ListBox& s, int index) {
  RECT client;
  GetClientRect(hwnd, &client);
  int y = 0;
  // Items above `top` get a negative y: with top 3 and items of 16, item 1 starts at -32.
  if (index >= s.top)
    for (int i = s.top; i < index; ++i) y += HeightOf(hwnd, s, i);
  else
    for (int i = index; i < s.top; ++i) y -= HeightOf(hwnd, s, i);
  return RECT{0, y, client.right, y + HeightOf(hwnd, s, index)};
}

// The item under a point and whether the point lies outside the client area (as LB_ITEMFROMPOINT).
LRESULT ItemFromPoint(HWND hwnd, const ListBox& s, POINT pt) {
  if (s.items.empty()) return MAKELONG(0, 1);
  RECT client;
  GetClientRect(hwnd, &client);
  const bool outside = !PtInRect(&client, pt);
  // Above the client area, the answer is the item just before the first one shown, with the high
  // word set to mark the point as outside.
  if (pt.y < 0) return MAKELONG(std::max(0, s.top - 1), 1);
  int y = 0;
  for (int i = s.top; i < Count(s); ++i) {
    y += HeightOf(hwnd, s, i);
    if (pt.y < y) return MAKELONG(i, outside ? 1 : 0);
  }
  // Below the last item the high word is set even when the point lies inside the client area, so a
  // click on the empty part selects nothing.
  return MAKELONG(Count(s) - 1, 1);
}

bool PrefixOf(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  // std::tolower needs a value in the range of unsigned char, hence the casts; bytes from 0x80 up
  // would be negative where char is signed. An empty prefix matches every text.
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// LB_FINDSTRING and LB_FINDSTRINGEXACT: from the item after start, round to it again.
LRESULT Find(HWND hwnd, const ListBox& s, WPARAM start, LPARAM key, bool exact) {
  const int n = Count(s);
  if (n == 0) return LB_ERR;
  // An invalid start such as -1 begins at item 0. With five items and start 3, the order is 4, 0,
  // 1, 2, 3, so the start item itself is tried last.
  const int first = Valid(s, start) ? static_cast<int>(start) + 1 : 0;
  const bool strings = HasStrings(hwnd);
  const char* text = reinterpret_cast<const char*>(key);
  if (strings && !text) return LB_ERR;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const Item& item = s.items[static_cast<size_t>(i)];
    // Without strings the key is compared as a value and is not read as a pointer. An exact match
    // is a prefix of equal length, so it ignores case as well.
    const bool match = !strings ? item.data == static_cast<ULONG_PTR>(key)
                       : exact  ? item.text.size() == std::strlen(text) && PrefixOf(item.text, text)
                                : PrefixOf(item.text, text);
    if (match) return i;
  }
  return LB_ERR;
}

// Orders texts without regard to case, so "abc" and "ABC" come out equal, neither before the
// other.
bool Before(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

LRESULT Insert(HWND hwnd, ListBox& s, int index, LPARAM value, bool sorted) {
  Item item;
  if (HasStrings(hwnd)) {
    if (!value) return LB_ERR;
    item.text = reinterpret_cast<const char*>(value);
  } else {
    item.data = static_cast<ULONG_PTR>(value);
  }
  if (sorted && HasStrings(hwnd)) {
    // upper_bound puts the new item behind those equal to it, so equal texts keep the order in
    // which they were added. The binary search counts on the items already being in this order.
    index = static_cast<int>(std::upper_bound(s.items.begin(), s.items.end(), item,
                                              [](const Item& a, const Item& b) { return Before(a.text, b.text); }) -
                             s.items.begin());
  } else if (index < 0 || index > Count(s)) {
    // A negative index means append, while one beyond the count is refused; an index equal to the
    // count also appends.
    if (index >= 0) return LB_ERR;
    index = Count(s);
  }
  item.height = s.itemHeight;
  s.items.insert(s.items.begin() + index, item);
  // The selection stays with its item: with item 2 selected, an insertion at 2 makes it 3. With no
  // selection, -1 is below any index and stays.
  if (s.cur >= index) ++s.cur;
  // The owner is asked only after the item is in the list. Until it answers, the item has the
  // default height set above.
  if (Variable(hwnd))
    s.items[static_cast<size_t>(index)].height =
        Measure(hwnd, s, static_cast<UINT>(index), static_cast<ULONG_PTR>(value));
  Redraw(hwnd);
  return index;
}

// Selects without notifying the parent, which suits selections made by message; SelectByUser adds
// the notification. An index of -1 clears the selection and leaves the scroll position alone.
void SetCurrent(HWND hwnd, ListBox& s, int index) {
  s.cur = index;
  EnsureVisible(hwnd, s, index);
  Redraw(hwnd);
}

// A selection made by the user, reported with LBN_SELCHANGE when the list asks for notifications.
void SelectByUser(HWND hwnd, ListBox& s, int index) {
  index = std::clamp(index, 0, Count(s) - 1);
  // A selection that does not change is not reported: Down on the last item is clamped to that
  // same item and ends here.
  if (s.items.empty() || index == s.cur) return;
  SetCurrent(hwnd, s, index);
  if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, LBN_SELCHANGE);
}

HBRUSH Colors(HWND hwnd, const ListBox& s, HDC dc) {
  // The list of a combo box takes its colours from the combo box's parent, but the message still
  // carries the list's own handle. Without a parent or a brush from it, the default procedure
  // supplies the brush.
  if (!s.combo || !IsWindow(s.combo)) return ParentColors(hwnd, dc, WM_CTLCOLORLISTBOX);
  HWND parent = GetParent(s.combo);
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(
                              parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)))
                        : nullptr;
  return brush ? brush
               : reinterpret_cast<HBRUSH>(DefWindowProcA(hwnd, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(hwnd)));
}

void DrawItem(HWND hwnd, const ListBox& s, HDC dc, int index, const RECT& r, HBRUSH background) {
  const Item& item = s.items[static_cast<size_t>(index)];
  const bool selected = index == s.cur;
  if (OwnerDraw(StyleOf(hwnd))) {
    const Owner owner = OwnerOf(hwnd, s);
    // For the list of a combo box, the type, id and window are those of the combo box, so its
    // parent sees one control. The focus state is set only on the selected item while the list has
    // the focus.
    DRAWITEMSTRUCT dis{owner.type,
                       owner.id,
                       static_cast<UINT>(index),
                       ODA_DRAWENTIRE,
                       (selected ? ODS_SELECTED : 0u) | (selected && s.focused ? ODS_FOCUS : 0u),
                       owner.item,
                       dc,
                       r,
                       item.data};
    if (owner.target) SendMessageA(owner.target, WM_DRAWITEM, owner.id, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  // The colour is put back at the end because the next items draw with the one that was set when
  // Colors ran.
  const COLORREF text = GetTextColor(dc);
  FillRect(dc, &r, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : background);
  if (selected) SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  RECT inside{r.left + kTextIndent, r.top, r.right, r.bottom};
  DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &inside,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, text);
}

void Paint(HWND hwnd, ListBox& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ oldFont = SelectObject(dc, FontOr(s.font));
  HBRUSH background = Colors(hwnd, s, dc);
  // Transparent text leaves the highlight or the background brush visible behind the letters.
  SetBkMode(dc, TRANSPARENT);
  RECT client;
  GetClientRect(hwnd, &client);
  // WM_ERASEBKGND erases nothing and returns 1, so the whole client area has to be filled here,
  // including the part below the last item.
  FillRect(dc, &client, background);
  int y = 0;
  for (int i = s.top; i < Count(s) && y < client.bottom; ++i) {
    const RECT r{0, y, client.right, y + HeightOf(hwnd, s, i)};
    DrawItem(hwnd, s, dc, i, r, background);
    y = r.bottom;
  }
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

// The inner max prevents a division by zero, and the outer one makes a page at least one item.
// Lists with variable heights use the default height as an estimate.
int PageSize(HWND hwnd, const ListBox& s) { return std::max(1, ClientHeight(hwnd) / std::max(1, s.itemHeight)); }

LRESULT ListMessage(HWND hwnd, ListBox& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LB_ADDSTRING:
      return Insert(hwnd, s, -1, lParam, (StyleOf(hwnd) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      // An insertion at a given index is not sorted, even with LBS_SORT.
      return Insert(hwnd, s, static_cast<int>(wParam), lParam, false);
    case LB_DELETESTRING: {
      if (!Valid(s, wParam)) return LB_ERR;
      const int index = static_cast<int>(wParam);
      s.items.erase(s.items.begin() + index);
      // Deleting the selected item leaves no selection and sends no notification. A later
      // selection moves down with its item: with 4 selected, deleting 2 makes it 3.
      if (s.cur == index)
        s.cur = -1;
      else if (s.cur > index)
        --s.cur;
      SetTop(hwnd, s, s.top);
      Redraw(hwnd);
      return Count(s);
    }
    case LB_RESETCONTENT:
      s.items.clear();
      s.cur = -1;
      s.top = 0;
      Redraw(hwnd);
      return 0;
    case LB_GETCOUNT:
      return Count(s);
    case LB_SETCURSEL:
      if (!Valid(s, wParam)) {
        // Index -1 clears the selection, yet the result is LB_ERR just as for a bad index.
        if (static_cast<int>(wParam) == -1 && s.cur != -1) SetCurrent(hwnd, s, -1);
        return LB_ERR;
      }
      SetCurrent(hwnd, s, static_cast<int>(wParam));
      return s.cur;
    case LB_GETCURSEL:
      return s.cur;
    case LB_GETTEXT: {
      if (!Valid(s, wParam) || !lParam) return LB_ERR;
      const Item& item = s.items[wParam];
      if (!HasStrings(hwnd)) {
        std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
        return sizeof item.data;
      }
      // The message carries no buffer size. The caller needs room for the length from
      // LB_GETTEXTLEN plus the terminator, which that length leaves out.
      std::memcpy(reinterpret_cast<char*>(lParam), item.text.c_str(), item.text.size() + 1);
      return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN:
      if (!Valid(s, wParam)) return LB_ERR;
      return HasStrings(hwnd) ? static_cast<LRESULT>(s.items[wParam].text.size()) : sizeof(ULONG_PTR);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(hwnd, s, wParam, lParam, msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      const LRESULT found = Find(hwnd, s, wParam, lParam, false);
      if (found != LB_ERR) SetCurrent(hwnd, s, static_cast<int>(found));
      return found;
    }
    case LB_GETTOPINDEX:
      return s.top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted for an empty list too. SetTop may settle on a smaller index than the
      // one asked for, and the answer is still LB_OKAY.
      if (static_cast<int>(wParam) < 0 || (static_cast<int>(wParam) >= Count(s) && wParam != 0)) return LB_ERR;
      SetTop(hwnd, s, static_cast<int>(wParam));
      return LB_OKAY;
    case LB_GETITEMRECT:
      if (!Valid(s, wParam) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, static_cast<int>(wParam));
      return LB_OKAY;
    case LB_GETITEMDATA:
      return Valid(s, wParam) ? static_cast<LRESULT>(s.items[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!Valid(s, wParam)) return LB_ERR;
      s.items[wParam].data = static_cast<ULONG_PTR>(lParam);
      return LB_OKAY;
    case LB_SETITEMHEIGHT: {
      const int height = LOWORD(lParam);
      if (height <= 0 || height > kMaxItemHeight) return LB_ERR;
      // With variable heights only the item named by wParam changes; otherwise wParam is ignored
      // and the height applies to the whole list.
      if (Variable(hwnd)) {
        if (!Valid(s, wParam)) return LB_ERR;
        s.items[wParam].height = height;
      } else {
        s.itemHeight = height;
      }
      SetTop(hwnd, s, s.top);
      Redraw(hwnd);
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
      if (Variable(hwnd)) return Valid(s, wParam) ? s.items[wParam].height : LB_ERR;
      return s.itemHeight;
    case LB_ITEMFROMPOINT:
      return ItemFromPoint(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void OnCreate(HWND hwnd, ListBox& s, const CREATESTRUCTA* cs) {
  // The order matters here: Measure picks the owner by `combo` and offers itemHeight as the
  // default, so both are set before it runs. A list of fixed owner-drawn items asks once, before
  // it has any items.
  if (cs && (cs->style & LBS_COMBOBOX)) s.combo = static_cast<HWND>(cs->lpCreateParams);
  s.itemHeight = FontHeight(hwnd, s.font);
  if (StyleOf(hwnd) & LBS_OWNERDRAWFIXED) s.itemHeight = Measure(hwnd, s, 0, 0);
}

void OnKey(HWND hwnd, ListBox& s, WPARAM key) {
  switch (key) {
    case VK_UP:
      // The index may leave the range, as SelectByUser clamps it. With no selection, Up gives -2
      // and Down gives 0, and both select the first item.
      return SelectByUser(hwnd, s, s.cur - 1);
    case VK_DOWN:
      return SelectByUser(hwnd, s, s.cur + 1);
    case VK_PRIOR:
      return SelectByUser(hwnd, s, s.cur - PageSize(hwnd, s));
    case VK_NEXT:
      return SelectByUser(hwnd, s, s.cur + PageSize(hwnd, s));
    case VK_HOME:
      return SelectByUser(hwnd, s, 0);
    case VK_END:
      return SelectByUser(hwnd, s, Count(s) - 1);
    default:
      return;
  }
}

LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListBox* s = StateOf(hwnd);
  // Messages that arrive before WM_NCCREATE has made the state get the default handling, so the
  // cases below may use `s`; WM_NCCREATE itself must not, as it may be null there.
  if (!s && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      MakeState<ListBox>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      OnCreate(hwnd, *s, reinterpret_cast<const CREATESTRUCTA*>(lParam));
      return 0;
    case WM_NCDESTROY:
      FreeState<ListBox>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      // Owner-drawn items keep the height their owner gave them when the font changes.
      if (!OwnerDraw(StyleOf(hwnd))) s->itemHeight = FontHeight(hwnd, s->font);
      if (LOWORD(lParam)) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SIZE:
      SetTop(hwnd, *s, s->top);
      return 0;
    case WM_MOUSEACTIVATE:
      // Clicking the list of a combo box must not activate its window; the focus goes to the combo
      // box instead when the button goes down.
      return s->combo ? MA_NOACTIVATE : DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focused = msg == WM_SETFOCUS;
      Redraw(hwnd);
      if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      FocusOnClick(s->combo ? s->combo : hwnd);
      const LRESULT hit = ItemFromPoint(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (!HIWORD(hit)) SelectByUser(hwnd, *s, LOWORD(hit));
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      OnKey(hwnd, *s, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      // One notch forward is a delta of 120, giving 120 / 120 * 3 = 3 items up. From top 1 that
      // would be -2, which SetTop clamps to 0.
      SetTop(hwnd, *s, s->top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelLines);
      return 0;
    default:
      // Takes the whole range of list box messages by number; those that ListMessage has no case
      // for still reach the default procedure.
      if (msg >= LB_ADDSTRING && msg <= LB_ITEMFROMPOINT) return ListMessage(hwnd, *s, msg, wParam, lParam);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// Both classes share ListProc, and the extra window bytes have room for one state pointer.
// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all.
WNDCLASSA ListClass(const char* name, UINT style) {
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = ListProc;
  wc.cbWndExtra = sizeof(ListBox*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  return wc;
}

WNDCLASSA MakeListBoxClass() { return ListClass("LISTBOX", CS_DBLCLKS); }
WNDCLASSA MakeComboListClass() { return ListClass("ComboLBox", CS_DBLCLKS | CS_SAVEBITS); }

// Initialising this constant performs the registration, so no function has to be called for it.
// The second class is added only if the first succeeded.
const bool registered = AddSystemClass(MakeListBoxClass) && AddSystemClass(MakeComboListClass);

}  // namespace
}  // namespace vp::wm::controls
