// The combo box of each type: strings, sorting and searching, selection, the drop-down list
// opened and closed by mouse and keys with its notifications, owner drawing, the edit part and
// the colours asked of the parent.
#include "complex_control_fixture.h"

#include <cstring>

namespace {

// Both styles are filled with the same four strings through CB_ADDSTRING, so the order read back
// shows which style sorts. Searches, selection by text and item data follow, each driven by
// messages alone.
TEST_F(ComboBoxTest, StringsAreKeptSortedOrInOrderAndFoundWithoutRegardToCase) {
  struct Case {
    DWORD style;
    Log order;
  };
  // The sorted row puts "Apple" before "apple pie" because, with case ignored, the first is a
  // prefix of the second. The unsorted row is simply the order of adding.
  const Case cases[] = {
      {CBS_DROPDOWNLIST, {"pear", "Apple", "banana", "apple pie"}},
      {CBS_DROPDOWNLIST | CBS_SORT, {"Apple", "apple pie", "banana", "pear"}},
  };
  for (const Case& c : cases) {
    HWND combo = Make(c.style, {"pear", "Apple", "banana", "apple pie"});
    EXPECT_EQ(Items(combo), c.order);
    // CB_INSERTSTRING returns the index used and keeps it even under CBS_SORT, giving Apple, kiwi,
    // apple pie, banana, pear. The items after it move up by one, so the searches below check text
    // instead of fixed indices.
    EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("kiwi")), 1) << "never sorted";
    EXPECT_EQ(Item(combo, 1), "kiwi");
    const auto find = [&](UINT msg, int start, const char* text) {
      return static_cast<int>(SendMessageA(combo, msg, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    };
    // A start of -1 searches from the first item. The result depends on the style: 2 in the
    // unsorted box (pear, kiwi, Apple, ...) and 0 in the sorted one.
    const int apple = find(CB_FINDSTRINGEXACT, -1, "APPLE");
    EXPECT_EQ(Item(combo, apple), "Apple");
    // CB_FINDSTRING matches a prefix. "Apple" would match "app" too, so only a search that begins
    // after it reaches "apple pie", at index 4 unsorted or 2 sorted.
    EXPECT_EQ(Item(combo, find(CB_FINDSTRING, apple, "app")), "apple pie") << "the search starts after start";
    EXPECT_EQ(find(CB_FINDSTRING, -1, "cherry"), CB_ERR);
    // The same three letters that matched as a prefix fail here, since the exact search needs the
    // whole string.
    EXPECT_EQ(find(CB_FINDSTRINGEXACT, -1, "app"), CB_ERR);
    DestroyWindow(combo);
  }
  HWND combo = Make(CBS_DROPDOWNLIST, {"one", "two", "three"});
  EXPECT_EQ(Cur(combo), CB_ERR);
  // "TW" is matched as a prefix without regard to case. It passes over "one", finds "two" at index
  // 1 and also selects it, which the next check confirms.
  EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("TW")), 1);
  EXPECT_EQ(Cur(combo), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 1, 0), 3);
  char text[16] = {};
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "two") << "a drop-down list's text is its selection";
  EXPECT_NE(SendMessageA(combo, CB_SETITEMDATA, 2, 0xBEEF), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 2, 0), 0xBEEF);
  // With "two" gone the list is one, three. Index 1 now means "three" and is valid again below,
  // while 5 stays out of range.
  EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 1, 0), 2) << "the items left";
  EXPECT_EQ(Cur(combo), CB_ERR) << "the selected item went";
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 1, 0), 1);
  // Only the return value is checked here. What happens to the selection differs on Wine and has
  // its own test below.
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 5, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(text)), CB_ERR);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  // The log has not been emptied since the test began, so this covers the boxes of the loop as
  // well. None of them was given the focus, so not even CBN_SETFOCUS may appear.
  EXPECT_EQ(Take(), Log{}) << "changes by messages notify nobody";
}

TEST_F(ComboBoxTest, ABadIndexClearsTheSelection) {
  // CB_SETCURSEL: "If wParam is greater than the number of items in the list or if wParam is -1,
  // the return value is CB_ERR and the selection is cleared."
  SKIP_KNOWN_WINE_DIFFERENCE("Wine 8 keeps the selection when CB_SETCURSEL is given a bad index");
  HWND combo = Make(CBS_DROPDOWNLIST, {"one", "two", "three"});
  // A valid selection comes first so that there is something to clear. It is made again before the
  // -1 case, because the index 5 has already cleared it.
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 5, 0), CB_ERR);
  EXPECT_EQ(Cur(combo), CB_ERR);
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
  EXPECT_EQ(Cur(combo), CB_ERR);
}

TEST_F(ComboBoxTest, TheDropDownListIsATopmostPopupThatAClickOpensAndASelectionCloses) {
  // Where the documentation is silent we keep ours; Wine 8 differs in all three.
  SKIP_KNOWN_WINE_DIFFERENCE(
      "undocumented: Wine 8's list is no owned popup, a release over an item after dragging "
      "from the face cancels, and losing the focus sends CBN_SELENDCANCEL");
  HWND combo = Make(CBS_DROPDOWNLIST, {"One", "Two", "Three", "Four", "Five"});
  RECT face;
  GetWindowRect(combo, &face);
  EXPECT_LT(face.bottom - face.top, 120) << "the window is the face; the height asked for is the list's";
  // A full press and release on the face leaves the list open. The focus arrives before the list
  // drops, and the log keeps that order.
  Click(Face(combo));
  EXPECT_EQ(Take(), (Log{"CBN_SETFOCUS", "CBN_DROPDOWN"}));
  EXPECT_TRUE(Dropped(combo));
  HWND list = DropList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_POPUP);
  EXPECT_TRUE(GetWindowLongA(list, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // The combo box is a child window, and an owner has to be a top-level window, so the owner is
  // the parent.
  EXPECT_EQ(GetWindow(list, GW_OWNER), parent_);
  RECT r;
  GetWindowRect(list, &r);
  // The list hangs from the lower left corner of the face, with no gap between them.
  EXPECT_EQ(r.top, face.bottom);
  EXPECT_EQ(r.left, face.left);
  EXPECT_EQ(GetFocus(), combo) << "the list takes neither focus nor activation";
  EXPECT_EQ(GetActiveWindow(), parent_);

  // For a click CBN_SELCHANGE comes last, so the list is already closed when the parent hears of
  // the new selection. An arrow key in an open list reports the change while the list stays open.
  Click(ListItem(list, 2));
  EXPECT_EQ(Take(), (Log{"CBN_SELENDOK", "CBN_CLOSEUP", "CBN_SELCHANGE"}));
  EXPECT_EQ(Cur(combo), 2);
  EXPECT_FALSE(Dropped(combo));
  // Closing hides the list and does not destroy it. The same handle serves for the later openings
  // in this test.
  EXPECT_FALSE(IsWindowVisible(list));

  // Press on the face, drag into the list and let go over an item.
  MoveTo(Face(combo));
  // The button stays down across the move, so a single press opens the list and its release over
  // item 3 chooses. No second click is involved.
  Button(true);
  MoveTo(ListItem(list, 3));
  Button(false);
  EXPECT_EQ(Take(), (Log{"CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP", "CBN_SELCHANGE"}));
  EXPECT_EQ(Cur(combo), 3);

  // Hovering moves the highlight only; a click elsewhere cancels and restores the selection.
  Click(Face(combo));
  MoveTo(ListItem(list, 0));
  // While the list is open CB_GETCURSEL already gives the hovered item, though no CBN_SELCHANGE
  // has been sent. Cancelling therefore has to bring back the 3 from before the opening.
  EXPECT_EQ(Cur(combo), 0);
  // This point lies inside the 420 by 320 parent and to the right of both the combo box and its
  // list, which end near x = 170.
  Click(OnScreen(parent_, 380, 280));
  EXPECT_EQ(Take(), (Log{"CBN_DROPDOWN", "CBN_SELENDCANCEL", "CBN_CLOSEUP"}));
  EXPECT_EQ(Cur(combo), 3);
  // A capture left behind by the closed list would send later mouse input to the wrong window.
  EXPECT_EQ(GetCapture(), nullptr);

  // Choosing the selected item again closes without a change.
  Click(Face(combo));
  Click(ListItem(list, 3));
  EXPECT_EQ(Take(), (Log{"CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP"}));

  SetFocus(parent_);
  EXPECT_EQ(Take(), (Log{"CBN_KILLFOCUS"}));
}

TEST_F(ComboBoxTest, KeysMoveTheSelectionAndOpenAndCloseTheList) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "undocumented: Wine 8 notifies Down on the last item and closes by F4 with "
      "CBN_SELENDCANCEL");
  HWND combo = Make(CBS_DROPDOWNLIST, {"One", "Two", "Three", "Four", "Five"});
  // Starting at item 1 leaves room to move both down and up.
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  SetFocus(combo);
  // Drops the CBN_SETFOCUS from the line above, so that the first step sees only its own
  // notifications.
  Take();
  struct Step {
    BYTE key;
    std::initializer_list<BYTE> held;
    Log expected;
    int cur;
    bool dropped;
  };
  // The rows form one sequence, each starting from the selection and list state the row before
  // left. Up in the open list has already reported its change, so Return adds no CBN_SELCHANGE.
  // Letters search after the current item and wrap: from "Four", O finds "One" (0), then T finds
  // "Two" (1) and a second T finds "Three" (2).
  const Step steps[] = {
      {VK_DOWN, {}, {"CBN_SELENDOK", "CBN_SELCHANGE"}, 2, false},
      {VK_UP, {}, {"CBN_SELENDOK", "CBN_SELCHANGE"}, 1, false},
      {VK_END, {}, {"CBN_SELENDOK", "CBN_SELCHANGE"}, 4, false},
      {VK_DOWN, {}, {}, 4, false},
      {VK_F4, {}, {"CBN_DROPDOWN"}, 4, true},
      {VK_UP, {}, {"CBN_SELCHANGE"}, 3, true},
      {VK_RETURN, {}, {"CBN_SELENDOK", "CBN_CLOSEUP"}, 3, false},
      {VK_DOWN, {VK_MENU}, {"CBN_DROPDOWN"}, 3, true},
      {VK_ESCAPE, {}, {"CBN_SELENDCANCEL", "CBN_CLOSEUP"}, 3, false},
      {VK_F4, {}, {"CBN_DROPDOWN"}, 3, true},
      {VK_F4, {}, {"CBN_SELENDOK", "CBN_CLOSEUP"}, 3, false},
      {'O', {}, {"CBN_SELENDOK", "CBN_SELCHANGE"}, 0, false},
      {'T', {}, {"CBN_SELENDOK", "CBN_SELCHANGE"}, 1, false},
      {'T', {}, {"CBN_SELENDOK", "CBN_SELCHANGE"}, 2, false},
  };
  for (const Step& s : steps) {
    Key(s.key, s.held);
    // Take empties the log, so a notification too many or too few is blamed on the key that caused
    // it.
    EXPECT_EQ(Take(), s.expected) << "key " << int(s.key);
    EXPECT_EQ(Cur(combo), s.cur) << "key " << int(s.key);
    EXPECT_EQ(Dropped(combo), s.dropped) << "key " << int(s.key);
  }
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(Dropped(combo));
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  // Opening and closing by message reports only the drop and the close. Neither CBN_SELENDOK nor
  // CBN_SELENDCANCEL is sent, as the user decided nothing.
  EXPECT_EQ(Take(), (Log{"CBN_DROPDOWN", "CBN_CLOSEUP"}));
}

TEST_F(ComboBoxTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheParent) {
  SKIP_KNOWN_WINE_DIFFERENCE("undocumented: Wine 8 asks WM_MEASUREITEM twice at creation");
  // The parent now answers 20 plus the item index, or plain 20 for the selection field. Under the
  // variable style the items get 20, 21 and 22, and this is how a separate question for each item
  // shows.
  measureHeight_ = 20;
  struct Case {
    DWORD style;
    size_t measuresAtCreation;
    int fieldHeight, thirdItemHeight;
  };
  // A fixed box asks once at creation and uses that height for its items too. A variable box asks
  // once for the field and again for each added item, 1 + 3 = 4 in all.
  for (const Case& c : {Case{CBS_OWNERDRAWFIXED, 1, 20, 20}, Case{CBS_OWNERDRAWVARIABLE, 1, 20, 22}}) {
    // Both styles share the fixture's vector, so the requests of the first would spoil the counts
    // of the second.
    measured_.clear();
    HWND combo = Make(CBS_DROPDOWNLIST | CBS_HASSTRINGS | c.style);
    EXPECT_EQ(measured_.size(), c.measuresAtCreation);
    for (const char* item : {"red", "green", "blue"})
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    const bool variable = c.style == CBS_OWNERDRAWVARIABLE;
    ASSERT_EQ(measured_.size(), c.measuresAtCreation + (variable ? 3 : 0)) << "once, or once per item";
    for (const MEASUREITEMSTRUCT& m : measured_) {
      EXPECT_EQ(m.CtlType, static_cast<UINT>(ODT_COMBOBOX));
      EXPECT_EQ(m.CtlID, 9u);
    }
    if (variable) {
      EXPECT_EQ(measured_[0].itemID, static_cast<UINT>(-1)) << "the selection field first";
    }
    if (variable) {
      // Entry 0 is the field and entries 1 to 3 are the items 0 to 2, hence item 2 at position 3.
      EXPECT_EQ(measured_[3].itemID, 2u);
    }
    // An index of -1 asks for the height of the selection field instead of an item.
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), c.fieldHeight);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 2, 0), c.thirdItemHeight);
    EXPECT_EQ(Item(combo, 1), "green") << "CBS_HASSTRINGS keeps the strings";

    drawn_.clear();
    // RDW_UPDATENOW paints before the call returns, so the request can be checked without pumping
    // messages.
    RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(drawn_.size(), 1u);
    EXPECT_EQ(drawn_[0].itemID, static_cast<UINT>(-1)) << "no selection";
    EXPECT_TRUE(drawn_[0].itemState & ODS_COMBOBOXEDIT);
    EXPECT_EQ(drawn_[0].hwndItem, combo);

    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    // The data is set before the list drops so that it must turn up in the drawing requests, both
    // for the face and for the row of item 1.
    SendMessageA(combo, CB_SETITEMDATA, 1, 77);
    drawn_.clear();
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    ASSERT_EQ(drawn_.size(), 4u) << "the face and three items";
    for (const DRAWITEMSTRUCT& d : drawn_) {
      EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_COMBOBOX));
      EXPECT_EQ(d.hwndItem, combo);
      // The face and the list row of the selected item both carry itemID 1. Only ODS_COMBOBOXEDIT
      // tells them apart.
      const bool face = (d.itemState & ODS_COMBOBOXEDIT) != 0;
      if (!face) {
        EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, variable ? 20 + static_cast<int>(d.itemID) : 20);
      }
      // With the list open the highlight belongs to its row, so the face shows the same item
      // without ODS_SELECTED.
      EXPECT_EQ((d.itemState & ODS_SELECTED) != 0, !face && d.itemID == 1u) << d.itemID;
      if (d.itemID == 1u) {
        EXPECT_EQ(d.itemData, 77u);
      }
    }
    DestroyWindow(combo);
  }
  // Without CBS_HASSTRINGS an item is its data.
  HWND combo = Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
  // The value is the item itself and not a pointer to text. CB_FINDSTRING likewise compares it as
  // a number and finds it at index 0.
  SendMessageA(combo, CB_ADDSTRING, 0, 0x1234);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 0, 0), 0x1234);
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), 0x1234), 0);
}

TEST_F(ComboBoxTest, ADropDownsEditIsItsFirstChildAndCarriesTheSelection) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "undocumented: after typing, Wine 8's Down selects from the start of the list, and "
      "losing the focus sends CBN_SELENDCANCEL");
  HWND combo = Make(CBS_DROPDOWN, {"alpha", "beta", "gamma"});
  HWND edit = GetWindow(combo, GW_CHILD);
  ASSERT_NE(edit, nullptr);
  char cls[16] = {};
  GetClassNameA(edit, cls, sizeof cls);
  EXPECT_STRCASEEQ(cls, "EDIT");
  EXPECT_EQ(GetWindow(edit, GW_HWNDNEXT), nullptr) << "the list is no child";
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  char text[32] = {};
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "beta");
  EXPECT_EQ(Take(), Log{});

  // The combo box passes the focus on to its edit, yet the parent hears of it only once.
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Take(), (Log{"CBN_SETFOCUS"}));
  test_platform::Text("x");
  Pump();
  EXPECT_EQ(Take(), (Log{"CBN_EDITUPDATE", "CBN_EDITCHANGE"}));
  // The "x" has replaced the selected "beta". With a limit of 3 there is room for two more
  // letters, so "yzw" adds y and z, and w is refused.
  SendMessageA(combo, CB_LIMITTEXT, 3, 0);
  test_platform::Text("yzw");
  Pump();
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "xyz") << "the selected text was replaced, then the limit held";
  // Start and end travel packed in lParam, and CB_GETEDITSEL returns them packed the same way when
  // it is given no pointers. The range 1 to 2 covers the "y".
  SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(1, 2));
  EXPECT_EQ(SendMessageA(combo, CB_GETEDITSEL, 0, 0), MAKELONG(1, 2));
  Take();

  // Typing did not move the position in the list: Down goes on from "beta" (1) to "gamma" (2),
  // although the edit held "xyz".
  Key(VK_DOWN);
  EXPECT_EQ(Take(), (Log{"CBN_SELENDOK", "CBN_SELCHANGE"}));
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "gamma");
  // At x = 140 of a width of 150 the click lands on the button. The point given by Face would fall
  // on the edit and open nothing.
  Click(OnScreen(combo, 140, 8));  // the button
  EXPECT_EQ(Take(), (Log{"CBN_DROPDOWN"}));
  Click(ListItem(DropList(), 0));
  EXPECT_EQ(Take(), (Log{"CBN_SELENDOK", "CBN_CLOSEUP", "CBN_SELCHANGE"}));
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "alpha");
  Key(VK_F4);
  Key(VK_ESCAPE);
  EXPECT_EQ(Take(), (Log{"CBN_DROPDOWN", "CBN_SELENDCANCEL", "CBN_CLOSEUP"}));
  EXPECT_EQ(GetFocus(), edit);

  // The requests are kept from creation on, so any painting of the edit in this test will do. The
  // edit's own parent is the combo box, so a request logged by ParentProc has been passed up.
  bool asked = false;
  for (const MSG& m : colorRequests_)
    asked |= m.message == WM_CTLCOLOREDIT && m.lParam == reinterpret_cast<LPARAM>(edit);
  EXPECT_TRUE(asked) << "the edit's colours come from the combo box's parent";
  SetFocus(parent_);
  EXPECT_EQ(Take(), (Log{"CBN_KILLFOCUS"}));
}

TEST_F(ComboBoxTest, ASimpleComboBoxShowsItsListUnderItsEdit) {
  // "In a combo box with the CBS_SIMPLE style, the CBN_SELENDOK notification code is sent immediately
  // before every CBN_SELCHANGE notification code."
  SKIP_KNOWN_WINE_DIFFERENCE("Wine 8 sends a simple combo box's arrow-key CBN_SELCHANGE without CBN_SELENDOK");
  HWND combo = Make(CBS_SIMPLE, {"red", "green", "blue"});
  // Here the list is the first child and the edit follows it, while a CBS_DROPDOWN box has the
  // edit as its only child.
  HWND list = GetWindow(combo, GW_CHILD);
  HWND edit = GetWindow(list, GW_HWNDNEXT);
  char cls[16] = {};
  GetClassNameA(list, cls, sizeof cls);
  EXPECT_STREQ(cls, "ComboLBox");
  GetClassNameA(edit, cls, sizeof cls);
  EXPECT_STRCASEEQ(cls, "EDIT");
  EXPECT_TRUE(IsWindowVisible(list));
  RECT face, r;
  GetWindowRect(combo, &face);
  EXPECT_EQ(face.bottom - face.top, 120) << "the whole height is the combo box's";
  // The list is permanently shown, so a choice sends no CBN_CLOSEUP. The focus goes to the edit
  // even though the click was on the list.
  Click(ListItem(list, 1));
  EXPECT_EQ(Take(), (Log{"CBN_SETFOCUS", "CBN_SELENDOK", "CBN_SELCHANGE"}));
  EXPECT_EQ(GetFocus(), edit);
  char text[32] = {};
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "green");
  // The edit has the focus, and the key still moves the selection in the list, from "green" to
  // "blue".
  Key(VK_DOWN);
  EXPECT_EQ(Take(), (Log{"CBN_SELENDOK", "CBN_SELCHANGE"}));
  Key(VK_F4);
  EXPECT_FALSE(Dropped(combo)) << "nothing to drop";
  GetWindowRect(list, &r);
  EXPECT_EQ(r.bottom, face.bottom);
}

TEST_F(ComboBoxTest, TheListAsksTheComboBoxesParentForItsColours) {
  HWND combo = Make(CBS_DROPDOWNLIST, {"One", "Two"});
  // Drops what creation may have logged, so that the request found below belongs to the opening of
  // the list.
  colorRequests_.clear();
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  HWND list = DropList();
  bool asked = false;
  for (const MSG& m : colorRequests_)
    asked |= m.message == WM_CTLCOLORLISTBOX && m.lParam == reinterpret_cast<LPARAM>(list);
  EXPECT_TRUE(asked);
  // The parent passes the colour requests to DefWindowProcA, so the system's default window colour
  // is expected.
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  RECT r;
  GetWindowRect(list, &r);
  HDC screen = GetDC(nullptr);
  // A device context of the whole screen takes the coordinates of GetWindowRect as they are. The
  // right and bottom edges are exclusive, so -1 is the border's own pixel and -4 lies inside it,
  // clear of the short item texts.
  EXPECT_EQ(GetPixel(screen, r.right - 4, r.bottom - 4), window) << "the default list background";
  EXPECT_EQ(GetPixel(screen, r.right - 1, r.bottom - 4), GetSysColor(COLOR_WINDOWFRAME)) << "the list's border";
  EXPECT_EQ(GetPixel(screen, r.right - 4, r.bottom - 1), GetSysColor(COLOR_WINDOWFRAME));
  ReleaseDC(nullptr, screen);
}

}  // namespace
