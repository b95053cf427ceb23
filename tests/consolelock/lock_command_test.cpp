// The lock command through the real plug-in: what reaches the frame after the unlock dialog
// closes, the idle clock, a lock command while the dialog is open, and many runs without a leak.
#include <string>
#include <vector>

#include "consolelock/unlock_fixture.h"

namespace {

using Calls = std::vector<std::string>;
using unlock_testing::LiveCounts;

class LockCommandTest : public unlock_testing::UnlockTest {};

TEST_F(LockCommandTest, CorrectPasswordUnlocksOnceAndRestartsTheIdleClock) {
  ASSERT_EQ(harness_.Send("_Initialize", {"60000"}), 1);
  harness_.RunFor(61000);
  ASSERT_EQ(harness_.TakeCalls().back(), "_FrameWindow _Veilpane");
  Then([this] {
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(harness_.Send("_QueryVeilpane"), 1);
  });
  ThenType("secret");
  ThenConfirm();
  EXPECT_EQ(Lock(), 1);
  EXPECT_EQ(Dialog(), nullptr);
  const Calls calls = harness_.TakeCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].rfind("_GlobalData _GetLoginInfo ", 0), 0u) << calls[0];
  EXPECT_EQ(calls[1], "_FrameWindow _UnVeilpane");
  EXPECT_EQ(harness_.Send("_QueryVeilpane"), 0);
  // The keys in the dialog came after the timeout and counted for nothing; the closing did, so
  // the release of the last key, delivered after it, counts as activity again.
  harness_.RunFor(1000);
  EXPECT_EQ(harness_.TakeCalls(), (Calls{"_FrameWindow _ResetLockTime", "_FrameWindow _SetLockTime 1000"}));
}

TEST_F(LockCommandTest, EscapeFromEveryControlSendsNothingAndTheDialogOpensAgain) {
  for (WORD id : {host::kUnlockPasswordId, host::kUnlockKeyboardId, host::kUnlockOkId}) {
    SCOPED_TRACE(id);
    Then([id] {
      ASSERT_NE(Item(id), nullptr);
      SetFocus(Item(id));
      ASSERT_EQ(GetFocus(), Item(id));
      Key(VK_ESCAPE);
    });
    EXPECT_EQ(Lock(), 1);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(harness_.calls.empty());
    EXPECT_EQ(harness_.Send("_QueryVeilpane"), 0);
  }
}

TEST_F(LockCommandTest, EscapeRestartsTheIdleClockToo) {
  ASSERT_EQ(harness_.Send("_Initialize", {"5000"}), 1);
  harness_.RunFor(6000);
  harness_.calls.clear();
  Then([] { Key(VK_ESCAPE); });
  EXPECT_EQ(Lock(), 1);
  EXPECT_TRUE(harness_.calls.empty());
  harness_.RunFor(2000);
  EXPECT_EQ(harness_.TakeCalls(),
            (Calls{"_FrameWindow _ResetLockTime", "_FrameWindow _SetLockTime 1000", "_FrameWindow _SetLockTime 2000"}));
}

TEST_F(LockCommandTest, LockCommandWhileTheDialogIsOpenReturnsAtOnce) {
  ASSERT_EQ(harness_.Send("_Initialize", {"5000"}), 1);
  harness_.RunFor(6000);
  harness_.calls.clear();
  Then([this] {
    const HWND dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    const LONG windows = VpLiveWindowCount();
    EXPECT_EQ(harness_.Send("_Veilpane"), 1);
    EXPECT_EQ(Dialog(), dialog);
    EXPECT_EQ(VpLiveWindowCount(), windows);
  });
  // While it is open the monitor reports the idle time and asks for no lock.
  for (int i = 0; i < 3; ++i) Then([] { VpAdvanceClock(1000); });
  Then([this] {
    EXPECT_EQ(CallsTo("_SetLockTime").size(), 3u);
    EXPECT_TRUE(CallsTo("_Veilpane").empty());
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(Lock(), 1);
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(LockCommandTest, AThousandLocksLeaveNothingBehind) {
  VpSetScreenSize(400, 300);  // room for the dialog; a smaller screen composes faster
  ASSERT_EQ(harness_.Send("_Initialize", {"60000"}), 1);
  // Every other run unlocks, the others end with Escape; one step each.
  auto cycle = [this](int i) {
    Then([this, i] {
      if (i % 2 == 0) {
        SetWindowTextA(Password(), stored_.c_str());
        SetFocus(OkButton());
        Key(VK_RETURN);
      } else {
        Key(VK_ESCAPE);
      }
    });
    return Lock();
  };
  ASSERT_EQ(cycle(0), 1);  // the first run may fill the platform's caches
  ASSERT_EQ(cycle(1), 1);
  harness_.calls.clear();
  const LiveCounts before = LiveCounts::Now();
  for (int i = 0; i < 1000 && !HasFailure(); ++i) ASSERT_EQ(cycle(i), 1);
  EXPECT_EQ(LiveCounts::Now(), before);
  EXPECT_EQ(CallsTo("_UnVeilpane").size(), 500u);
  EXPECT_EQ(CallsTo("_GetLoginInfo").size(), 500u);
}

}  // namespace
