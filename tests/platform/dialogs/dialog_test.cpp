// Dialogs from templates: creation in dialog units, the modal loop and its owner, the dialog
// keyboard and the default procedure.
#include <gtest/gtest.h>
#include <windows.h>
#include <vpdialogtemplate.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/test_platform.h"

namespace {

constexpr char kItemClass[] = "DialogTestItem";

std::vector<std::string> g_log;
std::function<void()> g_whenIdle;  // what the user does once the modal loop waits for input

// The items, and the owner of a modal dialog: the modal loop tells its owner with WM_ENTERIDLE
// when its queue is empty, which is when the test's user acts.
LRESULT CALLBACK ItemProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETFOCUS && GetDlgCtrlID(hwnd)) g_log.push_back("focus " + std::to_string(GetDlgCtrlID(hwnd)));
  if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && g_whenIdle) {
    const std::function<void()> act = std::move(g_whenIdle);
    g_whenIdle = nullptr;
    act();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

const VpDialogItem kItems[] = {
    {kItemClass, "one", 11, WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0, 10, 10, 40, 12},
    {kItemClass, "two", 12, WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 0, 10, 30, 40, 12},
    {kItemClass, "three", 13, WS_VISIBLE | WS_TABSTOP, 0, 10, 50, 40, 12},
    {kItemClass, "four", 14, WS_VISIBLE | WS_GROUP, 0, 60, 10, 40, 12},
};

const VpDialog kShape = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER,
                         0,
                         0,
                         0,
                         160,
                         80,
                         "Test",
                         "\xCB\xCE\xCC\xE5",
                         9,
                         4,
                         kItems};
const VpDialogTemplate kTemplate(kShape);

struct DialogRun {
  std::vector<std::string> commands;
  HWND owner = nullptr;
  bool ownerEnabledInside = true;
  HWND initFocus = nullptr;
  LPARAM initParam = 0;
  bool modal = true;  // IDOK and IDCANCEL end a modal dialog; a modeless one only records them
};

INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogRun* run = reinterpret_cast<DialogRun*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      run = reinterpret_cast<DialogRun*>(lParam);
      run->initFocus = reinterpret_cast<HWND>(wParam);
      run->initParam = lParam;
      if (run->owner) run->ownerEnabledInside = IsWindowEnabled(run->owner);
      SetTimer(dialog, 1, 60000, nullptr);  // a guard: a test that goes wrong ends instead of hanging
      return TRUE;
    case WM_TIMER:
      EndDialog(dialog, -2);
      return TRUE;
    case WM_COMMAND:
      run->commands.push_back(std::to_string(LOWORD(wParam)));
      if (run->modal && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.emplace(5000);
    WNDCLASSA wc{};
    wc.lpfnWndProc = ItemProc;
    wc.lpszClassName = kItemClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    g_log.clear();
    g_whenIdle = nullptr;
  }
  void TearDown() override {
    EXPECT_EQ(test_platform::LiveWindows(), 0);
    UnregisterClassA(kItemClass, nullptr);
    clock_.reset();
  }

  static void Key(BYTE vk, bool shift = false) {
    if (shift) test_platform::Key(VK_SHIFT, true);
    test_platform::Key(vk, true);
    test_platform::Key(vk, false);
    if (shift) test_platform::Key(VK_SHIFT, false);
  }

  // A visible top-level window to own a modal dialog.
  static HWND CreateOwner() {
    return CreateWindowExA(0, kItemClass, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                           nullptr);
  }

  std::optional<test_platform::TestClock> clock_;
};

TEST_F(DialogTest, TemplateBecomesADialogWithControlsInDialogUnits) {
  DialogRun run;
  HWND dialog = CreateDialogIndirectParamA(nullptr, kTemplate.Get(), nullptr, &Proc, reinterpret_cast<LPARAM>(&run));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(run.initParam, reinterpret_cast<LPARAM>(&run));
  EXPECT_EQ(run.initFocus, GetDlgItem(dialog, 11)) << "WM_INITDIALOG names the first tab stop";
  char cls[16];
  GetClassNameA(dialog, cls, sizeof cls);
  EXPECT_STREQ(cls, "#32770");
  RECT expected{10, 30, 50, 42};
  ASSERT_TRUE(MapDialogRect(dialog, &expected));
  RECT actual;
  GetWindowRect(GetDlgItem(dialog, 12), &actual);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);
  EXPECT_GT(expected.bottom - expected.top, 12) << "dialog units are not pixels";
  EXPECT_NE(SendMessageA(dialog, WM_GETFONT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 11), WM_GETFONT, 0, 0), 0) << "a plain class keeps no font";
  EXPECT_EQ(GetWindow(dialog, GW_CHILD), GetDlgItem(dialog, 11)) << "controls in template order";
  EXPECT_FALSE(IsWindowVisible(dialog)) << "no WS_VISIBLE in the template";
  DestroyWindow(dialog);
}

TEST_F(DialogTest, ModalLoopDisablesTheOwnerAndEndsWithTheResult) {
  HWND owner = CreateOwner();
  DialogRun run;
  run.owner = owner;
  g_whenIdle = [] {
    Key(VK_TAB);        // one -> three (two is disabled)
    Key(VK_TAB);        // three -> one (four is no tab stop)
    Key(VK_TAB, true);  // one -> three, backwards
    Key(VK_ESCAPE);
  };
  const INT_PTR result =
      DialogBoxIndirectParamA(nullptr, kTemplate.Get(), owner, &Proc, reinterpret_cast<LPARAM>(&run));
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(run.ownerEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(run.commands, std::vector<std::string>{"2"});
  EXPECT_EQ(g_log, (std::vector<std::string>{"focus 11", "focus 13", "focus 11", "focus 13"}));
  DestroyWindow(owner);
}

// EndDialog in WM_INITDIALOG: the dialog is destroyed before it is shown and before any control
// gets the focus, even with WS_VISIBLE in its template, and the modal call returns the result.
INT_PTR CALLBACK EndingProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    EndDialog(dialog, 42);
    return TRUE;
  }
  if (msg == WM_SHOWWINDOW) g_log.push_back("shown");
  return FALSE;
}

TEST_F(DialogTest, EndDialogDuringInitReturnsTheResult) {
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, kTemplate.Get(), nullptr, &EndingProc, 0), 42);
}

TEST_F(DialogTest, EndDialogDuringInitEndsTheDialogBeforeItIsShownOrFocused) {
  // "If your application calls the function while WM_INITDIALOG is being processed, the dialog box
  // is destroyed before it is shown and before the input focus is set."
  SKIP_KNOWN_WINE_DIFFERENCE("Wine 8 focuses the first control, and shows a WS_VISIBLE dialog, first");
  VpDialog shown = kShape;
  shown.style |= WS_VISIBLE;
  const VpDialogTemplate visible(shown);
  for (const VpDialogTemplate* t : {&kTemplate, &visible}) {
    SCOPED_TRACE(t == &visible ? "WS_VISIBLE" : "hidden");
    g_log.clear();
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t->Get(), nullptr, &EndingProc, 0), 42);
    EXPECT_EQ(g_log, std::vector<std::string>{});
  }
}

TEST_F(DialogTest, EnterChoosesTheDefaultIdAndCloseMeansCancel) {
  DialogRun run;
  run.modal = false;
  HWND dialog = CreateDialogIndirectParamA(nullptr, kTemplate.Get(), nullptr, &Proc, reinterpret_cast<LPARAM>(&run));
  ShowWindow(dialog, SW_SHOW);
  MSG msg{};
  msg.hwnd = GetDlgItem(dialog, 11);
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
  CreateWindowExA(0, "BUTTON", "go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 60, 30, 40, 14, dialog,
                  reinterpret_cast<HMENU>(15), nullptr, nullptr);
  SendMessageA(dialog, DM_SETDEFID, 15, 0);
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(15, DC_HASDEFID));
  EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_EQ(run.commands, (std::vector<std::string>{"1", "15"})) << "WM_CLOSE posts the IDCANCEL command";
  MSG posted;
  while (PeekMessageA(&posted, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&posted);
  EXPECT_EQ(run.commands, (std::vector<std::string>{"1", "15", "2"}));
  MSG outside{};
  outside.hwnd = nullptr;
  outside.message = WM_KEYDOWN;
  EXPECT_FALSE(IsDialogMessageA(dialog, &outside)) << "not the dialog's message";
  DestroyWindow(dialog);
}

TEST_F(DialogTest, WithoutADefaultPushButtonThereIsNoDefaultId) {
  // DM_GETDEFID: "If there is no default push button, the return value is zero."
  SKIP_KNOWN_WINE_DIFFERENCE("Wine 8 answers MAKELONG(IDOK, DC_HASDEFID) without a default push button");
  DialogRun run;
  run.modal = false;
  HWND dialog = CreateDialogIndirectParamA(nullptr, kTemplate.Get(), nullptr, &Proc, reinterpret_cast<LPARAM>(&run));
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), 0);
  DestroyWindow(dialog);
}

TEST_F(DialogTest, GroupsAndTabStopsWrapAround) {
  DialogRun run;
  HWND dialog = CreateDialogIndirectParamA(nullptr, kTemplate.Get(), nullptr, &Proc, reinterpret_cast<LPARAM>(&run));
  ShowWindow(dialog, SW_SHOW);
  HWND one = GetDlgItem(dialog, 11), three = GetDlgItem(dialog, 13), four = GetDlgItem(dialog, 14);
  EXPECT_EQ(GetNextDlgTabItem(dialog, three, FALSE), one);
  EXPECT_EQ(GetNextDlgTabItem(dialog, one, TRUE), three);
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), one);
  // One's group is one, two and three (four starts a group); disabled two is passed over.
  EXPECT_EQ(GetNextDlgGroupItem(dialog, one, FALSE), three);
  EXPECT_EQ(GetNextDlgGroupItem(dialog, three, FALSE), one);
  EXPECT_EQ(GetNextDlgGroupItem(dialog, four, FALSE), four) << "alone in its group";
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(three), TRUE);
  EXPECT_EQ(GetFocus(), three);
  SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
  EXPECT_EQ(GetFocus(), one);
  DestroyWindow(dialog);
}

}  // namespace
