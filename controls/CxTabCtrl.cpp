/*
 * Ties page windows to tabs by index: m_pPages[i] is moved when the control is resized and shown
 * or hidden when the user selects another tab. m_crBk feeds both the background and the tab faces.
 * m_font is filled only in OnCreate, so a control attached to an existing window draws with its
 * own font instead.
 */
#include "controls/CxTabCtrl.h"

namespace {

// A COLORREF is 0x00BBGGRR: red 240, green 243, blue 245.
constexpr COLORREF kDialogBackground = 0x00F5F3F0;
constexpr int kTabTextMax = 1024;

// Each channel half way towards 255.
COLORREF Lighter(COLORREF clr) {
  const int r = GetRValue(clr), g = GetGValue(clr), b = GetBValue(clr);
  return RGB(r + (255 - r) / 2, g + (255 - g) / 2, b + (255 - b) / 2);
}
// Each channel nDarker lower, down to 0.
COLORREF Darker(COLORREF clr, int nDarker) {
  auto channel = [nDarker](int c) { return c > nDarker ? c - nDarker : 0; };
  return RGB(channel(GetRValue(clr)), channel(GetGValue(clr)), channel(GetBValue(clr)));
}

}  // namespace

IMPLEMENT_DYNAMIC(CxTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CxTabCtrl, CTabCtrl)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CxTabCtrl::CxTabCtrl() : m_pPages{}, m_crBk(kDialogBackground) {}

BOOL CxTabCtrl::AddPage(int nSlot, CWnd* pPage) {
  if (nSlot < 0 || nSlot >= kMaxPages || !pPage) return FALSE;
  m_pPages[nSlot] = pPage;
  if (m_hWnd) LayOutPages();
  return TRUE;
}

void CxTabCtrl::RemovePage(int nSlot) {
  // The page's window is neither hidden nor destroyed.
  if (nSlot >= 0 && nSlot < kMaxPages) m_pPages[nSlot] = nullptr;
}

CWnd* CxTabCtrl::GetPage(int nSlot) const { return nSlot >= 0 && nSlot < kMaxPages ? m_pPages[nSlot] : nullptr; }

void CxTabCtrl::SetBkColor(COLORREF crBk) {
  m_crBk = crBk;
  if (m_hWnd) Invalidate();
}

int CxTabCtrl::OnCreate(LPCREATESTRUCT) {
  if (Default() == -1) return -1;
  ModifyStyle(0, TCS_OWNERDRAWFIXED, 0);
  // Null means the system font; m_font then stays empty and DrawItem finds a base font itself.
  auto hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!hFont) return 0;
  LOGFONT lf{};
  ::GetObjectA(hFont, sizeof(LOGFONT), &lf);
  lf.lfHeight = 12;
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  return 0;
}

void CxTabCtrl::OnSize(UINT, int, int) {
  // The control takes in its new size first, since LayOutPages asks it for the row count.
  Default();
  LayOutPages();
}

void CxTabCtrl::LayOutPages() {
  CRect rect;
  GetWindowRect(&rect);
  ScreenToClient(&rect);
  const int rows = static_cast<int>(SendMessage(TCM_GETROWCOUNT));
  // Each tab row is taken as 16 pixels high. A borderless control of 300 by 200 with one row gives
  // pages at (2, 22), 296 wide and 176 high; a second row moves the top to 38.
  const int left = rect.left + 2, top = rect.top + 16 * rows + 6;
  const int right = rect.right - 2, bottom = rect.bottom - 2;
  for (CWnd* pPage : m_pPages) {
    if (pPage && ::IsWindow(pPage->m_hWnd)) pPage->MoveWindow(left, top, right - left, bottom - top, TRUE);
  }
}

BOOL CxTabCtrl::OnEraseBkgnd(CDC* pDC) {
  pDC->SetBkColor(m_crBk);
  CBrush brush(pDC->GetBkColor());
  CRect client;
  GetClientRect(&client);
  pDC->FillRect(&client, &brush);
  return TRUE;
}

BOOL CxTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // lParam is known to point to an NMHDR only for WM_NOTIFY, so the message is tested first.
  // Others, such as WM_DRAWITEM, go on to the base class, which calls DrawItem.
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE))
    ShowSelectedPage();
  return CTabCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void CxTabCtrl::ShowSelectedPage() {
  // With no selection this is -1, which matches no slot, so every page is hidden.
  const int selected = GetCurSel();
  for (int i = 0; i < kMaxPages; ++i) {
    CWnd* pPage = m_pPages[i];
    if (pPage && ::IsWindow(pPage->m_hWnd)) pPage->ShowWindow(i == selected ? SW_SHOW : SW_HIDE);
  }
}

void CxTabCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS || !lpDIS->hDC) return;
  const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  char text[kTabTextMax] = "";
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = kTabTextMax;
  GetItem(static_cast<int>(lpDIS->itemID), &item);

  HDC hDC = lpDIS->hDC;
  RECT rect = lpDIS->rcItem;
  // With the default background, the selected face is RGB(247, 249, 250) and the others RGB(224,
  // 227, 229).
  HBRUSH face = ::CreateSolidBrush(selected ? Lighter(m_crBk) : Darker(m_crBk, 16));
  ::FillRect(hDC, &rect, face);
  ::DeleteObject(face);

  HFONT hBase =
      m_font.m_hObject ? static_cast<HFONT>(m_font.m_hObject) : reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!hBase) hBase = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  LOGFONT lf{};
  ::GetObjectA(hBase, sizeof(LOGFONT), &lf);
  lf.lfWeight = selected ? FW_BOLD : FW_NORMAL;
  // If this fails, the tab is drawn in hBase at its own weight.
  HFONT hFont = ::CreateFontIndirectA(&lf);
  const int saved = ::SaveDC(hDC);
  ::SelectObject(hDC, hFont ? hFont : hBase);
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, ::GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  ::DrawTextA(hDC, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::RestoreDC(hDC, saved);
  // RestoreDC has already selected the earlier font again, so hFont is free to delete. hBase is
  // not deleted: it belongs to m_font, the control or the system.
  if (hFont) ::DeleteObject(hFont);
}
