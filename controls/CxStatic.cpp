#include "controls/CxStatic.h"

#include "windows.h"

namespace {

// Highlight on while point (client coordinates of pWnd) lies in the window rectangle, with the
// mouse captured to see the cursor leave; off, releasing the capture, once it lies outside.
void TrackHover(CWnd* pWnd, BOOL& bHover, CPoint point) {
  pWnd->ClientToScreen(&point);
  CRect rc;
  pWnd->GetWindowRect(&rc);
  if (::PtInRect(&rc, point)) {
    if (bHover) return;
    bHover = TRUE;
    pWnd->SetCapture();
  } else {
    if (!bHover) return;
    bHover = FALSE;
    ::ReleaseCapture();
  }
  ::InvalidateRect(pWnd->m_hWnd, nullptr, TRUE);
}

void SetHighlight(CWnd* pWnd, BOOL& bHover, BOOL bOn) {
  bHover = bOn;
  ::InvalidateRect(pWnd->m_hWnd, nullptr, TRUE);
}

}  // namespace

// CxStatic

IMPLEMENT_DYNAMIC(CxStatic, CStatic)

BEGIN_MESSAGE_MAP(CxStatic, CStatic)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CxStatic::CxStatic() : m_bHover(FALSE), m_crNormal(0x00000000), m_crHover(0x00000000) {}

COLORREF CxStatic::GetNormalColor() const { return m_crNormal; }
COLORREF CxStatic::GetHoverColor() const { return m_crHover; }

void CxStatic::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  ModifyStyle(0, SS_NOTIFY, 0);
}

void CxStatic::OnMouseMove(UINT, CPoint point) {
  TrackHover(this, m_bHover, point);
  Default();
}

// CxRadioBox

IMPLEMENT_DYNAMIC(CxRadioBox, CButton)

BEGIN_MESSAGE_MAP(CxRadioBox, CButton)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CxRadioBox::CxRadioBox() : m_bHover(FALSE), m_crNormal(0x00000000), m_crHover(0x00000000) {}

COLORREF CxRadioBox::GetNormalColor() const { return m_crNormal; }
COLORREF CxRadioBox::GetHoverColor() const { return m_crHover; }

void CxRadioBox::OnSetFocus(CWnd*) {
  Default();
  SetHighlight(this, m_bHover, TRUE);
}

void CxRadioBox::OnKillFocus(CWnd*) {
  SetHighlight(this, m_bHover, FALSE);
  Default();
}

void CxRadioBox::OnMouseMove(UINT, CPoint point) {
  TrackHover(this, m_bHover, point);
  Default();
}

// CxCheckBox

IMPLEMENT_DYNAMIC(CxCheckBox, CButton)

BEGIN_MESSAGE_MAP(CxCheckBox, CButton)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CxCheckBox::CxCheckBox() : m_bHover(FALSE), m_crNormal(0x00000000), m_crHover(0x00000000) {}

COLORREF CxCheckBox::GetNormalColor() const { return m_crNormal; }
COLORREF CxCheckBox::GetHoverColor() const { return m_crHover; }

void CxCheckBox::OnSetFocus(CWnd*) {
  Default();
  SetHighlight(this, m_bHover, TRUE);
}

void CxCheckBox::OnKillFocus(CWnd*) {
  Default();
  SetHighlight(this, m_bHover, FALSE);
}

void CxCheckBox::OnMouseMove(UINT, CPoint point) {
  TrackHover(this, m_bHover, point);
  Default();
}

// CxStaticGroup

IMPLEMENT_DYNAMIC(CxStaticGroup, CButton)

BEGIN_MESSAGE_MAP(CxStaticGroup, CButton)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CxStaticGroup::CxStaticGroup() : m_bHover(FALSE), m_crNormal(0x00000000), m_crHover(0x00000000) {}

COLORREF CxStaticGroup::GetNormalColor() const { return m_crNormal; }
COLORREF CxStaticGroup::GetHoverColor() const { return m_crHover; }

void CxStaticGroup::OnSetFocus(CWnd*) {
  SetHighlight(this, m_bHover, TRUE);
  Default();
}

void CxStaticGroup::OnKillFocus(CWnd*) {
  SetHighlight(this, m_bHover, FALSE);
  Default();
}

void CxStaticGroup::OnMouseMove(UINT, CPoint point) {
  TrackHover(this, m_bHover, point);
  Default();
}
