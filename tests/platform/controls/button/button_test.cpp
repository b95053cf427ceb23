// The BUTTON class through injected input and its messages: clicks by mouse and space bar, check
// boxes and radio groups, the BM_ messages, dialog codes, owner drawing and colour requests.
#include "button_control_fixture.h"
#include <vpdialogtemplate.h>

namespace {

// Drives BUTTON windows with the fixture's injected input and with direct messages, then compares
// the state they report with what the parent recorded. Input passes through the pump to the
// control, and its notifications, draw requests and colour requests come back through the parent's
// window procedure into the fixture's vectors. Those vectors grow until a test clears them, so a
// loop or a later step must clear them or allow for earlier entries. The small helpers read the
// state by message without pumping. Screen checks need a pump after the change, because they read
// pixels.
class ButtonTest : public ButtonControlTest {
 protected:
  // BM_GETSTATE also carries the check state and the focus bit, so the pushed bit is masked out: a
  // focused, pressed button returns BST_PUSHED | BST_FOCUS and still counts as pushed.
  bool Pushed(HWND b) { return (SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
  UINT Check(HWND b) { return static_cast<UINT>(SendMessageA(b, BM_GETCHECK, 0, 0)); }
};

// Each case presses at the same point, walks through its moves with the button held, then
// releases. The click must depend on where the cursor is at the release, not on where it has been
// in between.
TEST_F(ButtonTest, MouseClickNotifiesOnceOnlyWhenReleasedOverTheButton) {
  struct Case {
    const char* name;
    std::vector<POINT> movesWhilePressed;  // client points of the button
    bool pushedAtRelease;
    size_t clicks;
  };
  const Case cases[] = {
      {"press and release inside", {}, true, 1},
      {"release outside", {{150, 10}}, false, 0},
      {"out and back in", {{150, 10}, {-5, 10}, {20, 10}}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND b = Make("Button", "OK", BS_PUSHBUTTON, 10, 10, 75, 23);
    // The total count below covers all commands, so the click left by the previous case has to go
    // first.
    commands_.clear();
    MoveTo(b, 30, 10);
    Button(true);
    EXPECT_TRUE(Pushed(b));
    // Without the capture, moves outside the window would go to the window under the cursor, and
    // the button could not follow the drag.
    EXPECT_EQ(GetCapture(), b);
    EXPECT_EQ(GetFocus(), b) << "a press takes the focus";
    for (POINT p : c.movesWhilePressed) {
      MoveTo(b, p.x, p.y);
      RECT client{0, 0, 75, 23};
      // PtInRect leaves out the right and bottom edges, so x runs from 0 to 74. The points (150,
      // 10) and (-5, 10) must release the look, and (20, 10) must push it again.
      EXPECT_EQ(Pushed(b), PtInRect(&client, p) != FALSE) << "pushed only while the cursor is over it";
    }
    EXPECT_EQ(Pushed(b), c.pushedAtRelease);
    Button(false);
    EXPECT_FALSE(Pushed(b));
    EXPECT_EQ(GetCapture(), nullptr);
    const auto clicks = Clicks(b);
    ASSERT_EQ(clicks.size(), c.clicks);
    if (!clicks.empty()) {
      EXPECT_EQ(clicks[0].id, 100);
    }
    EXPECT_EQ(commands_.size(), c.clicks) << "nothing but the click";
    DestroyWindow(b);
  }
}

// The key press alone only pushes the button; the notification belongs to the release.
TEST_F(ButtonTest, SpaceBarPushesAndClicksOnRelease) {
  HWND b = Make("Button", "OK", BS_PUSHBUTTON, 10, 10, 75, 23);
  // Key input goes to the window with the focus, so the button needs it before the first key.
  SetFocus(b);
  Key(VK_SPACE, true);
  EXPECT_TRUE(Pushed(b));
  EXPECT_TRUE(Clicks(b).empty());
  Key(VK_SPACE, false);
  EXPECT_FALSE(Pushed(b));
  EXPECT_EQ(Clicks(b).size(), 1u);

  // Losing the focus while the space bar holds the button: released without a click.
  HWND other = Make("Button", "Other", BS_PUSHBUTTON, 100, 10, 75, 23, 101);
  // Creating the second button did not move the focus, so this press still goes to the first one.
  Key(VK_SPACE, true);
  SetFocus(other);
  EXPECT_FALSE(Pushed(b));
  Key(VK_SPACE, false);
  // The count still holds the one click from the first half. The release went to the other button,
  // so a second entry here would mean that losing the focus clicked.
  EXPECT_EQ(Clicks(b).size(), 1u);
}

// A disabled child gets no mouse input: the press lands on the parent underneath, which records
// it. Enabling the same window afterwards shows that the point was a valid place to click.
TEST_F(ButtonTest, DisabledButtonsGetNoClick) {
  HWND b = Make("Button", "OK", BS_PUSHBUTTON | WS_DISABLED, 10, 10, 75, 23);
  Click(b, 20, 10);
  EXPECT_TRUE(commands_.empty());
  ASSERT_EQ(parentPresses_.size(), 1u) << "the press belongs to the parent";
  EnableWindow(b, TRUE);
  Click(b, 20, 10);
  EXPECT_EQ(Clicks(b).size(), 1u);
}

TEST_F(ButtonTest, BmClickOnADisabledButtonDoesNotClick) {
  // BM_CLICK simulates the user's click, which a disabled window does not get.
  SKIP_KNOWN_WINE_DIFFERENCE("Wine 8 sends BN_CLICKED for BM_CLICK on a disabled button");
  HWND b = Make("Button", "OK", BS_PUSHBUTTON | WS_DISABLED, 10, 10, 75, 23);
  SendMessageA(b, BM_CLICK, 0, 0);
  EXPECT_TRUE(commands_.empty());
  EnableWindow(b, TRUE);
  SendMessageA(b, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(b).size(), 1u);
}

// Each click's check state is read while the parent is still handling WM_COMMAND, so the test sees
// what a program's own handler would see, not the state after it returns.
TEST_F(ButtonTest, AutomaticCheckBoxesChangeBeforeTheNotification) {
  HWND box = Make("Button", "Box", BS_AUTOCHECKBOX, 10, 10, 120, 20);
  HWND tri = Make("Button", "Three", BS_AUTO3STATE, 10, 40, 120, 20, 101);
  HWND manual = Make("Button", "Manual", BS_CHECKBOX, 10, 70, 120, 20, 102);
  std::vector<UINT> seen;
  onCommand_ = [&](const Command& c) { seen.push_back(Check(c.control)); };
  for (int i = 0; i < 3; ++i) Click(box, 5, 10);
  // The box starts unchecked, so three clicks give checked, unchecked, checked. The three-state
  // box below goes round through the indeterminate state and is back at unchecked after three.
  EXPECT_EQ(seen, (std::vector<UINT>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
  seen.clear();
  for (int i = 0; i < 3; ++i) Click(tri, 5, 10);
  EXPECT_EQ(seen, (std::vector<UINT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
  seen.clear();
  Click(manual, 5, 10);
  EXPECT_EQ(seen, (std::vector<UINT>{BST_UNCHECKED})) << "a plain check box only notifies";
  EXPECT_EQ(Clicks(manual).size(), 1u);
}

TEST_F(ButtonTest, AutomaticRadioButtonsCheckOneOfTheirGroup) {
  // Two groups: a1..a3 and b1..b2, each starting with WS_GROUP; a plain radio button in the first.
  HWND a1 = Make("Button", "a1", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 100, 20, 1);
  HWND a2 = Make("Button", "a2", BS_AUTORADIOBUTTON, 10, 35, 100, 20, 2);
  HWND a3 = Make("Button", "a3", BS_RADIOBUTTON, 10, 60, 100, 20, 3);
  HWND b1 = Make("Button", "b1", BS_AUTORADIOBUTTON | WS_GROUP, 200, 10, 100, 20, 4);
  HWND b2 = Make("Button", "b2", BS_AUTORADIOBUTTON, 200, 35, 100, 20, 5);
  // BM_SETCHECK changes just the button it is sent to, so this sets the starting state {0, 0, 1,
  // 1, 0} in the order of the list below.
  SendMessageA(a3, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(b1, BM_SETCHECK, BST_CHECKED, 0);
  auto state = [&] { return std::vector<UINT>{Check(a1), Check(a2), Check(a3), Check(b1), Check(b2)}; };

  // The click checks a2 and clears a3, while b1 stays checked because its WS_GROUP style ends the
  // first group.
  Click(a2, 5, 10);
  EXPECT_EQ(state(), (std::vector<UINT>{0, 1, 0, 1, 0})) << "every other radio button of the group, plain ones too";
  Click(a1, 5, 10);
  EXPECT_EQ(state(), (std::vector<UINT>{1, 0, 0, 1, 0}));
  Click(a1, 5, 10);
  EXPECT_EQ(state(), (std::vector<UINT>{1, 0, 0, 1, 0})) << "a checked radio button stays checked";
  Click(b2, 5, 10);
  EXPECT_EQ(state(), (std::vector<UINT>{1, 0, 0, 0, 1}));
  Click(a3, 5, 10);
  EXPECT_EQ(state(), (std::vector<UINT>{1, 0, 0, 0, 1})) << "a plain radio button only notifies";
  EXPECT_EQ(Clicks(a3).size(), 1u);
}

// Sets a check state by message and reads it back in two ways. A kind without a check, or with
// fewer states, must limit the value and not just store it.
TEST_F(ButtonTest, CheckMessagesFollowTheKind) {
  struct Case {
    DWORD style;
    WPARAM set;
    UINT expected;
  };
  const Case cases[] = {
      {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},
      {BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_CHECKED},  // two states: at most checked
      {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
      {BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED},
      {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},  // push buttons have no check
      {BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND b = Make("Button", "b", c.style, 10, 10, 100, 20);
    SendMessageA(b, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(Check(b), c.expected);
    // The low two bits of BM_GETSTATE repeat the check state; the mask drops the pushed and focus
    // bits.
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & 3, static_cast<LRESULT>(c.expected));
    DestroyWindow(b);
  }
}

// Compares whole state values, not single bits, so an unexpected extra bit fails as well.
TEST_F(ButtonTest, StateStyleAndClickMessages) {
  HWND b = Make("Button", "OK", BS_PUSHBUTTON, 10, 10, 75, 23);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), 0);
  SendMessageA(b, BM_SETSTATE, TRUE, 0);
  // The focus is taken while the button is pushed, to show that the two bits are independent: both
  // are set now, and only the focus remains after the push is undone.
  SetFocus(b);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
  SendMessageA(b, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), BST_FOCUS);
  EXPECT_TRUE(commands_.empty()) << "BM_SETSTATE does not click";

  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  // The new button type replaces the old one in the window style, and the WS_ bits from the
  // creation must survive.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(b, GWL_STYLE)), WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(b, &update, FALSE)) << "TRUE in lParam redraws";

  SendMessageA(b, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(b).size(), 1u);
  HWND box = Make("Button", "Box", BS_AUTOCHECKBOX, 10, 40, 100, 20, 101);
  // A simulated click has to take the same path as a real one, so it also toggles the automatic
  // check box before the parent counts the click.
  SendMessageA(box, BM_CLICK, 0, 0);
  EXPECT_EQ(Check(box), BST_CHECKED);
  EXPECT_EQ(Clicks(box).size(), 1u);
}

// The dialog manager uses these codes to tell default buttons, radio buttons and static items
// apart. The full value is compared, so a group box that also claimed to be a button would fail.
TEST_F(ButtonTest, DialogCodesByKind) {
  struct Case {
    DWORD style;
    LRESULT code;
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_CHECKBOX, DLGC_BUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},
      {BS_AUTO3STATE, DLGC_BUTTON},
      {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_GROUPBOX, DLGC_STATIC},
      {BS_OWNERDRAW, DLGC_BUTTON},  // no push button: the dialog manager leaves its type alone
  };
  for (const Case& c : cases) {
    HWND b = Make("Button", "b", c.style, 10, 10, 100, 20);
    EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, DialogsKnowTheirDefaultPushButton) {
  char cls[16] = {};
  // Window class names are matched without regard to case, but GetClassNameA returns the spelling
  // used at registration.
  GetClassNameA(Make("Button", "b", BS_PUSHBUTTON, 0, 0, 10, 10), cls, sizeof cls);
  EXPECT_STREQ(cls, "Button") << "the name a template's \"BUTTON\" finds, as Windows spells it";
  // The default button comes second, so returning the first push button would give 5 and not the
  // expected 6.
  const VpDialogItem items[] = {
      {"BUTTON", "Plain", 5, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 4, 4, 50, 14},
      {"BUTTON", "Default", 6, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 60, 4, 50, 14},
  };
  const VpDialogTemplate t({WS_POPUP | WS_VISIBLE, 0, 10, 10, 120, 30, "d", nullptr, 0, 2, items});
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.Get(), parent_, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  // The low word is the id of the default button; the high word says that there is one.
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(6, DC_HASDEFID));
  DestroyWindow(dialog);
}

// The focus goes to the plain button, to the notifying one and back. Only the second button may
// report, so the exact list has one gain and one loss, both with id 2.
TEST_F(ButtonTest, FocusNotificationsOnlyWithNotifyStyle) {
  HWND plain = Make("Button", "a", BS_PUSHBUTTON, 10, 10, 75, 23, 1);
  HWND notify = Make("Button", "b", BS_PUSHBUTTON | BS_NOTIFY, 100, 10, 75, 23, 2);
  SetFocus(plain);
  SetFocus(notify);
  SetFocus(plain);
  std::vector<std::pair<int, WORD>> got;
  for (const Command& c : commands_) got.emplace_back(c.id, c.code);
  EXPECT_EQ(got, (std::vector<std::pair<int, WORD>>{{2, BN_SETFOCUS}, {2, BN_KILLFOCUS}}));
}

TEST_F(ButtonTest, FontAndTextMessages) {
  HWND b = Make("Button", "OK", BS_PUSHBUTTON, 10, 10, 75, 23);
  EXPECT_EQ(SendMessageA(b, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
  // A null font selects the system font, and WM_GETFONT then reports null.
  SendMessageA(b, WM_SETFONT, 0, FALSE);
  EXPECT_EQ(SendMessageA(b, WM_GETFONT, 0, 0), 0);
  using Change = std::function<void()>;
  // The changes run in this order on one window and add up: the text stays "Cancel" and the button
  // stays disabled while the font changes. Each one must alter the pixels left by the one before.
  const std::pair<const char*, Change> changes[] = {
      {"WM_SETTEXT", [&] { SetWindowTextA(b, "Cancel"); }},
      {"WM_ENABLE", [&] { EnableWindow(b, FALSE); }},
      {"WM_SETFONT with redraw", [&] { SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(monoFont_), TRUE); }},
  };
  for (const auto& [name, change] : changes) EXPECT_TRUE(Repaints(b, change)) << name;
  char text[16];
  GetWindowTextA(b, text, sizeof text);
  EXPECT_STREQ(text, "Cancel");
}

TEST_F(ButtonTest, GroupBoxesAreTransparentToTheMouse) {
  HWND group = Make("Button", "Group", BS_GROUPBOX, 10, 10, 200, 120);
  HWND inside = Make("Button", "In", BS_PUSHBUTTON, 30, 40, 75, 23, 101);
  // WM_NCHITTEST takes screen coordinates. The parent is at (40, 40) and the box at (10, 10) in
  // it, so (60, 100) is the point (10, 50) of the box.
  EXPECT_EQ(SendMessageA(group, WM_NCHITTEST, 0, MAKELPARAM(60, 100)), HTTRANSPARENT);
  Click(group, 150, 90);
  EXPECT_EQ(parentPresses_.size(), 1u);
  EXPECT_TRUE(commands_.empty());
  // This button is a sibling that overlaps the box, not its child, so it gets the press only if
  // the box does not take it.
  Click(inside, 10, 10);
  EXPECT_EQ(Clicks(inside).size(), 1u) << "a control inside the box gets its clicks";
}

TEST_F(ButtonTest, OwnerDrawnButtonsAskTheParentToDraw) {
  HWND b = Make("Button", "Owner", BS_OWNERDRAW, 10, 10, 80, 30, 7);
  Pump();
  ASSERT_FALSE(drawItems_.empty());
  // This is a reference into the recorded vector, so the checks through it must come before the
  // next pump or clear, which could invalidate it.
  const DRAWITEMSTRUCT& first = drawItems_.back();
  EXPECT_EQ(first.CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(first.CtlID, 7u);
  EXPECT_EQ(first.hwndItem, b);
  EXPECT_EQ(first.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(first.itemState, 0u);
  const RECT client{0, 0, 80, 30};
  EXPECT_TRUE(EqualRect(&first.rcItem, &client));
  EXPECT_EQ(At(b, 40, 15), kOwnerNormal) << "the button paints nothing of its own";

  // Returns the recorded requests and empties the list, so each expectation below covers just the
  // step since the last call.
  auto sequence = [&] {
    std::vector<std::pair<UINT, UINT>> out;
    for (const DRAWITEMSTRUCT& d : drawItems_) out.emplace_back(d.itemAction, d.itemState);
    drawItems_.clear();
    return out;
  };
  using Seq = std::vector<std::pair<UINT, UINT>>;
  drawItems_.clear();
  MoveTo(b, 40, 15);
  Button(true);
  // The press takes the focus before it pushes, so the parent gets two requests, and the second
  // state includes the focus bit of the first.
  EXPECT_EQ(sequence(), (Seq{{ODA_FOCUS, ODS_FOCUS}, {ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}));
  EXPECT_EQ(At(b, 40, 15), kOwnerSelected);
  MoveTo(b, 200, 15);
  EXPECT_EQ(sequence(), (Seq{{ODA_SELECT, ODS_FOCUS}}));
  MoveTo(b, 40, 15);
  EXPECT_EQ(sequence(), (Seq{{ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}));
  Button(false);
  EXPECT_EQ(sequence(), (Seq{{ODA_SELECT, ODS_FOCUS}}));
  EXPECT_EQ(Clicks(b).size(), 1u);
  SetFocus(nullptr);
  EXPECT_EQ(sequence(), (Seq{{ODA_FOCUS, 0u}}));
  EnableWindow(b, FALSE);
  Pump();
  const Seq disabled = sequence();
  ASSERT_FALSE(disabled.empty());
  // Any number of full redraws is accepted, as long as each one reports the disabled state alone.
  for (const auto& d : disabled) EXPECT_EQ(d, (std::pair<UINT, UINT>{ODA_DRAWENTIRE, ODS_DISABLED}));
}

// Shows which colour message each kind sends, and whether the brush returned by the parent really
// fills the background. Push buttons ask too, but keep their own face.
TEST_F(ButtonTest, ColourRequestsByKindAndTheParentsBrush) {
  constexpr COLORREF kBrush = 0x00336699;
  struct Case {
    DWORD style;
    UINT message;
    bool backgroundIsBrush;  // a pixel beside the caption shows the parent's brush
    bool documented;         // what the inside shows is ours where the documentation is silent
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, WM_CTLCOLORBTN, false, true},  {BS_DEFPUSHBUTTON, WM_CTLCOLORBTN, false, true},
      {BS_CHECKBOX, WM_CTLCOLORSTATIC, true, true},  {BS_AUTORADIOBUTTON, WM_CTLCOLORSTATIC, true, true},
      {BS_GROUPBOX, WM_CTLCOLORSTATIC, true, false},
  };
  UseParentBrush(kBrush);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND b = Make("Button", "Text", c.style, 10, 10, 160, 60);
    // Drops the requests of the previous button, so the first entry after the pump comes from this
    // one.
    colorRequests_.clear();
    Pump();
    ASSERT_FALSE(colorRequests_.empty());
    EXPECT_EQ(colorRequests_[0].message, c.message);
    EXPECT_EQ(colorRequests_[0].control, b);
    if (c.documented || test_platform::OnOurPlatform()) {
      // The point lies near the lower right corner, away from the short caption. Both directions
      // are tested: the brush must show for check boxes and must not show for push buttons.
      EXPECT_EQ(At(b, 150, 50) == kBrush, c.backgroundIsBrush);
    }
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, PaintingReleasesEveryGdiObject) {
  const DWORD kinds[] = {BS_PUSHBUTTON,      BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX,
                         BS_AUTORADIOBUTTON, BS_GROUPBOX,      BS_OWNERDRAW};
  std::vector<HWND> buttons;
  int y = 0;
  // The position grows inside the call, which puts the six buttons at y = 30, 60 and so on up to
  // 180, without overlap.
  for (DWORD k : kinds) buttons.push_back(Make("Button", "Text", k, 10, y += 30, 120, 25, static_cast<int>(k)));
  Pump();
  // Counted after a first paint, so objects created once and then kept are already in the figure.
  const LONG before = test_platform::LiveGdiObjects();
  for (int i = 0; i < 50; ++i) {
    for (HWND b : buttons) {
      // Alternating the values makes both the pushed and the released looks paint. Over 50 rounds,
      // even one object lost per paint adds up and breaks the equality at the end.
      SendMessageA(b, BM_SETSTATE, i % 2, 0);
      SendMessageA(b, BM_SETCHECK, i % 2, 0);
      SetFocus(b);
    }
    InvalidateRect(parent_, nullptr, TRUE);
    RedrawWindow(parent_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Pump();
  }
  EXPECT_EQ(test_platform::LiveGdiObjects(), before);
}

}  // namespace
