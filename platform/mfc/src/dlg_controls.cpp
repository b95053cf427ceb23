// The standard control wrappers: thin calls of the controls' messages.
#include "afxwin_dlg.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

// Shared by the Create methods below: each supplies its system window class, and no extended style
// is set.
BOOL CreateControl(CWnd& wnd, LPCSTR cls, LPCSTR text, DWORD style, const RECT& r, CWnd* pParent, UINT nID) {
  return wnd.CreateEx(0, cls, text, style, r, pParent, nID);
}

}  // namespace

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(*this, "BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}
// Gives BST_UNCHECKED (0), BST_CHECKED (1) or BST_INDETERMINATE (2).
int CButton::GetCheck() const { return static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int nCheck) { ::SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0)); }
// Changes only the pressed look; the parent gets no click notification.
void CButton::SetState(BOOL bHighlight) { ::SendMessageA(m_hWnd, BM_SETSTATE, bHighlight, 0); }
// The low 16 bits hold the button's own styles, the high bits the general window styles. For
// example 0x50010003 gives 0x0003, an automatic check box.
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { ::SendMessageA(m_hWnd, BM_SETSTYLE, nStyle, bRedraw); }
// Draws nothing by itself; OnChildNotify brings WM_DRAWITEM here for an owner-drawn button.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
// Handles the parent's WM_DRAWITEM on the button's behalf. The result is stored only if the caller
// wants one, and the TRUE returned marks the message as handled.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(*this, "STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}
// Returns the bitmap shown before, or null. The control does not delete that one, so the caller
// has to look after it. The static control needs the SS_BITMAP style to show the image.
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(
      ::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(*this, "EDIT", "", dwStyle, rect, pParentWnd, nID);
}
// Packs the start into the low word and the end into the high word: a selection from 3 to 7 gives
// 0x00070003. Positions above 65535 do not fit, and the control then answers -1.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETSEL, 0, 0)); }
// The control writes both positions through the pointers as full 32-bit values, so this form also
// serves texts too long for the packed one.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  DWORD start = 0, end = 0;
  ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  nStartChar = static_cast<int>(start);
  nEndChar = static_cast<int>(end);
}
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  // Undoes the packing of GetSel: 0x00070003 becomes start 3 and end 7.
  SetSel(static_cast<int>(LOWORD(dwSelection)), static_cast<int>(HIWORD(dwSelection)), bNoScroll);
}
// Start 0 with end -1 selects the whole text; a start of -1 removes the selection.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  ::SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
  // EM_SETSEL does not scroll by itself, so the caret is brought into view separately unless the
  // caller declines.
  if (!bNoScroll) ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
}
// With nothing selected, the text is inserted at the caret.
void CEdit::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo) {
  ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}
// Limits what the user can type or paste; it does not shorten text already present.
void CEdit::LimitText(int nChars) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
// The cast through unsigned char prevents sign extension: a char of 0x95 must arrive as 0x95, not
// with all higher bits set. A zero character turns masking off.
void CEdit::SetPasswordChar(char ch) { ::SendMessageA(m_hWnd, EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch), 0); }
char CEdit::GetPasswordChar() const { return static_cast<char>(::SendMessageA(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0));
}
// The control sets this flag when the user edits the text; SetModify(FALSE) clears it, for
// instance after saving.
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL bModified) { ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0); }
void CEdit::Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
void CEdit::Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
void CEdit::Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
void CEdit::Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(*this, "COMBOBOX", "", dwStyle, rect, pParentWnd, nID);
}
// Returns the index where the string landed, which in a sorted box need not be the end. Failures
// are negative: CB_ERR or CB_ERRSPACE.
int CComboBox::AddString(LPCSTR s) {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
}
// An index of -1 appends. Unlike AddString, this does not sort, even in a box with the CBS_SORT
// style.
int CComboBox::InsertString(int nIndex, LPCSTR s) {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(s)));
}
// Returns the number of strings left, not the index; later items move down by one.
int CComboBox::DeleteString(UINT nIndex) {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_DELETESTRING, nIndex, 0));
}
void CComboBox::ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
int CComboBox::GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }
// CB_ERR (-1) means that nothing is selected.
int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
// Passing -1 clears the selection, and CB_ERR is then the normal answer. The parent gets no
// CBN_SELCHANGE for a change made this way.
int CComboBox::SetCurSel(int nSelect) {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}
// No buffer size is passed on, so lpszText must have room for GetLBTextLen plus the terminator: a
// length of 5 needs 6 bytes.
int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}
int CComboBox::GetLBTextLen(int nIndex) const {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0));
}
// Compares whole strings without regard to case. The search begins after nIndexStart and wraps
// round; -1 searches from the first item.
int CComboBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
}
// Matches the beginning of an item rather than all of it, and selects the item found. Without a
// match the selection stays as it was.
int CComboBox::SelectString(int nStartAfter, LPCSTR s) {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(s)));
}
void CComboBox::ShowDropDown(BOOL bShowIt) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)); }
// An invalid index gives CB_ERR, which cannot be told apart from stored data of -1.
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}
// Index -1 means the selection field; index 0 sets the height of the list items unless the box has
// items of variable height.
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight));
}
int CComboBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0));
}
BOOL CComboBox::LimitText(int nMaxChars) {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars), 0));
}
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Owner-drawn boxes need two messages, one to size the items and one to paint them. Both share the
// TRUE answer at the end, while other messages return early with the base class's answer.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  } else if (message == WM_MEASUREITEM) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  } else {
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = TRUE;
  return TRUE;
}
