// The UI thread's wait in the SDL display, on a real X server (Xvfb): the thread sleeps in SDL's
// event wait, and a timer ends that sleep, whether it falls due while the screen is composed just
// before the sleep or during the sleep with no event at all; a wait whose filter leaves a due
// timer out sleeps on until its own message comes. The wait probe lets real time pass before the
// sleep; a watchdog ends a wait that never comes back, so a broken wait fails instead of hanging.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/wait_probe.h"
#include "support/xvfb_session.h"

namespace {

using platform_test::LetNextTimerFallDue;
using platform_test::WaitProbe;
using platform_test::Watchdog;
using testing_support::XvfbSession;

constexpr UINT kElapse = 100;

class SdlWaitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!XvfbSession::Available()) return;
    x_ = new XvfbSession;
    if (!x_->Start("640x480x24", ::testing::TempDir() + "/sdl_wait_test_fb_" + std::to_string(getpid()))) {
      delete x_;
      x_ = nullptr;
      return;
    }
    // The server stops at exit, after the SDL window has closed (exit handlers run last first).
    std::atexit([] { delete x_; });
    setenv("DISPLAY", x_->display().c_str(), 1);
    testing_support::KeepGlDriverLoaded();
    VpSetScreenSize(320, 240);
    shown_ = VpUseSdlDisplay("sdl wait test") != FALSE;
  }

  void SetUp() override {
    if (!XvfbSession::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_NE(x_, nullptr) << "Xvfb did not start";
    ASSERT_TRUE(shown_) << "no SDL window";
    // The window's own events (mapped, exposed) are past once the thread sleeps undisturbed.
    ASSERT_TRUE(SleepsUntilPosted(nullptr));
  }
  void TearDown() override { EXPECT_EQ(VpLiveTimerCount(), 0); }

  // Waits for a posted WM_USER only, which another thread posts once this one has slept for a
  // while without waking; while waiting, the probe runs the action at its first call. False when
  // the thread woke again and again.
  static bool SleepsUntilPosted(const std::function<void()>& first) {
    WaitProbe probe([&](int call) {
      if (call == 1 && first) first();
    });
    const DWORD self = GetCurrentThreadId();
    bool asleep = false;
    std::thread poster([&] {
      asleep = probe.WaitForCalls(1, std::chrono::seconds(10)) &&
               probe.WaitUntilAsleep(std::chrono::milliseconds(200), std::chrono::seconds(5));
      PostThreadMessageA(self, WM_USER, 0, 0);
    });
    MSG msg{};
    const BOOL got = GetMessageA(&msg, nullptr, WM_USER, WM_USER);
    poster.join();
    return asleep && got == TRUE && msg.message == WM_USER;
  }

  // Runs the thread's message loop until the timer comes (or the watchdog ends it); the timer's
  // id is read as each message comes, so a timer set inside the loop counts.
  static bool TimerEndsTheLoop(const UINT_PTR& id) {
    Watchdog watchdog;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_TIMER && msg.wParam == id) return !watchdog.fired();
      DispatchMessageA(&msg);
    }
    return false;
  }

  static XvfbSession* x_;
  static bool shown_;
};

XvfbSession* SdlWaitTest::x_ = nullptr;
bool SdlWaitTest::shown_ = false;

TEST_F(SdlWaitTest, ATimerThatFallsDueWhileTheScreenIsComposedEndsTheSleep) {
  UINT_PTR id = 0;
  WaitProbe probe([&](int call) {
    if (call != 1) return;
    id = SetTimer(nullptr, 0, kElapse, nullptr);
    LetNextTimerFallDue();
  });
  EXPECT_TRUE(TimerEndsTheLoop(id)) << "the SDL wait slept through a due timer";
  EXPECT_NE(id, 0u);
  KillTimer(nullptr, id);
}

TEST_F(SdlWaitTest, ATimerThatFallsDueDuringTheSleepEndsItWithoutAnyEvent) {
  const UINT_PTR id = SetTimer(nullptr, 0, kElapse, nullptr);
  EXPECT_TRUE(TimerEndsTheLoop(id)) << "the SDL wait slept past its timer";
  KillTimer(nullptr, id);
}

TEST_F(SdlWaitTest, ADueTimerThatTheFilterLeavesOutLetsTheThreadSleep) {
  UINT_PTR id = 0;
  EXPECT_TRUE(SleepsUntilPosted([&] {
    id = SetTimer(nullptr, 0, kElapse, nullptr);
    LetNextTimerFallDue();
  })) << "the SDL wait woke again and again for a timer it cannot receive";
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  KillTimer(nullptr, id);
}

}  // namespace
