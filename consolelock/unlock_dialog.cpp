/*
 * Runs the password check that decides whether the dialog ends with IDOK or stays open.
 * OnInitDialog binds and dresses the controls, then PreTranslateMessage takes Enter and Escape
 * before the controls see them. Enter on the OK button and a click on it both lead to OnUnlock,
 * which relies on PasswordMatches for the verdict. RunLockDialog reports the console as unlocked
 * on IDOK alone, so any other way of closing sends no such notice.
 */
#include "consolelock/unlock_dialog.h"

#include <algorithm>
#include <cstring>

#include "hostlink/catch_all.h"
#include "hostlink/gbk_texts.h"

namespace {

// The host's template and bitmap, found through the resource chain.
constexpr int kPasswordId = 1101;
constexpr int kOkId = 1102;
constexpr int kKeyboardId = 1103;
constexpr int kPromptId = 1104;
constexpr WORD kKeyboardBitmapId = 232;
constexpr WORD kKeyboardBitmapWidth = 22;
constexpr WORD kKeyboardBitmapHeight = 16;
constexpr WPARAM kOwnerDrawnButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

// Zeroes a buffer that held a secret when it goes out of scope, however that happens.
class ScopedWipe {
 public:
  ScopedWipe(void* p, size_t n) : p_(p), n_(n) {}
  ~ScopedWipe() { SecureZeroMemory(p_, n_); }
  ScopedWipe(const ScopedWipe&) = delete;
  ScopedWipe& operator=(const ScopedWipe&) = delete;

 private:
  void* p_;
  size_t n_;
};

}  // namespace

BEGIN_MESSAGE_MAP(CUnlockDlg, CxDialog)
  ON_BN_CLICKED(kOkId, OnUnlock)
  ON_BN_CLICKED(kKeyboardId, OnKeyboard)
END_MESSAGE_MAP()

CUnlockDlg::CUnlockDlg(CWnd* pParentWnd) : CxDialog(IDD, pParentWnd), m_loginInfo(VEILPANE_LOGIN_RECORD_SIZE) {}

CUnlockDlg::~CUnlockDlg() {
  if (m_hWnd) DestroyWindow();
}

void CUnlockDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, kPromptId, m_stPrompt);
  DDX_Control(pDX, kKeyboardId, m_btnKeyboard);
  DDX_Control(pDX, kOkId, m_btnOK);
  DDX_Control(pDX, kPasswordId, m_edPassword);
}

BOOL CUnlockDlg::OnInitDialog() {
  // The base call comes first because it runs DoDataExchange, which attaches the control members
  // to their windows; the messages sent below need those windows.
  CxDialog::OnInitDialog();
  SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  // Owner-draw style makes the system send WM_DRAWITEM for this button, which ends in
  // CeqButton::DrawItem. Without it the frame and bitmap set here would not be drawn.
  m_btnKeyboard.SendMessage(BM_SETSTYLE, kOwnerDrawnButtonStyle, TRUE);
  m_btnKeyboard.SetFlat(0);
  // Without the bitmap the button shows its text.
  m_bmpKeyboard.Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kKeyboardBitmapId)));
  m_btnKeyboard.SetBitmap(static_cast<HBITMAP>(m_bmpKeyboard.GetSafeHandle()), kKeyboardBitmapWidth,
                          kKeyboardBitmapHeight);
  m_stPrompt.SetWindowText(gbk::kUnlockPrompt);
  return TRUE;
}

BOOL CUnlockDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    // Ends the dialog with IDCANCEL, whichever control has the focus.
    CDialog::OnCancel();
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    // The first Enter in the password box only moves on to the OK button.
    if (::GetFocus() == m_btnOK.m_hWnd)
      OnUnlock();
    else
      SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_btnOK.m_hWnd), TRUE);
    return TRUE;
  }
  return CxDialog::PreTranslateMessage(pMsg);
}

void CUnlockDlg::OnCancel() { CDialog::OnCancel(); }

bool CUnlockDlg::PasswordMatches() {
  const int length = std::max(0, m_edPassword.GetWindowTextLength());
  // One byte more than the text length leaves room for the terminator that GetWindowText writes.
  SecretBlock typed(static_cast<size_t>(length) + 1);
  char* record = m_loginInfo.data();
  if (!typed.data() || !record) return false;
  const int typedLength = std::max(0, m_edPassword.GetWindowText(typed.data(), length + 1));

  // Declared before the record is requested, so each return below, and an exception too, clears
  // the stored password.
  const ScopedWipe recordWipe(record, m_loginInfo.size());
  // Bytes that the request leaves unwritten then read as zero, not as leftovers.
  std::memset(record, 0, m_loginInfo.size());
  if (hostmodules::RequestLoginRecord(record) == 0) {
    ::OutputDebugStringA("veilpane: \"_GlobalData\" refused \"_GetLoginInfo\": no password can unlock the console");
    return false;
  }

  // The stored password must end inside the record; one that does not is no password, and an
  // empty one protects nothing: neither ever matches.
  const char* stored = record + VEILPANE_LOGIN_PASSWORD_OFFSET;
  const void* end = std::memchr(stored, '\0', VEILPANE_LOGIN_RECORD_SIZE - VEILPANE_LOGIN_PASSWORD_OFFSET);
  if (!end || end == stored) return false;
  const size_t storedLength = static_cast<size_t>(static_cast<const char*>(end) - stored);
  // Comparing lengths first rules out a prefix match: stored "abcd" against typed "abc" is 4
  // against 3 and fails before memcmp runs. The comparison is bytewise, so case matters.
  return storedLength == static_cast<size_t>(typedLength) && std::memcmp(stored, typed.data(), storedLength) == 0;
}

void CUnlockDlg::OnUnlock() {
  // The fallback value is false, so a check that throws counts as a wrong password.
  if (CatchAll(false, [this] { return PasswordMatches(); })) {
    CDialog::OnOK();
    return;
  }
  CatchAll([&] {
    MessageBox(gbk::kWrongPassword, gbk::kNotice, MB_OK | MB_SYSTEMMODAL);
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_edPassword.m_hWnd), TRUE);
  });
}

void CUnlockDlg::OnKeyboard() {
  CatchAll([&] {
    CParamList params(10);
    // Passes the address of the edit object, not a window handle; it is valid only as long as this
    // dialog exists.
    params.AddLong(reinterpret_cast<long>(&m_edPassword));
    hostmodules::NotifyFrame(VEILPANE_FRAME_CALL_KEYBOARD, &params);
  });
}
