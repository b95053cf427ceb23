// CxSpinButtonCtrl: the kit's spin control, an up-down control that records which half the left
// button pressed and steps its edit (CxEdit) by WM_NOTIFY: one step at the press, then repeated
// steps while the button is held. Its NMHDR carries the control's window and ID and, as code,
// the direction (+1 up, -1 down).
#pragma once

#include "afxcmn.h"

class CxSpinButtonCtrl : public CSpinButtonCtrl {
  using CWnd::Create;  // out of reach: the class's own Create takes its place
  DECLARE_DYNAMIC(CxSpinButtonCtrl)

 public:
  CxSpinButtonCtrl();
  // Destroys the window through this class, so that a running repeat timer is killed.
  ~CxSpinButtonCtrl() override;

  // The control never has a buddy: the buddy styles are removed, the window it steps is the
  // one given to SetNotifyWindow.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // The window that receives the step notifications; null for none.
  void SetNotifyWindow(HWND hWndNotify);
  HWND GetNotifyWindow() const;
  // +1 while the upper half is held, -1 while the lower half is, 0 otherwise.
  int GetDirection() const;

  WORD m_nTimerId;     // the repeat timer running on the window; 0 for none
  int m_nDirection;    // +1 upper half pressed, -1 lower half, 0 released
  int m_nPressValueA;  // ID of the timer that waits for the first repeat (set at each press)
  int m_nPressValueB;  // ID of the timer that repeats after it (set at each press)

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnCaptureChanged(CWnd* pWnd);

  DECLARE_MESSAGE_MAP()

 private:
  // One step notification to the notify window in the current direction.
  void SendStep();
  void StopRepeat();

  HWND m_hWndNotify;
};
