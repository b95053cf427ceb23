// The up-down control: arrow clicks asking the parent first, scroll reports, range, wrap,
// auto-repeat in virtual time, the 16- and 32-bit messages and a buddy that shows the position.
#include "complex_control_fixture.h"

namespace {

// Clicks the arrows of an up-down control and checks the parent's log, the position and, in the
// last test, the text of the buddy window. A step goes out first as UDN_DELTAPOS with the current
// position and the change, and the parent can stop it there through notifyResult_. If the position
// changes, SB_THUMBPOSITION reports the new one, and SB_ENDSCROLL closes the click. Take empties
// the log, so each comparison covers a single click.
TEST_F(UpDownTest, AClickAsksTheParentThenReportsTheNewPositionAndTheEnd) {
  HWND h = Make(0, 0, 10, 5);
  Click(Arrow(h, true));
  EXPECT_EQ(Take(), (Log{"UDN_DELTAPOS 5 1", "VSCROLL SB_THUMBPOSITION 6", "VSCROLL SB_ENDSCROLL"}));
  EXPECT_EQ(Pos(h), 6);
  Click(Arrow(h, false));
  EXPECT_EQ(Take(), (Log{"UDN_DELTAPOS 6 -1", "VSCROLL SB_THUMBPOSITION 5", "VSCROLL SB_ENDSCROLL"}));

  HWND horz = Make(UDS_HORZ, 0, 10, 5);
  // Horizontal arrows lie side by side, so the control is made wider than it is high. Its reports
  // then arrive as HSCROLL instead of VSCROLL.
  MoveWindow(horz, 200, 50, 40, 18, TRUE);
  Click(Arrow(horz, true));
  EXPECT_EQ(Take(), (Log{"UDN_DELTAPOS 5 1", "HSCROLL SB_THUMBPOSITION 6", "HSCROLL SB_ENDSCROLL"}));
}

TEST_F(UpDownTest, AParentThatRefusesTheStepKeepsThePosition) {
  HWND h = Make(0, 0, 10, 5);
  // A nonzero answer to UDN_DELTAPOS cancels the step.
  notifyResult_ = 1;
  Click(Arrow(h, true));
  const Log log = Take();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.front(), "UDN_DELTAPOS 5 1");
  EXPECT_EQ(log.back(), "VSCROLL SB_ENDSCROLL");
  EXPECT_EQ(Pos(h), 5);
  if (test_platform::OnOurPlatform()) {  // whether the unchanged position is reported is undocumented
    EXPECT_EQ(log.size(), 2u) << "ours reports no position that did not change";
  }
}

TEST_F(UpDownTest, TheRangeHoldsThePositionOrWrapsIt) {
  struct Case {
    DWORD style;
    int lower, upper, start;
    bool up;
    int expected;
  };
  // With lower above upper the directions turn round, because up means towards upper: in 100..0 a
  // step up from 50 gives 49, and with UDS_WRAP a step up from 0, the upper end, lands on 100.
  const Case cases[] = {
      {0, 0, 10, 10, true, 10},        {0, 0, 10, 0, false, 0},   {UDS_WRAP, 0, 10, 10, true, 0},
      {UDS_WRAP, 0, 10, 0, false, 10}, {0, 100, 0, 50, true, 49}, {UDS_WRAP, 100, 0, 0, true, 100},
      {0, -5, 5, -5, true, -4},
  };
  for (const Case& c : cases) {
    HWND h = Make(c.style, c.lower, c.upper, c.start);
    Click(Arrow(h, c.up));
    EXPECT_EQ(Pos(h), c.expected) << c.lower << ".." << c.upper << " from " << c.start;
    const Log log = Take();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "VSCROLL SB_ENDSCROLL");
    if (c.expected != c.start) {
      // The first entry is taken from the log itself, so this pins the number of entries and the
      // reported position but not the text of the request.
      EXPECT_EQ(log, (Log{log.front(), "VSCROLL SB_THUMBPOSITION " + std::to_string(c.expected), log.back()}));
    } else if (test_platform::OnOurPlatform()) {  // undocumented, as above
      EXPECT_EQ(log.size(), 2u) << "ours reports no position for a step that goes nowhere";
    }
    DestroyWindow(h);
  }
  HWND h = Make(0, 0, 10, 5);
  EXPECT_EQ(SendMessageA(h, UDM_SETPOS32, 0, 50), 5) << "the old position";
  EXPECT_EQ(Pos(h), 10) << "clamped to the range";
}

TEST_F(UpDownTest, SixteenBitMessagesAndTheBuddy) {
  HWND h = Make(UDS_SETBUDDYINT, 0, 0, 0);
  SendMessageA(h, UDM_SETRANGE, 0, MAKELPARAM(2000, 10));  // upper, lower
  // The limits come back packed as they went in, upper in the low word and lower in the high word.
  EXPECT_EQ(SendMessageA(h, UDM_GETRANGE, 0, 0), MAKELONG(2000, 10));
  int lower = 0, upper = 0;
  SendMessageA(h, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ(lower, 10);
  EXPECT_EQ(upper, 2000);
  EXPECT_EQ(Pos(h), 10) << "the position follows the range";

  HWND buddy = Child(UPDOWN_CLASSA, 0, 10, 10, 60, 20, 8);  // any window with a text
  // The return value is the previous buddy, and there was none.
  EXPECT_EQ(SendMessageA(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0), 0);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(h, UDM_GETBUDDY, 0, 0)), buddy);
  SendMessageA(h, UDM_SETPOS, 0, MAKELPARAM(1234, 0));
  char text[32] = {};
  GetWindowTextA(buddy, text, sizeof text);
  EXPECT_STREQ(text, "1,234");
  EXPECT_EQ(LOWORD(SendMessageA(h, UDM_GETPOS, 0, 0)), 1234);

  SetWindowTextA(buddy, "77");
  // Starts as TRUE so that FALSE afterwards proves the control wrote to it.
  BOOL failed = TRUE;
  EXPECT_EQ(SendMessageA(h, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), 77) << "read from the buddy";
  EXPECT_FALSE(failed);
  SetWindowTextA(buddy, "abc");
  // The high word of UDM_GETPOS is the error flag, which is why the position above is read through
  // LOWORD.
  EXPECT_NE(HIWORD(SendMessageA(h, UDM_GETPOS, 0, 0)), 0) << "no number in the buddy";
  SetWindowTextA(buddy, "99");
  Click(Arrow(h, true));
  EXPECT_EQ(Take()[0], "UDN_DELTAPOS 99 1") << "a step starts from the buddy's number";
  GetWindowTextA(buddy, text, sizeof text);
  EXPECT_STREQ(text, "100");
}

}  // namespace
