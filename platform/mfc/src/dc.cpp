/*
 * Wraps a GDI device context: the handle is attached once, and later calls pass it on to the Win32
 * function of the same purpose. Attach sets m_hDC and m_hAttribDC to the same handle; drawing
 * state is changed through the first, while colours, modes and the viewport origin are read
 * through the second. Selecting an object or asking for the current one yields a CGdiObject
 * wrapper kept in m_wrappers, so the returned pointers last as long as the CDC and must not be
 * deleted by the caller.
 */
#include <typeinfo>

#include "afxwin.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::~CDC() {
  if (m_hDC) ::DeleteDC(Detach());
  // CGdiObject's destructor deletes the handle it holds, so each wrapper is emptied before
  // m_wrappers is destroyed. Without this, objects that belong to others would be deleted here.
  for (const std::unique_ptr<CGdiObject>& wrapper : m_wrappers) wrapper->Detach();
}

BOOL CDC::Attach(HDC hDC) {
  // A second handle is refused, so the one already held is not lost; Detach or DeleteDC has to
  // come first.
  if (!hDC || m_hDC) return FALSE;
  m_hDC = hDC;
  m_hAttribDC = hDC;
  return TRUE;
}

HDC CDC::Detach() {
  HDC hDC = m_hDC;
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
  return hDC;
}

// A null pDC gives a memory DC compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }

BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }

int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

template <class T>
T* CDC::WrapHandle(HGDIOBJ h) {
  if (!h) return nullptr;
  for (const std::unique_ptr<CGdiObject>& wrapper : m_wrappers) {
    const CGdiObject& object = *wrapper;
    // The exact type must match as well as the handle. A bitmap handle first returned as
    // CGdiObject gets a second wrapper when asked for as CBitmap, which keeps the static_cast
    // valid.
    if (object.m_hObject == h && typeid(object) == typeid(T)) {
      return static_cast<T*>(wrapper.get());
    }
  }
  auto wrapper = std::make_unique<T>();
  wrapper->m_hObject = h;  // not Attach: the wrapper never owns what it shows
  T* pObject = wrapper.get();
  // Growth of the vector moves the unique_ptrs, not the objects, so pointers handed out earlier
  // stay valid.
  m_wrappers.push_back(std::move(wrapper));
  return pObject;
}

HGDIOBJ CDC::SelectGdiObject(HDC hDC, HGDIOBJ h) {
  HGDIOBJ hOld = ::SelectObject(hDC, h);
  // HGDI_ERROR is not a null value, so it is turned into null here and WrapHandle then returns no
  // wrapper for it.
  return hOld == HGDI_ERROR ? nullptr : hOld;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return WrapHandle<CGdiObject>(SelectGdiObject(m_hDC, pObject ? pObject->m_hObject : nullptr));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return WrapHandle<CBitmap>(SelectGdiObject(m_hDC, pBitmap ? pBitmap->m_hObject : nullptr));
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  return WrapHandle<CBrush>(SelectGdiObject(m_hDC, pBrush ? pBrush->m_hObject : nullptr));
}

CPen* CDC::SelectObject(CPen* pPen) {
  return WrapHandle<CPen>(SelectGdiObject(m_hDC, pPen ? pPen->m_hObject : nullptr));
}

CFont* CDC::SelectObject(CFont* pFont) {
  return WrapHandle<CFont>(SelectGdiObject(m_hDC, pFont ? pFont->m_hObject : nullptr));
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
  return WrapHandle<CGdiObject>(SelectGdiObject(m_hDC, ::GetStockObject(nIndex)));
}

int CDC::SelectClipRgn(CRgn* pRgn) {
  // A null region removes the clipping region. GDI works on a copy, so pRgn stays with the caller.
  return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr);
}

CBitmap* CDC::GetCurrentBitmap() { return WrapHandle<CBitmap>(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

CBrush* CDC::GetCurrentBrush() { return WrapHandle<CBrush>(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }

CPen* CDC::GetCurrentPen() { return WrapHandle<CPen>(::GetCurrentObject(m_hDC, OBJ_PEN)); }

CFont* CDC::GetCurrentFont() { return WrapHandle<CFont>(::GetCurrentObject(m_hDC, OBJ_FONT)); }

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }

COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }

COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }

COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }

int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }

int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }

int CDC::SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }

int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }

int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }

CPoint CDC::SetViewportOrg(int x, int y) {
  CPoint previous;
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return previous;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  CPoint previous;
  ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &previous);
  return previous;
}

CPoint CDC::GetViewportOrg() const {
  CPoint origin;
  ::GetViewportOrgEx(m_hAttribDC, &origin);
  return origin;
}
