// CxButton: the kit's shaded push button. It makes its window owner-drawn and composes every
// picture in a CxBitmap: a solid face lit from above by a radial shade (stronger while hovered,
// stronger again while pressed), a one-pixel 3-D edge (sunken while pressed), the caption in the
// button's font and a black frame while it has the focus. It tracks hover with the mouse capture
// and repaints itself whole at every change; the platform's push-button behaviour (focus, capture,
// BN_CLICKED) runs first through default processing.
#pragma once

#include "afxwin.h"

class CxBitmap;

class CxButton : public CButton {
  DECLARE_DYNAMIC(CxButton)

 public:
  CxButton();
  ~CxButton() override;

  // Paints the whole button from its state on the record's DC in one BitBlt.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // Composes the button's picture in pBitmap, which must hold no bitmap yet, with a new bitmap
  // of the client size compatible with pDC. Always TRUE.
  BOOL DrawToBitmap(CDC* pDC, CxBitmap* pBitmap);

 protected:
  // Adds BS_OWNERDRAW to the window style.
  void PreSubclassWindow() override;

  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);

  DECLARE_MESSAGE_MAP()

  COLORREF m_crText;         // caption in the normal, hover and disabled looks
  COLORREF m_crBk;           // the face
  COLORREF m_crPressedText;  // caption in the pressed look
  COLORREF m_crShade;        // the radial shade's light
  BOOL m_bHover;             // the cursor is over the button, which holds the capture for it
  BOOL m_bPressed;           // from a left-button press on the button until the button comes up
};
