/*
 * Serves the dialog's children in two ways: it answers their colour requests and takes key
 * messages before they are dispatched. OnInitDialog creates the shared brush that OnCtlColor hands
 * out, while edits supply brushes of their own. Keys that move on end in WM_NEXTDLGCTL, whether
 * from Tab or through OnOK.
 */
#include "controls/CxDialog.h"

#include "controls/CxEdit.h"
#include "controls/CxStatic.h"

namespace {

constexpr COLORREF kBackground = 0x00F5F3F0;  // red 240, green 243, blue 245

// The highlight-dependent text colour over the dialog's brush, for labels and boxes.
template <class Label>
HBRUSH ColourLabel(CDC* pDC, Label* pLabel, HBRUSH hBackground) {
  // Works for any class with m_bHover, GetHoverColor and GetNormalColor. The transparent mode lets
  // the returned brush show behind the text.
  pDC->SetTextColor(pLabel->m_bHover ? pLabel->GetHoverColor() : pLabel->GetNormalColor());
  pDC->SetBkMode(TRANSPARENT);
  return hBackground;
}

}  // namespace

IMPLEMENT_DYNAMIC(CxDialog, CDialog)

BEGIN_MESSAGE_MAP(CxDialog, CDialog)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CxDialog::CxDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_crBackground(kBackground) {}

CxDialog::~CxDialog() = default;

BOOL CxDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_crBackground = kBackground;
  // A second run of the same object makes a new brush in place of the first.
  m_brBackground.DeleteObject();
  m_brBackground.CreateSolidBrush(m_crBackground);
  return TRUE;
}

HBRUSH CxDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The base runs first, so the colours set below replace its own; its brush stays the answer for
  // other controls.
  const HBRUSH hBase = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (!pDC || !pWnd) return hBase;
  const auto hBackground = static_cast<HBRUSH>(m_brBackground.GetSafeHandle());
  // IsKindOf looks at the C++ object attached to the window. A control without a kit object
  // appears as a plain CWnd and falls through to hBase.
  if (pWnd->IsKindOf(RUNTIME_CLASS(CxDialog))) return hBackground;
  if (pWnd->IsKindOf(RUNTIME_CLASS(CxStatic))) return ColourLabel(pDC, static_cast<CxStatic*>(pWnd), hBackground);
  if (pWnd->IsKindOf(RUNTIME_CLASS(CxEdit))) {
    auto* pEdit = static_cast<CxEdit*>(pWnd);
    const bool focused = CWnd::FromHandle(::GetFocus()) == pWnd;
    const COLORREF crText = focused ? pEdit->GetFocusTextColor() : pEdit->GetTextColor();
    const COLORREF crBk = focused ? pEdit->GetFocusBkColor() : pEdit->GetBkColor();
    // The edit deletes its previous brush in this call, so the handle is good until the next one.
    // Brush and text background come from the same colour and leave no visible cells around the
    // letters.
    const HBRUSH hBrush = focused ? pEdit->GetFocusBkBrush() : pEdit->GetBkBrush();
    pDC->SetTextColor(crText);
    pDC->SetBkColor(crBk);
    return hBrush;
  }
  if (pWnd->IsKindOf(RUNTIME_CLASS(CxStaticGroup)))
    return ColourLabel(pDC, static_cast<CxStaticGroup*>(pWnd), hBackground);
  if (pWnd->IsKindOf(RUNTIME_CLASS(CxCheckBox))) return ColourLabel(pDC, static_cast<CxCheckBox*>(pWnd), hBackground);
  if (pWnd->IsKindOf(RUNTIME_CLASS(CxRadioBox))) return ColourLabel(pDC, static_cast<CxRadioBox*>(pWnd), hBackground);
  return hBase;
}

BOOL CxDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message < WM_KEYDOWN || pMsg->message > 0x0108) return CDialog::PreTranslateMessage(pMsg);
  // FALSE leaves other keys, and messages such as WM_CHAR, to ordinary translation and dispatch,
  // so the focused control gets them itself.
  if (pMsg->message != WM_KEYDOWN) return FALSE;
  switch (pMsg->wParam) {
    case VK_ESCAPE:
      // Taking the key here keeps the dialog manager from turning it into IDCANCEL, which would
      // close the dialog.
      return TRUE;
    case VK_RETURN: {
      // Every kit button and box derives from CButton.
      CWnd* pFocus = CWnd::FromHandle(::GetFocus());
      if (pFocus && pFocus->IsKindOf(RUNTIME_CLASS(CButton))) {
        // Posted, so the command handler runs from the queue after this key message is finished.
        PostMessage(WM_COMMAND, MAKEWPARAM(pFocus->GetDlgCtrlID(), BN_CLICKED),
                    reinterpret_cast<LPARAM>(pFocus->m_hWnd));
      } else {
        OnOK();
      }
      return TRUE;
    }
    case VK_TAB: {
      // The high bit of the state means held, the low bit toggled: 0x0001 masks to 0, 0x8000 does
      // not.
      const bool shift = (static_cast<USHORT>(::GetKeyState(VK_SHIFT)) & 0xFF00) != 0;
      SendMessage(WM_NEXTDLGCTL, shift ? 1 : 0, 0);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

BOOL CxDialog::ContinueModal() {
  // The modal loop calls this as it handles messages, so idle work also runs while messages are
  // still arriving. The idle result is dropped; the base alone decides whether the loop goes on.
  if (CWinApp* pApp = AfxGetApp()) pApp->OnIdle(100);
  return CDialog::ContinueModal();
}

// The base version would end the dialog. An IDOK command arrives here too, so it also just moves
// the focus.
void CxDialog::OnOK() { SendMessage(WM_NEXTDLGCTL, 0, 0); }

void CxDialog::OnSkinChanged() {}

void CxDialog::OnDialogIdle() {}

bool CxDialog::OnAccelerator(UINT, UINT) { return false; }
