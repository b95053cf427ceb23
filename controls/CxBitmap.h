// CxBitmap: an off-screen bitmap with self-contained drawing operations, in which the kit's buttons
// compose their pictures. The owner attaches the bitmap (CGdiObject::Attach); the object deletes it
// when destroyed. Every operation draws through a memory DC of its own, so between two operations
// the bitmap is selected into no DC and its owner may select it elsewhere.
#pragma once

#include "afxwin.h"
#include "controls/RadialShade.h"

class CxBitmap : public CBitmap {
  DECLARE_DYNAMIC(CxBitmap)

 public:
  // The size of the attached bitmap; 0 without one.
  int GetWidth() const;
  int GetHeight() const;

  // Every pixel becomes clr.
  void Fill(COLORREF clr);
  // Adds light of colour clr in the circle of radius nRadius around (x, y): RadialShade on the
  // bitmap.
  void DrawRadialShade(COLORREF clr, int x, int y, int nRadius);
  // A one-pixel 3-D frame along the inside of the rectangle, as CDC::Draw3dRect draws it.
  void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
  // Writes the text with DrawText's format flags in the font lf and colour clrText, leaving every
  // pixel outside the glyphs as it was: the bitmap becomes (bitmap AND mask) OR coloured glyphs.
  void DrawMaskedText(LPCSTR lpszText, RECT rect, LOGFONT lf, COLORREF clrText, UINT nFormat);
};
