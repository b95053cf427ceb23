/*
 * Drives one flag, m_bHover, from two sources: mouse moves through TrackHover and, in the three
 * button classes, focus changes through SetHighlight. Both invalidate the window, so the repaint
 * asks the parent for the colours again. The message handlers also call Default(), so the standard
 * control still does its own work.
 */
#include "controls/CxStatic.h"

#include "windows.h"

// CxHighlight

COLORREF CxHighlight::GetNormalColor() const { return m_crNormal; }
COLORREF CxHighlight::GetHoverColor() const { return m_crHover; }

void CxHighlight::TrackHover(CWnd* pWnd, CPoint point) {
  // GetWindowRect gives screen coordinates, so the point must be converted to match.
  pWnd->ClientToScreen(&point);
  CRect rc;
  pWnd->GetWindowRect(&rc);
  // The right and bottom edges count as outside: for a window from x = 10 to 110, 109 is inside
  // and 110 is not.
  if (::PtInRect(&rc, point)) {
    if (m_bHover) return;
    m_bHover = TRUE;
    pWnd->SetCapture();
  } else {
    if (!m_bHover) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED before it returns.
    m_bHover = FALSE;
    ::ReleaseCapture();
  }
  ::InvalidateRect(pWnd->m_hWnd, nullptr, TRUE);
}

void CxHighlight::SetHighlight(CWnd* pWnd, BOOL bOn) {
  m_bHover = bOn;
  ::InvalidateRect(pWnd->m_hWnd, nullptr, TRUE);
}

// CxStatic

IMPLEMENT_DYNAMIC(CxStatic, CStatic)

BEGIN_MESSAGE_MAP(CxStatic, CStatic)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CxStatic::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  // Without SS_NOTIFY a static control is transparent to hit testing.
  ModifyStyle(0, SS_NOTIFY, 0);
}

void CxStatic::OnMouseMove(UINT, CPoint point) {
  TrackHover(this, point);
  Default();
}

// CxRadioBox

IMPLEMENT_DYNAMIC(CxRadioBox, CButton)

BEGIN_MESSAGE_MAP(CxRadioBox, CButton)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CxRadioBox::OnSetFocus(CWnd*) {
  Default();
  SetHighlight(this, TRUE);
}

void CxRadioBox::OnKillFocus(CWnd*) {
  // A colour request sent while the button handles the message already finds the flag off;
  // CxCheckBox clears it afterwards and relies on the repaint.
  SetHighlight(this, FALSE);
  Default();
}

void CxRadioBox::OnMouseMove(UINT, CPoint point) {
  TrackHover(this, point);
  Default();
}

// CxCheckBox

IMPLEMENT_DYNAMIC(CxCheckBox, CButton)

BEGIN_MESSAGE_MAP(CxCheckBox, CButton)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CxCheckBox::OnSetFocus(CWnd*) {
  Default();
  SetHighlight(this, TRUE);
}

void CxCheckBox::OnKillFocus(CWnd*) {
  Default();
  SetHighlight(this, FALSE);
}

void CxCheckBox::OnMouseMove(UINT, CPoint point) {
  TrackHover(this, point);
  Default();
}

// CxStaticGroup

IMPLEMENT_DYNAMIC(CxStaticGroup, CButton)

BEGIN_MESSAGE_MAP(CxStaticGroup, CButton)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CxStaticGroup::OnSetFocus(CWnd*) {
  SetHighlight(this, TRUE);
  Default();
}

void CxStaticGroup::OnKillFocus(CWnd*) {
  SetHighlight(this, FALSE);
  Default();
}

void CxStaticGroup::OnMouseMove(UINT, CPoint point) {
  TrackHover(this, point);
  Default();
}
