// CxEdit: the kit's edit box. It keeps enabled, focused and disabled colour sets for its parent's
// WM_CTLCOLOR handler (it does not paint itself), filters typed digits to the length of a maximum,
// steps its number with a companion spin control kept at its right edge, and can move its caret
// to the end of the text.
#pragma once

#include "afxwin.h"

class CxSpinButtonCtrl;

class CxEdit : public CEdit {
  DECLARE_DYNAMIC(CxEdit)

 public:
  CxEdit();
  // Deletes the companion and wipes the saved text.
  ~CxEdit() override;

  // The colours for the parent: the normal set follows IsWindowEnabled(), the focus set does not.
  COLORREF GetTextColor();
  COLORREF GetBkColor();
  COLORREF GetFocusTextColor();
  COLORREF GetFocusBkColor();
  // Each call replaces the edit's one brush with a fresh solid brush of the matching background
  // colour and returns it; null when no brush can be made.
  HBRUSH GetBkBrush();
  HBRUSH GetFocusBkBrush();

  // Bounds and step of the number; FALSE, with nothing changed, for a value that is not finite.
  // A maximum above 0 turns the digit filter on.
  BOOL SetRange(double dMin, double dMax);
  void GetRange(double& dMin, double& dMax) const;
  BOOL SetStep(double dStep);
  double GetStep() const;
  // TRUE: decimal mode (two decimals when stepping); FALSE: whole numbers.
  void SetFloat(BOOL bFloat);
  BOOL GetFloat() const;

  // Creates the companion spin control (ID nID) beside the edit, as a child of the edit's parent,
  // owned by the edit. Returns the existing one when there is one; null when the edit has no
  // window or parent or the control cannot be created.
  CxSpinButtonCtrl* CreateSpin(UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE);
  CxSpinButtonCtrl* GetSpin() const;

  // Called with true after every step of the companion.
  virtual void SetChanged(bool bChanged);
  bool GetChanged() const;

  // Sends one Right-arrow key-down per byte of the text.
  void MoveCaretToEnd();
  // Puts the companion 14 pixels wide at the edit's right edge, from one pixel above its top.
  void PositionSpin();
  // d with two decimals in a buffer shared by all edits, valid until the next call.
  const char* FormatDouble(double d);

 protected:
  void PreSubclassWindow() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

  bool m_bChanged;
  CBrush m_brBk;
  COLORREF m_crText;
  COLORREF m_crBk;
  COLORREF m_crFocusText;
  COLORREF m_crFocusBk;
  COLORREF m_crDisabledText;
  COLORREF m_crDisabledBk;
  CxSpinButtonCtrl* m_pSpin;
  double m_dMax;
  double m_dMin;
  double m_dStep;
  BOOL m_bFloat;
  int m_nSelStart;
  int m_nSelEnd;
  char m_szSaved[1024];

 private:
  // A solid brush of clr in m_brBk in place of the previous one.
  HBRUSH ReplaceBrush(COLORREF clr);
};
