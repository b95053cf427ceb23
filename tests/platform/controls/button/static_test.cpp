// The STATIC class: mouse transparency and SS_NOTIFY, colours from the parent, text alignment and
// wrapping, disabled text, bitmaps and etched lines.
#include "button_control_fixture.h"

namespace {

// Checks STATIC controls by what reaches the parent and by the pixels on the screen. Labels are
// made with a font without anti-aliasing, so text can be counted or boxed by one exact colour. The
// path is the same in most tests: create, pump so that the control paints, then read recorded
// messages or pixels. The parent's brush is chosen before the label is painted, since the control
// asks for its colours while painting.
constexpr COLORREF kBrush = 0x00336699;
// A COLORREF keeps red in the lowest byte, so this is pure red.
constexpr COLORREF kRed = 0x000000FF;

class StaticTest : public ButtonControlTest {
 protected:
  // Each label gets the same place in the parent, so a test that loops must destroy one before
  // making the next. The font replaces the GUI font set by Make, before the first pump.
  HWND Label(const char* text, DWORD style, int w, int h, int id = 100) {
    HWND s = Make("Static", text, style, 10, 10, w, h, id);
    SendMessageA(s, WM_SETFONT, reinterpret_cast<WPARAM>(monoFont_), FALSE);
    return s;
  }
  // Measures the font in a borrowed DC and puts the old font back before releasing it. The tests
  // use the result as a unit, so they don't depend on the font's real size.
  int LineHeight() {
    HDC dc = GetDC(parent_);
    HGDIOBJ old = SelectObject(dc, monoFont_);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(parent_, dc);
    return tm.tmHeight;
  }
};

TEST_F(StaticTest, ClicksReachTheLabelOnlyWithNotifyStyle) {
  struct Case {
    const char* name;
    DWORD style;
    bool addNotifyLater;
    bool notified;
  };
  const Case cases[] = {
      {"plain label", SS_LEFT, false, false},
      {"SS_NOTIFY", SS_LEFT | SS_NOTIFY, false, true},
      {"SS_NOTIFY added after creation", SS_LEFT, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND s = Label("Label", c.style, 100, 20);
    // The style changes on a living window, so the control must look at SS_NOTIFY when the mouse
    // arrives and not remember it from its creation.
    if (c.addNotifyLater) SetWindowLongA(s, GWL_STYLE, GetWindowLongA(s, GWL_STYLE) | SS_NOTIFY);
    commands_.clear();
    parentPresses_.clear();
    Click(s, 50, 10);
    // Stops the test on a wrong count, because the checks below index the first entry.
    ASSERT_EQ(commands_.size(), c.notified ? 1u : 0u);
    if (c.notified) {
      EXPECT_EQ(commands_[0].code, STN_CLICKED);
      EXPECT_EQ(commands_[0].control, s);
      EXPECT_EQ(commands_[0].id, 100);
    }
    ASSERT_EQ(parentPresses_.size(), c.notified ? 0u : 1u) << "the window below gets the press";
    if (!c.notified) {
      // The parent gets its own client coordinates: the label starts at 10 and the click is at 50
      // in it, which gives 60.
      EXPECT_EQ(parentPresses_[0].x, 60);
    }
    DestroyWindow(s);
  }
}

TEST_F(StaticTest, ParentColoursTheBackgroundAndTheText) {
  UseParentBrush(kBrush, kRed);
  HWND s = Label("Hello", SS_LEFT, 200, 30);
  Pump();
  ASSERT_FALSE(colorRequests_.empty());
  EXPECT_EQ(colorRequests_[0].message, static_cast<UINT>(WM_CTLCOLORSTATIC));
  EXPECT_EQ(colorRequests_[0].control, s);
  const RECT all{0, 0, 200, 30};
  EXPECT_EQ(At(s, 190, 25), kBrush);
  const int red = CountColor(s, all, kRed);
  EXPECT_GT(red, 20) << "the text in the DC's colour";
  // Each of the 6000 pixels must be either brush or text. An opaque box behind the letters, or a
  // blended edge, would add a third colour and break the sum.
  EXPECT_EQ(CountColor(s, all, kBrush) + red, 200 * 30) << "a transparent text background";

  // Disabled: the same background, the text greyed.
  EnableWindow(s, FALSE);
  EXPECT_TRUE(PumpUntil([&] { return At(s, 190, 25) == kBrush; }));
  // The parent still asks for red, so none may be left: the disabled look overrides the text
  // colour and keeps the background.
  EXPECT_EQ(CountColor(s, all, kRed), 0);
  EXPECT_GT(CountColor(s, all, GetSysColor(COLOR_GRAYTEXT)), 20);
  EXPECT_EQ(At(s, 190, 25), kBrush);
}

// With no brush set, the parent passes the request on to DefWindowProcA, so the system's default
// colours must appear.
TEST_F(StaticTest, DefaultColoursWithoutAParentBrush) {
  HWND s = Label("Hello", SS_LEFT, 200, 30);
  Pump();
  const RECT all{0, 0, 200, 30};
  EXPECT_EQ(At(s, 190, 25), GetSysColor(COLOR_BTNFACE));
  EXPECT_GT(CountColor(s, all, GetSysColor(COLOR_WINDOWTEXT)), 20);
}

TEST_F(StaticTest, TextAlignsByStyleAndWraps) {
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);  // the mono font draws nothing else
  const int line = LineHeight();
  struct Case {
    const char* text;
    DWORD style;
    int w, h;
    // Selects which of the checks below apply to the case, and also names it in the trace.
    const char* expect;
  };
  const Case cases[] = {
      {"Label", SS_LEFT, 200, 40, "left"},
      {"Label", SS_CENTER, 200, 40, "centre"},
      {"Label", SS_RIGHT, 200, 40, "right"},
      {"Label", SS_LEFT | SS_CENTERIMAGE, 200, 60, "middle"},
      {"one two three four five six", SS_LEFT, 70, 120, "wrapped"},
      {"one two three four five six", SS_LEFTNOWORDWRAP, 70, 120, "one line"},
      {"one two three four five six", SS_SIMPLE, 70, 120, "one line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expect) + " " + std::to_string(c.style));
    HWND s = Label(c.text, c.style, c.w, c.h);
    Pump();
    const RECT box = InkBox(s, RECT{0, 0, c.w, c.h}, ink);
    // InkBox returns an empty box when nothing was drawn. Stopping here keeps a blank label from
    // passing the "left" check with a left edge of 0.
    ASSERT_LT(box.left, box.right);
    const std::string e = c.expect;
    if (e == "left") {
      EXPECT_LE(box.left, 2);
    }
    if (e == "right") {
      EXPECT_GE(box.right, c.w - 5);
    }
    if (e == "centre") {
      // The right edge is exclusive, so this compares the two margins: ink from 80 to 120 in a
      // width of 200 leaves 80 on both sides.
      EXPECT_LE(std::abs(box.left - (c.w - box.right)), 4);
    }
    if (e == "left" || e == "centre" || e == "right") {
      EXPECT_LT(box.bottom, line + 2) << "at the top";
    }
    if (e == "middle") {
      // The ink of a line is not exactly centred in the line's height, so a few pixels are allowed
      // around the middle, 30 for a height of 60.
      EXPECT_LE(std::abs((box.top + box.bottom) / 2 - c.h / 2), 3);
    }
    if (e == "wrapped") {
      // Ink taller than two line heights needs at least three lines.
      EXPECT_GT(box.bottom - box.top, 2 * line);
    }
    if (e == "one line") {
      EXPECT_LE(box.bottom, line + 1);
    }
    DestroyWindow(s);
  }
}

TEST_F(StaticTest, BitmapStaticsShowTheirImage) {
  HDC screen = GetDC(nullptr);
  // Makes a bitmap of one colour, owned by the caller. It is selected out of the memory DC again,
  // because a bitmap can be in only one DC at a time and the control has to draw it later.
  auto solid = [&](int w, int h, COLORREF color) {
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    HBRUSH brush = CreateSolidBrush(color);
    const RECT r{0, 0, w, h};
    FillRect(mem, &r, brush);
    DeleteObject(brush);
    SelectObject(mem, old);
    DeleteDC(mem);
    return bmp;
  };
  HBITMAP first = solid(16, 8, kRed);
  HBITMAP second = solid(10, 10, 0x00FF0000);
  ReleaseDC(nullptr, screen);

  HWND s = Label("", SS_BITMAP, 50, 50);
  // STM_SETIMAGE returns the image it replaces: null the first time, the first bitmap when the
  // second one is set.
  EXPECT_EQ(SendMessageA(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
  EXPECT_EQ(SendMessageA(s, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(first));
  RECT client;
  GetClientRect(s, &client);
  EXPECT_EQ(client.right, 16) << "the control takes the bitmap's size";
  EXPECT_EQ(client.bottom, 8);
  Pump();
  EXPECT_EQ(CountColor(s, client, kRed), 16 * 8);
  EXPECT_EQ(SendMessageA(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
            reinterpret_cast<LRESULT>(first));
  Pump();
  // The point lies inside both bitmaps, so it would still be red if the old image had stayed.
  EXPECT_EQ(At(s, 5, 5), 0x00FF0000u);

  // Centred on the colour of its top-left pixel.
  HWND centred = Make("Static", "", SS_BITMAP | SS_CENTERIMAGE, 100, 100, 40, 30, 101);
  SendMessageA(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first));
  Pump();
  GetClientRect(centred, &client);
  EXPECT_EQ(client.right, 40);
  // The bitmap covers 128 of the 1200 pixels; the rest must be filled with the colour of its
  // corner, which is the same red.
  EXPECT_EQ(CountColor(centred, client, kRed), 40 * 30);

  DestroyWindow(s);
  DestroyWindow(centred);
  // Asked after both windows are gone: a deleted handle would give 0, so this shows that the
  // controls did not delete the bitmap. The test then deletes both itself.
  EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_BITMAP)) << "the images stay the caller's";
  DeleteObject(first);
  DeleteObject(second);
}

TEST_F(StaticTest, EtchedLineIsAShadowOverAHighlight) {
  HWND s = Label("", SS_ETCHEDHORZ, 100, 2);
  Pump();
  // The edge may be the window's frame rather than its client area: read the window's pixels.
  RECT r;
  GetWindowRect(s, &r);
  // The window rectangle is in screen coordinates already. Two pixels are left out at either end,
  // so the corners do not matter.
  for (int x = r.left + 2; x < r.right - 2; x += 7) {
    EXPECT_EQ(ScreenAt(x, r.top), GetSysColor(COLOR_BTNSHADOW)) << x;
    EXPECT_EQ(ScreenAt(x, r.top + 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << x;
  }
}

TEST_F(StaticTest, MessagesOfALabel) {
  HWND s = Label("Label", SS_LEFT | SS_NOTIFY, 100, 20);
  EXPECT_EQ(SendMessageA(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  EXPECT_EQ(SendMessageA(s, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(monoFont_));
  EXPECT_TRUE(Repaints(s, [&] { SetWindowTextA(s, "Other"); })) << "WM_SETTEXT";
  EXPECT_TRUE(Repaints(s, [&] { EnableWindow(s, FALSE); })) << "WM_ENABLE";
  EnableWindow(s, TRUE);
  // The text change sends nothing, so the list holds just the two changes of the enabled state, in
  // order. They arrive without a pump after the last call.
  ASSERT_EQ(commands_.size(), 2u);
  EXPECT_EQ(commands_[0].code, STN_DISABLE);
  EXPECT_EQ(commands_[1].code, STN_ENABLE);
}

TEST_F(StaticTest, PaintingReleasesEveryGdiObject) {
  const DWORD kinds[] = {SS_LEFT, SS_CENTER | SS_CENTERIMAGE, SS_RIGHT, SS_ETCHEDFRAME, SS_BLACKFRAME, SS_GRAYRECT};
  int y = 0;
  for (DWORD k : kinds) Make("Static", "Text", k, 10, y += 30, 120, 25, static_cast<int>(k));
  Pump();
  // The baseline follows the first paint, so only objects lost by the repeated repaints can change
  // the count.
  const LONG before = test_platform::LiveGdiObjects();
  for (int i = 0; i < 50; ++i) {
    RedrawWindow(parent_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Pump();
  }
  EXPECT_EQ(test_platform::LiveGdiObjects(), before);
}

}  // namespace
