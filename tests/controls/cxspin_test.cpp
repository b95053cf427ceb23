// CxSpinButtonCtrl under real mouse input: the direction of a press, its step notifications to
// the window it serves, the repeat while held, and the repeat timer's end.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <afxcmn.h>
#include <afxwin.h>

#include <string>
#include <vector>

#include "controls/CxSpinButtonCtrl.h"
#include "controls/kit_fixture.h"

namespace {

// Records the step notifications it receives.
class Receiver : public CWnd {
 public:
  std::vector<NMHDR> m_steps;

 protected:
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
    // The header is copied because the sender's structure behind lParam need only live for the
    // length of the call, while the tests read the steps afterwards.
    m_steps.push_back(*reinterpret_cast<NMHDR*>(lParam));
    return TRUE;
  }
};

class CxSpinTest : public kit_test::KitTest {
 protected:
  static constexpr int kX = 100, kY = 40, kHeight = 25;  // the spin control on the screen

  void SetUp() override {
    KitTest::SetUp();
    // Counted before any control exists, so that TearDown can demand the same number again once
    // the windows are gone.
    timers_ = VpLiveTimerCount();
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    // The receiver is a hidden sibling of the spin control, not its parent, so a recorded step
    // must have come through SetNotifyWindow and not through the usual notification to the parent.
    ASSERT_TRUE(receiver_.CreateEx(0, nullptr, "receiver", WS_CHILD, CRect(0, 0, 10, 10), &parent_, 1));
    ASSERT_TRUE(spin_.Create(WS_CHILD | WS_VISIBLE, CRect(kX, kY, kX + 14, kY + kHeight), &parent_, 77));
    spin_.SetNotifyWindow(receiver_.m_hWnd);
    Pump();
  }

  void TearDown() override {
    parent_.DestroyWindow();
    KitTest::TearDown();
    EXPECT_EQ(VpLiveTimerCount(), timers_);
  }

  // Presses or releases at a row counted from the control's top. The borderless parent lies at the
  // screen's origin, so kX and kY serve as screen coordinates too. The move comes first because
  // the button acts where the cursor is.
  static void Button(int row, BOOL down) {
    VpInjectMouseMove(kX + 7, kY + row);
    VpInjectMouseButton(VK_LBUTTON, down);
    Pump();
  }

  LONG timers_ = 0;
  CWnd parent_;
  Receiver receiver_;
  CxSpinButtonCtrl spin_;
};

TEST_F(CxSpinTest, HalfOfThePressGivesTheDirectionOfItsStep) {
  // Half of 25 is 12: rows 0 to 12, the middle row included, are the upper half.
  struct {
    int row, direction;
  } cases[] = {{0, 1}, {11, 1}, {12, 1}, {13, -1}, {24, -1}};
  for (const auto& c : cases) {
    // Cleared for each row, so a size of one after the press means that the press itself steps,
    // before any repeat.
    receiver_.m_steps.clear();
    Button(c.row, TRUE);
    EXPECT_EQ(spin_.m_nDirection, c.direction) << "row " << c.row;
    ASSERT_EQ(receiver_.m_steps.size(), 1u) << "row " << c.row;
    EXPECT_EQ(receiver_.m_steps[0].hwndFrom, spin_.m_hWnd);
    EXPECT_EQ(receiver_.m_steps[0].idFrom, 77u);
    // The code is unsigned, so a step down travels as the bit pattern of -1 and needs the cast to
    // compare equal.
    EXPECT_EQ(static_cast<int>(receiver_.m_steps[0].code), c.direction);
    EXPECT_NE(spin_.m_nTimerId, 0);
    Button(c.row, FALSE);
    EXPECT_EQ(spin_.m_nDirection, 0);
    EXPECT_EQ(spin_.m_nTimerId, 0);
    EXPECT_EQ(VpLiveTimerCount(), timers_);
    Hold(50);  // apart from the next press: no double-click
  }
}

TEST_F(CxSpinTest, HeldButtonRepeatsItsStepUntilReleased) {
  Button(20, TRUE);
  Hold(1000);
  const size_t held = receiver_.m_steps.size();
  // More than three means the step of the press and at least three repeats by the timer.
  EXPECT_GT(held, 3u);
  for (const NMHDR& step : receiver_.m_steps) EXPECT_EQ(static_cast<int>(step.code), -1);
  Button(20, FALSE);
  Hold(1000);
  EXPECT_EQ(receiver_.m_steps.size(), held);
}

// No pause separates the two presses, so the second can arrive as a double-click and still has to
// step.
TEST_F(CxSpinTest, QuickSecondPressStepsAgain) {
  for (int i = 0; i < 2; ++i) {
    Button(3, TRUE);
    Button(3, FALSE);
  }
  EXPECT_EQ(receiver_.m_steps.size(), 2u);
  EXPECT_EQ(spin_.m_nTimerId, 0);
}

TEST_F(CxSpinTest, LosingTheMouseCaptureEndsThePress) {
  Button(3, TRUE);
  // Taking the capture for another window ends the press without a button release.
  parent_.SetCapture();
  ::ReleaseCapture();
  EXPECT_EQ(spin_.m_nDirection, 0);
  EXPECT_EQ(spin_.m_nTimerId, 0);
  Hold(1000);
  EXPECT_EQ(receiver_.m_steps.size(), 1u);
  // The injected button is still down here; letting it go keeps that state out of the next test.
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  Pump();
}

TEST_F(CxSpinTest, DestroyingTheHeldControlKillsItsTimer) {
  Button(3, TRUE);
  ASSERT_NE(spin_.m_nTimerId, 0);
  EXPECT_GT(VpLiveTimerCount(), timers_);
  spin_.DestroyWindow();
  EXPECT_EQ(spin_.m_nTimerId, 0);
  EXPECT_EQ(VpLiveTimerCount(), timers_);
  Hold(1000);
  EXPECT_EQ(receiver_.m_steps.size(), 1u);
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  Pump();
}

TEST_F(CxSpinTest, DestroyingAnIdleControlKillsNoOtherTimer) {
  ASSERT_NE(parent_.SetTimer(15, 1000, nullptr), 0u);
  spin_.DestroyWindow();
  // The parent's own timer must outlive the spin control, hence one more than at the start.
  EXPECT_EQ(VpLiveTimerCount(), timers_ + 1);
  parent_.KillTimer(15);
}

TEST_F(CxSpinTest, BuddyStylesAreRemovedSoNothingElseIsStepped) {
  // Created before the spin control, since UDS_AUTOBUDDY picks the previous window in the Z order.
  CEdit buddy;
  ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, CRect(10, 100, 60, 120), &parent_, 5));
  buddy.SetWindowText("7");
  CxSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT,
                          CRect(60, 100, 74, 120), &parent_, 6));
  EXPECT_EQ(spin.GetStyle() & (UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT), 0u);
  EXPECT_EQ(spin.GetBuddy(), nullptr);
  VpInjectMouseMove(67, 103);
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  Pump();
  CString text;
  buddy.GetWindowText(text);
  EXPECT_STREQ(text, "7");
}

TEST_F(CxSpinTest, WithoutANotifyWindowAPressStepsNothing) {
  spin_.SetNotifyWindow(nullptr);
  Button(3, TRUE);
  // The press is still tracked; only its report has nowhere to go.
  EXPECT_EQ(spin_.m_nDirection, 1);
  Button(3, FALSE);
  EXPECT_TRUE(receiver_.m_steps.empty());
}

}  // namespace
