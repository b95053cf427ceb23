// The lock command and the unlock dialog through the real plug-in on every platform, in real time:
// the host's resources are in this process, a stand-in bus answers "_GetLoginInfo" with the stored
// password, and a window-less timer plays the user, one step each time its condition holds. Keys
// are posted to the focus window, as the system posts a keyboard's, so they pass through the
// dialog's own loop. Every wait is bounded by a number of timer ticks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/host_platform.h"
#include "support/plugin_harness.h"

namespace {

using testing_support::PluginHarness;

constexpr int kLoginPasswordOffset = 17;
constexpr int kLoginRecordSize = 2844;
constexpr UINT kTickMs = 10;
constexpr int kTickBudget = 3000;  // thirty seconds and more for the whole story

const std::string kCaption = "\xC6\xC1\xC4\xBB\xCB\xF8\xB6\xA8";                        // "屏幕锁定"
const std::string kPrompt = "\xCA\xE4\xC8\xEB\xBD\xE2\xC6\xC1\xC3\xDC\xC2\xEB";         // "输入解屏密码"
const std::string kNotice = "\xCC\xE1\xCA\xBE";                                         // "提示"
const std::string kWrongPassword = "\xCA\xE4\xC8\xEB\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3";  // "输入密码错误"

constexpr int kPasswordId = 1101;
constexpr int kOkId = 1102;

// A step of the user: it runs once its condition holds.
struct Step {
  std::function<bool()> ready;
  std::function<void()> act;
};

class LockStoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.loaded());
    ASSERT_TRUE(host::ProvideHostResources(GetModuleHandleA(nullptr)));
    current_ = this;
    auto transfer = reinterpret_cast<VpDataTransferProc>(
        reinterpret_cast<void*>(GetProcAddress(harness_.module(), "DoDataTransfer")));
    CParamList params(10);
    params.Add("_TestBus");
    params.AddLong(reinterpret_cast<long>(&LockStoryTest::Bus));
    params.AddLong(reinterpret_cast<long>(&LockStoryTest::Bus));
    params.Add("1");
    char result[VEILPANE_BUS_RESULT_SIZE] = {};
    ASSERT_EQ(transfer("_Veilpane", VEILPANE_CREATE_DLL_LINK, &params, result, 0, nullptr, 0), 1);
  }

  void TearDown() override { current_ = nullptr; }

  // Sends the lock command while the timer plays the steps; its result.
  int LockWith(std::vector<Step> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    ticks_ = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, &LockStoryTest::Tick);
    EXPECT_NE(timer, 0u);
    const int result = harness_.Send("_Veilpane");
    KillTimer(nullptr, timer);
    EXPECT_EQ(next_, steps_.size()) << "the dialog closed before step " << next_ << " of " << steps_.size();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    return result;
  }

  // The visible window of this thread with that title, or null.
  struct Search {
    const std::string* title;
    HWND found;
  };
  static BOOL CALLBACK Match(HWND w, LPARAM p) {
    auto* search = reinterpret_cast<Search*>(p);
    char text[64] = {};
    GetWindowTextA(w, text, sizeof text);
    if (!IsWindowVisible(w) || *search->title != text) return TRUE;
    search->found = w;
    return FALSE;
  }
  static HWND Titled(const std::string& title) {
    Search search{&title, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &LockStoryTest::Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  static HWND Dialog() { return Titled(kCaption); }
  static HWND MessageBoxWindow() { return Titled(kNotice); }
  static bool FocusIn(int id) {
    HWND dialog = Dialog();
    return dialog && !MessageBoxWindow() && GetFocus() == GetDlgItem(dialog, id);
  }

  static void Post(UINT message, WPARAM wParam) { PostMessageA(GetFocus(), message, wParam, 1); }
  static void Key(UINT vk) {
    Post(WM_KEYDOWN, vk);
    PostMessageA(GetFocus(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
  }
  static void Type(const std::string& text) {
    for (unsigned char c : text) Post(WM_CHAR, c);
  }

  // Types the password into the box and presses Enter twice: the box passes the focus to OK, OK
  // checks.
  static std::vector<Step> Enter(const std::string& password) {
    return {{[] { return FocusIn(kPasswordId); },
             [password] {
               SetDlgItemTextA(Dialog(), kPasswordId, "");
               Type(password);
               Key(VK_RETURN);
             }},
            {[] { return FocusIn(kOkId); }, [] { Key(VK_RETURN); }}};
  }

  int CountOf(const std::string& command) const {
    int n = 0;
    for (const auto& c : harness_.calls) n += c.command == command ? 1 : 0;
    return n;
  }

  PluginHarness harness_;
  std::string stored_ = "Quill7-Harbor";

 private:
  static int WINAPI Bus(const char* module, const char* command, CParamList* list, char* result, DWORD extra,
                        char* error, int errorLength) {
    LockStoryTest* self = current_;
    if (!self) return 0;
    self->harness_.DoDataTransfer(module, command, list, result, extra, error, errorLength);
    if (std::strcmp(command, VEILPANE_GLOBAL_GET_LOGIN_INFO) != 0) return 1;
    if (!list || !list->GetAt(0)) return 0;
    char* record = reinterpret_cast<char*>(std::atol(list->GetAt(0)));
    if (self->stored_.size() + 1 > static_cast<size_t>(kLoginRecordSize - kLoginPasswordOffset)) return 0;
    std::memcpy(record + kLoginPasswordOffset, self->stored_.c_str(), self->stored_.size() + 1);
    return 1;
  }

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    LockStoryTest* self = current_;
    if (!self) return;
    if (++self->ticks_ > kTickBudget) {
      if (self->ticks_ == kTickBudget + 1) ADD_FAILURE() << "step " << self->next_ << " never became ready";
      PostQuitMessage(0);  // ends the modal loops
      return;
    }
    if (self->next_ < self->steps_.size() && self->steps_[self->next_].ready()) self->steps_[self->next_++].act();
  }

  static inline LockStoryTest* current_ = nullptr;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int ticks_ = 0;
};

TEST_F(LockStoryTest, TopmostDialogWithTheFocusInThePasswordBox) {
  std::string prompt;
  LONG exStyle = 0;
  std::vector<Step> steps = {{[] { return FocusIn(kPasswordId); },
                              [&] {
                                char text[64] = {};
                                GetDlgItemTextA(Dialog(), 1104, text, sizeof text);
                                prompt = text;
                                exStyle = GetWindowLongA(Dialog(), GWL_EXSTYLE);
                              }}};
  for (Step& s : Enter(stored_)) steps.push_back(std::move(s));
  EXPECT_EQ(LockWith(std::move(steps)), 1);
  EXPECT_EQ(prompt, kPrompt);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_EQ(Dialog(), nullptr) << "the dialog is gone";
}

TEST_F(LockStoryTest, WrongPasswordShowsTheMessageBoxThenTheRightOneUnlocksOnce) {
  std::vector<Step> steps = Enter("Quill7-harbor");
  steps.push_back({[] { return MessageBoxWindow() != nullptr; },
                   [&] {
                     EXPECT_EQ(CountOf(VEILPANE_GLOBAL_GET_LOGIN_INFO), 1);
                     EXPECT_EQ(CountOf(VEILPANE_FRAME_UNLOCKED), 0);
                     Key(VK_RETURN);  // the box's OK
                   }});
  for (Step& s : Enter(stored_)) steps.push_back(std::move(s));
  EXPECT_EQ(LockWith(std::move(steps)), 1);
  EXPECT_EQ(CountOf(VEILPANE_GLOBAL_GET_LOGIN_INFO), 2);
  EXPECT_EQ(CountOf(VEILPANE_FRAME_UNLOCKED), 1);
  EXPECT_EQ(MessageBoxWindow(), nullptr);
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(LockStoryTest, EscapeClosesWithoutUnlockingAndTheNextLockOpensAgain) {
  EXPECT_EQ(LockWith({{[] { return FocusIn(kPasswordId); }, [] { Key(VK_ESCAPE); }}}), 1);
  EXPECT_EQ(CountOf(VEILPANE_GLOBAL_GET_LOGIN_INFO), 0);
  EXPECT_EQ(CountOf(VEILPANE_FRAME_UNLOCKED), 0);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(LockWith(Enter(stored_)), 1);
  EXPECT_EQ(CountOf(VEILPANE_FRAME_UNLOCKED), 1);
}

}  // namespace
