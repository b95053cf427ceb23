// CxDialog: the base of the kit's dialogs. It paints a flat light background and colours its kit
// children by their class and state, has a small keyboard model of its own (Tab and Shift+Tab move
// the focus, Enter clicks a button or moves the focus on, Escape does nothing), never ends on OK by
// itself, and keeps the application's idle processing running while it is modal.
#pragma once

#include "afxwin.h"

class CxDialog : public CDialog {
  DECLARE_DYNAMIC(CxDialog)

 public:
  CxDialog(UINT nIDTemplate, CWnd* pParentWnd);
  // The background brush goes with the object.
  ~CxDialog() override;

  // The application's OnIdle(100), then CWnd::ContinueModal.
  BOOL ContinueModal() override;
  // The keyboard model; key messages other than those it takes never reach the dialog manager.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Data exchange, then the background colour and its brush; the focus goes to the first tab stop.
  BOOL OnInitDialog() override;

  // For a derived dialog whose look changes: called by no code of the kit.
  virtual void OnSkinChanged();
  // For a derived dialog's background work while it is idle: called by no code of the kit.
  virtual void OnDialogIdle();
  // For a derived dialog's own shortcut keys (virtual-key code, key flags): true when taken;
  // called by no code of the kit.
  virtual bool OnAccelerator(UINT nKey, UINT nFlags);

 protected:
  // Moves the focus to the next control; the dialog does not end.
  void OnOK() override;

  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

  DECLARE_MESSAGE_MAP()

  COLORREF m_crBackground;
  CBrush m_brBackground;
};
