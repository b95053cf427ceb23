/*
 * Wraps the up-down and tab common controls as CWnd objects. Create passes the system class name
 * to CWnd::CreateEx, which attaches the new window, and the other calls mostly turn into one
 * message sent to m_hWnd, with the result cast back. No state is kept here, so the control itself
 * holds ranges, items and selection. m_hWnd is not checked, so create or attach the window first.
 * Owner-draw runs the other way: the parent reflects WM_DRAWITEM into CTabCtrl::OnChildNotify.
 */
#include "afxcmn.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, UPDOWN_CLASSA, "", dwStyle, rect, pParentWnd, nID);
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
  ::SendMessageA(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}
// The control writes both limits straight through these pointers while SendMessageA runs, so
// neither reference is set if the message reaches no window.
void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const {
  ::SendMessageA(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower), reinterpret_cast<LPARAM>(&nUpper));
}
int CSpinButtonCtrl::SetPos32(int nPos) { return static_cast<int>(::SendMessageA(m_hWnd, UDM_SETPOS32, 0, nPos)); }
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const {
  return static_cast<int>(::SendMessageA(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}
// A null pWndBuddy is sent as a null handle. The result is the previous buddy through FromHandle,
// so it may be a temporary object that idle processing releases; don't store it.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(
      ::SendMessageA(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr), 0)));
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
  return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, UDM_GETBUDDY, 0, 0)));
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, WC_TABCONTROLA, "", dwStyle, rect, pParentWnd, nID);
}
LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
  TCITEMA item{};
  // Only the text is marked valid, so the control ignores the zeroed image and lParam fields.
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPSTR>(lpszItem);
  return InsertItem(nItem, &item);
}
LONG CTabCtrl::InsertItem(int nItem, TCITEMA* pTabCtrlItem) {
  return static_cast<LONG>(
      ::SendMessageA(m_hWnd, TCM_INSERTITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}
BOOL CTabCtrl::DeleteItem(int nItem) {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_DELETEITEM, static_cast<WPARAM>(nItem), 0));
}
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_DELETEALLITEMS, 0, 0)); }
// The caller fills in mask first, and for text also pszText and cchTextMax, because the control
// reads them to know what to return.
BOOL CTabCtrl::GetItem(int nItem, TCITEMA* pTabCtrlItem) const {
  return static_cast<BOOL>(
      ::SendMessageA(m_hWnd, TCM_GETITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}
int CTabCtrl::GetItemCount() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
int CTabCtrl::GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0)); }
int CTabCtrl::SetCurSel(int nItem) {
  return static_cast<int>(::SendMessageA(m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(nItem), 0));
}
int CTabCtrl::GetRowCount() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETROWCOUNT, 0, 0)); }
BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
  return static_cast<BOOL>(
      ::SendMessageA(m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}
// Converts lpRect in place: TRUE turns a display area into the window rectangle it needs, FALSE
// does the reverse.
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
  ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, bLarger, reinterpret_cast<LPARAM>(lpRect));
}
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
// Takes WM_DRAWITEM for the tab itself; returning TRUE keeps it from the parent's default
// handling, even when DrawItem draws nothing.
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}
