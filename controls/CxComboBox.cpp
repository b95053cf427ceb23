/*
 * Prepares the combo box in steps around its window's life: styles before creation, the edit
 * window taken over once default creation has made it, and given back on destruction. Painting is
 * separate: MeasureItem and DrawItem both take their font from ParentFont, so row height and text
 * agree.
 */
#include "controls/CxComboBox.h"

#include <vector>

IMPLEMENT_DYNAMIC(CxComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CxComboBox, CComboBox)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CxComboBox::~CxComboBox() {
  if (m_edit.m_hWnd) m_edit.UnsubclassWindow();
}

BOOL CxComboBox::PreCreateWindow(CREATESTRUCT& cs) {
  // Without CBS_HASSTRINGS an owner-drawn box would hand back item data, not text, and DrawItem
  // reads its text through GetLBText.
  cs.style |= CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
  return CComboBox::PreCreateWindow(cs);
}

int CxComboBox::OnCreate(LPCREATESTRUCT) {
  if (Default() == -1) return -1;
  // The low two bits hold the combo type. A drop-down list has no edit window, so hEdit stays null
  // for it.
  const DWORD type = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)) & 3;
  HWND hEdit = nullptr;
  if (type == CBS_SIMPLE) {
    // A simple box has its list as a child too, so the edit is taken as the second child; in a
    // drop-down box it is the first.
    if (HWND hFirst = ::GetWindow(m_hWnd, GW_CHILD)) hEdit = ::GetWindow(hFirst, GW_HWNDNEXT);
  } else if (type == CBS_DROPDOWN) {
    hEdit = ::GetWindow(m_hWnd, GW_CHILD);
  }
  if (hEdit && ::IsWindow(hEdit)) m_edit.SubclassWindow(hEdit);
  ModifyStyle(CBS_SORT, CBS_OWNERDRAWVARIABLE, 0);
  return 0;
}

void CxComboBox::OnDestroy() {
  if (m_edit.m_hWnd) m_edit.UnsubclassWindow();
  CComboBox::OnDestroy();
}

HFONT CxComboBox::ParentFont() const {
  HWND hParent = ::GetParent(m_hWnd);
  return hParent ? reinterpret_cast<HFONT>(::SendMessageA(hParent, WM_GETFONT, 0, 0)) : nullptr;
}

void CxComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (!lpMIS) return;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = nullptr;
  if (HFONT hFont = ParentFont()) hOld = ::SelectObject(hDC, hFont);
  TEXTMETRICA tm{};
  ::GetTextMetricsA(hDC, &tm);
  if (hOld) ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  // A font 13 pixels high gives rows of 15. If the metrics cannot be read, tm stays zero and the
  // height is 16.
  lpMIS->itemHeight = static_cast<UINT>(tm.tmHeight > 0 ? tm.tmHeight + 2 : 16);
}

void CxComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS || !lpDIS->hDC) return;
  HDC hDC = lpDIS->hDC;
  const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  const bool disabled = (lpDIS->itemState & ODS_DISABLED) != 0;
  RECT rect = lpDIS->rcItem;
  ::FillRect(hDC, &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

  const int item = static_cast<int>(lpDIS->itemID);
  // An itemID of 0xFFFFFFFF becomes -1, meaning no item. That case and an empty text end with just
  // the background painted.
  const int length = item >= 0 ? GetLBTextLen(item) : CB_ERR;
  if (length <= 0) return;
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  if (GetLBText(item, text.data()) == CB_ERR) return;

  // The DC belongs to the caller; restoring it undoes the font, text colour and background mode
  // set below.
  const int saved = ::SaveDC(hDC);
  if (HFONT hFont = ParentFont()) ::SelectObject(hDC, hFont);
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, ::GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  rect.left += 2;
  ::DrawTextA(hDC, text.data(), length, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::RestoreDC(hDC, saved);
}
