// CWnd's life with its window: construction, creation through the creation hook, subclassing,
// destruction, and the window procedure that every attached window runs through.
#include "wnd_state.h"

using vpmfc::ThreadState;

namespace {

// The library's window class for windows created with a null class name.
constexpr char kDefaultClass[] = "AfxWnd42";

LPCSTR DefaultWindowClass() {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;  // the creation hook puts AfxWndProc in its place
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kDefaultClass;
    WNDCLASSA existing;
    return ::RegisterClassA(&wc) != 0 || ::GetClassInfoA(nullptr, kDefaultClass, &existing);
  }();
  return registered ? kDefaultClass : nullptr;
}

// What a message's sender gets when its handler threw.
LRESULT ResultAfterException(HWND hWnd, UINT nMsg) {
  if (nMsg == WM_CREATE) return -1;                     // the creation fails
  if (nMsg == WM_PAINT) ::ValidateRect(hWnd, nullptr);  // or the paint would come again at once
  return 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(nullptr), m_nModalResult(-1), m_nFlags(0), m_pfnSuper(nullptr) {}

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_nModalResult(-1), m_nFlags(0), m_pfnSuper(nullptr) {}

CWnd::~CWnd() {
  if (!m_hWnd || this == &wndTop || this == &wndBottom || this == &wndTopMost || this == &wndNoTopMost) return;
  if (FromHandlePermanent(m_hWnd) != this) return;  // a wrapper of a window it does not own
  DestroyWindow();
  if (m_hWnd) {  // a window that this thread cannot destroy keeps its own procedure
    if (::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc) && m_pfnSuper)
      ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    Detach();
  }
}

HWND CWnd::GetSafeHwnd() const { return m_hWnd; }

WNDPROC AfxGetAfxWndProc() { return &AfxWndProc; }

BOOL AfxHookWindowCreate(CWnd* pWnd) {
  vpmfc::WndThreadState& state = ThreadState();
  if (!state.hCbtHook) state.hCbtHook = ::SetWindowsHookExA(WH_CBT, &AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
  if (!state.hCbtHook) return FALSE;
  state.pWndInit = pWnd;
  return TRUE;
}

BOOL AfxUnhookWindowCreate() {
  vpmfc::WndThreadState& state = ThreadState();
  if (state.hCbtHook) {
    ::UnhookWindowsHookEx(state.hCbtHook);
    state.hCbtHook = nullptr;
  }
  if (!state.pWndInit) return TRUE;
  state.pWndInit = nullptr;
  return FALSE;
}

LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam) {
  vpmfc::WndThreadState& state = ThreadState();
  if (nCode == HCBT_CREATEWND && state.pWndInit) {
    CWnd* pWnd = state.pWndInit;
    state.pWndInit = nullptr;  // windows that PreSubclassWindow makes are not this object's
    if (pWnd->Attach(reinterpret_cast<HWND>(wParam))) {
      try {
        pWnd->PreSubclassWindow();
      } catch (CException* e) {
        e->Delete();
      } catch (...) {
      }
      pWnd->HookWindowProc();
    }
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  vpmfc::CurrentMessage current(hWnd, nMsg, wParam, lParam);
  LRESULT lResult = 0;
  try {
    lResult = pWnd->WindowProc(nMsg, wParam, lParam);  // pWnd may be gone after this
  } catch (CException* e) {
    e->Delete();
    lResult = ResultAfterException(hWnd, nMsg);
  } catch (...) {
    lResult = ResultAfterException(hWnd, nMsg);
  }
  if (nMsg == WM_NCDESTROY) {
    // A derived OnNcDestroy that skipped the base one still lets the object go.
    if (CWnd* pStill = CWnd::FromHandlePermanent(hWnd)) pStill->Detach();
  }
  return lResult;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = DefaultWindowClass();
  return cs.lpszClass != nullptr;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs{
      lpParam,        nullptr,       nIDorHMenu, hWndParent, nHeight, nWidth, y, x, static_cast<LONG>(dwStyle),
      lpszWindowName, lpszClassName, dwExStyle};
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  if (!AfxHookWindowCreate(this)) {
    PostNcDestroy();
    return FALSE;
  }
  const HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                      cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // A failed creation that got as far as WM_NCDESTROY has already called PostNcDestroy, which
  // may have deleted this object.
  if (!AfxUnhookWindowCreate()) {
    if (hWnd) ::DestroyWindow(hWnd);  // made, but never attached
    PostNcDestroy();
    return FALSE;
  }
  return hWnd != nullptr;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  HookWindowProc();
  return TRUE;
}

void CWnd::HookWindowProc() {
  const WNDPROC afxProc = AfxGetAfxWndProc();
  const auto previous =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(afxProc)));
  if (previous != afxProc) m_pfnSuper = previous;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (!pParent) return FALSE;
  const HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  return hWndControl ? SubclassWindow(hWndControl) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return nullptr;
  ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper ? m_pfnSuper : &::DefWindowProcA));
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  const HWND hWnd = m_hWnd;
  const bool attached = FromHandlePermanent(hWnd) == this;
  const BOOL bResult = ::DestroyWindow(hWnd);
  // An attached object was detached by OnNcDestroy and may be gone; a wrapper lets go here.
  if (!attached) m_hWnd = nullptr;
  return bResult;
}

void CWnd::OnNcDestroy() {
  CWinThread* pThread = AfxGetThread();
  if (pThread && pThread->m_pMainWnd == this) {
    pThread->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  const LONG_PTR procBefore = ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC);
  Default();
  if (m_pfnSuper && ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == procBefore)
    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  Detach();
  PostNcDestroy();
}

void CWnd::PostNcDestroy() {}
