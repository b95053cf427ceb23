// Window-less timers as the documentation describes them, on our platform and on Windows: KillTimer
// stops a timer and fails for ids it does not know, and DispatchMessage calls the timer's TIMERPROC
// with the timer's id and the tick count. Exact due times stay in timers_test.cpp (virtual time).
#include <gtest/gtest.h>

#include <vector>

#include "support/test_platform.h"

namespace {

using test_platform::TestClock;

// The WM_TIMER ids that are due now (removing them).
std::vector<UINT_PTR> DueTimers() {
  std::vector<UINT_PTR> ids;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ids.push_back(msg.wParam);
  return ids;
}

struct ProcCall {
  HWND hwnd;
  UINT message;
  UINT_PTR id;
  DWORD time;
};
std::vector<ProcCall> g_procCalls;

void CALLBACK RecordingProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time) {
  g_procCalls.push_back({hwnd, message, id, time});
}

TEST(TimerDispatch, KillTimerStopsItAndFailsForUnknownIds) {
  TestClock clock(10000);
  const UINT_PTR id = SetTimer(nullptr, 0, 100, nullptr);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(KillTimer(nullptr, id));
  clock.Elapse(300);
  EXPECT_TRUE(DueTimers().empty());
  for (UINT_PTR bad : {id, UINT_PTR{0}, UINT_PTR{0xFFFF}}) EXPECT_FALSE(KillTimer(nullptr, bad)) << bad;
}

TEST(TimerDispatch, DispatchCallsTheTimerProcWithIdAndTickCount) {
  TestClock clock(10000);
  g_procCalls.clear();
  const UINT_PTR id = SetTimer(nullptr, 0, 250, RecordingProc);
  ASSERT_NE(id, 0u);
  clock.Elapse(250);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  ASSERT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, id);
  EXPECT_TRUE(g_procCalls.empty()) << "nothing runs before the dispatch";
  DispatchMessageA(&msg);
  const DWORD after = GetTickCount();
  ASSERT_EQ(g_procCalls.size(), 1u);
  EXPECT_EQ(g_procCalls[0].hwnd, nullptr);
  EXPECT_EQ(g_procCalls[0].message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(g_procCalls[0].id, id);
  EXPECT_GE(g_procCalls[0].time, msg.time) << "the tick count";
  EXPECT_LE(g_procCalls[0].time, after) << "the tick count";
  EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST(TimerDispatch, WmTimerCarriesTheTimerProc) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "WM_TIMER: lParam is \"a pointer to an application-defined callback function that was passed to "
      "SetTimer\"; Wine passes a handle of its own");
  TestClock clock(10000);
  const UINT_PTR id = SetTimer(nullptr, 0, 100, RecordingProc);
  ASSERT_NE(id, 0u);
  clock.Elapse(100);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(&RecordingProc));
  EXPECT_TRUE(KillTimer(nullptr, id));
}

}  // namespace
