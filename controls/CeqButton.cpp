/*
 * Paints an owner-drawn button from a draw-item record and swaps the cursor as the mouse moves.
 * The setters store values for the next DrawItem to read; SetBitmap alone also invalidates the
 * window. Handles are kept as given, so their owner must keep them alive while the button may
 * still use them.
 */
#include "controls/CeqButton.h"

IMPLEMENT_DYNAMIC(CeqButton, CButton)

BEGIN_MESSAGE_MAP(CeqButton, CButton)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

constexpr int kTextSize = 1024;

}  // namespace

// With the default SRCAND, white bitmap pixels leave the frame beneath visible and black ones turn
// the face black.
CeqButton::CeqButton()
    : m_hBitmap(nullptr),
      m_nBitmapWidth(0),
      m_nBitmapHeight(0),
      m_bFlat(1),
      m_bSelected(FALSE),
      m_dwRop(SRCAND),
      m_crSelectedText(RGB(0, 0, 255)),
      m_crText(RGB(0, 0, 0)),
      m_hHoverCursor(nullptr),
      m_hOldCursor(nullptr) {}

CeqButton::~CeqButton() = default;

void CeqButton::SetBitmap(HBITMAP hBitmap, WORD nWidth, WORD nHeight) {
  m_hBitmap = hBitmap;
  m_nBitmapWidth = nWidth;
  m_nBitmapHeight = nHeight;
  // Without a window of its own a null handle would invalidate every window.
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CeqButton::SetFlat(WORD bFlat) { m_bFlat = bFlat; }

void CeqButton::SetSelected(BOOL bSelected) { m_bSelected = bSelected; }

void CeqButton::SetRop(DWORD dwRop) { m_dwRop = dwRop; }

void CeqButton::SetTextColors(COLORREF crText, COLORREF crSelectedText) {
  m_crText = crText;
  m_crSelectedText = crSelectedText;
}

void CeqButton::SetHoverCursor(HCURSOR hCursor) { m_hHoverCursor = hCursor; }

void CeqButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (!lpDrawItemStruct) return;
  const HDC hDC = lpDrawItemStruct->hDC;
  RECT rcItem = lpDrawItemStruct->rcItem;

  if (m_bFlat == 0) {
    const bool bPushed = (lpDrawItemStruct->itemState & ODS_SELECTED) || m_bSelected;
    ::DrawFrameControl(hDC, &rcItem, DFC_BUTTON, DFCS_BUTTONPUSH | (bPushed ? DFCS_PUSHED : 0u));
  }

  // An item 60 by 20 pixels is covered by a 61 by 21 stretch.
  if (m_hBitmap) {
    // The face is covered one pixel beyond the item rectangle on the right and at the bottom.
    HDC memory = ::CreateCompatibleDC(nullptr);
    if (!memory) return;
    if (HGDIOBJ previous = ::SelectObject(memory, m_hBitmap)) {
      ::StretchBlt(hDC, rcItem.left, rcItem.top, rcItem.right - rcItem.left + 1, rcItem.bottom - rcItem.top + 1, memory,
                   0, 0, m_nBitmapWidth, m_nBitmapHeight, m_dwRop);
      ::SelectObject(memory, previous);
    }
    ::DeleteDC(memory);
    // A bitmap excludes the text, even when selecting it into the memory DC failed.
    return;
  }

  char szText[kTextSize] = {};
  const int nLength = GetWindowText(szText, kTextSize);
  // The colour follows the latch alone: a button held down by the mouse gets the pushed frame but
  // keeps the ordinary text colour.
  const COLORREF crPrevious = ::SetTextColor(hDC, m_bSelected ? m_crSelectedText : m_crText);
  ::DrawTextA(hDC, szText, nLength, &rcItem, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::SetTextColor(hDC, crPrevious);
}

void CeqButton::OnMouseMove(UINT, CPoint point) {
  if (m_hHoverCursor) {
    // GetWindowRect answers in screen coordinates, so the client point must be converted before
    // the hit test.
    ClientToScreen(&point);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (rcWindow.PtInRect(point)) {
      // Moves that no WM_SETCURSOR preceded (the mouse is captured) find the hover cursor already
      // up; the one it replaced keeps waiting.
      const HCURSOR hReplaced = ::SetCursor(m_hHoverCursor);
      // If an arrow was up, the first move stores the arrow. The second gets the hover cursor back
      // from SetCursor, and storing that would lose the arrow.
      if (hReplaced != m_hHoverCursor) m_hOldCursor = hReplaced;
    } else if (m_hOldCursor) {
      ::SetCursor(m_hOldCursor);
      m_hOldCursor = nullptr;
    }
  }
  // Default forwards the message as it arrived, so the converted point does not reach the button's
  // own handling.
  Default();
}
