// Notifications from child controls: commands and WM_NOTIFY to the parent's map, and
// reflection, by which a parent offers a child's message back to the child's own map first.
#include "wnd_state.h"

// The control gets the first chance through reflection, then this window's map is searched by id
// and code. FALSE leaves the message to default processing.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  const auto hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (!hWndCtrl) {
    nCode = CN_COMMAND;  // a menu or an accelerator
  } else if (ReflectLastMsg(hWndCtrl)) {
    return TRUE;  // the control took its own notification
  }
  if (nID == 0) return FALSE;
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  // OnWndMsg calls this only when the header and its sender are not null.
  const HWND hWndCtrl = pNMHDR->hwndFrom;
  if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, pNMHDR};
  // MAKELONG keeps only the low word of the code, so NM_CLICK, -2, travels as 0xFFFE, and OnCmdMsg
  // compares that with the entry's code.
  return OnCmdMsg(static_cast<UINT>(::GetDlgCtrlID(hWndCtrl)), MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

// Only an attached object can have handlers of its own, so a child without one is left to the
// parent.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  return pWnd ? pWnd->SendChildNotifyLastMsg(pResult) : FALSE;
}

// Reads the message the parent is handling at this moment, so it works only from inside that
// handling.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  const MSG current = vpmfc::ThreadState().lastSentMsg;
  return OnChildNotify(current.message, current.wParam, current.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The shift by WM_REFLECT_BASE keeps a reflected message apart from the same message sent to
      // the control by its own children.
      return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND:
      // The control is looking at its own notification, so the id says nothing and 0 is searched
      // for.
      if (!CCmdTarget::OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr))
        return FALSE;
      if (pResult) *pResult = 1;
      return TRUE;
    case WM_NOTIFY: {
      LRESULT lResult = 0;
      auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
      // The handler gets a valid place for its result even if the caller wants none.
      AFX_NOTIFY notify{pResult ? pResult : &lResult, pNMHDR};
      return CCmdTarget::OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
      break;
  }
  if (message < WM_CTLCOLORMSGBOX || message > WM_CTLCOLORSTATIC) return FALSE;
  // A control that answers with no brush leaves the colouring to its parent.
  AFX_CTLCOLOR ctl{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
  LRESULT brush = 0;
  if (!CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), &brush) || !brush) return FALSE;
  if (pResult) *pResult = brush;
  return TRUE;
}

// The child is asked first; without a brush from it, the default procedure chooses one.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT brush = 0;
  if (pWnd && pWnd->SendChildNotifyLastMsg(&brush)) return reinterpret_cast<HBRUSH>(brush);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // For a menu item hwndItem holds a menu handle, not a window, so there is no control to reflect
  // to.
  if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem)) return;
  Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  // This structure carries no window handle, so the control is found by its id.
  if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU &&
      ReflectLastMsg(::GetDlgItem(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID))))
    return;
  Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  // The pointer was made from a CWnd pointer in DispatchWndMsg and is turned back to read the
  // handle. Null means the window's own bar, which goes to Default().
  if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
  Default();
}
