// The platform's waits and its timers: a timer that falls due while the thread is busy between
// its look at the queue and its sleep (composing the screen, in real runs) still ends the wait,
// in GetMessageA, WaitMessage, dialog boxes, message boxes and the MFC modal loop. The wait probe
// lets real time pass at that moment (in virtual time, moving the clock wakes every waiting
// thread by itself); a watchdog ends a wait that never comes back, so that a broken wait fails
// the test instead of hanging it. And a wait whose filter leaves the timer out neither spins on
// it nor jumps the virtual clock to it.
#include <afxwin.h>
#include <vpdialogtemplate.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/wait_probe.h"
#include "platform_test_support.h"

namespace {

using platform_test::LetNextTimerFallDue;
using platform_test::WaitProbe;
using platform_test::Watchdog;

constexpr UINT kElapse = 100;
constexpr int kByTimer = 77;
constexpr UINT kDialogTemplate = 610;

const VpDialogTemplate kTemplate({WS_POPUP | WS_CAPTION | DS_CENTER, 0, 0, 0, 120, 60, "waits", nullptr, 0, 0,
                                  nullptr});

// What the timer does when it fires: counts, and ends the modal loop of the case.
int g_timerCalls = 0;
std::function<void()> g_endLoop;

void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  ++g_timerCalls;
  KillTimer(nullptr, id);
  if (g_endLoop) g_endLoop();
}

// The waits, each run until the timer has fired or the watchdog has ended it.
void GetMessageUntilTimer() {
  MSG msg;
  while (g_timerCalls == 0 && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
}

void WaitMessageUntilTimer() {
  for (;;) {
    WaitMessage();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      DispatchMessageA(&msg);
    }
    if (g_timerCalls) return;
  }
}

HWND g_dialog = nullptr;

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) g_dialog = hwnd;
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

void DialogBoxUntilTimer() {
  g_endLoop = [] { EndDialog(g_dialog, kByTimer); };
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, kTemplate.Get(), nullptr, &DialogProc, 0), kByTimer);
}

void MessageBoxUntilTimer() {
  g_endLoop = [] { EndDialog(GetActiveWindow(), IDOK); };
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OKCANCEL), IDOK);
}

void MfcDialogUntilTimer() {
  VpAddResource(GetModuleHandleA(nullptr), RT_DIALOG, MAKEINTRESOURCEA(kDialogTemplate), kTemplate.Get(),
                kTemplate.Size());
  CDialog dialog(kDialogTemplate);
  g_endLoop = [&dialog] { dialog.EndDialog(kByTimer); };
  EXPECT_EQ(dialog.DoModal(), kByTimer);
  CWnd::DeleteTempMap();
}

struct WaitCase {
  const char* name;
  void (*run)();
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class TimerFallsDueBeforeTheSleep : public ::testing::TestWithParam<WaitCase> {
 protected:
  void SetUp() override {
    g_timerCalls = 0;
    g_endLoop = nullptr;
  }
  void TearDown() override {
    g_endLoop = nullptr;
    EXPECT_EQ(VpLiveTimerCount(), 0);
    EXPECT_EQ(VpLiveWindowCount(), 0);
  }
};

// The first time the wait is about to sleep, a timer is set and time passes until it is due, as
// when composing the screen outlasts what was left of the timer's period.
TEST_P(TimerFallsDueBeforeTheSleep, AndStillEndsTheWait) {
  WaitProbe probe([](int call) {
    if (call != 1) return;
    SetTimer(nullptr, 0, kElapse, &OnTimer);
    LetNextTimerFallDue();
  });
  Watchdog watchdog;
  GetParam().run();
  EXPECT_FALSE(watchdog.fired()) << "the wait slept through a due timer";
  EXPECT_EQ(g_timerCalls, 1);
  EXPECT_GE(probe.calls(), 1);
}

INSTANTIATE_TEST_SUITE_P(Waits, TimerFallsDueBeforeTheSleep,
                         ::testing::Values(WaitCase{"GetMessage", &GetMessageUntilTimer},
                                           WaitCase{"WaitMessage", &WaitMessageUntilTimer},
                                           WaitCase{"DialogBox", &DialogBoxUntilTimer},
                                           WaitCase{"MessageBox", &MessageBoxUntilTimer},
                                           WaitCase{"MfcModalLoop", &MfcDialogUntilTimer}),
                         [](const auto& param) { return std::string(param.param.name); });

// A wait whose filter cannot receive the thread's timer: the timer falls due before the sleep,
// and the thread must still sleep until the message it waits for comes.
struct FilterCase {
  const char* name;
  bool virtualTime;
  bool windowTimer;  // the timer belongs to the window, else to no window
  enum { kNone, kWindow, kThreadOnly } window;
  UINT low, high;
  bool postToWindow;  // what ends the wait: a message to the window, else to the thread
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class TimerTheFilterLeavesOut : public ::testing::TestWithParam<FilterCase> {
 protected:
  void SetUp() override {
    if (GetParam().virtualTime) clock_ = std::make_unique<platform_test::VirtualClock>(50000);
    window_ = CreateWindowExA(0, "STATIC", "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window_);
    EXPECT_EQ(VpLiveTimerCount(), 0);
    EXPECT_EQ(VpLiveWindowCount(), 0);
  }
  HWND Filter() const {
    switch (GetParam().window) {
      case FilterCase::kWindow:
        return window_;
      case FilterCase::kThreadOnly:
        return reinterpret_cast<HWND>(-1);
      default:
        return nullptr;
    }
  }
  HWND window_ = nullptr;
  std::unique_ptr<platform_test::VirtualClock> clock_;
};

TEST_P(TimerTheFilterLeavesOut, NeitherWakesNorSpinsTheWait) {
  const FilterCase& c = GetParam();
  const HWND timerWindow = c.windowTimer ? window_ : nullptr;
  UINT_PTR timer = 0;
  DWORD due = 0;
  WaitProbe probe([&](int call) {
    if (call != 1) return;
    timer = SetTimer(timerWindow, 5, kElapse, nullptr);
    VpGetNextTimerDue(&due);
    LetNextTimerFallDue();
  });
  const DWORD self = GetCurrentThreadId();
  bool asleep = false;
  std::thread poster([&] {
    asleep = probe.WaitForCalls(1, std::chrono::seconds(10)) &&
             probe.WaitUntilAsleep(std::chrono::milliseconds(200), std::chrono::seconds(5));
    if (c.postToWindow) {
      PostMessageA(window_, WM_USER, 1, 0);
    } else {
      PostThreadMessageA(self, WM_USER, 1, 0);
    }
  });
  MSG msg{};
  const BOOL got = GetMessageA(&msg, Filter(), c.low, c.high);
  poster.join();
  EXPECT_TRUE(asleep) << "the wait woke again and again for a timer it cannot receive (" << probe.calls() << " looks)";
  EXPECT_EQ(got, TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  if (c.virtualTime) {
    EXPECT_EQ(GetTickCount(), due);  // no jump past the timer it cannot receive
  }
  // The timer is still there for a wait that takes it.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, timerWindow);
  EXPECT_EQ(msg.wParam, timer);
  KillTimer(timerWindow, timer);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, TimerTheFilterLeavesOut,
    ::testing::Values(FilterCase{"RangeWithoutTimersVirtual", true, false, FilterCase::kNone, WM_USER, WM_USER, false},
                      FilterCase{"RangeWithoutTimersReal", false, false, FilterCase::kNone, WM_USER, WM_USER, false},
                      FilterCase{"OtherWindowVirtual", true, false, FilterCase::kWindow, 0, 0, true},
                      FilterCase{"OtherWindowReal", false, false, FilterCase::kWindow, 0, 0, true},
                      FilterCase{"ThreadMessagesOnlyVirtual", true, true, FilterCase::kThreadOnly, 0, 0, false},
                      FilterCase{"ThreadMessagesOnlyReal", false, true, FilterCase::kThreadOnly, 0, 0, false}),
    [](const auto& param) { return std::string(param.param.name); });

// In virtual time an idle wait jumps the clock to the next timer it can receive, and only to it.
TEST(VirtualTimeWait, JumpsToTheNextTimerTheFilterReceivesOnly) {
  platform_test::VirtualClock clock(1000);
  const UINT_PTR soon = SetTimer(nullptr, 0, 100, nullptr);
  const UINT_PTR later = SetTimer(nullptr, 0, 5000, nullptr);
  // A message arrives at the first look; the filter leaves both timers out: no jump.
  WaitProbe probe([](int call) {
    if (call == 1) PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
  });
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, WM_USER, WM_USER));
  EXPECT_EQ(GetTickCount(), 1000u);
  // Timers only: the sooner one first; once it is killed, the later one.
  ASSERT_TRUE(GetMessageA(&msg, nullptr, WM_TIMER, WM_TIMER));
  EXPECT_EQ(msg.wParam, soon);
  EXPECT_EQ(GetTickCount(), 1100u);
  KillTimer(nullptr, soon);
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, later);
  EXPECT_EQ(GetTickCount(), 6000u);
  KillTimer(nullptr, later);
}

}  // namespace
