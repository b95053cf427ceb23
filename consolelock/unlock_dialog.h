// CUnlockDlg: the modal, topmost dialog that stands between a locked console and the user. It
// asks for the password of the current login, fetches the login record from the global data
// module and compares; a match ends the dialog with IDOK, a mismatch shows a message box and puts
// the focus back into the password box. The keyboard button asks the frame for its on-screen
// keyboard, which types into the password box.
#pragma once

#include "controls/CeqButton.h"
#include "controls/CxButton.h"
#include "controls/CxDialog.h"
#include "controls/CxEdit.h"
#include "controls/CxStatic.h"
#include "hostlink/host_modules.h"
#include "hostlink/secret_block.h"

class CUnlockDlg : public CxDialog {
 public:
  enum { IDD = 147 };  // the host's dialog template

  explicit CUnlockDlg(CWnd* pParentWnd = nullptr);
  // Destroys a window that is still there before the keyboard bitmap goes.
  ~CUnlockDlg() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  afx_msg void OnUnlock();
  afx_msg void OnKeyboard();

  DECLARE_MESSAGE_MAP()

  CxStatic m_stPrompt;      // 1104
  CeqButton m_btnKeyboard;  // 1103
  CxButton m_btnOK;         // 1102
  CxEdit m_edPassword;      // 1101

 private:
  // Fetches the login record and compares the whole typed text with the whole stored password
  // (an empty one matches nothing). Both secrets are held in locked pages and wiped before it
  // returns, also when it throws.
  bool PasswordMatches();

  CBitmap m_bmpKeyboard;    // host bitmap 232 on the keyboard button; owned here
  SecretBlock m_loginInfo;  // the record "_GetLoginInfo" fills, in locked pages; wiped after use
};
