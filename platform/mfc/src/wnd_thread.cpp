// The thread and application objects: the message loop with idle processing and the
// pre-translation of each message by the windows it is for.
#include <atomic>

#include "wnd_state.h"

namespace {

std::atomic<CWinApp*> g_pApp{nullptr};
// A plain pointer, so that an application object destroyed at exit may still clear it.
thread_local CWinThread* t_pCurrentThread = nullptr;

}  // namespace

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinThread::CWinThread() : m_pMainWnd(nullptr), m_msgCur{}, m_ptCursorLast{-1, -1}, m_nMsgLast(0) {}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run() {
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    while (idle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PumpMessage() {
  if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount >= 1) CWnd::DeleteTempMap();
  return lCount < 1;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg->hwnd) return FALSE;  // a thread message
  CWnd* pMainWnd = GetMainWnd();
  const HWND hWndMain = pMainWnd ? pMainWnd->m_hWnd : nullptr;
  if (CWnd::WalkPreTranslateTree(hWndMain, pMsg)) return TRUE;
  // A window outside the main window's family still gets the main window's translation.
  if (hWndMain && ::IsWindow(pMsg->hwnd) && ::GetAncestor(pMsg->hwnd, GA_ROOTOWNER) != hWndMain)
    return pMainWnd->PreTranslateMessage(pMsg);
  return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    const bool repeated =
        pMsg->message == m_nMsgLast && pMsg->pt.x == m_ptCursorLast.x && pMsg->pt.y == m_ptCursorLast.y;
    m_ptCursorLast = pMsg->pt;
    m_nMsgLast = pMsg->message;
    return !repeated;
  }
  return pMsg->message != WM_PAINT;
}

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

CWinApp::CWinApp(LPCSTR lpszAppName) : m_hInstance(::GetModuleHandleA(nullptr)), m_pszAppName(lpszAppName) {
  CWinApp* none = nullptr;
  g_pApp.compare_exchange_strong(none, this);
  t_pCurrentThread = this;
}

CWinApp::~CWinApp() {
  CWinApp* self = this;
  g_pApp.compare_exchange_strong(self, nullptr);
  if (t_pCurrentThread == this) t_pCurrentThread = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

CWinApp* AfxGetApp() { return g_pApp.load(); }

CWinThread* AfxGetThread() { return t_pCurrentThread; }

CWnd* AfxGetMainWnd() {
  CWinThread* pThread = AfxGetThread();
  return pThread ? pThread->GetMainWnd() : nullptr;
}
