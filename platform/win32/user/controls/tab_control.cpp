// The tab control (SysTabControl32) in the classic look: a row (or, with TCS_MULTILINE, rows)
// of tabs over a raised page frame. Clicks and keys change the selection with TCN_SELCHANGING
// (refusable) and TCN_SELCHANGE; the parent hears of every click (NM_CLICK) and key (TCN_KEYDOWN);
// TCS_BOTTOM puts the tabs below the page; TCS_OWNERDRAWFIXED has the parent draw each tab.
#include <algorithm>
#include <string>
#include <vector>

#include "user/controls/control_support.h"

namespace vp::wm::controls {
namespace {

// Keeps a list of tabs with one selection, places them in rows and draws them around a page frame.
// TabProc finds the TabControl record for each message and passes item messages on to ItemMessage.
// Changes to tabs, font or size only update the record and ask for a repaint; Layout works out the
// rectangles again whenever painting, hit testing or a measuring message needs them. Mouse and
// keyboard selection goes through SelectByUser, which tells the parent before and after, while
// TCM_SETCURSEL sets the index silently. A parent may destroy the control while handling a
// notification, so the record is fetched again before further use.
constexpr int kPaddingX = 6;  // between a tab's text and its sides
constexpr int kPaddingY = 3;
constexpr int kMargin = 2;        // room for the selected tab, which stands out by this much
constexpr int kButtonGap = 3;     // between TCS_BUTTONS buttons
constexpr int kDisplayInset = 4;  // from the page frame's outside to the display area

// The text is the control's own copy; param is the caller's value, handed back on request and
// passed to an owner-drawing parent as itemData.
struct Tab {
  std::string text;
  LPARAM param = 0;
  // Written by Layout and out of date after any change until Layout runs again. It is the tab's
  // resting place, without the growth that DrawTab gives the selected one.
  RECT rect{};
};

// cur is -1 or an index into tabs, and inserting or deleting must keep it so. rows and rowHeight
// are results of Layout, not settings.
struct TabControl {
  std::vector<Tab> tabs;
  int cur = -1;
  HFONT font = nullptr;
  int fixedWidth = 0;   // TCM_SETITEMSIZE; 0: from the text
  int fixedHeight = 0;  // 0: from the font
  int rows = 1;
  int rowHeight = 0;
};

TabControl* StateOf(HWND hwnd) { return StateIn<TabControl>(hwnd); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool Buttons(HWND hwnd) { return (StyleOf(hwnd) & TCS_BUTTONS) != 0; }
bool Bottom(HWND hwnd) { return (StyleOf(hwnd) & TCS_BOTTOM) != 0; }

// The height of the tab rows, from the top of the control to the page frame.
int TabsHeight(HWND hwnd, const TabControl& s) {
  // Relies on rows and rowHeight, so Layout must have run. Two rows of 19 take 2 + 38 = 40 pixels
  // as tabs and 2 * (19 + 3) = 44 as buttons, where the last row has a gap below it too.
  return Buttons(hwnd) ? s.rows * (s.rowHeight + kButtonGap) : kMargin + s.rows * s.rowHeight;
}

// Places every tab: widths from the text (or the fixed size), rows as TCS_MULTILINE needs, the
// selected tab's row next to the page.
void Layout(HWND hwnd, TabControl& s) {
  const DWORD style = StyleOf(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  // Measures with the same font that Paint selects, or the text would not fit its tab.
  HGDIOBJ oldFont = SelectObject(dc, FontOr(s.font));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  s.rowHeight = s.fixedHeight > 0 ? s.fixedHeight : tm.tmHeight + 2 * kPaddingY;
  std::vector<int> widths;
  for (const Tab& t : s.tabs) {
    SIZE size{};
    GetTextExtentPoint32A(dc, t.text.c_str(), static_cast<int>(t.text.size()), &size);
    // A set width counts only under these two styles; otherwise a text 40 pixels wide gives a tab
    // of 40 + 12 = 52.
    const bool fixed = (style & (TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED)) && s.fixedWidth > 0;
    widths.push_back(fixed ? s.fixedWidth : size.cx + 2 * kPaddingX);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd, dc);

  const bool buttons = (style & TCS_BUTTONS) != 0;
  const int gap = buttons ? kButtonGap : 0;
  const int left = buttons ? 0 : kMargin, right = client.right - (buttons ? 0 : kMargin);
  // Starting with one row keeps the row count at 1 or more even without tabs, and the remainder by
  // s.rows below depends on that.
  std::vector<std::vector<int>> rows(1);
  int x = left;
  for (size_t i = 0; i < s.tabs.size(); ++i) {
    // A row takes its first tab however wide it is, so no row stays empty. With a client width of
    // 200 the limits are 2 and 198: of three tabs 80 wide, two end at 162 and the third would end
    // at 242, so it opens a new row.
    if ((style & TCS_MULTILINE) && !rows.back().empty() && x + widths[i] > right) {
      rows.emplace_back();
      x = left;
    }
    rows.back().push_back(static_cast<int>(i));
    x += widths[i] + gap;
  }
  s.rows = static_cast<int>(rows.size());
  // Without a selection the last row counts as selected, which leaves the rows in their natural
  // order.
  int selectedRow = s.rows - 1;
  for (int r = 0; r < s.rows; ++r)
    if (std::find(rows[r].begin(), rows[r].end(), s.cur) != rows[r].end()) selectedRow = r;
  const bool stretch = s.rows > 1 && !(style & TCS_RAGGEDRIGHT);
  // With three rows and the selection in row 0, rows 0, 1 and 2 go to places 2, 0 and 1. Adding 2
  // * s.rows keeps the left side of % positive. Button rows stay where they are.
  for (int r = 0; r < s.rows; ++r) {
    // Rows turn round so that the selected tab's row stands at the bottom, against the page.
    const int visual = buttons ? r : (r - selectedRow - 1 + 2 * s.rows) % s.rows;
    const int top = buttons ? visual * (s.rowHeight + kButtonGap) : kMargin + visual * s.rowHeight;
    int used = 0;
    for (int i : rows[r]) used += widths[i] + gap;
    // used has a gap after the last tab as well, so one gap is given back. The max stops a tab
    // wider than the row from producing a negative share.
    const int extra = stretch ? std::max(0, right - left - used + gap) : 0;
    const int count = static_cast<int>(rows[r].size());
    x = left;
    for (int k = 0; k < count; ++k) {
      const int i = rows[r][k];
      // The spare pixels are shared out with none lost: 10 over 3 tabs widen them by 4, 3 and 3.
      // In an empty control count is 0 and this loop does not run, so there is no division by
      // zero.
      const int w = widths[i] + extra / count + (k < extra % count ? 1 : 0);
      s.tabs[i].rect = RECT{x, top, x + w, top + s.rowHeight};
      x += w + gap;
    }
  }
  // Top and bottom swap roles in the mirroring: in a client 200 high, a tab from 2 to 21 moves to
  // 179 to 198.
  if (style & TCS_BOTTOM)  // the same rows mirrored: along the bottom edge, the selected row still next to the page
    for (Tab& t : s.tabs)
      t.rect = RECT{t.rect.left, client.bottom - t.rect.bottom, t.rect.right, client.bottom - t.rect.top};
}

// Returns the index of the tab under a client point, or -1. It tests the resting rectangles, and
// since PtInRect leaves out right and bottom edges, a point on the border of two tabs belongs to
// the right-hand one.
int HitTest(HWND hwnd, TabControl& s, POINT pt) {
  Layout(hwnd, s);
  for (size_t i = 0; i < s.tabs.size(); ++i)
    if (PtInRect(&s.tabs[i].rect, pt)) return static_cast<int>(i);
  return -1;
}

// Erasing is needed here because Paint fills only tabs and frame lines; the class brush clears the
// page and the gaps.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// A selection the user asks for: the parent may refuse it.
void SelectByUser(HWND hwnd, int index) {
  TabControl* s = StateOf(hwnd);
  // HitTest's -1 and a click on the tab already selected both end here, with no notification.
  if (!s || index < 0 || index >= static_cast<int>(s->tabs.size()) || index == s->cur) return;
  NMHDR hdr{};
  // A nonzero answer refuses the change. cur still holds the old index at this point, so the
  // parent can ask which tab is being left.
  if (NotifyParentHeader(hwnd, &hdr, TCN_SELCHANGING)) return;
  // The parent's handler may have destroyed the control or removed tabs, so both the record and
  // the index are checked anew.
  s = StateOf(hwnd);
  if (!s || index >= static_cast<int>(s->tabs.size())) return;
  s->cur = index;
  Redraw(hwnd);
  // Sent after cur is set, so a parent that asks for the selection now gets the new tab.
  NotifyParentHeader(hwnd, &hdr, TCN_SELCHANGE);
}

// right and bottom are exclusive, so a one-pixel line runs from x to x + 1. Rectangles turned
// inside out by a very narrow tab are skipped.
void FillLine(HDC dc, int left, int top, int right, int bottom, int color) {
  RECT r{left, top, right, bottom};
  if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, GetSysColorBrush(color));
}

// The page frame: a raised edge, light above and left, shadow below and right.
void DrawPageFrame(HDC dc, const RECT& r) {
  // The light lines stop short of the right and bottom so that the shadow owns those corners. In a
  // frame from x = 0 to 100 the highlight covers 0 to 98 and the dark edge is column 99.
  FillLine(dc, r.left, r.top, r.right - 1, r.top + 1, COLOR_BTNHIGHLIGHT);
  FillLine(dc, r.left, r.top, r.left + 1, r.bottom - 1, COLOR_BTNHIGHLIGHT);
  FillLine(dc, r.left + 1, r.top + 1, r.right - 2, r.top + 2, COLOR_3DLIGHT);
  FillLine(dc, r.left + 1, r.top + 1, r.left + 2, r.bottom - 2, COLOR_3DLIGHT);
  FillLine(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_3DDKSHADOW);
  FillLine(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_3DDKSHADOW);
  FillLine(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
  FillLine(dc, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
}

// One tab: light left and top edges with a cut corner, a two-pixel shadow on the right, open
// at the bottom. The selected one also covers the page frame's top edge below it.
void DrawTabEdges(HDC dc, const RECT& r, bool selected) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  FillLine(dc, r.left, r.top + 2, r.left + 1, r.bottom, COLOR_BTNHIGHLIGHT);
  FillLine(dc, r.left + 1, r.top + 1, r.left + 2, r.top + 2, COLOR_BTNHIGHLIGHT);
  FillLine(dc, r.left + 2, r.top, r.right - 2, r.top + 1, COLOR_BTNHIGHLIGHT);
  FillLine(dc, r.right - 2, r.top + 1, r.right - 1, r.bottom, COLOR_BTNSHADOW);
  FillLine(dc, r.right - 1, r.top + 2, r.right, r.bottom, COLOR_3DDKSHADOW);
  // Reaches two pixels below the tab, over the frame's two light lines, so the frame has to be
  // drawn before the selected tab.
  if (selected) FillLine(dc, r.left + 1, r.bottom, r.right - 2, r.bottom + 2, COLOR_BTNFACE);
}

// A TCS_BOTTOM tab: light left edge, a shadow along the bottom with a cut corner and on the right,
// open at the top. The selected one also covers the page frame's bottom edge above it.
void DrawBottomTabEdges(HDC dc, const RECT& r, bool selected) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  FillLine(dc, r.left, r.top, r.left + 1, r.bottom - 2, COLOR_BTNHIGHLIGHT);
  FillLine(dc, r.left + 1, r.bottom - 2, r.left + 2, r.bottom - 1, COLOR_3DDKSHADOW);
  FillLine(dc, r.left + 2, r.bottom - 1, r.right - 2, r.bottom, COLOR_3DDKSHADOW);
  FillLine(dc, r.left + 2, r.bottom - 2, r.right - 2, r.bottom - 1, COLOR_BTNSHADOW);
  FillLine(dc, r.right - 2, r.top, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
  FillLine(dc, r.right - 1, r.top, r.right, r.bottom - 2, COLOR_3DDKSHADOW);
  // Covers the frame's two shadow lines just above the tab, which again needs the frame to be
  // there first.
  if (selected) FillLine(dc, r.left + 1, r.top - 2, r.right - 2, r.top, COLOR_BTNFACE);
}

// Needs an index in range and rectangles fresh from Layout. It enlarges copies only, so hit
// testing is not affected by the selected tab's growth.
void DrawTab(HWND hwnd, HDC dc, const TabControl& s, int index) {
  const Tab& tab = s.tabs[static_cast<size_t>(index)];
  const bool selected = index == s.cur;
  RECT r = tab.rect;
  RECT inside = r;
  if (Buttons(hwnd)) {
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (selected ? DFCS_PUSHED : 0u));
    InflateRect(&inside, -2, -2);
    // The content moves with the pushed look of the button.
    if (selected) OffsetRect(&inside, 1, 1);
  } else {
    const bool bottom = Bottom(hwnd);
    if (selected) {
      // The selected tab grows by 2 at each side and away from the page: {52, 2, 104, 21} becomes
      // {50, 0, 106, 21}. The content area then comes out as {52, 2, 104, 21}, so the text stays
      // level with its neighbours.
      InflateRect(&r, kMargin, 0);
      if (bottom) {
        r.bottom += kMargin;
      } else {
        r.top -= kMargin;
      }
    }
    if (bottom) {
      DrawBottomTabEdges(dc, r, selected);
      inside = RECT{r.left + 2, r.top, r.right - 2, r.bottom - 2};
    } else {
      DrawTabEdges(dc, r, selected);
      inside = RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom};
    }
  }
  // The edges are already drawn; the parent gets only the area inside them.
  if (StyleOf(hwnd) & TCS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_TAB;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = selected ? ODS_SELECTED : 0;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = inside;
    dis.itemData = static_cast<ULONG_PTR>(tab.param);
    if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextA(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &inside,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(HWND hwnd, TabControl& s) {
  // Runs first because the frame's position depends on the number of rows and their height.
  Layout(hwnd, s);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ oldFont = SelectObject(dc, FontOr(s.font));
  RECT client;
  GetClientRect(hwnd, &client);
  if (!Buttons(hwnd)) {
    const int tabs = TabsHeight(hwnd, s);
    DrawPageFrame(
        dc, Bottom(hwnd) ? RECT{0, 0, client.right, client.bottom - tabs} : RECT{0, tabs, client.right, client.bottom});
  }
  for (size_t i = 0; i < s.tabs.size(); ++i)
    if (static_cast<int>(i) != s.cur) DrawTab(hwnd, dc, s, static_cast<int>(i));
  // The selected tab comes last since it overlaps its neighbours and the page frame. The test also
  // covers cur being -1.
  if (s.cur >= 0 && s.cur < static_cast<int>(s.tabs.size())) DrawTab(hwnd, dc, s, s.cur);
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

// The display area from a window rectangle (toDisplay) or the window rectangle from it.
void AdjustRect(HWND hwnd, TabControl& s, bool toWindow, RECT* r) {
  if (!r) return;
  Layout(hwnd, s);
  // With one row of 19, {0, 0, 200, 150} shrinks to {4, 25, 196, 146}: 4 on each side, plus 21 for
  // the tabs at the top. The other direction flips the sign and undoes exactly this. Rows are
  // counted from the control's own width, not from r.
  const int sign = toWindow ? -1 : 1;
  const int inset = Buttons(hwnd) ? 0 : kDisplayInset;
  r->left += sign * inset;
  r->right -= sign * inset;
  const int tabs = TabsHeight(hwnd, s);
  r->top += sign * (inset + (Bottom(hwnd) ? 0 : tabs));
  r->bottom -= sign * (inset + (Bottom(hwnd) ? tabs : 0));
}

void CopyItem(const Tab& tab, TCITEMA* item) {
  if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    // cchTextMax includes the closing zero, so a buffer of 4 gets at most 3 characters.
    // string::copy does not write the zero itself.
    const size_t n = std::min(tab.text.size(), static_cast<size_t>(item->cchTextMax - 1));
    tab.text.copy(item->pszText, n);
    item->pszText[n] = '\0';
  }
  if (item->mask & TCIF_PARAM) item->lParam = tab.param;
}

// Changes only the fields named in the mask. The text is copied, so the caller's buffer is not
// needed afterwards.
void ApplyItem(const TCITEMA& item, Tab& tab) {
  if ((item.mask & TCIF_TEXT) && item.pszText) tab.text = item.pszText;
  if (item.mask & TCIF_PARAM) tab.param = item.lParam;
}

LRESULT ItemMessage(HWND hwnd, TabControl& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int count = static_cast<int>(s.tabs.size());
  const int index = static_cast<int>(wParam);
  const bool valid = index >= 0 && index < count;
  switch (msg) {
    case TCM_INSERTITEMA: {
      auto* item = reinterpret_cast<const TCITEMA*>(lParam);
      if (!item || index < 0) return -1;
      // An index past the end appends: 10 in a list of 3 becomes 3, and that real position is
      // returned.
      const int at = std::min(index, count);
      Tab tab;
      ApplyItem(*item, tab);
      s.tabs.insert(s.tabs.begin() + at, tab);
      // With nothing selected, tab 0 becomes the selection. Otherwise the same tab stays selected:
      // with cur at 2, an insertion at 1 moves it to 3. The parent is not notified in either case.
      if (s.cur < 0)
        s.cur = 0;
      else if (at <= s.cur && count > 0)
        ++s.cur;
      Redraw(hwnd);
      return at;
    }
    case TCM_DELETEITEM:
      if (!valid) return FALSE;
      s.tabs.erase(s.tabs.begin() + index);
      // Deleting the selected tab leaves no selection, and choosing another is up to the caller.
      // Deleting an earlier one shifts the index, so cur 2 becomes 1 when tab 0 goes.
      if (index == s.cur)
        s.cur = -1;
      else if (index < s.cur)
        --s.cur;
      Redraw(hwnd);
      return TRUE;
    case TCM_DELETEALLITEMS:
      s.tabs.clear();
      s.cur = -1;
      Redraw(hwnd);
      return TRUE;
    case TCM_GETITEMCOUNT:
      return count;
    case TCM_GETITEMA:
      if (!valid || !lParam) return FALSE;
      CopyItem(s.tabs[static_cast<size_t>(index)], reinterpret_cast<TCITEMA*>(lParam));
      return TRUE;
    case TCM_SETITEMA:
      if (!valid || !lParam) return FALSE;
      ApplyItem(*reinterpret_cast<const TCITEMA*>(lParam), s.tabs[static_cast<size_t>(index)]);
      Redraw(hwnd);
      return TRUE;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
      return s.cur;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
      if (!valid) return -1;
      const int old = s.cur;
      s.cur = index;
      Redraw(hwnd);
      return msg == TCM_SETCURSEL ? old : 0;
    }
    case TCM_GETITEMRECT:
      if (!valid || !lParam) return FALSE;
      // Earlier changes have only asked for a repaint, so the stored rectangle may be stale until
      // this call.
      Layout(hwnd, s);
      *reinterpret_cast<RECT*>(lParam) = s.tabs[static_cast<size_t>(index)].rect;
      return TRUE;
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      const int hit = HitTest(hwnd, s, info->pt);
      // A hit anywhere on a tab is reported as on its label, as HitTest does not tell the parts
      // apart.
      info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
      return hit;
    }
    default:
      return 0;
  }
}

LRESULT CALLBACK TabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TabControl* s = StateOf(hwnd);
  // The cases below use *s without a test. Messages that arrive before the record exists or after
  // it is freed stop here.
  if (!s && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      MakeState<TabControl>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
      FreeState<TabControl>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SIZE:
    case WM_STYLECHANGED:
    case WM_ENABLE:
      // No layout is done here; the coming paint does it with the new size or style.
      Redraw(hwnd);
      return 0;
    case WM_LBUTTONDOWN: {
      const DWORD style = StyleOf(hwnd);
      if ((style & TCS_FOCUSONBUTTONDOWN) && !(style & TCS_FOCUSNEVER)) FocusOnClick(hwnd);
      // Selection follows the press, while NM_CLICK goes out on the release, whether or not the
      // pointer is on a tab.
      SelectByUser(hwnd, HitTest(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      return 0;
    }
    case WM_LBUTTONUP: {
      NMHDR hdr{};
      NotifyParentHeader(hwnd, &hdr, NM_CLICK);
      return 0;
    }
    case WM_KEYDOWN: {
      NMTCKEYDOWN key{};
      key.wVKey = static_cast<WORD>(wParam);
      key.flags = static_cast<UINT>(lParam);
      NotifyParentHeader(hwnd, &key.hdr, TCN_KEYDOWN);
      // The parent has just handled TCN_KEYDOWN and may have destroyed the control or changed its
      // tabs.
      s = StateOf(hwnd);
      if (!s) return 0;
      const int count = static_cast<int>(s->tabs.size());
      if (count == 0) return 0;
      if (wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000)) {
        // Going back is a step of count - 1, which keeps the sum from turning negative: with 4
        // tabs, from tab 0, (0 + 3) % 4 = 3.
        const int step = (GetKeyState(VK_SHIFT) & 0x8000) ? count - 1 : 1;
        SelectByUser(hwnd, ((s->cur < 0 ? 0 : s->cur) + step) % count);
      } else if (wParam == VK_RIGHT) {
        // The arrows stop at the ends instead of wrapping: on the last tab the index stays the
        // same and SelectByUser ignores it.
        SelectByUser(hwnd, std::min(s->cur + 1, count - 1));
      } else if (wParam == VK_LEFT) {
        SelectByUser(hwnd, std::max(s->cur - 1, 0));
      }
      return 0;
    }
    case TCM_ADJUSTRECT:
      AdjustRect(hwnd, *s, wParam != FALSE, reinterpret_cast<RECT*>(lParam));
      return 0;
    case TCM_SETITEMSIZE: {
      // Brings rowHeight up to date before it is returned as the old height, as no paint may have
      // happened yet.
      Layout(hwnd, *s);
      const int oldWidth = s->fixedWidth, oldHeight = s->rowHeight;
      // Read as signed; Layout takes zero or less as not set and measures the text or font
      // instead.
      s->fixedWidth = static_cast<short>(LOWORD(lParam));
      s->fixedHeight = static_cast<short>(HIWORD(lParam));
      Redraw(hwnd);
      return MAKELONG(oldWidth, oldHeight);
    }
    case TCM_GETROWCOUNT:
      // The count depends on the present width and texts, so it is worked out anew.
      Layout(hwnd, *s);
      return s->rows;
    default:
      if (msg >= TCM_FIRST && msg <= TCM_HITTEST) return ItemMessage(hwnd, *s, msg, wParam, lParam);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

WNDCLASSA MakeTabClass() {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = TabProc;
  // Room in each window for one pointer to its record.
  wc.cbWndExtra = sizeof(TabControl*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A system colour given as a class brush must be its index plus one, so that index 0 is not
  // mistaken for no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = WC_TABCONTROLA;
  return wc;
}

const bool registered = AddSystemClass(MakeTabClass);

}  // namespace
}  // namespace vp::wm::controls
