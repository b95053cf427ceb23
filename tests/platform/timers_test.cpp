// Window-less timers in virtual time: ids, due times, no piling up, forged WM_TIMER, and the idle
// message loop that advances the clock. KillTimer and TIMERPROC dispatch, which need no exact
// time, are in timers_dispatch_test.cpp, which runs on Windows too.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform_test_support.h"

namespace {

using platform_test::OnOtherThread;
using platform_test::VirtualClock;

// The WM_TIMER ids that are due now (removing them).
std::vector<UINT_PTR> DueTimers() {
  std::vector<UINT_PTR> ids;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ids.push_back(msg.wParam);
  return ids;
}

using Ids = std::vector<UINT_PTR>;

struct ProcCall {
  HWND hwnd;
  UINT message;
  UINT_PTR id;
  DWORD time;
};
std::vector<ProcCall> g_procCalls;
std::vector<ProcCall> g_otherCalls;

void CALLBACK RecordingProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time) {
  g_procCalls.push_back({hwnd, message, id, time});
}
void CALLBACK OtherProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time) {
  g_otherCalls.push_back({hwnd, message, id, time});
}

class Timers : public ::testing::Test {
 protected:
  void TearDown() override {
    for (UINT_PTR id : timers_) KillTimer(nullptr, id);
    EXPECT_EQ(VpLiveTimerCount(), 0);
  }
  UINT_PTR Set(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) {
    const UINT_PTR got = SetTimer(nullptr, id, elapse, proc);
    if (got && std::find(timers_.begin(), timers_.end(), got) == timers_.end()) timers_.push_back(got);
    return got;
  }
  VirtualClock clock_{10000};
  std::vector<UINT_PTR> timers_;
};

TEST_F(Timers, WindowlessTimersGetFreshNonzero16BitIds) {
  const UINT_PTR a = Set(777, 100);
  const UINT_PTR b = Set(777, 200);
  const UINT_PTR c = Set(0, 300);
  const std::set<UINT_PTR> ids{a, b, c};
  EXPECT_EQ(ids.size(), 3u);  // the id passed names no timer, so it is ignored
  for (UINT_PTR id : ids) {
    EXPECT_NE(id, 0u);
    EXPECT_LE(id, 0xFFFFu);
  }
  EXPECT_NE(a, 777u);
  EXPECT_EQ(VpLiveTimerCount(), 3);
  // Another thread naming this thread's timer gets a timer of its own.
  UINT_PTR foreign = 0;
  BOOL killed = FALSE;
  OnOtherThread([&] {
    foreign = SetTimer(nullptr, a, 100, nullptr);
    killed = KillTimer(nullptr, foreign);
  });
  EXPECT_NE(foreign, 0u);
  EXPECT_NE(foreign, a);
  EXPECT_TRUE(killed);
  EXPECT_EQ(VpLiveTimerCount(), 3);
}

TEST_F(Timers, SettingAnExistingIdReplacesThatTimer) {
  const UINT_PTR a = Set(0, 100);
  const UINT_PTR b = Set(0, 1000);
  VpAdvanceClock(50);
  EXPECT_EQ(Set(a, 500), a);
  EXPECT_EQ(VpLiveTimerCount(), 2);
  VpAdvanceClock(50);
  EXPECT_TRUE(DueTimers().empty());  // the old period is gone; the new one runs from the replacement
  VpAdvanceClock(449);
  EXPECT_TRUE(DueTimers().empty());
  VpAdvanceClock(1);
  EXPECT_EQ(DueTimers(), (Ids{a}));
  VpAdvanceClock(450);
  EXPECT_EQ(DueTimers(), (Ids{b}));
}

TEST_F(Timers, WmTimerComesOnlyWhenDueAndDoesNotPileUp) {
  const UINT_PTR id = Set(0, 100);
  EXPECT_TRUE(DueTimers().empty());
  VpAdvanceClock(99);
  EXPECT_TRUE(DueTimers().empty());
  VpAdvanceClock(1);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, id);
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(DueTimers(), Ids{});
  // Ten periods without looking at the queue still make one WM_TIMER.
  VpAdvanceClock(1000);
  EXPECT_EQ(DueTimers(), (Ids{id}));
  VpAdvanceClock(99);
  EXPECT_TRUE(DueTimers().empty());
  VpAdvanceClock(1);
  EXPECT_EQ(DueTimers(), (Ids{id}));
}

TEST_F(Timers, ElapseBelowTheMinimumIsRaisedToIt) {
  const UINT_PTR id = Set(0, 1);
  VpAdvanceClock(USER_TIMER_MINIMUM - 1);
  EXPECT_TRUE(DueTimers().empty());
  VpAdvanceClock(1);
  EXPECT_EQ(DueTimers(), (Ids{id}));
}

TEST_F(Timers, DueTimesCrossTheTickCountWrap) {
  VpUseVirtualClock(0xFFFFFFF0u);
  const UINT_PTR id = Set(0, 0x40);
  VpAdvanceClock(0x3F);
  EXPECT_TRUE(DueTimers().empty());
  VpAdvanceClock(1);
  EXPECT_EQ(DueTimers(), (Ids{id}));
  EXPECT_EQ(GetTickCount(), 0x30u);
}

TEST_F(Timers, AForgedWmTimerDoesNotCallAProcThatIsNoLiveTimers) {
  g_procCalls.clear();
  g_otherCalls.clear();
  const UINT_PTR live = Set(0, 100, RecordingProc);
  const UINT_PTR killed = Set(0, 100, OtherProc);
  ASSERT_TRUE(KillTimer(nullptr, killed));
  timers_ = {live};
  struct Forged {
    UINT_PTR id;
    TIMERPROC proc;
  };
  for (const Forged& f : {Forged{live, OtherProc}, Forged{killed, OtherProc}, Forged{0x1234, OtherProc}}) {
    MSG msg{};
    msg.message = WM_TIMER;
    msg.wParam = f.id;
    msg.lParam = reinterpret_cast<LPARAM>(f.proc);
    DispatchMessageA(&msg);
  }
  EXPECT_TRUE(g_otherCalls.empty());
  EXPECT_TRUE(g_procCalls.empty());
}

struct IdleJump {
  const char* name;
  DWORD start;
  UINT elapse;
};

// Test names carry the case's name, not its bytes.
void PrintTo(const IdleJump& c, std::ostream* os) { *os << c.name; }

class IdleGetMessage : public ::testing::TestWithParam<IdleJump> {
 protected:
  void TearDown() override { VpUseRealClock(); }
};

TEST_P(IdleGetMessage, AdvancesTheVirtualClockToTheNextTimer) {
  const IdleJump& c = GetParam();
  VpUseVirtualClock(c.start);
  const UINT laterElapse = c.elapse * 2 + c.elapse / 2;
  const UINT_PTR later = SetTimer(nullptr, 0, laterElapse, nullptr);
  const UINT_PTR next = SetTimer(nullptr, 0, c.elapse, nullptr);
  MSG msg;
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, next);
  EXPECT_EQ(GetTickCount(), static_cast<DWORD>(c.start + c.elapse));
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.wParam, next);  // its second period ends before the other timer
  EXPECT_EQ(GetTickCount(), static_cast<DWORD>(c.start + 2 * c.elapse));
  EXPECT_TRUE(KillTimer(nullptr, next));
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.wParam, later);
  EXPECT_EQ(GetTickCount(), static_cast<DWORD>(c.start + laterElapse));
  EXPECT_TRUE(KillTimer(nullptr, later));
}

INSTANTIATE_TEST_SUITE_P(Table, IdleGetMessage,
                         ::testing::Values(IdleJump{"FiveMinutes", 1000, 300000},
                                           IdleJump{"AcrossTheWrap", 0xFFFFFF00u, 0x1000}),
                         [](const auto& test) { return std::string(test.param.name); });

struct Driver {
  int calls = 0;
  bool post = false;
};

BOOL CALLBACK IdleDriver(void* context) {
  auto* d = static_cast<Driver*>(context);
  ++d->calls;
  if (!d->post) return FALSE;
  d->post = false;
  PostMessageA(nullptr, WM_APP, static_cast<WPARAM>(d->calls), 0);
  return TRUE;
}

TEST_F(Timers, TheIdleDriverRunsWhenTheQueueIsEmptyInVirtualTime) {
  Driver driver;
  driver.post = true;
  VpSetIdleDriver(IdleDriver, &driver);
  MSG msg;
  // The driver posts: GetMessageA returns that, and the clock has not moved.
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
  EXPECT_EQ(driver.calls, 1);
  EXPECT_EQ(GetTickCount(), 10000u);
  // The driver has nothing: GetMessageA moves to the next timer.
  const UINT_PTR id = Set(0, 700);
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, id);
  EXPECT_EQ(driver.calls, 2);
  EXPECT_EQ(GetTickCount(), 10700u);
  // Something to deliver: the driver is not asked.
  PostMessageA(nullptr, WM_APP + 1, 0, 0);
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(driver.calls, 2);
  VpSetIdleDriver(nullptr, nullptr);
}

}  // namespace
