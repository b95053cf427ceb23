// What an edit control looks like: colours asked of the parent, password characters in place of
// the text, the selection in the highlight colours, the blinking caret, no leaks, and a snapshot.
#include "platform/controls/edit/edit_fixture.h"

#include <algorithm>

#include "support/test_output.h"

namespace {

constexpr char kChinese[] = "\xD6\xD0\xCE\xC4 GBK";  // "Chinese writing" and a Latin word

class EditPaintTest : public EditTest {
 protected:
  // The edit repainted now, with the screen composed.
  void Repaint(HWND edit) {
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    VpComposeScreen();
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
  } cases[] = {{0, WM_CTLCOLOREDIT}, {ES_READONLY, WM_CTLCOLORSTATIC}, {WS_DISABLED, WM_CTLCOLORSTATIC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND edit = CreateEdit("text", ES_AUTOHSCROLL | c.style);
    Pump();
    events_.clear();
    Repaint(edit);
    EXPECT_EQ(ColorRequestsOf(edit), std::vector<UINT>{c.request}) << "one request per paint";
    const std::vector<COLORREF> pixels = ClientPixels(edit);
    EXPECT_GT(CountOf(pixels, RGB(250, 240, 200)), static_cast<int>(pixels.size()) / 2) << "the parent's brush";
    EXPECT_GT(CountOf(pixels, RGB(0, 0, 128)), 0) << "the parent's text colour";
    DestroyWindow(edit);
  }
}

TEST_F(EditPaintTest, APasswordShowsOnlyItsPasswordCharacters) {
  HWND plain = CreateEdit("abc", ES_AUTOHSCROLL, 10, 10, 200, 24, 101);
  HWND secret = CreateEdit("abc", ES_AUTOHSCROLL | ES_PASSWORD, 10, 50, 200, 24, 102);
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

TEST_F(EditPaintTest, TheCaretBlinksForAWhileThenStays) {
  HWND edit = CreateEdit("", ES_AUTOHSCROLL, 10, 10, 200, 24, 101);
  Pump();
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  SetFocus(edit);
  Pump();
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  const POINT at = OnScreen(edit, caret.x, caret.y + 2);
  const COLORREF inverted = background ^ 0x00FFFFFF;
  EXPECT_EQ(ScreenAt(at.x, at.y), inverted) << "shown";
  Repaint(edit);
  EXPECT_EQ(ScreenAt(at.x, at.y), inverted) << "painting hides and shows it again, not twice";

  std::vector<COLORREF> seen;
  for (int i = 0; i < 4; ++i) {
    VpAdvanceClock(GetCaretBlinkTime());
    Pump();
    seen.push_back(ScreenAt(at.x, at.y));
  }
  EXPECT_EQ(seen, (std::vector<COLORREF>{background, inverted, background, inverted}));

  // After a few seconds without movement it stays on and wants no more wake-ups.
  for (int i = 0; i < 20 && VpLiveTimerCount() > 0; ++i) {
    VpAdvanceClock(GetCaretBlinkTime());
    Pump();
  }
  EXPECT_EQ(VpLiveTimerCount(), 0);
  EXPECT_EQ(ScreenAt(at.x, at.y), inverted);
  Type("x");
  EXPECT_EQ(VpLiveTimerCount(), 1) << "typing starts the blinking again";
}

TEST_F(EditPaintTest, RepaintingLeaksNoGdiObjects) {
  AnswerColors(RGB(255, 255, 220), RGB(0, 0, 0));
  HWND edit = CreateEdit(kChinese, ES_AUTOHSCROLL, 10, 10, 200, 24, 101);
  HWND secret = CreateEdit("pw", ES_AUTOHSCROLL | ES_PASSWORD, 10, 50, 200, 24, 102);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 1, 4);
  Pump();
  const LONG objects = VpLiveGdiObjectCount(0);
  for (int i = 0; i < 100; ++i) {
    for (HWND e : {edit, secret}) {
      InvalidateRect(e, nullptr, TRUE);
      UpdateWindow(e);
      SendMessageA(e, WM_CHAR, 'a', 1);  // each change repaints at once
      SendMessageA(e, WM_CHAR, VK_BACK, 1);
    }
  }
  EXPECT_EQ(VpLiveGdiObjectCount(0), objects);
}

TEST_F(EditPaintTest, Snapshot) {
  HFONT font = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "\xCB\xCE\xCC\xE5");
  struct {
    const char* text;
    DWORD style;
  } rows[] = {
      {"normal text", 0},          {"focused with a selection", 0}, {"secret", ES_PASSWORD},
      {"disabled", WS_DISABLED},   {"read-only", ES_READONLY},      {kChinese, 0},
      {"right aligned", ES_RIGHT},
  };
  std::vector<HWND> edits;
  int y = 10;
  for (const auto& r : rows) {
    HWND e = CreateEdit(r.text, ES_AUTOHSCROLL | r.style, 10, y, 240, 24, 100 + static_cast<int>(edits.size()));
    SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    edits.push_back(e);
    y += 32;
  }
  SetFocus(edits[1]);
  SendMessageA(edits[1], EM_SETSEL, 8, 12);
  Pump();
  const std::string path = testing_support::TestOutputPath("png");
  ASSERT_TRUE(VpWriteScreenPng(path.c_str()));
  std::printf("snapshot: %s\n", path.c_str());
  for (HWND e : edits) DestroyWindow(e);
  DeleteObject(font);
}

}  // namespace
