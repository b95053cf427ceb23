/*
 * Turns a held mouse button into a series of steps. A press fixes the direction, sends one step
 * and starts a one-time delay; the first tick swaps that delay for a faster repeating timer.
 * Releasing the button, losing the capture or destroying the window ends the series. m_nTimerId
 * tells which timer is running and must be 0 when none is.
 */
#include "controls/CxSpinButtonCtrl.h"

#include "windows.h"

namespace {

constexpr int kFirstRepeatTimer = 15;  // waits for the first repeat
constexpr int kRepeatTimer = 16;       // repeats while the button is held
// In milliseconds: a button held for one second steps at 0, at 400 and then about every 100,
// roughly eight steps.
constexpr UINT kFirstRepeatDelay = 400;
constexpr UINT kRepeatInterval = 100;

}  // namespace

IMPLEMENT_DYNAMIC(CxSpinButtonCtrl, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CxSpinButtonCtrl, CSpinButtonCtrl)
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_TIMER()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CxSpinButtonCtrl::CxSpinButtonCtrl()
    : m_nTimerId(0), m_nDirection(0), m_nPressValueA(0), m_nPressValueB(0), m_hWndNotify(nullptr) {}

CxSpinButtonCtrl::~CxSpinButtonCtrl() {
  // By the time a base destructor ran, the object would no longer be of this class and OnDestroy
  // here would not be called.
  if (m_hWnd) DestroyWindow();
}

BOOL CxSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  dwStyle &= ~static_cast<DWORD>(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNLEFT | UDS_ALIGNRIGHT);
  return CSpinButtonCtrl::Create(dwStyle, rect, pParentWnd, nID);
}

void CxSpinButtonCtrl::SetNotifyWindow(HWND hWndNotify) { m_hWndNotify = hWndNotify; }
HWND CxSpinButtonCtrl::GetNotifyWindow() const { return m_hWndNotify; }
int CxSpinButtonCtrl::GetDirection() const { return m_nDirection; }

void CxSpinButtonCtrl::SendStep() {
  // The notify window is not owned and may be gone already; IsWindow also turns down null.
  if (m_nDirection == 0 || !::IsWindow(m_hWndNotify)) return;
  // A local record is enough, because SendMessageA returns after the receiver has finished with
  // it.
  NMHDR hdr{};
  hdr.hwndFrom = m_hWnd;
  hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  hdr.code = static_cast<UINT>(m_nDirection);
  ::SendMessageA(m_hWndNotify, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

void CxSpinButtonCtrl::StopRepeat() {
  if (m_nTimerId != 0) ::KillTimer(m_hWnd, m_nTimerId);
  m_nTimerId = 0;
}

void CxSpinButtonCtrl::OnDestroy() {
  // The up-down control itself needs no WM_DESTROY.
  StopRepeat();
}

void CxSpinButtonCtrl::OnLButtonDown(UINT, CPoint point) {
  CRect rc;
  GetWindowRect(&rc);
  // The point is relative to the control, so just the height is needed: at 21 pixels, rows 0 to 10
  // step up and the rest down.
  m_nDirection = point.y <= (rc.bottom - rc.top) / 2 ? 1 : -1;
  m_nPressValueB = kRepeatTimer;
  m_nPressValueA = kFirstRepeatTimer;
  // Ends a series still running from an earlier press before its ID is overwritten.
  StopRepeat();
  // If no timer can be had, m_nTimerId stays 0 and the press gives its single step.
  if (::SetTimer(m_hWnd, static_cast<UINT_PTR>(m_nPressValueA), kFirstRepeatDelay, nullptr))
    m_nTimerId = static_cast<WORD>(m_nPressValueA);
  SendStep();
  Default();
}

// A quick second press arrives as a double-click and steps like any press.
void CxSpinButtonCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CxSpinButtonCtrl::OnLButtonUp(UINT, CPoint) {
  m_nDirection = 0;
  StopRepeat();
  // The control may release the capture in here and so enter OnCaptureChanged; repeating the stop
  // does no harm.
  Default();
}

void CxSpinButtonCtrl::OnTimer(UINT_PTR nIDEvent) {
  // KillTimer does not remove a tick already in the queue, so a late one also ends here and causes
  // no step.
  if (m_nTimerId == 0 || nIDEvent != m_nTimerId) {
    Default();  // the up-down control's own timer
    return;
  }
  if (m_nTimerId == static_cast<WORD>(m_nPressValueA)) {
    ::KillTimer(m_hWnd, m_nTimerId);
    // Cleared first, so that a failed SetTimer ends the series after the step below.
    m_nTimerId = 0;
    if (::SetTimer(m_hWnd, static_cast<UINT_PTR>(m_nPressValueB), kRepeatInterval, nullptr))
      m_nTimerId = static_cast<WORD>(m_nPressValueB);
  }
  SendStep();
}

void CxSpinButtonCtrl::OnCaptureChanged(CWnd*) {
  // A press that loses the mouse (another window took the capture) gets no button-up.
  m_nDirection = 0;
  StopRepeat();
  Default();
}
