// CeqButton: the kit's bitmap push button. Once its owner has made the window owner-drawn, it
// draws the platform's push-button frame (or none while flat) and on it either a bitmap stretched
// over the whole face or its window text centred on one line. It can show a cursor of its own
// while the pointer is over it. It owns none of the handles it is given.
#pragma once

#include "afxwin.h"

class CeqButton : public CButton {
  DECLARE_DYNAMIC(CeqButton)

 public:
  CeqButton();
  ~CeqButton() override;

  // Draws the frame and the content on the record's DC; only ODS_SELECTED of the state is used.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  // The area (nWidth x nHeight from the top-left corner) of hBitmap to stretch over the face, or
  // NULL for the window text. Repaints the button once it has a window.
  void SetBitmap(HBITMAP hBitmap, WORD nWidth, WORD nHeight);
  // 0: draw the push-button frame beneath the content; any other value: no frame. No repaint.
  void SetFlat(WORD bFlat);
  // Latched down: the frame is drawn pushed and the text takes the selected colour. No repaint.
  void SetSelected(BOOL bSelected);
  // The raster operation that puts the bitmap on the face. No repaint.
  void SetRop(DWORD dwRop);
  // The text colours while latched down and otherwise. No repaint.
  void SetTextColors(COLORREF crText, COLORREF crSelectedText);
  // The cursor shown while the pointer is over the button; NULL leaves the cursor alone.
  void SetHoverCursor(HCURSOR hCursor);

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()

  HBITMAP m_hBitmap;          // stretched over the face; NULL: the window text instead
  WORD m_nBitmapWidth;        // source area, from the bitmap's left edge
  WORD m_nBitmapHeight;       // source area, from the bitmap's top edge
  WORD m_bFlat;               // 0: frame drawn; otherwise none
  BOOL m_bSelected;           // latched down
  DWORD m_dwRop;              // raster operation for the bitmap
  COLORREF m_crSelectedText;  // text colour while latched down
  COLORREF m_crText;          // text colour otherwise
  HCURSOR m_hHoverCursor;     // cursor while the pointer is over the button
  HCURSOR m_hOldCursor;       // the cursor the hover cursor last replaced, to put back
};
