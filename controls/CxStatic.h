// The kit's labels and button-class boxes: CxStatic, CxRadioBox, CxCheckBox and CxStaticGroup.
// Each keeps a highlight state and two text colours, which the parent's WM_CTLCOLOR handler reads;
// none paints itself. The highlight follows the mouse (the control captures it while the cursor is
// over it, to see it leave); the three boxes are also highlighted while they hold the focus.
#pragma once

#include "afxwin.h"

class CxStatic : public CStatic {
  DECLARE_DYNAMIC(CxStatic)

 public:
  CxStatic();

  COLORREF GetNormalColor() const;
  COLORREF GetHoverColor() const;

  BOOL m_bHover;  // TRUE while highlighted

 protected:
  // Adds SS_NOTIFY, so that the label receives the mouse.
  void PreSubclassWindow() override;

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()

  COLORREF m_crNormal;
  COLORREF m_crHover;
};

class CxRadioBox : public CButton {
  DECLARE_DYNAMIC(CxRadioBox)

 public:
  CxRadioBox();

  COLORREF GetNormalColor() const;
  COLORREF GetHoverColor() const;

  BOOL m_bHover;

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()

  COLORREF m_crNormal;
  COLORREF m_crHover;
};

class CxCheckBox : public CButton {
  DECLARE_DYNAMIC(CxCheckBox)

 public:
  CxCheckBox();

  COLORREF GetNormalColor() const;
  COLORREF GetHoverColor() const;

  BOOL m_bHover;

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()

  COLORREF m_crNormal;
  COLORREF m_crHover;
};

class CxStaticGroup : public CButton {
  DECLARE_DYNAMIC(CxStaticGroup)

 public:
  CxStaticGroup();

  COLORREF GetNormalColor() const;
  COLORREF GetHoverColor() const;

  BOOL m_bHover;

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()

  COLORREF m_crNormal;
  COLORREF m_crHover;
};
