// The tab control: items, display rectangles, rows, selection by clicks and Ctrl+Tab with the
// parent's say, owner-drawn tabs, and the classic look.
#include "complex_control_fixture.h"

namespace {

// Drives a tab control through its messages and through simulated clicks and keys, then compares
// the state it reports with the notifications that reached its parent. Take returns the log
// gathered so far and empties it, so an expectation covers only what came since the previous call.
// The parent's answer comes from notifyResult_ and decides whether a change of selection announced
// by TCN_SELCHANGING goes through. Changes made by messages skip that question and leave no entry,
// which lets a test set a starting tab without disturbing the log.
TEST_F(TabControlTest, ItemsAreInsertedReadAndDeletedWithTheSelectionFollowing) {
  HWND tab = Make(0, 300, 200, {});
  EXPECT_EQ(Cur(tab), -1);
  EXPECT_EQ(Insert(tab, 0, "One", 1), 0);
  EXPECT_EQ(Cur(tab), 0) << "the first tab is selected";
  EXPECT_EQ(Insert(tab, 99, "Three", 3), 1) << "past the end: appended";
  EXPECT_EQ(Insert(tab, 1, "Two", 2), 1);
  EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 3);
  LPARAM param = 0;
  EXPECT_EQ(Text(tab, 1, &param), "Two");
  EXPECT_EQ(param, 2);
  // TCM_SETCURSEL returns the index that was selected before, here 0, while 2 becomes the selected
  // one.
  EXPECT_EQ(SendMessageA(tab, TCM_SETCURSEL, 2, 0), 0) << "the old selection";
  EXPECT_EQ(Insert(tab, 0, "Zero", 0), 0);
  // The selection belongs to the tab, not to the index: a tab put in at 0 shifts "Three" from 2 to
  // 3, and deleting index 0 shifts it back to 2.
  EXPECT_EQ(Cur(tab), 3) << "the selected tab moved up";
  EXPECT_TRUE(SendMessageA(tab, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(Cur(tab), 2);
  // Three tabs are left, so 7 is out of range: deleting reports FALSE and selecting reports -1,
  // and the tabs stay as they were.
  EXPECT_FALSE(SendMessageA(tab, TCM_DELETEITEM, 7, 0));
  EXPECT_EQ(SendMessageA(tab, TCM_SETCURSEL, 7, 0), -1);
  EXPECT_EQ(Text(tab, 2), "Three");
  EXPECT_TRUE(SendMessageA(tab, TCM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(Cur(tab), -1);
  EXPECT_EQ(Take(), Log{}) << "no notifications for changes by messages";
}

TEST_F(TabControlTest, TheDisplayAreaLiesUnderTheTabsInsideTheFrameAndConvertsBack) {
  for (DWORD style : {DWORD{0}, DWORD{TCS_BUTTONS}}) {
    HWND tab = Make(style, 300, 200, {"General", "Advanced"});
    RECT window{0, 0, 300, 200};
    RECT display = window;
    // FALSE turns a window rectangle into the display area and TRUE goes the other way. The result
    // is fed back below, so the two conversions must be exact inverses.
    SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    const RECT item = ItemRect(tab, 0);
    EXPECT_GE(display.top, item.bottom);
    EXPECT_GE(display.left, 0);
    EXPECT_LE(display.right, 300);
    EXPECT_LE(display.bottom, 200);
    EXPECT_GT(display.bottom, display.top);
    SendMessageA(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
    EXPECT_TRUE(EqualRect(&display, &window))
        << display.left << "," << display.top << "," << display.right << "," << display.bottom;
    DestroyWindow(tab);
  }
}

TEST_F(TabControlTest, TabsThatDoNotFitMakeRowsWithTheSelectedRowAgainstThePage) {
  const auto names = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel"};
  HWND single = Make(0, 200, 150, names);
  EXPECT_EQ(SendMessageA(single, TCM_GETROWCOUNT, 0, 0), 1);
  HWND multi = Make(TCS_MULTILINE, 200, 150, names);
  // The same eight labels in the same width stay in one row without TCS_MULTILINE, so the extra
  // rows come from the style alone.
  const int rows = static_cast<int>(SendMessageA(multi, TCM_GETROWCOUNT, 0, 0));
  EXPECT_GT(rows, 1);
  RECT rowTwo{}, display{0, 0, 200, 150};
  SendMessageA(multi, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (int i = 0; i < 8; ++i) {
    const RECT r = ItemRect(multi, i);
    EXPECT_LE(r.right, 200) << i;
    EXPECT_LE(r.bottom, display.top) << "every row stands above the page";
  }
  const RECT first = ItemRect(multi, 0);
  // Tab 0 became selected when it was inserted as the first one. Its neighbour shares its bottom
  // edge and therefore its row.
  EXPECT_EQ(first.bottom, ItemRect(multi, 1).bottom) << "the selected tab's row is at the bottom";
  // Selecting a tab of another row brings that row down to the page.
  SendMessageA(multi, TCM_SETCURSEL, 7, 0);
  // first was read before the selection changed, so it still holds the bottom edge of the row next
  // to the page. Tab 7 must now reach that edge, and tab 0 must have moved above it.
  rowTwo = ItemRect(multi, 7);
  EXPECT_EQ(rowTwo.bottom, first.bottom);
  EXPECT_LT(ItemRect(multi, 0).bottom, first.bottom);

  // Fixed widths from TCM_SETITEMSIZE.
  HWND fixed = Make(TCS_FIXEDWIDTH, 300, 100, {"a", "much longer text"});
  // The low word is the width and the high word the height. The two labels differ greatly in
  // length, so equal widths of 70 show that the text no longer counts.
  SendMessageA(fixed, TCM_SETITEMSIZE, 0, MAKELPARAM(70, 24));
  for (int i = 0; i < 2; ++i) {
    const RECT r = ItemRect(fixed, i);
    EXPECT_EQ(r.right - r.left, 70);
    EXPECT_EQ(r.bottom - r.top, 24);
  }
}

TEST_F(TabControlTest, ClicksAskTheParentBeforeTheSelectionChangesAndAreReported) {
  HWND tab = Make(0, 300, 200, {"One", "Two", "Three"});
  Click(Middle(tab, 1));
  // The question comes before the change and the report after it; NM_CLICK closes the sequence
  // whether or not the selection moved.
  EXPECT_EQ(Take(), (Log{"TCN_SELCHANGING", "TCN_SELCHANGE", "NM_CLICK"}));
  EXPECT_EQ(Cur(tab), 1);
  Click(Middle(tab, 1));
  EXPECT_EQ(Take(), Log{"NM_CLICK"}) << "the selected tab again: no change";

  // A nonzero answer to TCN_SELCHANGING forbids the change, so TCN_SELCHANGE never follows and tab
  // 1 stays selected.
  notifyResult_ = TRUE;
  Click(Middle(tab, 2));
  EXPECT_EQ(Take(), (Log{"TCN_SELCHANGING", "NM_CLICK"}));
  EXPECT_EQ(Cur(tab), 1) << "refused";
}

TEST_F(TabControlTest, ArrowKeysMoveTheSelectionAndEveryKeyIsReported) {
  HWND tab = Make(0, 300, 200, {"One", "Two", "Three"});
  SetFocus(tab);
  // Drops whatever creation and the focus change logged, so that the list compared at the end
  // starts with the first key.
  Take();
  Key(VK_RIGHT);
  EXPECT_EQ(Cur(tab), 1);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(Cur(tab), 2) << "no further than the last";
  Key(VK_LEFT);
  EXPECT_EQ(Cur(tab), 1);
  const std::string right = "TCN_KEYDOWN " + std::to_string(VK_RIGHT), left = "TCN_KEYDOWN " + std::to_string(VK_LEFT);
  // The third Right finds the last tab already selected: the key itself is reported, but the
  // parent is not asked and no change follows.
  EXPECT_EQ(Take(), (Log{right, "TCN_SELCHANGING", "TCN_SELCHANGE", right, "TCN_SELCHANGING", "TCN_SELCHANGE", right,
                         left, "TCN_SELCHANGING", "TCN_SELCHANGE"}));
}

TEST_F(TabControlTest, CtrlTabCyclesTheTabs) {
  // Ours: the documentation gives Ctrl+Tab to property sheets and says nothing of a bare tab control.
  SKIP_UNLESS_OUR_PLATFORM("Ctrl+Tab in the tab control itself is undocumented");
  HWND tab = Make(0, 300, 200, {"One", "Two", "Three"});
  // Starting from the middle tab makes both ends reachable: 1 to 2, then round to 0, then with
  // Shift back round to 2.
  SendMessageA(tab, TCM_SETCURSEL, 1, 0);
  SetFocus(tab);
  Key(VK_TAB, {VK_CONTROL});
  EXPECT_EQ(Cur(tab), 2);
  Key(VK_TAB, {VK_CONTROL});
  EXPECT_EQ(Cur(tab), 0) << "round to the first";
  Key(VK_TAB, {VK_CONTROL, VK_SHIFT});
  EXPECT_EQ(Cur(tab), 2) << "Shift goes back";
  Log changes;
  // Key reports are left out, so only the changes count: each of the three steps must ask first
  // and report afterwards. rfind with position 0 tests for a prefix.
  for (const std::string& entry : Take())
    if (entry.rfind("TCN_KEYDOWN", 0) != 0) changes.push_back(entry);
  EXPECT_EQ(changes, (Log{"TCN_SELCHANGING", "TCN_SELCHANGE", "TCN_SELCHANGING", "TCN_SELCHANGE", "TCN_SELCHANGING",
                          "TCN_SELCHANGE"}));
  Key(VK_TAB);
  EXPECT_EQ(Cur(tab), 2) << "Tab alone is not for the tab control";
}

TEST_F(TabControlTest, OwnerDrawnTabsAreDrawnByTheParent) {
  HWND tab = Make(TCS_OWNERDRAWFIXED, 300, 200, {"One", "Two", "Three"});
  SendMessageA(tab, TCM_SETCURSEL, 1, 0);
  // Discards drawing requested before this point, so that the count of three belongs to the one
  // full redraw below.
  drawn_.clear();
  // RDW_UPDATENOW paints before the call returns, so the requests are there without pumping
  // messages.
  RedrawWindow(tab, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(drawn_.size(), 3u);
  std::vector<UINT> ids;
  for (const DRAWITEMSTRUCT& d : drawn_) {
    EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_TAB));
    EXPECT_EQ(d.CtlID, 5u);
    EXPECT_EQ(d.hwndItem, tab);
    EXPECT_EQ(d.itemData, 100u + d.itemID);
    // Comparing two truth values checks both directions: tab 1 must carry the selected state and
    // the other two must not.
    EXPECT_EQ((d.itemState & ODS_SELECTED) != 0, d.itemID == 1u);
    const RECT item = ItemRect(tab, static_cast<int>(d.itemID));
    RECT inside;
    EXPECT_TRUE(IntersectRect(&inside, &item, &d.rcItem)) << "inside its tab";
    ids.push_back(d.itemID);
  }
  EXPECT_EQ(ids.back(), 1u) << "the selected tab is drawn last, over its neighbours";
}

}  // namespace
