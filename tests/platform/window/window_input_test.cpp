// Focus, activation, capture, and where keyboard and mouse input goes.
#include "window_fixture.h"

namespace {

using Log = std::vector<std::string>;

// The windows of the button presses that a mouse hook sees.
std::vector<HWND> g_hooked;
// A WH_MOUSE hook procedure gets the message in wParam and a MOUSEHOOKSTRUCT in lParam. It has no
// argument for context, so the presses go to a global that a test must clear before it installs
// the hook.
LRESULT CALLBACK RecordPresses(int code, WPARAM wParam, LPARAM lParam) {
  if (wParam == WM_LBUTTONDOWN) g_hooked.push_back(reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)->hwnd);
  // A nonzero result from a mouse hook discards the message, so the next hook's answer is passed
  // back instead of one made up here.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Gives each test one active top-level window with two children that do not overlap: in top_'s
// client area left_ covers (10, 10) to (60, 50) and right_ (100, 10) to (150, 50).
class WindowInputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A captioned top-level window at (100, 100) with two children in its client area.
    top_ = Create("top", WS_OVERLAPPED | WS_VISIBLE, 100, 100, 300, 200);
    left_ = Create("left", WS_CHILD | WS_VISIBLE, 10, 10, 50, 40, top_);
    right_ = Create("right", WS_CHILD | WS_VISIBLE, 100, 10, 50, 40, top_);
    // Shown top-level windows are activated; under Wine another program's window may have taken
    // the foreground meanwhile, so it is asked for as well.
    SetForegroundWindow(top_);
    Pump();
  }

  // Lets tests name points in client coordinates without knowing how thick the caption and borders
  // of top_ are.
  POINT OnScreen(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    return p;
  }

  // The move comes first because the button calls carry no position. The closing Pump means the
  // resulting messages have been handled when Click returns.
  void Click(POINT p) {
    test_platform::MouseMove(p.x, p.y);
    test_platform::MouseButton(VK_LBUTTON, true);
    test_platform::MouseButton(VK_LBUTTON, false);
    Pump();
  }

  HWND top_ = nullptr, left_ = nullptr, right_ = nullptr;
};

TEST_F(WindowInputTest, FocusMovesWithKillFocusBeforeSetFocus) {
  Record({WM_SETFOCUS, WM_KILLFOCUS});
  EXPECT_EQ(GetActiveWindow(), top_) << "shown top-level windows are activated";
  SetFocus(left_);
  // Drops what the first SetFocus logged, so the next Take holds only the move from left to right.
  Take();
  EXPECT_EQ(SetFocus(right_), left_);
  EXPECT_EQ(Take(), (Log{"left WM_KILLFOCUS", "right WM_SETFOCUS"}));
  // Each message names the other window: WM_KILLFOCUS carries the one that gains the focus,
  // WM_SETFOCUS the one that lost it.
  EXPECT_EQ(received_[received_.size() - 2].wParam, reinterpret_cast<WPARAM>(right_));
  EXPECT_EQ(received_.back().wParam, reinterpret_cast<WPARAM>(left_));
  EXPECT_EQ(GetFocus(), right_);

  // A disabled window loses the focus.
  EXPECT_FALSE(EnableWindow(right_, FALSE));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(Take(), (Log{"right WM_KILLFOCUS"}));
  // EnableWindow returns whether the window was disabled before, not whether the call worked,
  // hence false above and true here.
  EXPECT_TRUE(EnableWindow(right_, TRUE)) << "it was disabled";
}

TEST_F(WindowInputTest, ActivationFollowsTheFocusAcrossTopLevelWindows) {
  Record({WM_ACTIVATE});
  HWND other = Create("other", WS_POPUP | WS_VISIBLE, 500, 500, 50, 50);
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(Take(), (Log{"top WM_ACTIVATE", "other WM_ACTIVATE"}));
  EXPECT_EQ(LOWORD(received_[0].wParam), WA_INACTIVE);
  // Focus on a child activates its top-level window, so top_ becomes active although the call
  // names left_.
  SetFocus(left_);
  EXPECT_EQ(GetActiveWindow(), top_);
  EXPECT_EQ(Take(), (Log{"other WM_ACTIVATE", "top WM_ACTIVATE"}));
  DestroyWindow(top_);
  EXPECT_EQ(GetActiveWindow(), other) << "the next window takes over";
  EXPECT_EQ(GetFocus(), other);
}

TEST_F(WindowInputTest, KeysAndTextReachTheFocusWindow) {
  Record({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
  SetFocus(right_);
  test_platform::Key('A', true);
  test_platform::Key('A', false);
  Pump();
  EXPECT_EQ(Take(), (Log{"right WM_KEYDOWN", "right WM_CHAR", "right WM_KEYUP"}));
  ASSERT_EQ(received_.size(), 3u);
  // The key is named by its virtual key code 'A'; with no shift held it yields the lower-case
  // character.
  EXPECT_EQ(received_[1].wParam, static_cast<WPARAM>('a'));

  // Text: one GBK character reaches an ANSI window as two WM_CHAR, lead byte first.
  Record({WM_CHAR});
  // Drops the three entries of the key press, so that the indexes below count from the text's
  // first byte.
  received_.clear();
  test_platform::Text("\xD6\xD0");
  Pump();
  EXPECT_EQ(Take(), (Log{"right WM_CHAR", "right WM_CHAR"}));
  ASSERT_EQ(received_.size(), 2u);
  EXPECT_EQ(received_[0].wParam, 0xD6u);
  EXPECT_EQ(received_[1].wParam, 0xD0u);
}

TEST_F(WindowInputTest, MouseGoesToTheWindowUnderTheCursorInClientCoordinates) {
  Record({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONDOWN});
  g_hooked.clear();
  HHOOK hook = SetWindowsHookExA(WH_MOUSE, RecordPresses, nullptr, GetCurrentThreadId());
  Click(OnScreen(left_, 7, 9));
  EXPECT_EQ(Take(), (Log{"left WM_LBUTTONDOWN", "left WM_LBUTTONUP"}));
  // left_ has no border, so its client point (7, 9) comes back unchanged, whatever the position on
  // the screen.
  EXPECT_EQ(received_[0].lParam, MAKELPARAM(7, 9));
  EXPECT_EQ(received_[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(g_hooked, std::vector<HWND>{left_}) << "the hook sees the message with its window";

  EnableWindow(left_, FALSE);
  Click(OnScreen(left_, 7, 9));
  EXPECT_EQ(Take(), (Log{"top WM_LBUTTONDOWN", "top WM_LBUTTONUP"})) << "a disabled child's parent gets it";
  EnableWindow(left_, TRUE);

  RECT frame;
  GetWindowRect(top_, &frame);
  // GetWindowRect gives screen coordinates, so this needs no OnScreen: with top_ at (100, 100) the
  // press lands at (150, 110), above the client area.
  Click(POINT{frame.left + 50, frame.top + 10});  // the caption bar
  EXPECT_EQ(Take(), (Log{"top WM_NCLBUTTONDOWN"}));
  // A non-client mouse message carries the hit-test code in wParam, where a client one carries the
  // button and key flags.
  EXPECT_EQ(received_.back().wParam, static_cast<WPARAM>(HTCAPTION));

  EnableWindow(top_, FALSE);
  Click(OnScreen(right_, 5, 5));
  EXPECT_TRUE(Take().empty()) << "a disabled top-level window takes no mouse input";
  // The hook belongs to the thread, not to a window, so left in place it would go on recording
  // during later tests.
  UnhookWindowsHookEx(hook);
}

TEST_F(WindowInputTest, TransparentWindowsPassTheMouseToTheWindowBelow) {
  Record({WM_LBUTTONDOWN});
  // Made after "right", so below it; "glass" above both covers them.
  HWND under = Create("under", WS_CHILD | WS_VISIBLE, 100, 10, 50, 40, top_);
  HWND glass = Create("glass", WS_CHILD | WS_VISIBLE, 0, 0, 300, 150, top_);
  // A new child goes below its siblings, so "glass" has to be raised. The flags make the call
  // ignore the zero position and size.
  SetWindowPos(glass, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Click(OnScreen(right_, 5, 5));
  EXPECT_EQ(Take(), (Log{"right WM_LBUTTONDOWN"})) << "through the glass, to the upper of the two below";
  ShowWindow(right_, SW_HIDE);
  Click(OnScreen(under, 5, 5));
  EXPECT_EQ(Take(), (Log{"under WM_LBUTTONDOWN"}));
  // (200, 120) is inside "glass", which spans 300 by 150, but outside the other children.
  Click(OnScreen(top_, 200, 120));
  EXPECT_EQ(Take(), (Log{"top WM_LBUTTONDOWN"})) << "nothing but glass there: the parent";
}

TEST_F(WindowInputTest, CaptureTakesTheMouseWhereverItIs) {
  Record({WM_LBUTTONUP, WM_CAPTURECHANGED});
  SetCapture(left_);
  const POINT away = OnScreen(right_, 5, 5);
  test_platform::MouseMove(away.x, away.y);
  test_platform::MouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(Take(), (Log{"left WM_LBUTTONUP"}));
  POINT expected = away;
  // The captured window gets coordinates relative to itself even for points outside it: (5, 5) in
  // right_ is (105, 15) in top_ and so (95, 5) in left_.
  ScreenToClient(left_, &expected);
  EXPECT_EQ(received_.back().lParam, MAKELPARAM(expected.x, expected.y));
  EXPECT_EQ(SetCapture(right_), left_);
  // No Pump is needed before this Take, since WM_CAPTURECHANGED is sent directly and not queued.
  EXPECT_EQ(Take(), (Log{"left WM_CAPTURECHANGED"}));
  ReleaseCapture();
  EXPECT_EQ(Take(), (Log{"right WM_CAPTURECHANGED"}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowInputTest, QuickSecondPressIsADoubleClickForClassesThatAskForIt) {
  Record({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  const POINT p = OnScreen(left_, 3, 3);
  Click(p);
  Click(p);
  // 600 ms is longer than the default double-click time of 500 ms, so the third press counts as a
  // single one; the first two have no advance between them.
  Clock().Advance(600);
  Click(p);
  EXPECT_EQ(Take(), (Log{"left WM_LBUTTONDOWN", "left WM_LBUTTONDBLCLK", "left WM_LBUTTONDOWN"}));
}

TEST_F(WindowInputTest, PressLookedAtBeforeItIsTakenIsOneClick) {
  Record({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  const POINT p = OnScreen(left_, 3, 3);
  test_platform::MouseMove(p.x, p.y);
  test_platform::MouseButton(VK_LBUTTON, true);
  MSG msg;
  // Looking must not count as a press: if each look updated the double-click state, the second
  // would report WM_LBUTTONDBLCLK for the same press.
  for (int looks = 0; looks < 2; ++looks) {
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
  }
  Pump();
  EXPECT_EQ(Take(), (Log{"left WM_LBUTTONDOWN"}));
}

TEST_F(WindowInputTest, ClickActivatesAnInactiveWindow) {
  Record({WM_MOUSEACTIVATE});
  HWND other = Create("other", WS_POPUP | WS_VISIBLE, 600, 600, 50, 50);
  ASSERT_EQ(GetActiveWindow(), other);
  Click(OnScreen(left_, 3, 3));
  // The default handling of WM_MOUSEACTIVATE in a child passes the question to its parent, which
  // is why one click logs it twice.
  EXPECT_EQ(Take(), (Log{"left WM_MOUSEACTIVATE", "top WM_MOUSEACTIVATE"})) << "asked of the parent too";
  EXPECT_EQ(GetActiveWindow(), top_);
  EXPECT_EQ(WindowFromPoint(OnScreen(right_, 1, 1)), right_);
  // Unlike WindowFromPoint, this takes client coordinates of the parent; (12, 12) lies within
  // left_, which starts at (10, 10).
  EXPECT_EQ(ChildWindowFromPoint(top_, POINT{12, 12}), left_);
}

}  // namespace
