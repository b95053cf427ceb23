// CDialog through real dialogs in virtual time: templates from the resource chain, DDX_Control,
// the modal loop with its owner disabled, EndDialog, the IDOK and IDCANCEL commands,
// ContinueModal and PreTranslateMessage; and the control wrappers.
#include <afxcmn.h>
#include <afxwin.h>
#include <gtest/gtest.h>
#include <vpplatform.h>
#include <vpdialogtemplate.h>

#include <string>
#include <vector>

namespace {

// Drives real dialogs with injected keys under a virtual clock and checks what DoModal returns,
// which overrides ran and what is left afterwards. The fixture adds two templates to the program's
// module. TestDialog binds its controls in DoDataExchange, starts its timers in OnInitDialog and
// types m_keys from the first tick. Its overrides write to g_log, which SetUp clears, so a test
// can compare the order of events. No window may be left when TearDown runs.
constexpr UINT kTemplate = 500, kTemplateWithMissingControl = 501;

// Shared by both templates: kDialog takes all three items, kBroken only the first, so it has no
// control 1102. The order is also the tab order, on which the injected key sequences depend.
const VpDialogItem kItems[] = {
    {"EDIT", "", 1101, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 10, 10, 80, 12},
    {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 30, 40, 14},
    {"BUTTON", "Check", 1102, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 60, 30, 40, 14},
};
const VpDialogTemplate kDialog({WS_POPUP | WS_CAPTION | DS_SETFONT | DS_CENTER, 0, 0, 0, 120, 60, "MFC test",
                                "\xCB\xCE\xCC\xE5", 9, 3, kItems});
const VpDialogTemplate kBroken({WS_POPUP | WS_CAPTION, 0, 0, 0, 120, 60, "broken", nullptr, 0, 1, kItems});

std::vector<std::string> g_log;

class TestDialog : public CDialog {
 public:
  explicit TestDialog(UINT id = kTemplate, CWnd* parent = nullptr) : CDialog(id, parent) {}

  CEdit m_edit;
  CButton m_check;
  int m_continueCalls = 0;
  int m_endAfterInit = 0;        // non-zero: OnInitDialog ends the dialog with it
  bool m_swallowEscape = false;  // PreTranslateMessage keeps Escape from the dialog manager
  // Starts as TRUE so that the test for a disabled owner fails if OnInitDialog never looks at the
  // owner.
  BOOL m_ownerEnabledInside = TRUE;
  CWnd* m_owner = nullptr;
  std::vector<BYTE> m_keys;  // typed once the dialog is up (its first timer tick)

 protected:
  // An id that the template lacks makes the binding fail, and the dialog then ends with -1.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, 1101, m_edit);
    DDX_Control(pDX, 1102, m_check);
  }
  BOOL OnInitDialog() override {
    // The base call comes first because it runs the data exchange that binds m_edit and m_check.
    CDialog::OnInitDialog();
    g_log.push_back("init");
    if (m_owner) m_ownerEnabledInside = m_owner->IsWindowEnabled();
    // Ends the dialog before the modal loop starts; the timers set below go with the window.
    if (m_endAfterInit) EndDialog(m_endAfterInit);
    SetTimer(1, 10, nullptr);
    SetTimer(2, 60000, nullptr);  // a guard: a test that goes wrong ends instead of hanging
    // TRUE lets the dialog manager give the focus to the first tab stop, the edit control, where
    // the key sequences begin.
    return TRUE;
  }
  afx_msg void OnTimer(UINT_PTR id) {
    // Makes both timers one-shot; without it, timer 1 would type the keys again every 10 ms.
    KillTimer(id);
    if (id == 2) EndDialog(-2);
    for (BYTE vk : m_keys) {
      VpInjectKey(vk, 0, TRUE);
      VpInjectKey(vk, 0, FALSE);
    }
  }
  // Only counts; the base still decides whether the loop goes on.
  BOOL ContinueModal() override {
    ++m_continueCalls;
    return CDialog::ContinueModal();
  }
  // TRUE consumes the message before the dialog manager can turn Escape into IDCANCEL. Only the
  // key-down is held back.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (m_swallowEscape && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
      g_log.push_back("escape swallowed");
      return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
  }
  void OnOK() override {
    // Logged before the base call ends the dialog: "ok 1" means that the box was checked, "ok 0"
    // that it was not.
    g_log.push_back("ok " + std::to_string(m_check.GetCheck()));
    CDialog::OnOK();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

class MfcDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is switched before a dialog sets its timers, so their waits of 10 ms and 60
    // seconds pass in virtual time.
    VpUseVirtualClock(1000);
    ShowCursor(FALSE);
    HMODULE app = GetModuleHandleA(nullptr);
    VpAddResource(app, RT_DIALOG, MAKEINTRESOURCEA(kTemplate), kDialog.Get(), kDialog.Size());
    VpAddResource(app, RT_DIALOG, MAKEINTRESOURCEA(kTemplateWithMissingControl), kBroken.Get(), kBroken.Size());
    g_log.clear();
  }
  void TearDown() override {
    // Drops the temporary CWnd wrappers before the count; a dialog or owner that a test did not
    // destroy makes the count fail.
    CWnd::DeleteTempMap();
    EXPECT_EQ(VpLiveWindowCount(), 0);
    ShowCursor(TRUE);
    VpUseRealClock();
  }
  static void Key(BYTE vk) {
    VpInjectKey(vk, 0, TRUE);
    VpInjectKey(vk, 0, FALSE);
  }
};

TEST_F(MfcDialogTest, ModalDialogBindsItsControlsAndEndsWithOk) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
  TestDialog dialog(kTemplate, &owner);
  dialog.m_owner = &owner;
  // The edit has the focus: a space is typed; Tab to OK, Tab to the check box, Space checks it,
  // Enter on a check box presses the default button, OK.
  dialog.m_keys = {VK_SPACE, VK_TAB, VK_TAB, VK_SPACE, VK_RETURN};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(g_log, (std::vector<std::string>{"init", "ok 1"}));
  EXPECT_FALSE(dialog.m_ownerEnabledInside);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_GT(dialog.m_continueCalls, 0) << "asked after each message";
  EXPECT_EQ(dialog.m_edit.m_hWnd, nullptr) << "released with the dialog";
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  owner.DestroyWindow();
}

TEST_F(MfcDialogTest, EscapeCancelsUnlessTheDialogTakesItFirst) {
  TestDialog plain;
  plain.m_keys = {VK_ESCAPE};
  EXPECT_EQ(plain.DoModal(), IDCANCEL);

  TestDialog swallowing;
  swallowing.m_swallowEscape = true;
  // The swallowed Escape leaves the dialog up, so Enter still reaches the default button, with the
  // box unchecked.
  swallowing.m_keys = {VK_ESCAPE, VK_RETURN};
  EXPECT_EQ(swallowing.DoModal(), IDOK);
  EXPECT_EQ(g_log, (std::vector<std::string>{"init", "init", "escape swallowed", "ok 0"}));
}

TEST_F(MfcDialogTest, FailuresEndTheDialogWithMinusOneAndLeaveNoWindow) {
  TestDialog missingTemplate(999);
  EXPECT_EQ(missingTemplate.DoModal(), -1);
  TestDialog missingControl(kTemplateWithMissingControl);  // no control 1102 to bind
  EXPECT_EQ(missingControl.DoModal(), -1);
  EXPECT_EQ(missingControl.m_hWnd, nullptr);
  TestDialog endsAtOnce;
  endsAtOnce.m_endAfterInit = 5;
  EXPECT_EQ(endsAtOnce.DoModal(), 5);
  EXPECT_EQ(endsAtOnce.m_continueCalls, 0) << "no loop ran";
}

TEST_F(MfcDialogTest, ModelessDialogAndTheControlWrappers) {
  TestDialog dialog;
  // Create returns with the dialog up and no modal loop, so the calls below act on its controls
  // directly and the test has to destroy it.
  ASSERT_TRUE(dialog.Create(kTemplate));
  dialog.m_edit.LimitText(5);
  EXPECT_EQ(dialog.m_edit.GetLimitText(), 5u);
  // The limit of 5 cuts the seven characters to the first five.
  dialog.m_edit.ReplaceSel("abcdefg");
  char text[16];
  dialog.m_edit.GetWindowText(text, sizeof text);
  EXPECT_STREQ(text, "abcde");
  dialog.m_edit.SetSel(1, 3);
  int start = 0, end = 0;
  dialog.m_edit.GetSel(start, end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  dialog.m_check.SetCheck(BST_CHECKED);
  EXPECT_EQ(dialog.m_check.GetCheck(), BST_CHECKED);
  EXPECT_TRUE(dialog.m_check.IsKindOf(RUNTIME_CLASS(CButton)));
  // The low word carries the id of the default button, the high word the flag that there is one.
  EXPECT_EQ(dialog.GetDefID(), static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));

  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 80, 100), &dialog, 7));
  combo.AddString("one");
  combo.AddString("two");
  EXPECT_EQ(combo.GetCount(), 2);
  combo.SetCurSel(1);
  char item[8] = {};
  combo.GetLBText(combo.GetCurSel(), item);
  EXPECT_STREQ(item, "two");

  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(90, 0, 106, 20), &dialog, 8));
  spin.SetRange32(-10, 10);
  spin.SetPos32(20);
  EXPECT_EQ(spin.GetPos32(), 10) << "clamped to the range";

  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 40, 100, 80), &dialog, 9));
  tabs.InsertItem(0, "A");
  tabs.InsertItem(1, "B");
  EXPECT_EQ(tabs.GetItemCount(), 2);
  tabs.SetCurSel(1);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  dialog.DestroyWindow();
  EXPECT_EQ(combo.m_hWnd, nullptr) << "children go with the dialog";
}

TEST_F(MfcDialogTest, MessageBoxesAnswerTheKeyboard) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
  // A box with OK alone answers IDOK to Escape as well, having no Cancel button. MB_DEFBUTTON2
  // makes Enter press the second button, and Yes and No answer to their letters.
  const struct {
    UINT type;
    BYTE key;
    int answer;
  } cases[] = {
      {MB_OK, VK_RETURN, IDOK},
      {MB_OK, VK_ESCAPE, IDOK},
      {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL},
      {MB_YESNO, 'N', IDNO},
      {MB_YESNO | MB_SYSTEMMODAL | MB_ICONINFORMATION, 'Y', IDYES},
  };
  for (const auto& c : cases) {
    // The key goes in first because MessageBox does not return until it is answered; the loop of
    // the box then picks the key up.
    Key(c.key);
    EXPECT_EQ(owner.MessageBox("\xCA\xE4\xC8\xEB\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3", "\xCC\xE1\xCA\xBE", c.type),
              c.answer)
        << std::hex << c.type;
    EXPECT_TRUE(owner.IsWindowEnabled());
  }
  owner.DestroyWindow();
}

}  // namespace
