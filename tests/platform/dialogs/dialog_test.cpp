// Dialogs from templates: creation in dialog units, the modal loop and its owner, the dialog
// keyboard, the default procedure, and templates and bitmaps found as resources.
#include <gtest/gtest.h>
#include <vpplatform.h>
#include <vpdialogtemplate.h>

#include <string>
#include <vector>

namespace {

constexpr char kItemClass[] = "DialogTestItem";

std::vector<std::string> g_log;

LRESULT CALLBACK ItemProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETFOCUS && GetDlgCtrlID(hwnd)) g_log.push_back("focus " + std::to_string(GetDlgCtrlID(hwnd)));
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
      if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VpUseVirtualClock(5000);
    WNDCLASSA wc{};
    wc.lpfnWndProc = ItemProc;
    wc.lpszClassName = kItemClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    g_log.clear();
  }
  void TearDown() override {
    EXPECT_EQ(VpLiveWindowCount(), 0);
    UnregisterClassA(kItemClass, nullptr);
    VpUseRealClock();
  }

  static void Key(BYTE vk, bool shift = false) {
    if (shift) VpInjectKey(VK_SHIFT, 0, TRUE);
    VpInjectKey(vk, 0, TRUE);
    VpInjectKey(vk, 0, FALSE);
    if (shift) VpInjectKey(VK_SHIFT, 0, FALSE);
  }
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
  HWND owner = CreateWindowExA(0, kItemClass, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                               nullptr);
  DialogRun run;
  run.owner = owner;
  Key(VK_TAB);        // one -> three (two is disabled)
  Key(VK_TAB);        // three -> one (four is no tab stop)
  Key(VK_TAB, true);  // one -> three, backwards
  Key(VK_ESCAPE);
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

TEST_F(DialogTest, EndDialogDuringInitEndsTheDialogBeforeItIsShownOrFocused) {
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
  HWND dialog = CreateDialogIndirectParamA(nullptr, kTemplate.Get(), nullptr, &Proc, reinterpret_cast<LPARAM>(&run));
  ShowWindow(dialog, SW_SHOW);
  MSG msg{};
  msg.hwnd = GetDlgItem(dialog, 11);
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), 0) << "no default push button";
  SendMessageA(dialog, DM_SETDEFID, 14, 0);
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(14, DC_HASDEFID));
  EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_EQ(run.commands, (std::vector<std::string>{"1", "14", "2"}));
  MSG outside{};
  outside.hwnd = nullptr;
  outside.message = WM_KEYDOWN;
  EXPECT_FALSE(IsDialogMessageA(dialog, &outside)) << "not the dialog's message";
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

TEST_F(DialogTest, TemplatesAndBitmapsComeFromAModulesResources) {
  HMODULE self = GetModuleHandleA(nullptr);
  ASSERT_TRUE(VpAddResource(self, RT_DIALOG, MAKEINTRESOURCEA(147), kTemplate.Get(), kTemplate.Size()));
  DialogRun run;
  Key(VK_RETURN);
  EXPECT_EQ(DialogBoxParamA(self, MAKEINTRESOURCEA(147), nullptr, &Proc, reinterpret_cast<LPARAM>(&run)), IDOK);
  EXPECT_EQ(DialogBoxParamA(self, MAKEINTRESOURCEA(148), nullptr, &Proc, 0), -1) << "no such template";
  EXPECT_EQ(FindResourceA(self, MAKEINTRESOURCEA(147), RT_BITMAP), nullptr) << "the type matters";

  // A 1 x 1 24-bit BMP, blue.
  static const unsigned char bmp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40,   0, 0, 0, 1, 0,
                                      0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,    0, 0, 0, 0, 0,
                                      0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0xFF, 0, 0, 0};
  ASSERT_TRUE(VpAddResource(self, RT_BITMAP, MAKEINTRESOURCEA(232), bmp, sizeof bmp));
  HBITMAP bitmap = LoadBitmapA(self, MAKEINTRESOURCEA(232));
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(LoadBitmapA(self, MAKEINTRESOURCEA(233)), nullptr);
  EXPECT_EQ(MulDiv(7, 3, 2), 11) << "rounded half away from zero";
  EXPECT_EQ(MulDiv(-7, 3, 2), -11);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

}  // namespace
