// The real plug-in with the host's resources in this process, linked to a stand-in bus that
// records every call and answers "_GetLoginInfo" with a chosen password. The unlock dialog runs in
// the plug-in's nested modal loop; a test drives it with steps, one each time the loop falls idle
// (virtual time, so the clock moves only when a step moves it).
#pragma once

#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/resources.h"
#include "support/virtual_time_harness.h"

namespace unlock_testing {

// The login record as the host's global data module fills it: 2844 bytes, the password at byte 17.
constexpr int kLoginRecordSize = 2844;
constexpr int kLoginPasswordOffset = 17;

// GBK texts the dialog shows.
inline const std::string kPrompt = "\xCA\xE4\xC8\xEB\xBD\xE2\xC6\xC1\xC3\xDC\xC2\xEB";         // "输入解屏密码"
inline const std::string kWrongPassword = "\xCA\xE4\xC8\xEB\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3";  // "输入密码错误"
inline const std::string kNotice = "\xCC\xE1\xCA\xBE";                                         // "提示"
inline const std::string kCaption = "\xC6\xC1\xC4\xBB\xCB\xF8\xB6\xA8";                        // "屏幕锁定"

struct LiveCounts {
  LONG windows, gdi, timers, hooks;
  static LiveCounts Now() {
    return {VpLiveWindowCount(), VpLiveGdiObjectCount(0), VpLiveTimerCount(), VpLiveHookCount()};
  }
  bool operator==(const LiveCounts&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const LiveCounts& c) {
  return os << "windows " << c.windows << ", GDI " << c.gdi << ", timers " << c.timers << ", hooks " << c.hooks;
}

class UnlockTest : public ::testing::Test {
 protected:
  using Step = std::function<void()>;

  void SetUp() override {
    ASSERT_TRUE(harness_.loaded());
    ShowCursor(FALSE);
    if (registerResources_) RegisterHostResources(GetModuleHandleA(nullptr));
    current_ = this;
    ASSERT_EQ(LinkToStandIn(), 1);
  }

  void TearDown() override {
    current_ = nullptr;
    ShowCursor(TRUE);
  }

  // Runs the lock command; the steps run one per idle moment of the loops inside it. Steps left
  // over when the command returns are a failure, and so is a loop still running when they have
  // run out (it is then ended with Escape, and at last with WM_QUIT).
  int Lock() {
    VpSetIdleDriver(&UnlockTest::Drive, this);
    const int result = harness_.Send("_Veilpane");
    VpSetIdleDriver(nullptr, nullptr);
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps did not run";
    steps_.clear();
    return result;
  }

  void Then(Step step) { steps_.push_back(std::move(step)); }

  // The unlock dialog and its controls while it is open.
  static HWND Dialog() { return TopLevel(kCaption); }
  static HWND Item(int id) { return GetDlgItem(Dialog(), id); }
  static HWND Password() { return Item(host::kUnlockPasswordId); }
  static HWND OkButton() { return Item(host::kUnlockOkId); }
  static HWND KeyboardButton() { return Item(host::kUnlockKeyboardId); }
  static HWND Prompt() { return Item(host::kUnlockPromptId); }
  // The message box, while one is open.
  static HWND MessageBoxWindow() { return TopLevel(kNotice); }

  // The visible top-level window with this caption, or null.
  static HWND TopLevel(const std::string& caption) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
      if (IsWindowVisible(w) && TextOf(w) == caption) return w;
    return nullptr;
  }

  static std::string TextOf(HWND w) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(w)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(w, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  static void Key(BYTE vk) {
    VpInjectKey(vk, 0, TRUE);
    VpInjectKey(vk, 0, FALSE);
  }

  // A step that types the text into the focus window and one that confirms with Enter twice.
  void ThenType(const std::string& text) {
    Then([text] { VpInjectText(text.c_str()); });
  }
  void ThenConfirm() {
    Then([] { Key(VK_RETURN); });  // the password box passes the focus to OK
    Then([] { Key(VK_RETURN); });  // OK checks
  }

  std::vector<std::string> CallsTo(const std::string& command) const {
    std::vector<std::string> texts;
    for (const auto& c : harness_.calls)
      if (c.command == command) texts.push_back(c.Text());
    return texts;
  }

  testing_support::VirtualTimeHarness harness_;
  std::string stored_ = "secret";  // the password "_GetLoginInfo" puts into the record
  bool storedTerminated_ = true;   // false: the password fills the rest of the record, no NUL
  int loginAnswer_ = 1;            // what "_GetLoginInfo" returns, having filled the record
  bool loginThrows_ = false;       // "_GetLoginInfo" throws instead of answering
  char* lastRecord_ = nullptr;     // the record address the plug-in passed last
  bool registerResources_ = true;  // the host's template and bitmap in this process

 private:
  int LinkToStandIn() {
    auto transfer = reinterpret_cast<VpDataTransferProc>(
        reinterpret_cast<void*>(GetProcAddress(harness_.module(), "DoDataTransfer")));
    CParamList params(10);
    params.Add("_TestBus");
    params.AddLong(reinterpret_cast<long>(&UnlockTest::Bus));
    params.AddLong(reinterpret_cast<long>(&UnlockTest::Bus));
    params.Add("1");
    char result[VEILPANE_BUS_RESULT_SIZE] = {};
    return transfer("_Veilpane", VEILPANE_CREATE_DLL_LINK, &params, result, 0, nullptr, 0);
  }

  static int WINAPI Bus(const char* module, const char* command, CParamList* list, char* result, DWORD extra,
                        char* error, int errorLength) {
    UnlockTest* self = current_;
    if (!self) return 0;
    const int answer = self->harness_.DoDataTransfer(module, command, list, result, extra, error, errorLength);
    if (std::strcmp(command, "_GetLoginInfo") != 0) return answer;
    if (!list || !list->GetAt(0)) return 0;
    char* record = reinterpret_cast<char*>(std::atol(list->GetAt(0)));
    self->lastRecord_ = record;
    if (self->loginThrows_) throw std::runtime_error("the global data module failed");
    char* password = record + kLoginPasswordOffset;
    const size_t room = kLoginRecordSize - kLoginPasswordOffset;
    if (self->storedTerminated_) {
      std::memcpy(password, self->stored_.c_str(), self->stored_.size() + 1);
    } else {
      std::memset(password, 'x', room);
    }
    return self->loginAnswer_;
  }

  static BOOL CALLBACK Drive(void* context) {
    auto* self = static_cast<UnlockTest*>(context);
    if (!self->steps_.empty()) {
      Step step = std::move(self->steps_.front());
      self->steps_.pop_front();
      step();
      return TRUE;
    }
    if (self->overruns_++ == 0) ADD_FAILURE() << "a modal loop is still running after the last step";
    if (self->overruns_ > 20) {
      PostQuitMessage(0);
    } else {
      Key(VK_ESCAPE);
    }
    return TRUE;
  }

  static inline UnlockTest* current_ = nullptr;
  std::deque<Step> steps_;
  int overruns_ = 0;
};

}  // namespace unlock_testing
