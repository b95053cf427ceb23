// Message dispatch: WindowProc, the map lookup of OnWndMsg, the handler call by signature, and
// default processing.
#include "wnd_state.h"

namespace {

// Relies on the WM_CTLCOLORxxx messages having consecutive numbers.
bool IsCtlColorMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The handler as the member type of its signature.
template <class Member>
Member As(AFX_PMSG pfn) {
  // The map stores handlers of all shapes under one member type. The bit_cast gives the pointer
  // its real parameters and result back, so the signature code in the entry must match the
  // handler's true declaration.
  return std::bit_cast<Member>(static_cast<AFX_PMSGW>(pfn));
}

// The signed client coordinates that mouse messages pack into lParam.
int XOf(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
// Going through short keeps the sign: a word of 0xFFFF becomes -1 and not 65535, as happens when
// the mouse is captured and moves above or left of the client area.
int YOf(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }
CPoint PointOf(LPARAM lParam) { return CPoint(XOf(lParam), YOf(lParam)); }

}  // namespace

// TRUE from OnWndMsg means that a handler took the message and set the result; otherwise the
// window's previous or default procedure decides it.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    lResult = 1;
  } else if (message == WM_NOTIFY) {
    const auto* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    // OnNotify reads the header and needs its sender, both for reflection and for the control id,
    // so a notification lacking either goes to default processing.
    if (!pNMHDR || !pNMHDR->hwndFrom || !OnNotify(wParam, lParam, &lResult)) return FALSE;
  } else {
    if (message == WM_CTLCOLOR) return FALSE;  // reaches the maps only as WM_CTLCOLORxxx
    const AFX_MSGMAP_ENTRY* entry = vpmfc::FindMessageEntry(GetMessageMap(), message, 0, 0);
    // An entry for the exact message wins anywhere in the chain; the general WM_CTLCOLOR entry is
    // only the second choice. The original message number is still passed on, because the control
    // type is worked out from it.
    if (!entry && IsCtlColorMessage(message)) entry = vpmfc::FindMessageEntry(GetMessageMap(), WM_CTLCOLOR, 0, 0);
    if (!entry) return FALSE;
    lResult = DispatchWndMsg(*entry, message, wParam, lParam);
  }
  // The handler may have deleted this object: only the caller's result is written now.
  if (pResult) *pResult = lResult;
  return TRUE;
}

// Unpacks wParam and lParam as the entry's signature code demands and calls the handler. Void
// handlers yield 0, except the owner-draw ones, which yield TRUE.
LRESULT CWnd::DispatchWndMsg(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam) {
  const AFX_PMSG pfn = entry.pfn;
  const auto w = static_cast<UINT>(wParam);
  switch (entry.nSig) {
    case AfxSig_lwl:
      return (this->*As<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
    case AfxSig_is:
      return (this->*As<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case AfxSig_vv:
      (this->*As<void (CWnd::*)()>(pfn))();
      return 0;
    case AfxSig_bD: {
      // The wrapper lives only for this call, so a handler must not keep the CDC pointer.
      vpmfc::BorrowedDC dc(reinterpret_cast<HDC>(wParam));
      return (this->*As<BOOL (CWnd::*)(CDC*)>(pfn))(&dc);
    }
    // Both words are passed unsigned, 0 to 65535, which suits the width and height of OnSize;
    // AfxSig_vii passes signed positions instead.
    case AfxSig_vwii:
      (this->*As<void (CWnd::*)(UINT, int, int)>(pfn))(w, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case AfxSig_vii:
      (this->*As<void (CWnd::*)(int, int)>(pfn))(XOf(lParam), YOf(lParam));
      return 0;
    case AfxSig_vW:
      (this->*As<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    // The window comes from lParam here, as in WM_CAPTURECHANGED, where AfxSig_vW takes it from
    // wParam.
    case AfxSig_vW2:
      (this->*As<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(reinterpret_cast<HWND>(lParam)));
      return 0;
    case AfxSig_vb:
      (this->*As<void (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
      return 0;
    case AfxSig_vbw:
      (this->*As<void (CWnd::*)(BOOL, UINT)>(pfn))(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
      return 0;
    case AfxSig_vt:
      (this->*As<void (CWnd::*)(UINT_PTR)>(pfn))(static_cast<UINT_PTR>(wParam));
      return 0;
    // For key messages the low word is the repeat count and the high word holds the key flags.
    case AfxSig_vwww:
      (this->*As<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(w, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case AfxSig_vwp:
      (this->*As<void (CWnd::*)(UINT, CPoint)>(pfn))(w, PointOf(lParam));
      return 0;
    // The low word is the hit-test code and the high word the mouse message that caused this one.
    case AfxSig_bWww:
      return (this->*As<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                 LOWORD(lParam), HIWORD(lParam));
    case AfxSig_iWww:
      return (this->*As<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                LOWORD(lParam), HIWORD(lParam));
    case AfxSig_wp:  // hit-test codes are signed (HTTRANSPARENT, HTERROR)
      // The UINT goes through int so that it is sign-extended: HTTRANSPARENT comes back as
      // 0xFFFFFFFF and must become -1, not 4294967295, in a 64-bit LRESULT.
      return static_cast<int>((this->*As<UINT (CWnd::*)(CPoint)>(pfn))(PointOf(lParam)));
    case AfxSig_wv:
      return (this->*As<UINT (CWnd::*)()>(pfn))();
    case AfxSig_hDWw: {
      vpmfc::BorrowedDC dc(reinterpret_cast<HDC>(wParam));
      // The difference is the CTLCOLOR_ type: WM_CTLCOLORSTATIC, 0x0138, less WM_CTLCOLORMSGBOX,
      // 0x0132, gives 6, CTLCOLOR_STATIC.
      return reinterpret_cast<LRESULT>((this->*As<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
          &dc, FromHandle(reinterpret_cast<HWND>(lParam)), message - WM_CTLCOLORMSGBOX));
    }
    case AfxSig_hDw: {
      // lParam points to the structure that ReflectChildNotify builds on its stack, valid only
      // during this call.
      const auto* ctl = reinterpret_cast<const AFX_CTLCOLOR*>(lParam);
      vpmfc::BorrowedDC dc(ctl->hDC);
      return reinterpret_cast<LRESULT>((this->*As<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(&dc, ctl->nCtlType));
    }
    // TRUE tells the sender that the owner-draw message was processed.
    case AfxSig_vDRAWITEM:
      (this->*As<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))(static_cast<int>(wParam),
                                                              reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      return TRUE;
    case AfxSig_vMEASURE:
      (this->*As<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))(static_cast<int>(wParam),
                                                                 reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      return TRUE;
    case AfxSig_vDRAWITEMr:
      (this->*As<void (CWnd::*)(LPDRAWITEMSTRUCT)>(pfn))(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      return TRUE;
    case AfxSig_vMEASUREr:
      (this->*As<void (CWnd::*)(LPMEASUREITEMSTRUCT)>(pfn))(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      return TRUE;
    // lParam is null for a window's own standard scroll bars, and the handler then gets a null
    // pointer.
    case AfxSig_vwwS:
      (this->*As<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
          LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
      return 0;
    case AfxSig_vww:
      (this->*As<void (CWnd::*)(UINT, UINT)>(pfn))(LOWORD(wParam), HIWORD(wParam));
      return 0;
    // In WM_ACTIVATE the low word is the activation state and the high word is nonzero for a
    // minimised window.
    case AfxSig_vwWb:
      (this->*As<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)),
                                                          HIWORD(wParam));
      return 0;
    default:
      return 0;
  }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // m_pfnSuper is the procedure that HookWindowProc replaced. It has to be called through
  // CallWindowProcA, since the value may be a special handle instead of a plain function address.
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the message as it arrived, from the thread's record, so it makes sense only while a
// message is being handled. Arguments that a handler changed for itself have no effect here.
LRESULT CWnd::Default() {
  const MSG current = vpmfc::ThreadState().lastSentMsg;
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to the target window first and then to each parent, up to and including
// hWndStop; a null hWndStop lets the walk run to the top. Only attached objects are asked, so no
// temporary wrappers are made.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
    if (CWnd* pWnd = FromHandlePermanent(hWnd); pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}
