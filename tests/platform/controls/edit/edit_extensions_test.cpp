// The edit control in what only our platform gives: the caret's blinking timed in virtual time with
// its timer counted, the clipboard's memory blocks counted, and a picture of our look.
#include <vpplatform.h>

#include <cstdio>

#include "platform/controls/edit/edit_fixture.h"
#include "support/test_output.h"

namespace {

// Uses hooks that only this platform offers, such as live timer and memory block counts and a
// composed screen, to check effects that ordinary edit messages do not show. The timing test moves
// the virtual clock by hand and pumps after each move, so that due timers run before a pixel is
// read. The clipboard test compares block counts with a baseline taken at its start. The last test
// writes a picture and compares it with nothing.
constexpr char kChinese[] = "\xD6\xD0\xCE\xC4 GBK";  // "Chinese writing" and a Latin word

class EditExtensionsTest : public EditTest {
 protected:
  // Forces a full repaint at once and then composes the screen, so that a pixel read afterwards
  // shows the new state.
  void Repaint(HWND edit) {
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    test_platform::ComposeScreen();
  }
};

TEST_F(EditExtensionsTest, TheCaretBlinksForAWhileThenStays) {
  HWND edit = CreateEdit("", ES_AUTOHSCROLL, 10, 10, 200, 24, 101);
  Pump();
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  SetFocus(edit);
  Pump();
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  // Two pixels below the caret's top, so the sampled point lies within the caret rather than on
  // its edge.
  const POINT at = OnScreen(edit, caret.x, caret.y + 2);
  // The caret inverts what is under it, so its colour is the background with all 24 colour bits
  // flipped: white 0x00FFFFFF becomes 0.
  const COLORREF inverted = background ^ 0x00FFFFFF;
  EXPECT_EQ(ScreenAt(at.x, at.y), inverted) << "shown";
  Repaint(edit);
  EXPECT_EQ(ScreenAt(at.x, at.y), inverted) << "painting hides and shows it again, not twice";

  std::vector<COLORREF> seen;
  for (int i = 0; i < 4; ++i) {
    Clock().Advance(GetCaretBlinkTime());
    Pump();
    seen.push_back(ScreenAt(at.x, at.y));
  }
  // The caret is showing at the start, so the first interval hides it and each later one flips it
  // again.
  EXPECT_EQ(seen, (std::vector<COLORREF>{background, inverted, background, inverted}));

  // After a few seconds without movement it stays on and wants no more wake-ups.
  for (int i = 0; i < 20 && test_platform::LiveTimers() > 0; ++i) {
    Clock().Advance(GetCaretBlinkTime());
    Pump();
  }
  EXPECT_EQ(test_platform::LiveTimers(), 0);
  EXPECT_EQ(ScreenAt(at.x, at.y), inverted);
  Type("x");
  EXPECT_EQ(test_platform::LiveTimers(), 1) << "typing starts the blinking again";
}

TEST_F(EditExtensionsTest, TheClipboardOwnsItsDataAndHasOneOpener) {
  const LONG blocks = VpGlobalAllocLiveCount();
  HWND edit = CreateEdit("", ES_AUTOHSCROLL);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "not open";
  ASSERT_TRUE(OpenClipboard(edit));
  EXPECT_FALSE(OpenClipboard(parent_)) << "another window has it open";
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), edit);
  HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 4), second = GlobalAlloc(GMEM_MOVEABLE, 4);
  // After a successful call the clipboard owns the block, so the test frees neither of the two
  // itself.
  EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
  EXPECT_EQ(SetClipboardData(CF_TEXT, second), second) << "replaces and frees the first";
  EXPECT_EQ(GetClipboardData(CF_TEXT), second);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  // Two blocks were allocated and the first was freed on replacement, so one more than the
  // baseline is left. Emptying the clipboard below frees that one too.
  EXPECT_EQ(VpGlobalAllocLiveCount(), blocks + 1);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(VpGlobalAllocLiveCount(), blocks);
}

TEST_F(EditExtensionsTest, Snapshot) {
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
  // Characters 8 up to 12 of "focused with a selection" are the word "with".
  SendMessageA(edits[1], EM_SETSEL, 8, 12);
  Pump();
  const std::string path = testing_support::TestOutputPath("png");
  ASSERT_TRUE(VpWriteScreenPng(path.c_str()));
  std::printf("snapshot: %s\n", path.c_str());
  // The controls go first because they still use the font that is deleted next.
  for (HWND e : edits) DestroyWindow(e);
  DeleteObject(font);
}

}  // namespace
