/*
 * Turns a window's state into one picture. DrawItem asks DrawToBitmap for the finished image and
 * copies it to the record's DC, so no half-drawn stage reaches the screen. The mouse handlers
 * change just the two flags m_bHover and m_bPressed and invalidate the window; the paint that
 * follows reads them, along with the enabled state and the focus. Default processing changes
 * capture and focus itself, so its order against the flag changes matters.
 */
#include "controls/CxButton.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "controls/CxBitmap.h"

IMPLEMENT_DYNAMIC(CxButton, CButton)

BEGIN_MESSAGE_MAP(CxButton, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr int kFocusInset = 3;
constexpr int kCaptionSize = 1024;

}  // namespace

CxButton::CxButton()
    : m_crText(RGB(0, 0, 0)),
      m_crBk(RGB(212, 208, 200)),
      m_crPressedText(RGB(0, 0, 0)),
      m_crShade(RGB(242, 238, 230)),
      m_bHover(FALSE),
      m_bPressed(FALSE) {}

CxButton::~CxButton() = default;

void CxButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // The button type is a number in the low style bits, not a separate flag: OR-ing BS_OWNERDRAW
  // (0x0B) into a plain (0) or default (1) push button gives 0x0B in both cases.
  ModifyStyle(0, BS_OWNERDRAW, 0);
}

void CxButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (!lpDrawItemStruct) return;
  CRect rc;
  GetClientRect(&rc);
  CxBitmap bitmap;
  CDC dc;
  dc.Attach(lpDrawItemStruct->hDC);
  DrawToBitmap(&dc, &bitmap);
  // The DC belongs to the sender of the record; still attached, it would be deleted by the
  // destructor of dc.
  dc.Detach();

  HDC memory = ::CreateCompatibleDC(nullptr);
  if (!memory) return;
  // If no bitmap was made, the selection fails and nothing is copied. The previous object goes
  // back in before the DC is deleted, because a bitmap cannot be deleted while it is selected.
  if (HGDIOBJ previous = ::SelectObject(memory, bitmap.m_hObject)) {
    ::BitBlt(lpDrawItemStruct->hDC, 0, 0, rc.Width(), rc.Height(), memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, previous);
  }
  ::DeleteDC(memory);
}

BOOL CxButton::DrawToBitmap(CDC* pDC, CxBitmap* pBitmap) {
  if (!pDC || !pBitmap) return TRUE;
  CRect rc;
  GetClientRect(&rc);
  const int w = rc.Width();
  const int h = rc.Height();

  // Compatible with the target DC, not with a new memory DC, which would give a monochrome bitmap.
  HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->m_hDC, w, h);
  if (!hBitmap) return TRUE;
  // A bitmap that already holds one keeps it; the new one would be lost otherwise.
  if (!pBitmap->Attach(hBitmap)) {
    ::DeleteObject(hBitmap);
    return TRUE;
  }
  pBitmap->Fill(m_crBk);

  COLORREF crCaption = m_crText;
  if (!IsWindowEnabled()) {
    pBitmap->Draw3dRect(&rc, kBlack, kBlack);
  } else {
    // The shade's centre lies above the button; its circle reaches down to row nLowest.
    const int hw = w / 2;
    // For an 80 by 30 button hw is 40, the diagonal is sqrt(900 + 1600) = 50 and the radius 150.
    // The squares are taken in 64 bits so that they cannot overflow an int.
    const double dDiagonal = std::sqrt(static_cast<double>(int64_t{h} * h + int64_t{hw} * hw));
    const int nRadius = 3 * static_cast<int>(std::floor(dDiagonal + 0.5));
    // Pressed wins over hover. With h = 30 the lowest row is 60 pressed, 45 hovered and 30
    // otherwise, which puts the centre at -90, -105 or -120.
    const int nLowest = m_bPressed ? 2 * h : m_bHover ? (3 * h) / 2 : h;
    pBitmap->DrawRadialShade(m_crShade, hw, nLowest - nRadius, nRadius);
    if (m_bPressed) {
      pBitmap->Draw3dRect(&rc, kBlack, kGrey);
      crCaption = m_crPressedText;
    } else {
      pBitmap->Draw3dRect(&rc, kGrey, kBlack);
    }
  }

  // A button without a font of its own (outside a dialog) writes in the default GUI font.
  HGDIOBJ hFont = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT, 0, 0));
  if (!hFont) hFont = ::GetStockObject(DEFAULT_GUI_FONT);
  LOGFONT lf{};
  ::GetObjectA(hFont, sizeof(lf), &lf);

  char szCaption[kCaptionSize] = {};
  GetWindowText(szCaption, kCaptionSize);
  // DT_SINGLELINE would ignore line breaks, so a caption that contains one goes without it.
  const UINT nFormat = std::strchr(szCaption, '\n') ? DT_CENTER | DT_VCENTER : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  pBitmap->DrawMaskedText(szCaption, rc, lf, crCaption, nFormat);

  if (::GetFocus() == m_hWnd) {
    const CRect rcFocus(kFocusInset, kFocusInset, w - kFocusInset, h - kFocusInset);
    pBitmap->Draw3dRect(&rcFocus, kBlack, kBlack);
  }
  return TRUE;
}

void CxButton::OnLButtonDown(UINT, CPoint) {
  Default();
  m_bPressed = TRUE;
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CxButton::OnLButtonUp(UINT, CPoint) {
  // Default processing can send BN_CLICKED, and the parent's handler runs to its end in here. It
  // may disable the button or take long, so the enabled state and the cursor position are read
  // afterwards.
  Default();
  m_bPressed = FALSE;
  CPoint cursor;
  ::GetCursorPos(&cursor);
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  if (IsWindowEnabled() && rcWindow.PtInRect(cursor)) {
    m_bHover = TRUE;
    SetCapture();  // the button procedure has just released it
  } else {
    m_bHover = FALSE;
    ::ReleaseCapture();
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CxButton::OnMouseMove(UINT, CPoint point) {
  // The capture also delivers moves made outside the button, which is how leaving is noticed. Both
  // sides of the test are in screen coordinates.
  ClientToScreen(&point);
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  if (rcWindow.PtInRect(point)) {
    if (!m_bHover) {
      m_bHover = TRUE;
      SetCapture();
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
  } else if (m_bHover) {
    m_bHover = FALSE;
    // While the left button is held, the capture stays with the press.
    if (!m_bPressed) ::ReleaseCapture();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  // Passes on the message as it arrived; the conversion of point above does not affect it.
  Default();
}

void CxButton::OnSetFocus(CWnd*) {
  Default();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CxButton::OnKillFocus(CWnd*) {
  Default();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}
