// CDC drawing: fills, frames, lines, blits, pixels and text.
#include "afxwin.h"

namespace {

// A null wrapper becomes a null handle, so the callers below need no test of their own.
HBRUSH BrushOf(const CBrush* pBrush) { return pBrush ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr; }

HRGN RegionOf(const CRgn* pRgn) { return pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr; }

// A null source is legitimate for raster operations that read no source, such as BLACKNESS.
HDC SourceOf(const CDC* pSrcDC) { return pSrcDC ? pSrcDC->m_hDC : nullptr; }

}  // namespace

// Draws no characters: the opaque option alone paints the rectangle in the background colour, so
// no brush has to be created. The DC keeps clr as its background colour afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, "", 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // The right and bottom edges are exclusive: x = 10 and cx = 30 give right = 40, filling columns
  // 10 to 39.
  const CRect rect(x, y, x + cx, y + cy);
  FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

// The right column and the bottom row are filled with a width or height of -1 from the outer
// edge, which ExtTextOut's opaque rectangle takes as the last column or row inside.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // The top and left strips stop one short, leaving two corners to the other colour. At 0, 0 with
  // cx = 10 and cy = 8, this one covers columns 0 to 8 and the next rows 0 to 6.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  // With the same numbers this spans x from 10 back to 9, which is column 9; the last call spans y
  // from 8 back to 7, which is row 7.
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, BrushOf(pBrush)); }

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, BrushOf(pBrush)); }

// Paints with the brush selected into the DC, whereas FillRgn uses the brush it is given.
BOOL CDC::PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, RegionOf(pRgn)); }

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, RegionOf(pRgn), BrushOf(pBrush)); }

// The outline uses the selected pen and the inside the selected brush; the right and bottom edges
// are excluded.
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }

CPoint CDC::MoveTo(int x, int y) {
  CPoint previous;
  ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

// The line starts at the current position, stops just before the end point, and makes that point
// the new current position.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
  return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, SourceOf(pSrcDC), xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, SourceOf(pSrcDC), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

// Yields CLR_INVALID for a point outside the clipping region.
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }

BOOL CDC::SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }

int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  // A count of -1 means the string is null-terminated. With DT_CALCRECT nothing is drawn and
  // lpRect is changed to the size needed.
  return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                     const INT* lpDxWidths) {
  return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

// Measures with the font selected in the DC, so the font must be selected before the call.
CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
  CSize size;
  ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
  return size;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hAttribDC, lpMetrics); }
