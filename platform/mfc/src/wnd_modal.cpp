// CWnd's modal loop: pumping messages until EndModalLoop, with idle calls while the queue is
// empty, and the window shown at the first idle moment (MLF_SHOWONIDLE).
#include "afxwin_wnd.h"

namespace {

// One message through the thread's pump; FALSE on WM_QUIT. A module without a thread object
// (a plug-in in a host without one) pumps by itself, with the same pre-translation.
BOOL PumpOne(MSG& msg) {
  if (CWinThread* thread = AfxGetThread()) {
    const BOOL more = thread->PumpMessage();
    msg = thread->m_msgCur;
    return more;
  }
  if (!::GetMessageA(&msg, nullptr, 0, 0)) return FALSE;
  if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return TRUE;
}

bool IsIdleMessage(const MSG& msg) { return msg.message != WM_PAINT && msg.message != 0x0118 /* the caret's blink */; }

}  // namespace

int CWnd::RunModalLoop(DWORD dwFlags) {
  bool idle = true;
  LONG idleCount = 0;
  bool showOnIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  const HWND hWndParent = ::GetParent(m_hWnd);
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  MSG msg{};
  for (;;) {
    while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (showOnIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showOnIdle = false;
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && idleCount == 0)
        ::SendMessageA(hWndParent, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, reinterpret_cast<LPARAM>(m_hWnd));
      if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, 0, idleCount++)) idle = false;
    }
    do {
      if (!PumpOne(msg)) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
        m_nFlags &= ~static_cast<DWORD>(WF_MODALLOOP | WF_CONTINUEMODAL);
        return -1;
      }
      if (showOnIdle && msg.message == WM_SYSKEYDOWN) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showOnIdle = false;
      }
      if (!::IsWindow(m_hWnd) || !ContinueModal()) {
        m_nFlags &= ~static_cast<DWORD>(WF_MODALLOOP | WF_CONTINUEMODAL);
        return m_nModalResult;
      }
      if (IsIdleMessage(msg)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) ? TRUE : FALSE; }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~static_cast<DWORD>(WF_CONTINUEMODAL);
    PostMessage(WM_NULL);  // wakes the loop, which then sees that it has to end
  }
}

void CWnd::BeginModalState() { ::EnableWindow(m_hWnd, FALSE); }

void CWnd::EndModalState() { ::EnableWindow(m_hWnd, TRUE); }

BOOL CWnd::IsDialogMessage(LPMSG lpMsg) { return ::IsDialogMessageA(m_hWnd, lpMsg); }

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}
