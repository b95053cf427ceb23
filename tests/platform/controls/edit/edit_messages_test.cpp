// The edit control's messages and notifications, the text limit, focus, password characters and
// the clipboard commands.
#include "platform/controls/edit/edit_fixture.h"

namespace {

// Creates edit controls through the fixture, drives them with messages, key presses and typed
// text, and compares the text, the selection and the recorded notifications with expected values.
// Where the rows of a table share one edit, each row sets the text and selection again. A test
// that checks what one step sends clears events_ just before it, since the setup is recorded too.
// Positions count bytes, so an offset can be aimed inside a double-byte character. The key helpers
// name no window, so a test focuses its edit before using them. The literal is split before b
// because b is a hex digit and would join the escape.
constexpr char kMixed[] =
    "a\xD6\xD0"
    "b\xCE\xC4";                        // a, "middle", b, "writing": 6 bytes
constexpr char kMiddle[] = "\xD6\xD0";  // one double-byte character

using Codes = std::vector<UINT>;
using Sel = std::pair<DWORD, DWORD>;

class EditMessagesTest : public EditTest {};

TEST_F(EditMessagesTest, SetSelClampsSwapsAndKeepsCharactersWhole) {
  SKIP_KNOWN_WINE_DIFFERENCE(kWineCountsCharacters);
  struct Case {
    const char* text;
    int start, end;
    // Expected start and end in bytes. In kMixed, offsets 2 and 5 are the second bytes of their
    // characters, so both move back to the first byte: 2 to 5 becomes 1 to 4, and 0 to 2 becomes 0
    // to 1.
    Sel sel;
  } cases[] = {
      {"hello", 0, -1, {0, 5}},    {"hello", 1, 3, {1, 3}},  {"hello", 3, 1, {1, 3}}, {"hello", 2, 100, {2, 5}},
      {"hello", 100, 100, {5, 5}}, {"hello", -1, 0, {3, 3}}, {kMixed, 2, 5, {1, 4}},  {kMixed, 0, 2, {0, 1}},
  };
  HWND edit = CreateEdit("", ES_AUTOHSCROLL);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.end));
    SetWindowTextA(edit, c.text);
    // With a start of -1 the end given is ignored: the selection 1 to 3 collapses to its end,
    // which is why that row expects 3 and 3.
    SendMessageA(edit, EM_SETSEL, 1, 3);  // a selection for -1 to remove
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    // The pair comes back in ascending order, so the row 3 to 1 cannot show which end holds the
    // caret. The key press after the loop does.
    EXPECT_EQ(SelOf(edit), c.sel);
  }
  // The caret goes to the end given: typing after a selection made backwards from 3 to 1 and
  // collapsed with Shift+Left extends it leftward from 1.
  SetWindowTextA(edit, "hello");
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 3, 1);
  Press(VK_LEFT, kShift);
  // The anchor stays at 3 and the caret moves from 1 to 0. A caret at 3 would have given 1 to 2
  // instead.
  EXPECT_EQ(SelOf(edit), Sel(0, 3));
}

TEST_F(EditMessagesTest, GetSelAnswersInBothForms) {
  HWND edit = CreateEdit("hello world", ES_AUTOHSCROLL);
  // Made backwards, so the answers below also show that the lower position is reported first.
  SendMessageA(edit, EM_SETSEL, 8, 2);
  // 99 lies beyond the text, so a variable that was not written would show.
  DWORD start = 99, end = 99;
  // The result carries the start in its low word and the end in its high word, here 0x00080002,
  // beside the two values written through the pointers.
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)),
            MAKELRESULT(2, 8));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 8u);
  // Both pointers may be null; the packed result is then the whole answer.
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(2, 8));
}

TEST_F(EditMessagesTest, ReplaceSelReplacesAndNotifies) {
  SKIP_KNOWN_WINE_DIFFERENCE(kWineCountsCharacters);
  struct Case {
    const char* text;
    int start, end;
    const char* with;
    const char* result;
    // The caret lands after the inserted bytes, at the selection's start plus the length of the
    // new text: 1 + 2 = 3 for "EY", and 6 + 2 = 8 for the double-byte character added to kMixed.
    DWORD caret;
  } cases[] = {
      {"hello", 1, 4, "EY", "hEYo", 3},
      {"hello", 5, 5, " world", "hello world", 11},
      {"hello", 0, -1, "", "", 0},
      {kMixed, 1, 3, "X", "aXb\xCE\xC4", 2},
      {kMixed, 6, 6, kMiddle,
       "a\xD6\xD0"
       "b\xCE\xC4\xD6\xD0",
       8},
  };
  HWND edit = CreateEdit("", ES_AUTOHSCROLL);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    SetWindowTextA(edit, c.text);
    // Starts from an unmodified edit, so the flag checked at the end of the row can come only from
    // the replacement.
    SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    // WM_SETTEXT sends EN_UPDATE and EN_CHANGE as well, so they must be dropped before the
    // replacement is measured.
    events_.clear();
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.with));
    EXPECT_EQ(TextOf(edit), c.result);
    EXPECT_EQ(SelOf(edit), Sel(c.caret, c.caret));
    // One pair for each replacement, even in the row that replaces everything with an empty
    // string.
    EXPECT_EQ(NotificationsOf(edit), (Codes{EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  }
}

TEST_F(EditMessagesTest, UpdateComesBeforeTheChangeIsShownAndChangeAfter) {
  // EN_CHANGE: "Unlike the EN_UPDATE notification code, this notification code is sent after the
  // system updates the screen."
  SKIP_KNOWN_WINE_DIFFERENCE("Wine 8 sends EN_CHANGE before the edit has painted the change");
  HWND edit = CreateEdit("", ES_AUTOHSCROLL);
  SetFocus(edit);
  // Drops the EN_SETFOCUS that taking the focus has just recorded.
  events_.clear();
  Type("a");
  SetWindowTextA(edit, "xyz");
  // Moving the selection changes no text, so it must add nothing to the two pairs expected below.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(NotificationsOf(edit), (Codes{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  // The text is already the new one at EN_UPDATE; what separates the two notifications is the
  // painting, not the content.
  EXPECT_EQ(textAtNotification_, (std::vector<std::string>{"a", "a", "xyz", "xyz"}));
  // One entry for each EN_CHANGE, where FALSE means that no area was still waiting to be painted.
  EXPECT_EQ(pendingPaintAtChange_, (std::vector<BOOL>{FALSE, FALSE})) << "painted before EN_CHANGE";
}

TEST_F(EditMessagesTest, TheModifyFlagFollowsTheUserAndSetText) {
  // EM_GETMODIFY: "The system automatically clears the modification flag to zero when the control is
  // created."
  SKIP_KNOWN_WINE_DIFFERENCE("Wine 8 reports an edit created with a text as modified");
  // Created with a text on purpose: the initial text must not count as a modification.
  HWND edit = CreateEdit("start", ES_AUTOHSCROLL);
  SetFocus(edit);
  EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  Type("a");
  EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  // The flag is TRUE here after the typing, so this shows that setting the text clears it.
  SetWindowTextA(edit, "again");
  EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
  EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditMessagesTest, TheLimitStopsTypedAndReplacedTextAtWholeCharacters) {
  // EM_LIMITTEXT: "Before EM_LIMITTEXT is called, the default limit for the amount of text a user can
  // enter in an edit control is 32,767 characters."
  SKIP_KNOWN_WINE_DIFFERENCE(kWineCountsCharacters << "; and Wine 8's default limit is 30,000");
  HWND edit = CreateEdit("", ES_AUTOHSCROLL);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 32767);
  // A limit of 0 does not forbid text. It asks for the largest limit, which a single-line edit
  // reports as 0x7FFFFFFE.
  SendMessageA(edit, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);

  struct Case {
    // The limit covers the existing text and counts bytes. With "ab" and a limit of 4, two bytes
    // are free: x takes one, the double-byte character no longer fits, and the y after it is
    // dropped although it would fit. A limit of 5 admits the character but not y, and 6 admits
    // everything, so no EN_MAXTEXT is sent.
    int limit;
    const char* text;
    const char* typed;  // typed, or given with EM_REPLACESEL when `replace`
    bool replace;
    const char* result;
    bool maxText;
  } cases[] = {
      {3, "", "abcd", false, "abc", true},
      {3, "ab", kMiddle, false, "ab", true},
      {4, "ab", "\xD6\xD0\xD6\xD0", false, "ab\xD6\xD0", true},
      {4, "ab", "x\xD6\xD0y", true, "abx", true},
      {5, "ab", "x\xD6\xD0y", true, "abx\xD6\xD0", true},
      {6, "ab", "x\xD6\xD0y", true, "abx\xD6\xD0y", false},
  };
  SetFocus(edit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    SetWindowTextA(edit, c.text);
    // 100 is clamped to the end of the text, so the new text is appended in each row.
    SendMessageA(edit, EM_SETSEL, 100, 100);
    events_.clear();
    if (c.replace)
      SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(c.typed));
    else
      Type(c.typed);
    EXPECT_EQ(TextOf(edit), c.result);
    const Codes codes = NotificationsOf(edit);
    // Tests for presence only, so the table does not fix how many times EN_MAXTEXT is sent while
    // several characters are typed.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), UINT{EN_MAXTEXT}) > 0, c.maxText);
  }
  // The limit holds the user back, not WM_SETTEXT.
  SendMessageA(edit, EM_LIMITTEXT, 2, 0);
  SetWindowTextA(edit, "longer");
  EXPECT_EQ(TextOf(edit), "longer");
}

TEST_F(EditMessagesTest, WithoutAutoHScrollTypingStopsAtTheRightEdge) {
  HWND fixed = CreateEdit("", 0, 10, 10, 80, 24, 101);
  HWND scrolling = CreateEdit("", ES_AUTOHSCROLL, 10, 50, 80, 24, 102);
  const std::string typed(60, 'W');
  // The scrolling edit comes last so that it still has the focus, and with it the caret that
  // GetCaretPos reads below.
  for (HWND edit : {fixed, scrolling}) {
    SetFocus(edit);
    Type(typed.c_str());
  }
  // How many characters fit depends on the font, so the test asks only for some but not all 60.
  const int kept = GetWindowTextLengthA(fixed);
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 60);
  const Codes codes = NotificationsOf(fixed);
  EXPECT_NE(std::find(codes.begin(), codes.end(), UINT{EN_MAXTEXT}), codes.end());
  EXPECT_EQ(TextOf(scrolling), typed);
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  RECT client;
  GetClientRect(scrolling, &client);
  EXPECT_GE(caret.x, 0);
  EXPECT_LT(caret.x, client.right) << "the text scrolled to keep the caret in view";
  Press(VK_HOME);
  ASSERT_TRUE(GetCaretPos(&caret));
  EXPECT_EQ(caret.x, XOf(scrolling, 0));
  // The text starts one pixel inside the client area once the scrolling is undone.
  EXPECT_EQ(XOf(scrolling, 0), 1) << "back at the start";
}

TEST_F(EditMessagesTest, TextFontAndDialogCodeMessages) {
  HWND edit = CreateEdit("hello", ES_AUTOHSCROLL);
  char small[4] = {};
  // A buffer of 4 holds three characters and the terminating NUL; the result leaves the NUL out.
  EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 3);
  EXPECT_STREQ(small, "hel");
  EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 5);
  EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
  // 0 means that no font has been set and the edit draws with the system font.
  EXPECT_EQ(SendMessageA(edit, WM_GETFONT, 0, 0), 0);
  HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(SendMessageA(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  EXPECT_TRUE(SendMessageA(edit, EM_SETREADONLY, TRUE, 0));
  EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
  SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
  EXPECT_FALSE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
}

TEST_F(EditMessagesTest, TheCaretAndTheFocusNotificationsFollowTheFocus) {
  SKIP_KNOWN_WINE_DIFFERENCE("undocumented (ours kept): Wine 8's GetCaretPos succeeds with no caret");
  HWND edit = CreateEdit("hello", ES_AUTOHSCROLL, 10, 10, 200, 24, 101);
  HWND other = CreateEdit("", ES_AUTOHSCROLL, 10, 50, 200, 24, 102);
  POINT caret{};
  // Neither edit has been focused yet, so there is no caret to find.
  EXPECT_FALSE(GetCaretPos(&caret));
  SetFocus(edit);
  EXPECT_EQ(NotificationsOf(edit), (Codes{EN_SETFOCUS}));
  EXPECT_EQ(SelOf(edit), Sel(0, 0)) << "SetFocus selects nothing; dialogs send EM_SETSEL";
  ASSERT_TRUE(GetCaretPos(&caret));
  EXPECT_EQ(caret.x, XOf(edit, 0));
  SetFocus(other);
  // events_ is not cleared in this test, so the list still begins with the earlier EN_SETFOCUS.
  EXPECT_EQ(NotificationsOf(edit), (Codes{EN_SETFOCUS, EN_KILLFOCUS}));
  EXPECT_EQ(NotificationsOf(other), (Codes{EN_SETFOCUS}));
  SetFocus(nullptr);
  EXPECT_FALSE(GetCaretPos(&caret)) << "the caret goes with the focus";
}

TEST_F(EditMessagesTest, PasswordCharacters) {
  HWND plain = CreateEdit("open", ES_AUTOHSCROLL, 10, 10, 200, 24, 101);
  HWND secret = CreateEdit("hidden", ES_AUTOHSCROLL | ES_PASSWORD, 10, 50, 200, 24, 102);
  EXPECT_EQ(SendMessageA(plain, EM_GETPASSWORDCHAR, 0, 0), 0);
  EXPECT_EQ(SendMessageA(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
  // The password character affects only what is shown; reading the text still gives the real
  // content.
  EXPECT_EQ(TextOf(secret), "hidden");
  SendMessageA(secret, EM_SETPASSWORDCHAR, '#', 0);
  EXPECT_EQ(SendMessageA(secret, EM_GETPASSWORDCHAR, 0, 0), '#');
  SendMessageA(secret, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(SendMessageA(secret, EM_GETPASSWORDCHAR, 0, 0), 0);
  EXPECT_FALSE(GetWindowLongA(secret, GWL_STYLE) & ES_PASSWORD) << "0 shows the text";
  // The style follows the character in this direction too: a plain edit gains ES_PASSWORD when it
  // is given one.
  SendMessageA(plain, EM_SETPASSWORDCHAR, '*', 0);
  EXPECT_TRUE(GetWindowLongA(plain, GWL_STYLE) & ES_PASSWORD);
}

TEST_F(EditMessagesTest, ClipboardCommands) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "undocumented (ours kept): Wine 8 copies and cuts a password edit's text for WM_COPY "
      "and WM_CUT");
  struct Action {
    BYTE vk;  // 0: send `msg`
    int mods;
    UINT msg;
  };
  const Action copy{'C', kCtrl, 0}, cut{'X', kCtrl, 0}, paste{'V', kCtrl, 0};
  // The text and clipboard given are those expected afterwards. A password edit refuses copy and
  // cut, by key or by message, but accepts a paste. A read-only edit allows copying but keeps its
  // text whatever is sent.
  struct Case {
    const char* name;
    DWORD style;
    Action action;
    const char* text;
    const char* clipboard;
  } cases[] = {
      {"ctrl+c", 0, copy, "hello", "hello"},
      {"ctrl+x", 0, cut, "", "hello"},
      {"ctrl+v", 0, paste, "clip", "clip"},
      {"ctrl+insert", 0, {VK_INSERT, kCtrl, 0}, "hello", "hello"},
      {"shift+delete", 0, {VK_DELETE, kShift, 0}, "", "hello"},
      {"shift+insert", 0, {VK_INSERT, kShift, 0}, "clip", "clip"},
      {"WM_COPY", 0, {0, 0, WM_COPY}, "hello", "hello"},
      {"WM_CUT", 0, {0, 0, WM_CUT}, "", "hello"},
      {"WM_PASTE", 0, {0, 0, WM_PASTE}, "clip", "clip"},
      {"WM_CLEAR", 0, {0, 0, WM_CLEAR}, "", "clip"},
      {"password ctrl+c", ES_PASSWORD, copy, "hello", "clip"},
      {"password ctrl+x", ES_PASSWORD, cut, "hello", "clip"},
      {"password WM_COPY", ES_PASSWORD, {0, 0, WM_COPY}, "hello", "clip"},
      {"password WM_CUT", ES_PASSWORD, {0, 0, WM_CUT}, "hello", "clip"},
      {"password ctrl+v", ES_PASSWORD, paste, "clip", "clip"},
      {"read-only ctrl+c", ES_READONLY, copy, "hello", "hello"},
      {"read-only ctrl+x", ES_READONLY, cut, "hello", "clip"},
      {"read-only ctrl+v", ES_READONLY, paste, "hello", "clip"},
      {"read-only delete", ES_READONLY, {VK_DELETE, 0, 0}, "hello", "clip"},
      {"read-only backspace", ES_READONLY, {VK_BACK, 0, 0}, "hello", "clip"},
      {"read-only WM_CLEAR", ES_READONLY, {0, 0, WM_CLEAR}, "hello", "clip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A known content before each row, so that "clip" found afterwards shows that nothing was
    // copied.
    PutOnClipboard("clip");
    HWND edit = CreateEdit("hello", ES_AUTOHSCROLL | c.style);
    SetFocus(edit);
    // With everything selected, a cut or clear leaves an empty text and a paste replaces all of
    // it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    if (c.action.vk)
      Press(c.action.vk, c.action.mods);
    else
      SendMessageA(edit, c.action.msg, 0, 0);
    EXPECT_EQ(TextOf(edit), c.text);
    EXPECT_EQ(ClipboardText(), c.clipboard);
    DestroyWindow(edit);
  }
}

TEST_F(EditMessagesTest, PasteTakesTheFirstLineAtTheCaret) {
  PutOnClipboard("one\r\ntwo");
  HWND edit = CreateEdit("<>", ES_AUTOHSCROLL);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 1, 1);
  Press('V', kCtrl);
  // The second paste shows that the first left the caret behind its text: 1 + 3 = 4, then 4 + 3 =
  // 7.
  Press('V', kCtrl);
  EXPECT_EQ(TextOf(edit), "<oneone>");
  EXPECT_EQ(SelOf(edit), Sel(7, 7));
}

}  // namespace
