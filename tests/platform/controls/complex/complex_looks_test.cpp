// The up-down, tab and combo box controls in what only our platform gives: the up-down's
// auto-repeat timed in virtual time with its timer counted, and pictures of our classic look
// written to the test output for a person to look at.
#include <vpplatform.h>

#include <cstdio>

#include "complex_control_fixture.h"
#include "support/test_output.h"

namespace {

// Pending paint messages must run before the screen is composed, and the file is written from the
// composed picture. Otherwise the image would show an earlier state.
void WriteSnapshot(const char* name) {
  test_platform::PumpMessages();
  VpComposeScreen();
  const std::string path = testing_support::TestOutputPath(name);
  EXPECT_TRUE(VpWriteScreenPng(path.c_str()));
  std::printf("snapshot: %s\n", path.c_str());
}

TEST_F(UpDownTest, AHeldArrowRepeatsAfterADelayWhileTheCursorStaysOnIt) {
  HWND h = Make(0, 0, 100, 0);
  // Counted before the press, so that the same count after the release proves the repeat timer is
  // gone.
  const LONG timers = test_platform::LiveTimers();
  MoveTo(Arrow(h, true));
  Button(true);
  EXPECT_EQ(Pos(h), 1);
  // 499 and then 1 millisecond pin the first repeat to exactly 500 after the press.
  Clock().Advance(499);
  Pump();
  EXPECT_EQ(Pos(h), 1) << "no repeat before the first delay";
  Clock().Advance(1);
  Pump();
  EXPECT_EQ(Pos(h), 2);
  // Further repeats come 100 milliseconds apart, so three of them take the position from 2 to 5.
  // Pumping after each step lets the timer message be handled.
  for (int i = 0; i < 3; ++i) {
    Clock().Advance(100);
    Pump();
  }
  EXPECT_EQ(Pos(h), 5);
  // The control is only 18 pixels wide, so x = 60 is outside it. The button stays down, and the
  // 300 milliseconds spent here are not made up later: one more interval on the arrow gives 6.
  MoveTo(OnScreen(h, 60, 10));  // off the arrow: the repeat pauses
  Clock().Advance(300);
  Pump();
  EXPECT_EQ(Pos(h), 5);
  MoveTo(Arrow(h, true));
  Clock().Advance(100);
  Pump();
  EXPECT_EQ(Pos(h), 6);
  Button(false);
  // The steps log entries of their own, so only the last one is compared.
  EXPECT_EQ(Take().back(), "VSCROLL SB_ENDSCROLL");
  EXPECT_EQ(test_platform::LiveTimers(), timers);
  Clock().Advance(1000);
  Pump();
  EXPECT_EQ(Pos(h), 6);
}

TEST_F(UpDownTest, Snapshot) {
  HWND h = Make(0, 0, 10, 5);
  MoveWindow(h, 100, 50, 30, 60, TRUE);
  Child(UPDOWN_CLASSA, UDS_HORZ, 150, 50, 60, 24, 9);
  HWND pressed = Make(0, 0, 10, 5);
  MoveWindow(pressed, 240, 50, 30, 60, TRUE);
  // The picture is taken with the button held to show the pressed arrow, and the release comes
  // after it.
  MoveTo(Arrow(pressed, false));
  Button(true);
  WriteSnapshot("updown.png");
  Button(false);
}

TEST_F(TabControlTest, Snapshot) {
  HWND tab = Make(0, 260, 140, {"General", "Network", "Advanced"});
  SendMessageA(tab, TCM_SETCURSEL, 1, 0);
  RECT page{0, 0, 260, 140};
  // FALSE turns the window rectangle into the page area below the tabs, which is where the content
  // is placed.
  SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
  // This one is a child of the tab control, not of parent_, and its position is relative to the
  // tab control.
  HWND content = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE, page.left + 10, page.top + 10, 18, 36,
                                 tab, nullptr, nullptr, nullptr);
  ASSERT_NE(content, nullptr);
  Make(TCS_MULTILINE, 150, 120, {"Alpha", "Bravo", "Charlie", "Delta", "Echo"});
  MoveWindow(GetWindow(parent_, GW_CHILD) == tab ? GetWindow(tab, GW_HWNDNEXT) : tab, 260 + 20, 10, 120, 120, TRUE);
  HWND buttons = Make(TCS_BUTTONS, 260, 40, {"Left", "Right"});
  MoveWindow(buttons, 10, 170, 260, 40, TRUE);
  WriteSnapshot("tabs.png");
}

TEST_F(ComboBoxTest, Snapshot) {
  HWND combo = Make(CBS_DROPDOWNLIST, {"Beijing", "Shanghai", "Guangzhou", "Shenzhen", "Chengdu", "Hangzhou", "Wuhan",
                                       "Xi'an", "Nanjing", "Tianjin"});
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageA(combo, CB_SETCURSEL, 2, 0);
  HWND closed = Make(CBS_DROPDOWNLIST, {"Closed"});
  SendMessageA(closed, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageA(closed, CB_SETCURSEL, 0, 0);
  MoveWindow(closed, 200, 20, 150, 120, TRUE);
  HWND dropDown = Make(CBS_DROPDOWN, {"typed"});
  SendMessageA(dropDown, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageA(dropDown, CB_SETCURSEL, 0, 0);
  MoveWindow(dropDown, 200, 60, 150, 120, TRUE);
  HWND simple = Make(CBS_SIMPLE, {"first", "second", "third"});
  SendMessageA(simple, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageA(simple, CB_SETCURSEL, 1, 0);
  MoveWindow(simple, 200, 100, 150, 100, TRUE);
  // Opened last and hovered over item 4, so that the picture shows the list dropped with its
  // highlight away from the selected item 2.
  Click(Face(combo));
  MoveTo(ListItem(DropList(), 4));
  WriteSnapshot("combo.png");
  HWND list = DropList();
  // The wheel delta sits in the high word, and a negative one scrolls down, here from item 0 to
  // item 3. It is sent after the picture, which therefore shows the list unscrolled.
  SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 3) << "the wheel scrolls three lines";
}

}  // namespace
