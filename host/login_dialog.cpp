/*
 * Asks for a name and a password in a modal dialog and passes both to LoginSession, which judges
 * them. The dialog ends with IDOK only once LogIn has accepted them; after a refusal it shows the
 * reason and stays open. RunLoginDialog looks for the dialog's template first, then turns the
 * result of DoModal into an outcome.
 */
#include "host/login_dialog.h"

#include "controls/CxButton.h"
#include "controls/CxDialog.h"
#include "controls/CxEdit.h"
#include "controls/CxStatic.h"
#include "host/login_session.h"

namespace host {
namespace {

class CLoginDlg : public CxDialog {
 public:
  explicit CLoginDlg(const std::string& defaultName) : CxDialog(kLoginDialogId, nullptr), m_defaultName(defaultName) {}

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, kLoginNameLabelId, m_stName);
    DDX_Control(pDX, kLoginNameId, m_edName);
    DDX_Control(pDX, kLoginPasswordLabelId, m_stPassword);
    DDX_Control(pDX, kLoginPasswordId, m_edPassword);
    DDX_Control(pDX, IDOK, m_btnLogIn);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
  }

  BOOL OnInitDialog() override {
    // The base call comes first: the edits below can be used only once DoDataExchange has attached
    // them to their windows.
    CxDialog::OnInitDialog();
    m_edName.LimitText(static_cast<int>(LoginSession::kMaxName));
    m_edPassword.LimitText(static_cast<int>(LoginSession::kMaxPassword));
    m_edName.SetWindowText(m_defaultName.c_str());
    // With a name given, the operator starts at the password.
    GotoDlgCtrl(m_defaultName.empty() ? static_cast<CWnd*>(&m_edName) : &m_edPassword);
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first control and undo GotoDlgCtrl.
    return FALSE;
  }

  afx_msg void OnLogIn() {
    // One byte more than allowed, so that LogIn sees a text that is too long; the password in
    // locked pages, wiped when they go.
    char name[LoginSession::kMaxName + 2] = {};
    SecretBlock password(LoginSession::kMaxPassword + 2);
    m_edName.GetWindowText(name, sizeof name);
    if (password.data()) m_edPassword.GetWindowText(password.data(), static_cast<int>(password.size()));
    std::string error = "no memory to hold the password";
    // The test of data() comes first, so LogIn never gets a null password here and the message set
    // above stands.
    const bool loggedIn = password.data() && LoginSession::Instance().LogIn(name, password.data(), error);
    if (!loggedIn) {
      MessageBox(error.c_str(), kLoginCaption, MB_OK | MB_ICONEXCLAMATION);
      // The box to return to is chosen by the word "name" in the reason, so LogIn's messages about
      // the password must not contain it.
      GotoDlgCtrl(error.find("name") != std::string::npos ? static_cast<CWnd*>(&m_edName) : &m_edPassword);
      return;
    }
    m_edPassword.SetWindowText("");
    // The base version is named outright, since this class's own OnOK would call OnLogIn again
    // while the password box has the focus.
    CDialog::OnOK();
  }

  // Enter: in the password box it logs in; elsewhere it moves the focus on.
  void OnOK() override {
    if (::GetFocus() == m_edPassword.m_hWnd) {
      OnLogIn();
    } else {
      CxDialog::OnOK();
    }
  }

  afx_msg void OnCancelLogin() {
    m_edPassword.SetWindowText("");
    CDialog::OnCancel();
  }

  DECLARE_MESSAGE_MAP()

 private:
  std::string m_defaultName;
  CxStatic m_stName;
  CxEdit m_edName;
  CxStatic m_stPassword;
  CxEdit m_edPassword;
  CxButton m_btnLogIn;
  CxButton m_btnCancel;
};

BEGIN_MESSAGE_MAP(CLoginDlg, CxDialog)
  ON_BN_CLICKED(IDOK, OnLogIn)
  ON_BN_CLICKED(IDCANCEL, OnCancelLogin)
END_MESSAGE_MAP()

}  // namespace

LoginOutcome RunLoginDialog(const std::string& defaultName) {
  if (!FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kLoginDialogId), RT_DIALOG))
    return LoginOutcome::kNoDialog;
  CLoginDlg dialog(defaultName);
  switch (dialog.DoModal()) {
    case IDOK:
      return LoginOutcome::kLoggedIn;
    case IDCANCEL:
      return LoginOutcome::kCancelled;
    default:  // WM_QUIT ended the dialog's loop
      return LoginOutcome::kRunEnded;
  }
}

}  // namespace host
