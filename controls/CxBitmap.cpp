#include "controls/CxBitmap.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CxBitmap, CBitmap)

namespace {

// A memory DC compatible with the screen that holds one bitmap for the length of one operation.
// The destructor selects the replaced bitmap back; then the CDC deletes the DC.
class BitmapDC {
 public:
  explicit BitmapDC(HGDIOBJ hBitmap) {
    m_dc.Attach(::CreateCompatibleDC(nullptr));
    m_hReplaced = CDC::SelectGdiObject(m_dc.m_hDC, hBitmap);
  }
  ~BitmapDC() {
    if (m_hReplaced) CDC::SelectGdiObject(m_dc.m_hDC, m_hReplaced);
  }
  BitmapDC(const BitmapDC&) = delete;
  BitmapDC& operator=(const BitmapDC&) = delete;

  CDC* Get() { return &m_dc; }
  CDC* operator->() { return &m_dc; }

 private:
  CDC m_dc;
  HGDIOBJ m_hReplaced;
};

}  // namespace

int CxBitmap::GetWidth() const {
  BITMAP bm{};
  GetObject(sizeof(bm), &bm);
  return bm.bmWidth;
}

int CxBitmap::GetHeight() const {
  BITMAP bm{};
  GetObject(sizeof(bm), &bm);
  return bm.bmHeight;
}

void CxBitmap::Fill(COLORREF clr) {
  if (!m_hObject) return;
  BitmapDC dc(m_hObject);
  dc->FillSolidRect(0, 0, GetWidth(), GetHeight(), clr);
}

void CxBitmap::DrawRadialShade(COLORREF clr, int x, int y, int nRadius) {
  if (!m_hObject) return;
  BitmapDC dc(m_hObject);
  RadialShade(dc.Get(), clr, x, y, nRadius);
}

void CxBitmap::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  if (!m_hObject) return;
  BitmapDC dc(m_hObject);
  dc->Draw3dRect(lpRect, clrTopLeft, clrBottomRight);
}

// The text reaches the bitmap only through two whole-bitmap transfers: an AND with the text black
// on white, then, for a colour other than black, an OR with the text in its colour on black.
void CxBitmap::DrawMaskedText(LPCSTR lpszText, RECT rect, LOGFONT lf, COLORREF clrText, UINT nFormat) {
  if (!m_hObject) return;
  const int width = GetWidth();
  const int height = GetHeight();
  const int length = static_cast<int>(std::strlen(lpszText));
  // Declared before the DCs, so they are deleted after them: the region, the mask, the font.
  CFont font;
  CBitmap mask;
  CRgn whole;
  BitmapDC picture(m_hObject);
  CDC maskDC;
  maskDC.CreateCompatibleDC(nullptr);
  mask.CreateCompatibleBitmap(picture.Get(), width, height);
  CBitmap* pReplacedBitmap = maskDC.SelectObject(&mask);
  font.CreateFontIndirect(&lf);
  CFont* pReplacedFont = maskDC.SelectObject(&font);
  maskDC.SetBkColor(RGB(255, 255, 255));
  maskDC.SetTextColor(RGB(0, 0, 0));
  // A new DC paints with the stock white brush.
  whole.CreateRectRgn(0, 0, width, height);
  maskDC.PaintRgn(&whole);
  maskDC.DrawText(lpszText, length, &rect, nFormat);
  picture->BitBlt(0, 0, width, height, &maskDC, 0, 0, SRCAND);
  if (clrText != RGB(0, 0, 0)) {
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    const CRect all(0, 0, width, height);
    maskDC.FillRect(&all, &black);
    maskDC.SetBkColor(RGB(0, 0, 0));
    maskDC.SetTextColor(clrText);
    maskDC.DrawText(lpszText, length, &rect, nFormat);
    picture->BitBlt(0, 0, width, height, &maskDC, 0, 0, SRCPAINT);
  }
  maskDC.SelectObject(pReplacedFont);
  maskDC.SelectObject(pReplacedBitmap);
}
