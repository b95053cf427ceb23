// What an edit control looks like: colours asked of the parent, password characters in place of
// the text, the selection in the highlight colours, and no leaks.
#include "platform/controls/edit/edit_fixture.h"

#include <algorithm>

namespace {

// Lets edits paint, reads their client pixels back, and either counts exact colours or compares
// whole images. AnswerColors sets what the parent replies to colour requests, and events_ holds
// the requests made, so it is cleared once the first paint is over. Painting has to be finished
// before pixels are read, through Pump or through Repaint.
constexpr char kChinese[] = "\xD6\xD0\xCE\xC4 GBK";  // "Chinese writing" and a Latin word

class EditPaintTest : public EditTest {
 protected:
  // The edit repainted now, with the screen composed.
  void Repaint(HWND edit) {
    // Must come before UpdateWindow, which sends WM_PAINT at once but only when some area is
    // invalid.
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    test_platform::ComposeScreen();
  }

  int CountOf(const std::vector<COLORREF>& pixels, COLORREF c) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), c));
  }
};

TEST_F(EditPaintTest, ColoursComeFromTheParentAsEditOrStaticRequests) {
  AnswerColors(RGB(250, 240, 200), RGB(0, 0, 128));
  struct Case {
    DWORD style;
    UINT request;
    bool documented;  // a disabled edit's text colour is not: ours takes the parent's
  } cases[] = {
      {0, WM_CTLCOLOREDIT, true}, {ES_READONLY, WM_CTLCOLORSTATIC, true}, {WS_DISABLED, WM_CTLCOLORSTATIC, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND edit = CreateEdit("text", ES_AUTOHSCROLL | c.style);
    // Lets the new edit finish its first paint, so that the requests of that paint are cleared and
    // Repaint's are counted alone.
    Pump();
    events_.clear();
    Repaint(edit);
    EXPECT_EQ(ColorRequestsOf(edit), std::vector<UINT>{c.request}) << "one request per paint";
    const std::vector<COLORREF> pixels = ClientPixels(edit);
    // The text covers a small part of the area, so the background must hold more than half of the
    // pixels.
    EXPECT_GT(CountOf(pixels, RGB(250, 240, 200)), static_cast<int>(pixels.size()) / 2) << "the parent's brush";
    if (c.documented || test_platform::OnOurPlatform()) {
      EXPECT_GT(CountOf(pixels, RGB(0, 0, 128)), 0) << "the parent's text colour";
    }
    DestroyWindow(edit);
  }
}

TEST_F(EditPaintTest, APasswordShowsOnlyItsPasswordCharacters) {
  HWND plain = CreateEdit("abc", ES_AUTOHSCROLL, 10, 10, 200, 24, 101);
  HWND secret = CreateEdit("abc", ES_AUTOHSCROLL | ES_PASSWORD, 10, 50, 200, 24, 102);
  // Same size, style and length as the masked text, so its image must match the password edit's
  // pixel for pixel.
  HWND stars = CreateEdit("***", ES_AUTOHSCROLL, 10, 90, 200, 24, 103);
  Pump();
  EXPECT_NE(ClientPixels(secret), ClientPixels(plain));
  EXPECT_EQ(ClientPixels(secret), ClientPixels(stars)) << "the text itself is never drawn";
  SendMessageA(secret, EM_SETPASSWORDCHAR, 0, 0);
  Pump();
  EXPECT_EQ(ClientPixels(secret), ClientPixels(plain)) << "password character 0 shows the text";
}

TEST_F(EditPaintTest, TheSelectionIsHighlightedWhileTheEditHasTheFocus) {
  HWND edit = CreateEdit("selected", ES_AUTOHSCROLL, 10, 10, 200, 24, 101);
  HWND other = CreateEdit("", ES_AUTOHSCROLL, 10, 50, 200, 24, 102);
  // Selected before any focus, to show that the selection exists but is not drawn.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  Pump();
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(CountOf(ClientPixels(edit), highlight), 0) << "hidden without the focus";
  SetFocus(edit);
  Pump();
  EXPECT_GT(CountOf(ClientPixels(edit), highlight), 0);
  EXPECT_GT(CountOf(ClientPixels(edit), GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
  SetFocus(other);
  Pump();
  EXPECT_EQ(CountOf(ClientPixels(edit), highlight), 0);
}

TEST_F(EditPaintTest, RepaintingLeaksNoGdiObjects) {
  AnswerColors(RGB(255, 255, 220), RGB(0, 0, 0));
  HWND edit = CreateEdit(kChinese, ES_AUTOHSCROLL, 10, 10, 200, 24, 101);
  HWND secret = CreateEdit("pw", ES_AUTOHSCROLL | ES_PASSWORD, 10, 50, 200, 24, 102);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 1, 4);
  Pump();
  // Taken after the first paint, so objects made once and then kept do not count as leaks.
  const LONG objects = test_platform::LiveGdiObjects();
  for (int i = 0; i < 100; ++i) {
    for (HWND e : {edit, secret}) {
      InvalidateRect(e, nullptr, TRUE);
      UpdateWindow(e);
      // Sent straight to each window, so the edit without the focus changes too. The first 'a'
      // replaces the selection in the focused edit; after that, each round inserts one character
      // and deletes it again.
      SendMessageA(e, WM_CHAR, 'a', 1);  // each change repaints at once
      SendMessageA(e, WM_CHAR, VK_BACK, 1);
    }
  }
  EXPECT_EQ(test_platform::LiveGdiObjects(), objects);
}

}  // namespace
