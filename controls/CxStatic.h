// The kit's labels and button-class boxes: CxStatic, CxRadioBox, CxCheckBox and CxStaticGroup.
// Each keeps a highlight state and two text colours, which the parent's WM_CTLCOLOR handler reads;
// none paints itself. The highlight follows the mouse (the control captures it while the cursor is
// over it, to see it leave); the three boxes are also highlighted while they hold the focus.
#pragma once

#include "afxwin.h"

// The highlight state and the text colours the four classes share, after their MFC base part.
class CxHighlight {
 public:
  COLORREF GetNormalColor() const;
  COLORREF GetHoverColor() const;

  BOOL m_bHover = FALSE;  // TRUE while highlighted

 protected:
  // Highlight on while point (client coordinates of pWnd) lies in the window rectangle, with the
  // mouse captured to see the cursor leave; off, releasing the capture, once it lies outside.
  void TrackHover(CWnd* pWnd, CPoint point);
  void SetHighlight(CWnd* pWnd, BOOL bOn);

  COLORREF m_crNormal = 0x00000000;
  COLORREF m_crHover = 0x00000000;
};

class CxStatic : public CStatic, public CxHighlight {
  DECLARE_DYNAMIC(CxStatic)

 protected:
  // Adds SS_NOTIFY, so that the label receives the mouse.
  void PreSubclassWindow() override;

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()
};

class CxRadioBox : public CButton, public CxHighlight {
  DECLARE_DYNAMIC(CxRadioBox)

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()
};

class CxCheckBox : public CButton, public CxHighlight {
  DECLARE_DYNAMIC(CxCheckBox)

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()
};

class CxStaticGroup : public CButton, public CxHighlight {
  DECLARE_DYNAMIC(CxStaticGroup)

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()
};
