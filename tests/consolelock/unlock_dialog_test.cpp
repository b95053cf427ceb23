// The unlock dialog through the real plug-in: the keyboard model, the password check against the
// login record, the wrong-password message box, the on-screen keyboard call, its controls and
// its look.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "consolelock/unlock_fixture.h"

namespace {

using unlock_testing::kLoginPasswordOffset;
using unlock_testing::kLoginRecordSize;

using unlock_testing::kNotice;
using unlock_testing::kPrompt;
using unlock_testing::kWrongPassword;

// Tests queue all their steps before calling Lock(), because Lock() returns only once the dialog
// has gone. An ASSERT that fails inside a step leaves only that lambda, so the steps behind it
// still run and can end the dialog.
class UnlockDialogTest : public unlock_testing::UnlockTest {
 protected:
  // Steps that close the wrong-password message box after checking it, then end the dialog.
  void ThenRefusalAndEscape() {
    // Two steps are needed: an injected key takes effect only after the step has returned, so
    // whether Enter closed the box can be checked no earlier than the next idle moment.
    Then([this] {
      const HWND box = MessageBoxWindow();
      ASSERT_NE(box, nullptr) << "no message box";
      // The message box keeps its text in the static control with id 0xFFFF.
      EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), kWrongPassword);
      EXPECT_EQ(GetWindow(box, GW_OWNER), Dialog());
      Key(VK_RETURN);
    });
    Then([] {
      EXPECT_EQ(MessageBoxWindow(), nullptr);
      Key(VK_ESCAPE);
    });
  }

  // Judged by the recorded calls alone, so a test that locks several times must clear
  // harness_.calls in between, or an earlier unlock would count for a later run.
  bool Unlocked() const { return !CallsTo("_UnVeilpane").empty(); }
};

TEST_F(UnlockDialogTest, EnterInThePasswordBoxMovesToOkAndASecondEnterChecks) {
  Then([] { EXPECT_EQ(GetFocus(), Password()) << "the password box has the focus at first"; });
  ThenType("secret");
  Then([] { Key(VK_RETURN); });
  Then([this] {
    EXPECT_EQ(GetFocus(), OkButton());
    EXPECT_TRUE(harness_.calls.empty()) << "the first Enter checks nothing";
    Key(VK_RETURN);
  });
  EXPECT_EQ(Lock(), 1);
  EXPECT_EQ(CallsTo("_GetLoginInfo").size(), 1u);
  EXPECT_TRUE(Unlocked());
}

TEST_F(UnlockDialogTest, ClickingOkChecksToo) {
  ThenType("secret");
  Then([] {
    // GetWindowRect gives screen coordinates, and the injected mouse position is built from them:
    // the middle of the button.
    RECT r;
    GetWindowRect(OkButton(), &r);
    VpInjectMouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    VpInjectMouseButton(VK_LBUTTON, TRUE);
    VpInjectMouseButton(VK_LBUTTON, FALSE);
  });
  EXPECT_EQ(Lock(), 1);
  EXPECT_TRUE(Unlocked());
}

TEST_F(UnlockDialogTest, WrongPasswordShowsTheMessageBoxAndKeepsTheText) {
  ThenType("wrong");
  ThenConfirm();
  Then([this] {
    const HWND box = MessageBoxWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box), kNotice);
    EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), kWrongPassword);
    EXPECT_EQ(GetWindow(box, GW_OWNER), Dialog());
    EXPECT_TRUE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) << "system modal";
    // The record lives in the dialog; the password in it is wiped once it has been compared.
    ASSERT_NE(lastRecord_, nullptr);
    // This has to be read while the box is still open, because lastRecord_ points into the dialog.
    // The check covers all 2844 bytes, including the 17 ahead of the password.
    EXPECT_TRUE(std::all_of(lastRecord_, lastRecord_ + kLoginRecordSize, [](char c) { return c == 0; }));
    Key(VK_RETURN);
  });
  Then([] {
    EXPECT_EQ(MessageBoxWindow(), nullptr);
    EXPECT_EQ(GetFocus(), Password());
    EXPECT_EQ(TextOf(Password()), "wrong");
  });
  // Attempts are not limited: the right one still unlocks.
  Then([] { SetWindowTextA(Password(), "secret"); });
  // Works as it does for a first attempt because the focus is back in the password box: one Enter
  // moves to OK, the next one checks.
  ThenConfirm();
  EXPECT_EQ(Lock(), 1);
  EXPECT_EQ(CallsTo("_GetLoginInfo").size(), 2u);
  EXPECT_EQ(CallsTo("_UnVeilpane").size(), 1u);
}

TEST_F(UnlockDialogTest, TheWholeTypedTextMustEqualTheWholeStoredPassword) {
  // pMax is what fits with its terminator: 2844 bytes of record, less 17 ahead of the password,
  // less 1 for the NUL, gives 2826. p2000 ends in a different character so that a comparison that
  // stops early is caught by the last position.
  const std::string p100(100, 'q'), p2000 = std::string(1999, 'w') + "!", pMax(2826, 'm');
  const struct {
    const char* name;
    std::string typed;
    std::string stored;
    bool unlocks;
  } cases[] = {
      {"equal", "secret", "secret", true},
      {"letter case differs", "Secret", "secret", false},
      {"typed is a prefix", "secre", "secret", false},
      {"stored is a prefix", "secrets", "secret", false},
      {"an empty stored password matches nothing", "", "", false},
      {"empty typed", "", "secret", false},
      {"empty stored", "secret", "", false},
      {"GBK equal", "\xC3\xDC\xC2\xEB", "\xC3\xDC\xC2\xEB", true},
      {"100 equal", p100, p100, true},
      {"100, last differs", p100.substr(0, 99) + "r", p100, false},
      {"2000 equal", p2000, p2000, true},
      {"2000, last differs", p2000.substr(0, 1999) + "?", p2000, false},
      {"63 of 100 typed", p100.substr(0, 63), p100, false},
      {"63 typed, 64 stored", p100.substr(0, 63), p100.substr(0, 64), false},
      {"the longest the record holds", pMax, pMax, true},
  };
  // One fixture serves all the cases, so each pass clears the calls and sets its own stored
  // password. The step may capture c by reference because Lock() runs it before the pass ends.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    harness_.calls.clear();
    stored_ = c.stored;
    Then([&c] {
      ASSERT_EQ(SetWindowTextA(Password(), c.typed.c_str()), TRUE);
      // Reading the text back shows that the box holds all of it, up to 2826 characters, so a
      // refusal cannot come from a shortened input.
      ASSERT_EQ(TextOf(Password()), c.typed);
      // With the focus already on OK, a single Enter checks.
      SetFocus(OkButton());
      Key(VK_RETURN);
    });
    // Only a refusal leaves the dialog open. Queued for an unlocking case, these steps would be
    // left over when the command returns, and Lock() reports that as a failure.
    if (!c.unlocks) ThenRefusalAndEscape();
    EXPECT_EQ(Lock(), 1);
    EXPECT_EQ(CallsTo("_GetLoginInfo").size(), 1u);
    EXPECT_EQ(Unlocked(), c.unlocks);
  }
}

TEST_F(UnlockDialogTest, NoPasswordIsReadWithoutAnEndInsideTheRecord) {
  storedTerminated_ = false;  // 'x' to the record's last byte
  // 2844 - 17 = 2827 characters, one more than the longest password that still has its terminator.
  // The typed text equals every byte up to the record's end, so only the missing NUL can cause the
  // refusal.
  const std::string typed(kLoginRecordSize - kLoginPasswordOffset, 'x');
  Then([&typed] {
    SetWindowTextA(Password(), typed.c_str());
    SetFocus(OkButton());
    Key(VK_RETURN);
  });
  ThenRefusalAndEscape();
  EXPECT_EQ(Lock(), 1);
  EXPECT_FALSE(Unlocked());
}

TEST_F(UnlockDialogTest, ALoginRecordThatIsNotDeliveredNeverUnlocks) {
  // The record holds the typed password whatever the answer: only the answer may be trusted.
  const struct {
    const char* name;
    int answer;
    bool throws;
    bool noMemory;
  } cases[] = {
      {"refused", 0, false, false},
      {"the bus throws", 1, true, false},
      {"no memory for the request", 1, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    harness_.calls.clear();
    // With answer 0 the bus still copies "secret" into the record before it returns, so a check
    // that looked at the record alone would unlock.
    loginAnswer_ = c.answer;
    loginThrows_ = c.throws;
    Then([&c] {
      SetWindowTextA(Password(), "secret");
      SetFocus(OkButton());
      // Armed only now, right before Enter, so that building the dialog is not what fails.
      if (c.noMemory) VpFailGlobalAlloc(0, 1);
      Key(VK_RETURN);
    });
    ThenRefusalAndEscape();
    EXPECT_EQ(Lock(), 1);
    // Takes the failure setting back before the next case; it belongs to the process, not to the
    // fixture.
    VpFailGlobalAlloc(0, 0);
    EXPECT_FALSE(Unlocked());
  }
}

TEST_F(UnlockDialogTest, KeyboardButtonHandsTheFrameThePasswordBox) {
  Then([] {
    RECT r;
    GetWindowRect(KeyboardButton(), &r);
    VpInjectMouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    VpInjectMouseButton(VK_LBUTTON, TRUE);
    VpInjectMouseButton(VK_LBUTTON, FALSE);
  });
  Then([this] {
    // TakeCalls empties the list as well, so Unlocked() at the end sees only what came after the
    // keyboard request.
    const std::vector<std::string> calls = harness_.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(harness_.calls.size(), 0u);
    const std::string prefix = "_FrameWindow _CallRandomKeyBoard ";
    // rfind with position 0 looks at the start of the string only, which makes it a test for the
    // prefix.
    ASSERT_EQ(calls[0].rfind(prefix, 0), 0u) << calls[0];
    // The address is the password box's object in this process; a keyboard types through it.
    auto* edit = reinterpret_cast<CEdit*>(std::atol(calls[0].c_str() + prefix.size()));
    // Compared before it is used: if the number is not the address of the box's object, the step
    // ends here and nothing is called through the pointer.
    ASSERT_EQ(edit, CWnd::FromHandlePermanent(Password()));
    edit->ReplaceSel("secret");
    EXPECT_EQ(TextOf(Password()), "secret");
    SetFocus(OkButton());
    Key(VK_RETURN);
  });
  EXPECT_EQ(Lock(), 1);
  EXPECT_TRUE(Unlocked());
}

TEST_F(UnlockDialogTest, TopmostDialogOfKitControls) {
  Then([] {
    const HWND dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
    CWnd* dialogObject = CWnd::FromHandlePermanent(dialog);
    ASSERT_NE(dialogObject, nullptr);
    // The name pins the exact class, while IsKindOf below would accept anything derived from
    // CDialog.
    EXPECT_STREQ(dialogObject->GetRuntimeClass()->m_lpszClassName, "CxDialog");
    EXPECT_TRUE(dialogObject->IsKindOf(RUNTIME_CLASS(CDialog)));
    const struct {
      int id;
      const char* kitClass;
      CRuntimeClass* base;
    } controls[] = {
        {host::kUnlockPromptId, "CxStatic", RUNTIME_CLASS(CStatic)},
        {host::kUnlockKeyboardId, "CeqButton", RUNTIME_CLASS(CButton)},
        {host::kUnlockOkId, "CxButton", RUNTIME_CLASS(CButton)},
        {host::kUnlockPasswordId, "CxEdit", RUNTIME_CLASS(CEdit)},
    };
    for (const auto& c : controls) {
      CWnd* control = CWnd::FromHandlePermanent(Item(c.id));
      ASSERT_NE(control, nullptr) << c.kitClass;
      EXPECT_STREQ(control->GetRuntimeClass()->m_lpszClassName, c.kitClass);
      EXPECT_TRUE(control->IsKindOf(c.base)) << c.kitClass;
    }
    // The low four bits of a button's style hold its type, a number rather than separate flags, so
    // they are masked out and compared as a whole.
    EXPECT_EQ(GetWindowLongA(KeyboardButton(), GWL_STYLE) & 0x0F, BS_OWNERDRAW);
    EXPECT_EQ(GetWindowLongA(OkButton(), GWL_STYLE) & 0x0F, BS_OWNERDRAW);
    EXPECT_EQ(TextOf(Prompt()), kPrompt);
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(Lock(), 1);
}

// The picture, for a person to look at: written always, beside the test's log.
TEST_F(UnlockDialogTest, Picture) {
  ThenType("abc");
  Then([this] {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = std::string(info->test_suite_name()) + "." + info->name() + ".png";
    ASSERT_TRUE(VpWriteScreenPng(path.c_str()));
    std::printf("picture written to %s\n", path.c_str());
    HDC screen = GetDC(nullptr);
    // The dialog three times enlarged, for the details.
    RECT d;
    GetWindowRect(Dialog(), &d);
    const int w = d.right - d.left, h = d.bottom - d.top;
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a monochrome
    // bitmap, and the copy would lose its colours.
    HBITMAP enlarged = CreateCompatibleBitmap(screen, 3 * w, 3 * h);
    HGDIOBJ old = SelectObject(memory, enlarged);
    StretchBlt(memory, 0, 0, 3 * w, 3 * h, screen, d.left, d.top, w, h, SRCCOPY);
    // The bitmap has to leave the DC before it is written and deleted; DeleteObject fails on a
    // bitmap that is still selected.
    SelectObject(memory, old);
    DeleteDC(memory);
    // Cutting four characters removes ".png", which gives "UnlockDialogTest.Picture.enlarged.png".
    EXPECT_TRUE(VpWriteBitmapPng(enlarged, (path.substr(0, path.size() - 4) + ".enlarged.png").c_str()));
    DeleteObject(enlarged);
    // The pictogram's outline is dark on the keyboard button's face.
    RECT r;
    GetWindowRect(KeyboardButton(), &r);
    int dark = 0;
    // A COLORREF has red in its low byte, so a pixel counts as dark when its red is below 0x40.
    // GetPixel returns CLR_INVALID outside the clipping area, whose low byte is 0xFF, so such
    // points do not count.
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if ((GetPixel(screen, x, y) & 0xFF) < 0x40) ++dark;
    ReleaseDC(nullptr, screen);
    EXPECT_GT(dark, 20);
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(Lock(), 1);
}

}  // namespace
