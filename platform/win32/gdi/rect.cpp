// The USER32 rectangle helpers. Right and bottom edges are exclusive.
#include <algorithm>

#include "gdi/region.h"

extern "C" {

// Does plain arithmetic on rectangles the caller owns, with no lock and no shared state. A null
// pointer gives FALSE instead of being followed, except in IsRectEmpty, which counts it as empty.
BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
  if (!lprc) return FALSE;
  *lprc = RECT{xLeft, yTop, xRight, yBottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
  if (!lprcDst || !lprcSrc) return FALSE;
  *lprcDst = *lprcSrc;
  return TRUE;
}

// Negative amounts shrink the rectangle, and edges that cross are not put right: 10 to 20 inflated
// by -6 becomes 16 to 14.
BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy) {
  if (!lprc) return FALSE;
  lprc->left -= dx;
  lprc->right += dx;
  lprc->top -= dy;
  lprc->bottom += dy;
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
  if (!lprc) return FALSE;
  lprc->left += dx;
  lprc->right += dx;
  lprc->top += dy;
  lprc->bottom += dy;
  return TRUE;
}

BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
  *lprcDst = vp::gdi::Intersect(*lprcSrc1, *lprcSrc2);
  // The result is stored before it is tested, so the destination is overwritten even when FALSE is
  // returned.
  return vp::gdi::RectEmpty(*lprcDst) ? FALSE : TRUE;
}

BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
  const bool empty1 = vp::gdi::RectEmpty(*lprcSrc1), empty2 = vp::gdi::RectEmpty(*lprcSrc2);
  if (empty1 && empty2) {
    *lprcDst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  // An empty source is ignored so that its coordinates do not stretch the result: 0, 0, 0, 0 with
  // 10, 10, 20, 20 gives the second unchanged.
  if (empty1 || empty2) {
    *lprcDst = empty1 ? *lprcSrc2 : *lprcSrc1;
    return TRUE;
  }
  *lprcDst = RECT{std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
                  std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
  return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* lprc) { return (!lprc || vp::gdi::RectEmpty(*lprc)) ? TRUE : FALSE; }

BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) {
  // With left 0 and right 10, x matches from 0 to 9, so rectangles that share an edge never both
  // contain a point.
  return (lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom) ? TRUE : FALSE;
}

// Compares edges, not areas: two empty rectangles with different coordinates are unequal.
BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  return (a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom) ? TRUE
                                                                                                              : FALSE;
}

}  // extern "C"
