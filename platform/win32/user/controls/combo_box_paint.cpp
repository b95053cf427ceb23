// The combo box's face: a sunken edge, the selection field (or the edit over it) and the
// drop-down button. An owner-drawn CBS_DROPDOWNLIST has its parent draw the selection.
#include <string>

#include "user/controls/arrow_glyph.h"
#include "user/controls/combo_box.h"

namespace vp::wm::controls::combo {
namespace {

// right and bottom are exclusive, as in any RECT. The system colour brush is shared and must not
// be deleted.
void Line(HDC dc, int left, int top, int right, int bottom, int color) {
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, GetSysColorBrush(color));
}

// Two nested rings, each one pixel wide, dark at the top and left and light at the bottom and
// right. The dark lines stop one pixel short, so the light ones own the corners: at a width of 100
// the top shadow covers x 0 to 98 and the highlight column is x 99.
void SunkenEdge(HDC dc, RECT r) {
  Line(dc, r.left, r.top, r.right - 1, r.top + 1, COLOR_BTNSHADOW);
  Line(dc, r.left, r.top, r.left + 1, r.bottom - 1, COLOR_BTNSHADOW);
  Line(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_BTNHIGHLIGHT);
  Line(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_BTNHIGHLIGHT);
  InflateRect(&r, -1, -1);
  Line(dc, r.left, r.top, r.right - 1, r.top + 1, COLOR_3DDKSHADOW);
  Line(dc, r.left, r.top, r.left + 1, r.bottom - 1, COLOR_3DDKSHADOW);
  Line(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_3DLIGHT);
  Line(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_3DLIGHT);
}

// The selected item of a CBS_DROPDOWNLIST, highlighted while the combo box has the focus.
void DrawSelection(HWND hwnd, Combo& s, HDC dc, RECT r, HBRUSH background) {
  const int cur = Selection(s);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool highlight = s.focused && !s.dropped && enabled;
  if (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    // Without a selection, -1 becomes 0xFFFFFFFF, by which the parent knows that there is no item
    // to draw.
    dis.itemID = static_cast<UINT>(cur);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0u) | (enabled ? 0u : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = cur >= 0 ? static_cast<ULONG_PTR>(ToList(s, LB_GETITEMDATA, static_cast<WPARAM>(cur))) : 0;
    if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  FillRect(dc, &r, highlight ? GetSysColorBrush(COLOR_HIGHLIGHT) : background);
  if (cur < 0 || !HasStrings(hwnd)) return;
  const LRESULT length = ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(cur));
  // One byte more for the terminator that LB_GETTEXT writes. A failed length (LB_ERR, -1) counts
  // as 0, so the buffer still holds one byte.
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  ToList(s, LB_GETTEXT, static_cast<WPARAM>(cur), reinterpret_cast<LPARAM>(text.data()));
  if (highlight) SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  // highlight requires an enabled window, so at most one of the two colours is set; otherwise the
  // parent's text colour stays in dc.
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  r.left += 2;
  // DT_VCENTER takes effect only with DT_SINGLELINE, and DT_NOPREFIX shows an & in an item as it
  // is.
  DrawTextA(dc, text.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

void Paint(HWND hwnd, Combo& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ oldFont = SelectObject(dc, FontOr(s.font));
  RECT client;
  GetClientRect(hwnd, &client);
  const RECT face{0, 0, client.right, FaceHeight(s)};
  SunkenEdge(dc, face);
  const RECT field = FieldRect(hwnd, s);
  // Must come before DrawSelection: while it answers, the parent may also set the text colour in
  // dc, which the selection is then drawn with.
  HBRUSH background = IsWindowEnabled(hwnd) ? ParentColors(hwnd, dc, s.edit ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX)
                                            : GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &field, background);
  if (!s.edit) {
    RECT inside = field;
    InflateRect(&inside, -1, -1);
    DrawSelection(hwnd, s, dc, inside, background);
  }
  RECT button = ButtonRect(hwnd, s);
  // An empty rectangle means there is no button to draw.
  if (!IsRectEmpty(&button)) {
    // A list opened by a key leaves the button up, since Open sets buttonHeld only for the mouse.
    const bool pushed = s.dropped && s.buttonHeld;
    DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0u));
    if (pushed) OffsetRect(&button, 1, 1);
    DrawArrowGlyph(dc, button, ArrowDirection::kDown, IsWindowEnabled(hwnd) != FALSE);
  }
  // The font goes back before EndPaint, because dc may not be used after it.
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

}  // namespace vp::wm::controls::combo
