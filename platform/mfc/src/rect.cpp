/*
 * Rectangle arithmetic over the Win32 RECT functions. Most methods hand the object itself to the
 * API function of the same name, while the four-sided inflate and the normalising work on the
 * fields directly. The operators build a new CRect, change that one and return it by value, so
 * both operands stay as they were.
 */
#include "afxwin.h"

BOOL CRect::IsRectEmpty() const { return ::IsRectEmpty(this); }

BOOL CRect::PtInRect(POINT point) const { return ::PtInRect(this, point); }

BOOL CRect::EqualRect(LPCRECT lpRect) const { return ::EqualRect(this, lpRect); }

void CRect::SetRect(int x1, int y1, int x2, int y2) { ::SetRect(this, x1, y1, x2, y2); }

void CRect::SetRectEmpty() { ::SetRectEmpty(this); }

void CRect::InflateRect(int x, int y) { ::InflateRect(this, x, y); }

// Positive amounts push the sides outwards: 10,10,20,20 with 1,2,3,4 becomes 9,8,23,24.
void CRect::InflateRect(int l, int t, int r, int b) {
  left -= l;
  top -= t;
  right += r;
  bottom += b;
}

void CRect::OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }

// Each axis is put in order by itself: 30,5,10,20 becomes 10,5,30,20. Win32 counts a rectangle
// with right below left as empty.
void CRect::NormalizeRect() {
  if (left > right) {
    const LONG swap = left;
    left = right;
    right = swap;
  }
  if (top > bottom) {
    const LONG swap = top;
    top = bottom;
    bottom = swap;
  }
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::IntersectRect(this, lpRect1, lpRect2); }

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }

CRect CRect::operator+(POINT point) const {
  CRect rect(*this);
  rect.OffsetRect(point);
  return rect;
}

CRect CRect::operator-(POINT point) const {
  CRect rect(*this);
  rect.OffsetRect(-point.x, -point.y);
  return rect;
}

CRect CRect::operator+(SIZE size) const {
  CRect rect(*this);
  rect.OffsetRect(size);
  return rect;
}

CRect CRect::operator-(SIZE size) const {
  CRect rect(*this);
  rect.OffsetRect(-size.cx, -size.cy);
  return rect;
}

CRect CRect::operator&(const RECT& rect2) const {
  CRect rect;
  rect.IntersectRect(this, &rect2);
  return rect;
}

CRect CRect::operator|(const RECT& rect2) const {
  CRect rect;
  rect.UnionRect(this, &rect2);
  return rect;
}
