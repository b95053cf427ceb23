// CDialog: modal and modeless dialogs from templates found through the resource chain, bound to
// their objects during creation, with data exchange and the IDOK / IDCANCEL commands.
#include "afxdllx.h"
#include "afxwin_dlg.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr) {}

// Finds a control by its ID and remembers it as the last one used. It throws instead of returning
// null, so callers can use the handle without a test.
HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndCtrl = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
  if (!hWndCtrl) AfxThrowNotSupportedException();  // the template has no such control
  m_hWndLastControl = hWndCtrl;
  return hWndCtrl;
}

// DoDataExchange runs at every UpdateData, in either direction, but binding happens only once;
// later passes leave through the first test.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd) return;  // bound already
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(hWndCtrl)) AfxThrowNotSupportedException();
}

CDialog::CDialog() : m_lpszTemplateName(nullptr), m_pParentWnd(nullptr) {}

// The ID is packed into the pointer itself, so m_lpszTemplateName must not be read as text.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_pParentWnd(pParentWnd) {}

// Only the pointer is kept, so a string name must live until DoModal has used it.
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
  // Derived parts are already destroyed here, so virtual calls made during DestroyWindow reach no
  // override from a derived class.
  if (m_hWnd) DestroyWindow();
}

// FALSE leaves a message to the dialog manager. For WM_INITDIALOG the object must already be
// attached to the window, which CreateDlgIndirect arranges through its hook. Exceptions are caught
// here so that they do not unwind through the system's callback.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
  if (!pDlg) return FALSE;
  try {
    return pDlg->OnInitDialog();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  pDlg->EndDialog(-1);  // a dialog that cannot be set up ends at once
  return FALSE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  PreInitDialog();
  return Default();  // through the dialog procedure to OnInitDialog
}

void CDialog::PreInitDialog() {}

BOOL CDialog::OnInitDialog() {
  // Fills the controls from the members, and through DDX_Control also binds control objects,
  // before the dialog is used.
  UpdateData(FALSE);
  // TRUE lets the dialog manager set the initial focus; an override that sets the focus itself
  // returns FALSE.
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

// An exception thrown by DoDataExchange passes through to the caller; during WM_INITDIALOG it ends
// in AfxDlgProc, which closes the dialog with -1.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) {
  // The modal loop is told the result first, as DoModal returns m_nModalResult. For a modeless
  // dialog only the call below runs, which hides the window without destroying it.
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // Keyboard and mouse input for the dialog and its controls goes through the dialog manager.
  const UINT m = pMsg->message;
  const bool input = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
  // Messages for windows outside this dialog are left to the normal path.
  if (!input || !m_hWnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))) return FALSE;
  // Nonzero means the message has already been translated and dispatched, so the caller must not
  // dispatch it again.
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

// Picks the owner to disable. A child window is replaced by its top-level window: with a view
// inside a frame as parent, it is the frame that gets blocked.
HWND CDialog::PreModal() {
  CWnd* pParent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND hWnd = pParent ? pParent->GetSafeHwnd() : nullptr;
  return hWnd ? ::GetAncestor(hWnd, GA_ROOT) : nullptr;
}

void CDialog::PostModal() { CWnd::DeleteTempMap(); }

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
  // The hook must be in place before creation, because WM_INITDIALOG arrives while the create call
  // is still running.
  if (!lpDialogTemplate || !AfxHookWindowCreate(this)) return FALSE;
  HWND hWnd =
      ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr, &AfxDlgProc, 0);
  // Runs before the handle is tested, so the hook is removed after a failed creation too.
  const BOOL attached = AfxUnhookWindowCreate();  // FALSE: nothing was attached
  if (!hWnd) return FALSE;
  if (!attached) {
    ::DestroyWindow(hWnd);
    return FALSE;
  }
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  HRSRC hResource = m_lpszTemplateName ? ::FindResourceA(hInst, m_lpszTemplateName, RT_DIALOG) : nullptr;
  auto lpTemplate =
      hResource ? static_cast<LPCDLGTEMPLATEA>(::LockResource(::LoadResource(hInst, hResource))) : nullptr;
  if (!lpTemplate) return -1;

  const HWND hWndParent = PreModal();
  bool enableParent = false;
  // An owner that was disabled already, say by an outer modal dialog, is left alone and not
  // enabled afterwards.
  if (hWndParent && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    enableParent = true;
  }
  // Remains the answer if the window cannot be created.
  m_nModalResult = -1;
  // Set before creation so that EndDialog called from OnInitDialog takes the modal path; the loop
  // is then skipped by the test below.
  m_nFlags |= WF_CONTINUEMODAL;
  try {
    if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent), hInst)) {
      if (m_nFlags & WF_CONTINUEMODAL) RunModalLoop(MLF_SHOWONIDLE);
      // A handler may have destroyed the window during the loop.
      if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
  } catch (CException* e) {
    e->Delete();
    m_nModalResult = -1;
  } catch (...) {
    m_nModalResult = -1;
  }
  m_nFlags &= ~static_cast<DWORD>(WF_CONTINUEMODAL);
  // The owner first, so that it is the one activated when the dialog goes.
  if (enableParent) ::EnableWindow(hWndParent, TRUE);
  if (hWndParent && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
  if (m_hWnd) DestroyWindow();
  PostModal();
  return m_nModalResult;
}

// Modeless: returns once the window exists, so the object must outlive the call. The destructor
// destroys the window if it is still there.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_lpszTemplateName = MAKEINTRESOURCEA(nIDTemplate);
  m_pParentWnd = pParentWnd;
  HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  HRSRC hResource = ::FindResourceA(hInst, m_lpszTemplateName, RT_DIALOG);
  if (!hResource) return FALSE;
  return CreateDlgIndirect(static_cast<LPCDLGTEMPLATEA>(::LockResource(::LoadResource(hInst, hResource))), pParentWnd,
                           hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd) {
  m_pParentWnd = pParentWnd;
  return CreateDlgIndirect(lpDialogTemplate, pParentWnd, AfxGetInstanceHandle());
}

// With a last argument of 0, the first one gives the direction: 0 for the next control, 1 for the
// previous. GotoDlgCtrl passes TRUE there, making the first argument a window handle.
void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }

// The low word holds the ID and the high word DC_HASDEFID; the whole value is 0 if there is no
// default button.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }
