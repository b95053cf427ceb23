// Typing, caret movement and selection with keys and the mouse; GBK characters are never split.
#include "platform/controls/edit/edit_fixture.h"

namespace {

// GBK texts: "\xD6\xD0" is the character for "middle", "\xCE\xC4" for "writing"; in
// "\x81\x61" the trail byte is the code of the letter a.
constexpr char kMixed[] =
    "a\xD6\xD0"
    "b\xCE\xC4";  // a, middle, b, writing: 6 bytes

// Feeds keys, characters and mouse input to an edit control and compares its text and selection
// with expected values. The key test is driven by a table: each case gives a starting text and
// selection, a list of steps and the expected end state. Positions are byte offsets, so a
// double-byte character takes up two of them, and neither the caret nor an end of the selection
// may rest between its bytes. Tests that send keys or characters set the focus first, while the
// mouse tests let the click do it.
struct Step {
  BYTE vk;  // 0: type `text`
  int mods;
  const char* text;
};

struct KeyCase {
  const char* name;
  const char* initial;
  // Equal values place a bare caret; different ones select the bytes from selStart up to but not
  // including selEnd.
  int selStart, selEnd;
  std::vector<Step> steps;
  const char* text;
  // The selection expected after the last step, again in bytes; equal values mean that nothing is
  // selected.
  DWORD start, end;
};

class EditInputTest : public EditTest {
 protected:
  // Plays the steps in order. A step with a key code ignores its text, and one without ignores its
  // modifiers. Press and Type both pump messages, so each step has taken effect before the next
  // begins.
  void Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (s.vk)
        Press(s.vk, s.mods);
      else
        Type(s.text);
    }
  }
};

TEST_F(EditInputTest, KeysEditTheTextAndMoveTheSelection) {
  SKIP_KNOWN_WINE_DIFFERENCE(kWineCountsCharacters
                             << "; and, where the documentation is silent (ours kept), Wine 8 "
                                "collapses a selection by Left or Right from the caret and has no "
                                "Ctrl+A");
  const Step left{VK_LEFT, kNone, nullptr}, right{VK_RIGHT, kNone, nullptr};
  const Step back{VK_BACK, kNone, nullptr}, del{VK_DELETE, kNone, nullptr};
  // One case traced: "abc" with the caret at 3, Left twice to 1, then X gives "aXbc" with the
  // caret at 2. In kMixed the boundaries are 0, 1, 3, 4 and 6, so two Backspaces from 6 go to 4
  // and then to 3.
  const KeyCase cases[] = {
      {"typing at the caret", "", 0, 0, {{0, 0, "abc"}}, "abc", 3, 3},
      {"typing in the middle", "abc", 1, 1, {{0, 0, "X"}}, "aXbc", 2, 2},
      {"left, then typing", "abc", 3, 3, {left, left, {0, 0, "X"}}, "aXbc", 2, 2},
      {"home and end",
       "abc",
       1,
       1,
       {{VK_HOME, 0, nullptr}, {0, 0, "<"}, {VK_END, 0, nullptr}, {0, 0, ">"}},
       "<abc>",
       5,
       5},
      {"shift+left selects", "abcd", 4, 4, {{VK_LEFT, kShift, nullptr}, {VK_LEFT, kShift, nullptr}}, "abcd", 2, 4},
      {"shift+home", "abcd", 2, 2, {{VK_HOME, kShift, nullptr}}, "abcd", 0, 2},
      {"shift+end", "abcd", 1, 1, {{VK_END, kShift, nullptr}}, "abcd", 1, 4},
      {"shift+left shrinks what shift+right made",
       "abcd",
       1,
       1,
       {{VK_RIGHT, kShift, nullptr}, {VK_RIGHT, kShift, nullptr}, {VK_LEFT, kShift, nullptr}},
       "abcd",
       1,
       2},
      {"left collapses to the selection's start", "abcd", 1, 3, {left}, "abcd", 1, 1},
      {"right collapses to the selection's end", "abcd", 1, 3, {right}, "abcd", 3, 3},
      {"typing replaces the selection", "abcd", 1, 3, {{0, 0, "X"}}, "aXd", 2, 2},
      {"backspace", "abcd", 2, 2, {back}, "acd", 1, 1},
      {"backspace at the start", "abcd", 0, 0, {back}, "abcd", 0, 0},
      {"backspace deletes the selection", "abcd", 1, 3, {back}, "ad", 1, 1},
      {"delete", "abcd", 1, 1, {del}, "acd", 1, 1},
      {"delete at the end", "abcd", 4, 4, {del}, "abcd", 4, 4},
      {"delete deletes the selection", "abcd", 1, 3, {del}, "ad", 1, 1},
      {"ctrl+a selects all", "abcd", 2, 2, {{'A', kCtrl, nullptr}}, "abcd", 0, 4},
      {"ctrl+a, then typing", "abcd", 2, 2, {{'A', kCtrl, nullptr}, {0, 0, "Z"}}, "Z", 1, 1},
      {"ctrl+right goes to the next word", "one two", 0, 0, {{VK_RIGHT, kCtrl, nullptr}}, "one two", 4, 4},
      {"ctrl+left goes to the word's start",
       "one two",
       7,
       7,
       {{VK_LEFT, kCtrl, nullptr}, {VK_LEFT, kCtrl, nullptr}},
       "one two",
       0,
       0},
      {"shift+right over double-byte characters",
       kMixed,
       0,
       0,
       {{VK_RIGHT, kShift, nullptr}, {VK_RIGHT, kShift, nullptr}},
       kMixed,
       0,
       3},
      {"backspace takes a whole double-byte character", kMixed, 6, 6, {back, back}, "a\xD6\xD0", 3, 3},
      {"delete takes a whole double-byte character", kMixed, 1, 1, {del}, "ab\xCE\xC4", 1, 1},
  };
  // One control serves all the cases, so each must set both the text and the selection before its
  // steps; otherwise it would start from what the previous case left.
  HWND edit = CreateEdit("", ES_AUTOHSCROLL);
  SetFocus(edit);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowTextA(edit, c.initial);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.selStart), c.selEnd);
    Run(c.steps);
    EXPECT_EQ(TextOf(edit), c.text);
    // EM_GETSEL gives the smaller position first, so this does not show at which end the caret
    // stands. The case where Shift+Left shrinks a selection tests that through its result.
    EXPECT_EQ(SelOf(edit), std::make_pair(c.start, c.end));
  }
}

TEST_F(EditInputTest, TheCaretStepsOverWholeDoubleByteCharacters) {
  SKIP_KNOWN_WINE_DIFFERENCE(kWineCountsCharacters);
  HWND edit = CreateEdit(kMixed, ES_AUTOHSCROLL);
  SetFocus(edit);
  // The boundaries of a text made of one byte, two bytes, one byte and two bytes. The repeated 6
  // shows that a further key at the end changes nothing, and the repeated 0 below shows the same
  // for the start.
  const DWORD rightward[] = {1, 3, 4, 6, 6};
  for (DWORD expected : rightward) {
    Press(VK_RIGHT);
    EXPECT_EQ(SelOf(edit), std::make_pair(expected, expected));
  }
  const DWORD leftward[] = {4, 3, 1, 0, 0};
  for (DWORD expected : leftward) {
    Press(VK_LEFT);
    EXPECT_EQ(SelOf(edit), std::make_pair(expected, expected));
  }
}

TEST_F(EditInputTest, ALeadByteWaitsForItsTrailByte) {
  SKIP_KNOWN_WINE_DIFFERENCE(kWineCountsCharacters);
  HWND edit = CreateEdit("", ES_AUTOHSCROLL);
  SetFocus(edit);
  SendMessageA(edit, WM_CHAR, 0xD6, 1);
  // The lead byte alone is held back: the text stays empty and no change is notified until the
  // second byte completes the character.
  EXPECT_EQ(GetWindowTextLengthA(edit), 0);
  EXPECT_TRUE(NotificationsOf(edit) == (std::vector<UINT>{EN_SETFOCUS}));
  SendMessageA(edit, WM_CHAR, 0xD0, 1);
  EXPECT_EQ(TextOf(edit), "\xD6\xD0");
  EXPECT_EQ(SelOf(edit), std::make_pair(DWORD{2}, DWORD{2}));
  // A lead byte followed by a byte that cannot trail it is dropped.
  SendMessageA(edit, WM_CHAR, 0xD6, 1);
  // '0' is 0x30, below 0x40 where GBK trail bytes begin, so it cannot complete the pair. The held
  // byte is lost but the digit itself is still inserted.
  SendMessageA(edit, WM_CHAR, '0', 1);
  EXPECT_EQ(TextOf(edit),
            "\xD6\xD0"
            "0");
}

TEST_F(EditInputTest, StylesFilterAndConvertTypedCharacters) {
  SKIP_KNOWN_WINE_DIFFERENCE(kWineCountsCharacters);
  // The trail byte 0x61 in the case conversions equals the letter a. Converting byte by byte would
  // turn it into 0x41 and make a different character, so it must come through unchanged.
  struct Case {
    DWORD style;
    const char* initial;
    const char* typed;
    const char* text;
  } cases[] = {
      {ES_NUMBER, "",
       "1a2\xD6\xD0"
       "3-",
       "123"},
      {ES_UPPERCASE, "",
       "aB\x81\x61"
       "c",
       "AB\x81\x61"
       "C"},
      {ES_LOWERCASE, "",
       "aB\x81\x61"
       "C",
       "ab\x81\x61"
       "c"},
      {ES_READONLY, "x", "abc\b", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND edit = CreateEdit(c.initial, ES_AUTOHSCROLL | c.style);
    SetFocus(edit);
    // Places the caret after the "x" of the read-only case, where a Backspace that worked would
    // have something to delete. In the empty controls the position is cut back to 0.
    SendMessageA(edit, EM_SETSEL, 1, 1);
    Type(c.typed);
    EXPECT_EQ(TextOf(edit), c.text);
    DestroyWindow(edit);
  }
}

TEST_F(EditInputTest, TheMouseMovesTheCaretAndSelects) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "undocumented (ours kept): Wine 8 does not extend the selection by a Shift+click and "
      "takes the space after a double-clicked word");
  HWND edit = CreateEdit("one two three", ES_AUTOHSCROLL);
  RECT format{};
  SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  // A few pixels below the top of the text area, so that the clicks land on the line of text and
  // not on the border.
  const int y = format.top + 4;
  Click(edit, XOf(edit, 5), y);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(SelOf(edit), std::make_pair(DWORD{5}, DWORD{5})) << "focus by the mouse selects nothing";

  Click(edit, XOf(edit, 9), y, kShift);
  // The earlier click at 5 stays as the anchor, and only the other end moves to 9.
  EXPECT_EQ(SelOf(edit), std::make_pair(DWORD{5}, DWORD{9}));

  // Dragging selects under capture, from the press to where the button goes up.
  Clock().Advance(GetDoubleClickTime() + 1);
  const POINT from = OnScreen(edit, XOf(edit, 1), y), to = OnScreen(edit, XOf(edit, 6), y);
  test_platform::MouseMove(from.x, from.y);
  test_platform::MouseButton(VK_LBUTTON, true);
  Pump();
  // Capture keeps mouse movement coming to the control while the button is down, even outside its
  // window; it must be given up on release.
  EXPECT_EQ(GetCapture(), edit);
  test_platform::MouseMove(to.x, to.y);
  Pump();
  // Checked before the button goes up, because the selection has to follow the pointer during the
  // drag.
  EXPECT_EQ(SelOf(edit), std::make_pair(DWORD{1}, DWORD{6}));
  test_platform::MouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SelOf(edit), std::make_pair(DWORD{1}, DWORD{6}));

  // A double click selects the word under it.
  Click(edit, XOf(edit, 5) + 1, y);
  // The second half of the double click. The first press came from Click, and the clock has not
  // been advanced since, so both fall within the double-click time at the same point. Position 5
  // lies in "two", which covers 4 up to 7.
  test_platform::MouseButton(VK_LBUTTON, true);
  test_platform::MouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(SelOf(edit), std::make_pair(DWORD{4}, DWORD{7}));
}

TEST_F(EditInputTest, AClickInsideADoubleByteCharacterLandsOnABoundary) {
  SKIP_KNOWN_WINE_DIFFERENCE(kWineCountsCharacters);
  HWND edit = CreateEdit(kMixed, ES_AUTOHSCROLL);
  RECT format{};
  SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  // The two edges of the first double-byte character, which occupies bytes 1 and 2.
  const int left = XOf(edit, 1), right = XOf(edit, 3);
  // The points below are offsets of one or two pixels from the edges and the middle, so the
  // character must be wide enough to keep them inside it and on the intended side.
  ASSERT_GT(right - left, 4);
  struct {
    int x;
    DWORD pos;
  } cases[] = {{left + 1, 1}, {(left + right) / 2 - 1, 1}, {(left + right) / 2 + 2, 3}, {right - 1, 3}};
  for (const auto& c : cases) {
    // Click moves the clock past the double-click time first, so neighbouring cases do not join
    // into a double click that would select a word.
    Click(edit, c.x, format.top + 4);
    EXPECT_EQ(SelOf(edit), std::make_pair(c.pos, c.pos)) << "x " << c.x;
  }
}

}  // namespace
