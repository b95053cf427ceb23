// The idle monitor in virtual time, through the real plug-in: "_Initialize" and "_Terminate" on
// the bus, injected input, and what reaches the frame module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/virtual_time_harness.h"

namespace {

using testing_support::VirtualTimeHarness;
using Calls = std::vector<std::string>;

// Drives the plug-in's idle monitor with a simulated clock and checks the exact sequence of calls
// it makes to the frame. SetUp loads and links the plug-in, Start sets the timeout, and injected
// input or RunFor then produces calls that the harness records. Each timer tick reports the idle
// time or, past the timeout, asks for the lock. TakeCalls empties the record, so successive checks
// in a test see only what is new.
class IdleMonitorTest : public ::testing::Test {
 protected:
  explicit IdleMonitorTest(DWORD startTick = 1000000) : harness_(startTick) {}

  void SetUp() override {
    ASSERT_TRUE(harness_.loaded());
    ASSERT_EQ(harness_.Link(), 1);
  }

  // The timeout travels as decimal text in milliseconds. A failed ASSERT here returns from this
  // helper only, not from the test that called it.
  void Start(const char* timeout) { ASSERT_EQ(harness_.Send("_Initialize", {timeout}), 1); }

  // A press and a release are two messages, so one Key yields two resets while input counts.
  void Key(BYTE vk) {
    VpInjectKey(vk, 0, TRUE);
    VpInjectKey(vk, 0, FALSE);
    harness_.Pump();
  }

  VirtualTimeHarness harness_;
};

TEST_F(IdleMonitorTest, ReportsIdleTimeEverySecond) {
  Start("300000");
  harness_.RunFor(3500);
  EXPECT_EQ(harness_.TakeCalls(), (Calls{"_FrameWindow _SetLockTime 1000", "_FrameWindow _SetLockTime 2000",
                                         "_FrameWindow _SetLockTime 3000"}));
  // Notifications carry no result or error buffer.
  harness_.RunFor(1000);
  ASSERT_EQ(harness_.calls.size(), 1u);
  EXPECT_EQ(harness_.calls[0].result, nullptr);
  EXPECT_EQ(harness_.calls[0].error, nullptr);
  EXPECT_EQ(harness_.calls[0].errorLength, 0);
  EXPECT_EQ(harness_.calls[0].extra, 0u);
}

TEST_F(IdleMonitorTest, InputBeforeTheTimeoutResetsTheIdleClock) {
  Start("300000");
  harness_.RunFor(299999);
  harness_.calls.clear();
  VpInjectKey('A', 0, TRUE);
  harness_.Pump();
  EXPECT_EQ(harness_.TakeCalls(), (Calls{"_FrameWindow _ResetLockTime"}));
  ASSERT_TRUE(harness_.calls.empty());
  // The idle time of 1 shows that input at 299999 resets the idle clock but leaves the timer's
  // one-second rhythm alone.
  harness_.RunFor(1);  // the tick at 300000 ms after the start
  EXPECT_EQ(harness_.TakeCalls(), (Calls{"_FrameWindow _SetLockTime 1"}));
}

TEST_F(IdleMonitorTest, LockIsRequestedOnlyOnceTheIdleTimePassesTheTimeout) {
  Start("300000");
  harness_.RunFor(299000);
  harness_.calls.clear();
  harness_.RunFor(1000);  // idle exactly 300000: still a report
  EXPECT_EQ(harness_.TakeCalls(), (Calls{"_FrameWindow _SetLockTime 300000"}));
  Key('A');  // at the timeout itself input no longer counts
  VpInjectMouseMove(5, 5);
  harness_.Pump();
  EXPECT_TRUE(harness_.TakeCalls().empty());
  // Ticks at 301000, 302000 and 303000 each ask again. Had the input above counted, they would
  // report a small idle time instead.
  harness_.RunFor(3000);
  EXPECT_EQ(harness_.TakeCalls(),
            (Calls{"_FrameWindow _Veilpane", "_FrameWindow _Veilpane", "_FrameWindow _Veilpane"}));
  Key('B');  // nor once the lock is due
  EXPECT_TRUE(harness_.TakeCalls().empty());
}

TEST_F(IdleMonitorTest, EveryKeyboardAndMouseMessageCountsAsActivity) {
  Start("60000");
  Key('A');  // down and up
  VpInjectMouseMove(10, 20);
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  VpInjectMouseButton(VK_RBUTTON, TRUE);
  harness_.Pump();
  // Two for the key, one for the move, two for the left button and one for the right button press.
  EXPECT_EQ(harness_.TakeCalls(), Calls(6, "_FrameWindow _ResetLockTime"));
}

TEST_F(IdleMonitorTest, HooksPassInputOnToOlderHooks) {
  static int seen = 0;
  seen = 0;
  HHOOK older = SetWindowsHookExA(
      WH_KEYBOARD,
      [](int code, WPARAM w, LPARAM l) -> LRESULT {
        ++seen;
        return CallNextHookEx(nullptr, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  ASSERT_NE(older, nullptr);
  // Started after the older hook is installed, so the monitor's hook is called first and the older
  // one sees the keys only if they are passed on.
  Start("60000");
  Key('A');
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(harness_.TakeCalls(), Calls(2, "_FrameWindow _ResetLockTime"));
  UnhookWindowsHookEx(older);
}

TEST_F(IdleMonitorTest, SecondInitializeChangesTheTimeoutAndInstallsNothingTwice) {
  Start("300000");
  harness_.RunFor(2000);
  Start("1500");
  EXPECT_EQ(VpLiveTimerCount(), 1);
  // One hook for the keyboard and one for the mouse, still just two after the second start.
  EXPECT_EQ(VpLiveHookCount(), 2);
  harness_.calls.clear();
  harness_.RunFor(2000);  // the idle clock restarted with the second start
  EXPECT_EQ(harness_.TakeCalls(), (Calls{"_FrameWindow _SetLockTime 1000", "_FrameWindow _Veilpane"}));

  ASSERT_EQ(harness_.Send("_Terminate"), 1);
  EXPECT_EQ(VpLiveTimerCount(), 0);
  EXPECT_EQ(VpLiveHookCount(), 0);
  harness_.RunFor(5000);
  Key('A');
  EXPECT_TRUE(harness_.TakeCalls().empty());
}

TEST_F(IdleMonitorTest, TerminateWithoutInitializeDoesNothing) {
  EXPECT_EQ(harness_.Send("_Terminate"), 1);
  EXPECT_EQ(VpLiveTimerCount(), 0);
  EXPECT_EQ(VpLiveHookCount(), 0);
  EXPECT_TRUE(harness_.calls.empty());
}

TEST_F(IdleMonitorTest, TimeoutOfMinusOneIsTheLargestUnsignedTimeout) {
  Start("-1");
  harness_.RunFor(10000);
  Key('A');  // far below 4294967295 ms, so input still counts
  const Calls calls = harness_.TakeCalls();
  // Ten reports, at 1000 to 10000 ms, plus two resets for the key's press and release.
  ASSERT_EQ(calls.size(), 12u);
  EXPECT_EQ(calls[9], "_FrameWindow _SetLockTime 10000");
  EXPECT_EQ(calls[10], "_FrameWindow _ResetLockTime");
}

TEST_F(IdleMonitorTest, InitializeWithoutATimeoutKeepsTheCurrentOne) {
  // Covers both a null parameter list and an empty one. The timeout that then applies is 300000
  // ms: the tick at that time still reports, and the one at 301000 asks for the lock.
  ASSERT_EQ(harness_.Send("_Initialize", {}, /*nullList=*/true), 1);
  ASSERT_EQ(harness_.Send("_Initialize", {}, /*nullList=*/false), 1);
  harness_.RunFor(300000);
  EXPECT_EQ(harness_.TakeCalls().back(), "_FrameWindow _SetLockTime 300000");
  harness_.RunFor(1000);
  EXPECT_EQ(harness_.TakeCalls(), (Calls{"_FrameWindow _Veilpane"}));
}

TEST_F(IdleMonitorTest, UnlinkedMonitorRunsWithoutReachingAnyone) {
  CParamList unlink(10);
  // Zeros take the place of the callback addresses that a link passes.
  for (const char* e : {"_TestBus", "0", "0", "1"}) unlink.Add(e);
  auto doTransfer = reinterpret_cast<VpDataTransferProc>(
      reinterpret_cast<void*>(GetProcAddress(harness_.module(), "DoDataTransfer")));
  ASSERT_EQ(doTransfer("_Veilpane", "_CreateDllLink", &unlink, nullptr, 0, nullptr, 0), 1);
  Start("2000");
  // Runs past the 2000 ms timeout, so both the reports and the lock requests come due without a
  // receiver.
  harness_.RunFor(5000);
  Key('A');
  EXPECT_TRUE(harness_.calls.empty());
}

class IdleMonitorWrapTest : public IdleMonitorTest {
 protected:
  IdleMonitorWrapTest() : IdleMonitorTest(0xFFFFF000u) {}  // 4096 ms before the tick count wraps
};

TEST_F(IdleMonitorWrapTest, IdleTimeIsRightAcrossTheTickCountWrap) {
  Start("5000");
  // The fifth tick falls after the wrap, at a count of 5000 - 4096 = 904. Unsigned subtraction of
  // the start value still gives 5000, which equals the timeout and so is a report.
  harness_.RunFor(5000);
  EXPECT_LT(GetTickCount(), 0x1000u) << "the clock wrapped";
  EXPECT_EQ(harness_.TakeCalls(),
            (Calls{"_FrameWindow _SetLockTime 1000", "_FrameWindow _SetLockTime 2000", "_FrameWindow _SetLockTime 3000",
                   "_FrameWindow _SetLockTime 4000", "_FrameWindow _SetLockTime 5000"}));
  harness_.RunFor(1000);
  EXPECT_EQ(harness_.TakeCalls(), (Calls{"_FrameWindow _Veilpane"}));
}

}  // namespace
