// MessageBoxA: the buttons each type shows, what Enter and Escape answer, and a box that paints and
// then falls idle like any modal dialog. The user acts when the box's loop delivers a message posted
// to the owner before the box opened, or when the owner hears WM_ENTERIDLE.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/test_platform.h"

namespace {

constexpr char kOwnerClass[] = "MessageBoxOwner";
constexpr UINT kAct = WM_APP + 1;  // posted to the owner: the box is up, the user acts

// What the user does at the first idle moment of the box, and what was seen then.
struct Answer {
  std::vector<BYTE> keys;  // pressed and released in turn
  bool byIdle = false;     // at the first WM_ENTERIDLE rather than at the posted message
  HWND box = nullptr;
  int idleCalls = 0;
  bool paintedAtIdle = false;
  std::vector<std::string> texts;  // the window texts of the box's children
  std::vector<int> buttons;        // the ids of its visible buttons, in the order of kButtonIds
} g_answer;

constexpr int kButtonIds[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO};

BOOL CALLBACK CollectText(HWND child, LPARAM) {
  char text[64] = {};
  GetWindowTextA(child, text, sizeof text);
  g_answer.texts.push_back(text);
  return TRUE;
}

BOOL CALLBACK FindBox(HWND hwnd, LPARAM) {
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
  g_answer.box = hwnd;
  return FALSE;
}

// Looks at the box, then presses the keys.
void Act() {
  EnumChildWindows(g_answer.box, CollectText, 0);
  for (int id : kButtonIds)
    if (HWND b = GetDlgItem(g_answer.box, id); b && IsWindowVisible(b)) g_answer.buttons.push_back(id);
  for (BYTE vk : g_answer.keys) {
    test_platform::Key(vk, true);
    test_platform::Key(vk, false);
  }
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kAct) {
    EnumThreadWindows(GetCurrentThreadId(), FindBox, 0);
    if (g_answer.box) Act();
    return 0;
  }
  if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && g_answer.idleCalls++ == 0 && g_answer.byIdle) {
    g_answer.box = reinterpret_cast<HWND>(lParam);
    RECT update;
    g_answer.paintedAtIdle = IsWindowVisible(g_answer.box) && !GetUpdateRect(g_answer.box, &update, FALSE);
    Act();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.emplace(1000);
    g_answer = Answer{};
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = kOwnerClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    owner_ = CreateWindowExA(0, kOwnerClass, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(owner_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    EXPECT_EQ(test_platform::LiveWindows(), 0);
    UnregisterClassA(kOwnerClass, nullptr);
    clock_.reset();
  }

  int Ask(UINT type, std::vector<BYTE> keys, bool byIdle = false) {
    g_answer = Answer{};
    g_answer.keys = std::move(keys);
    g_answer.byIdle = byIdle;
    if (!byIdle) PostMessageA(owner_, kAct, 0, 0);
    const int result = MessageBoxA(owner_, "text", "caption", type);
    MSG msg;  // keys the box left unread go to the owner, not to the next box
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return result;
  }

  HWND owner_ = nullptr;
  std::optional<test_platform::TestClock> clock_;
};

TEST_F(MessageBoxTest, BoxesWithAndWithoutAnIconPaintThenFallIdle) {
  // WM_ENTERIDLE goes to the owner of a modal dialog box that falls idle, a message box included.
  SKIP_KNOWN_WINE_DIFFERENCE("Wine 8's MessageBoxA sends its owner no WM_ENTERIDLE");
  for (UINT icon : {0u, static_cast<UINT>(MB_ICONINFORMATION)}) {
    SCOPED_TRACE(icon);
    EXPECT_EQ(Ask(MB_OK | icon, {VK_RETURN}, true), IDOK);
    EXPECT_EQ(g_answer.idleCalls, 1);
    EXPECT_TRUE(g_answer.paintedAtIdle);
    EXPECT_NE(std::find(g_answer.texts.begin(), g_answer.texts.end(), "text"), g_answer.texts.end());
    EXPECT_TRUE(IsWindowEnabled(owner_)) << "the owner is enabled again";
    EXPECT_FALSE(IsWindow(g_answer.box));
  }
}

TEST_F(MessageBoxTest, TheBoxShowsItsTextAndGivesTheOwnerBackWhenAnswered) {
  for (UINT icon : {0u, static_cast<UINT>(MB_ICONINFORMATION)}) {
    SCOPED_TRACE(icon);
    EXPECT_EQ(Ask(MB_OK | icon, {VK_RETURN}), IDOK);
    ASSERT_NE(g_answer.box, nullptr);
    EXPECT_NE(std::find(g_answer.texts.begin(), g_answer.texts.end(), "text"), g_answer.texts.end());
    EXPECT_TRUE(IsWindowEnabled(owner_)) << "the owner is enabled again";
    EXPECT_FALSE(IsWindow(g_answer.box));
  }
}

TEST_F(MessageBoxTest, EscapeInABoxWithOkAloneAnswersOk) {
  // "If an MB_OK button is displayed and the user presses ESC, the return value will be IDOK."
  SKIP_KNOWN_WINE_DIFFERENCE("Wine 8 answers IDCANCEL to Escape in an MB_OK box");
  EXPECT_EQ(Ask(MB_OK, {VK_ESCAPE}), IDOK);
}

TEST_F(MessageBoxTest, EnterChoosesTheDefaultButtonAndEscapeCancels) {
  struct Case {
    UINT type;
    std::vector<BYTE> keys;
    int result;
  };
  // Escape answers IDCANCEL where there is a Cancel button; the boxes without one are the tests
  // above and below.
  const Case cases[] = {
      {MB_OK, {VK_RETURN}, IDOK},
      {MB_OKCANCEL, {VK_RETURN}, IDOK},
      {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
      {MB_YESNO, {VK_RETURN}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDCANCEL},
      {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_RETRYCANCEL, {VK_RETURN}, IDRETRY},
      {MB_RETRYCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {VK_RETURN}, IDRETRY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << std::hex << c.type << " keys " << c.keys.size());
    EXPECT_EQ(Ask(c.type, c.keys), c.result);
  }
}

TEST_F(MessageBoxTest, EscapeDoesNothingInABoxWithoutCancelOrOk) {
  // "If the message box has no Cancel button, pressing ESC will no effect - unless an MB_OK button
  // is present." The Enter after it answers.
  SKIP_KNOWN_WINE_DIFFERENCE("Wine 8 answers IDCANCEL to Escape in a box without a Cancel button");
  EXPECT_EQ(Ask(MB_YESNO, {VK_ESCAPE, VK_RETURN}), IDYES);
  EXPECT_EQ(Ask(MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {VK_ESCAPE, VK_RETURN}), IDIGNORE);
}

TEST_F(MessageBoxTest, EachTypeShowsItsButtons) {
  struct Case {
    UINT type;
    std::vector<int> buttons;  // in the order of kButtonIds; the first of the type's is the default
    int first;
  };
  const Case cases[] = {
      {MB_OK, {IDOK}, IDOK},
      {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT},
      {MB_YESNOCANCEL, {IDCANCEL, IDYES, IDNO}, IDYES},
      {MB_YESNO, {IDYES, IDNO}, IDYES},
      {MB_RETRYCANCEL, {IDCANCEL, IDRETRY}, IDRETRY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(Ask(c.type, {VK_RETURN}), c.first);
    EXPECT_EQ(g_answer.buttons, c.buttons);
  }
}

}  // namespace
