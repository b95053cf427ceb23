// CeqButton: the frame beneath its content, the stretched bitmap or the centred text, drawn on the
// DC of each WM_DRAWITEM that its parent reflects to it; repainting after a new bitmap but not
// after SetFlat; the hover cursor; and no GDI object left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CeqButton.h"
#include "controls/kit_fixture.h"
#include "controls/picture.h"

namespace {

constexpr int kId = 1103;
constexpr int kLeft = 20;
constexpr int kTop = 30;
constexpr int kWidth = 60;
constexpr int kHeight = 24;
// The canvas of a drawing request, larger than the item so that spill-over shows.
constexpr int kCanvasWidth = 48;
// Large enough for the furthest drawing tested: the item ending at 35, 24 is covered through
// column 35 and row 24, which leaves 12 columns and 11 rows to show spill-over.
constexpr int kCanvasHeight = 36;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Looks at the button in two ways: Draw sends a drawing request for a canvas of the test's own and
// compares it with Reference, while Window copies what the real window shows after its own
// painting.
class CeqButtonTest : public kit_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // Parks the cursor away from the button, whose top left corner lies at 60, 70 on the screen
    // (40 + 20, 40 + 30), so that no test starts out hovering.
    VpInjectMouseMove(0, 0);
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr));
    ASSERT_TRUE(m_button.Create("Keys", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_OWNERDRAW,
                                CRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight), &m_parent, kId));
    // Gets the first paint done, so that NeedsPaint later reports only what the test itself
    // caused.
    Pump();
  }

  void TearDown() override {
    m_button.DestroyWindow();
    m_parent.DestroyWindow();
    // The button never owns the bitmaps it is given, so the test deletes them, and only once the
    // window that draws with them is gone.
    for (HBITMAP b : m_bitmaps) DeleteObject(b);
    KitTest::TearDown();
  }

  // A bitmap owned by the test: the left-top w x h in colour inside, the rest in outside.
  HBITMAP MakeBitmap(int cx, int cy, int w, int h, COLORREF inside, COLORREF outside) {
    HBITMAP b = picture::Create32(cx, cy);
    std::vector<COLORREF> pixels;
    // Pixels go in row by row, so the one at x, y has index y * cx + x; the tests index the
    // pictures they read back in the same way.
    for (int y = 0; y < cy; ++y) {
      for (int x = 0; x < cx; ++x) pixels.push_back(x < w && y < h ? inside : outside);
    }
    picture::Write(b, pixels);
    m_bitmaps.push_back(b);
    return b;
  }

  // What a drawing request with the item rectangle and state draws over the picture old, sent to
  // the parent as the button procedure sends it. The DC draws text without a background.
  std::vector<COLORREF> Draw(const std::vector<COLORREF>& old, RECT item, UINT state) {
    HBITMAP canvasBitmap = picture::Create32(kCanvasWidth, kCanvasHeight);
    picture::Write(canvasBitmap, old);
    {
      // The inner block ends the canvas's life before the bitmap is read and deleted.
      picture::Canvas canvas(canvasBitmap);
      SetBkMode(canvas.dc(), TRANSPARENT);
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_BUTTON;
      dis.CtlID = kId;
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = state;
      // Names the button the request is for; the message itself goes to the parent, which passes
      // it on.
      dis.hwndItem = m_button.m_hWnd;
      dis.hDC = canvas.dc();
      dis.rcItem = item;
      m_parent.SendMessage(WM_DRAWITEM, kId, reinterpret_cast<LPARAM>(&dis));
    }
    std::vector<COLORREF> pixels = picture::Read(canvasBitmap);
    // The running number gives each drawing of a test its own name, so that saved pictures do not
    // replace one another.
    picture::SaveIfFailed(canvasBitmap, std::to_string(m_drawings++));
    DeleteObject(canvasBitmap);
    return pixels;
  }

  // The same picture drawn directly: the platform's push-button frame when asked for, then the
  // text centred on one line.
  static std::vector<COLORREF> Reference(const std::vector<COLORREF>& old, RECT item, int frame, const char* text,
                                         COLORREF color) {
    HBITMAP b = picture::Create32(kCanvasWidth, kCanvasHeight);
    picture::Write(b, old);
    {
      picture::Canvas canvas(b);
      SetBkMode(canvas.dc(), TRANSPARENT);
      // "No frame" has to be negative, because 0 is a valid state for DrawFrameControl
      // (DFCS_BUTTONCHECK).
      if (frame >= 0) DrawFrameControl(canvas.dc(), &item, DFC_BUTTON, static_cast<UINT>(frame));
      SetTextColor(canvas.dc(), color);
      DrawTextA(canvas.dc(), text, -1, &item, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    std::vector<COLORREF> pixels = picture::Read(b);
    DeleteObject(b);
    return pixels;
  }

  // Copies the pixels the window has now and triggers no painting, so a test must pump first to
  // see a change, and can also show that a change has not been painted yet.
  std::vector<COLORREF> Window() {
    HBITMAP b = picture::Create32(kWidth, kHeight);
    HDC dc = GetDC(m_button.m_hWnd);
    {
      picture::Canvas canvas(b);
      BitBlt(canvas.dc(), 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
    }
    ReleaseDC(m_button.m_hWnd, dc);
    std::vector<COLORREF> pixels = picture::Read(b);
    picture::SaveIfFailed(b, "window" + std::to_string(m_drawings++));
    DeleteObject(b);
    return pixels;
  }

  // Without a rectangle and with FALSE for erasing, GetUpdateRect only asks: the pending area
  // stays pending and Pump still paints it.
  bool NeedsPaint() { return GetUpdateRect(m_button.m_hWnd, nullptr, FALSE) != FALSE; }

  CWnd m_parent;
  CeqButton m_button;
  std::vector<HBITMAP> m_bitmaps;
  int m_drawings = 0;
};

// 30 x 12, a quarter of the button's area, so drawing that followed the window's size instead of
// the request's rectangle would miss the reference.
const RECT kItem{0, 0, kWidth / 2, kHeight / 2};

TEST_F(CeqButtonTest, IsABitmapButtonOfItsOwnRuntimeClass) {
  EXPECT_TRUE(m_button.IsKindOf(RUNTIME_CLASS(CeqButton)));
  EXPECT_TRUE(m_button.IsKindOf(RUNTIME_CLASS(CButton)));
  EXPECT_STREQ(m_button.GetRuntimeClass()->m_lpszClassName, "CeqButton");

  CeqButton plain;
  ASSERT_TRUE(plain.Create("OK", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 75, 23), &m_parent, 7));
  // The type is read back unchanged, so a button created as a push button does not turn itself
  // into an owner-drawn one.
  EXPECT_EQ(plain.GetStyle() & BS_TYPEMASK, DWORD{BS_PUSHBUTTON}) << "the owner makes it owner-drawn";
  plain.DestroyWindow();
}

TEST_F(CeqButtonTest, FrameFollowsFlatPressAndLatch) {
  constexpr int kRaised = DFCS_BUTTONPUSH;
  constexpr int kPushed = DFCS_BUTTONPUSH | DFCS_PUSHED;
  constexpr int kNone = -1;
  struct Case {
    WORD flat;
    UINT state;
    BOOL selected;
    int frame;
    COLORREF text;
  };
  // The rule behind the table: a flat value other than 0 gives no frame; otherwise the frame is
  // pushed when the button is pressed or selected, and raised if neither. The text colour depends
  // on selection alone, and focus and disabling change nothing.
  const Case cases[] = {
      {1, 0, FALSE, kNone, kBlack},
      {1, ODS_SELECTED, FALSE, kNone, kBlack},
      {2, ODS_SELECTED, TRUE, kNone, kBlue},
      {0, 0, FALSE, kRaised, kBlack},
      {0, ODS_SELECTED, FALSE, kPushed, kBlack},
      {0, ODS_SELECTED, TRUE, kPushed, kBlue},
      {0, 0, TRUE, kPushed, kBlue},
      {0, ODS_FOCUS | ODS_DISABLED, FALSE, kRaised, kBlack},
  };
  // Over noise, unlike over a plain colour, any pixel wrongly painted or left out differs from the
  // reference.
  const std::vector<COLORREF> old = picture::Noise(kCanvasWidth, kCanvasHeight, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE("flat " + std::to_string(c.flat) + ", state " + std::to_string(c.state) + ", selected " +
                 std::to_string(c.selected));
    m_button.SetFlat(c.flat);
    m_button.SetSelected(c.selected);
    const std::vector<COLORREF> drawn = Draw(old, kItem, c.state);
    EXPECT_EQ(drawn, Reference(old, kItem, c.frame, "Keys", c.text));
    // Guards the comparison above, which would also hold if neither side managed to draw any text.
    EXPECT_NE(drawn, Reference(old, kItem, c.frame, "", c.text)) << "the text is drawn";
  }
}

TEST_F(CeqButtonTest, EmptyTextLeavesOnlyTheFrame) {
  m_button.SetWindowText("");
  const std::vector<COLORREF> old = picture::Noise(kCanvasWidth, kCanvasHeight, 4);
  // No SetFlat call comes before this, so it also pins that a new button starts flat.
  EXPECT_EQ(Draw(old, kItem, ODS_SELECTED), old) << "flat: nothing at all";
  m_button.SetFlat(0);
  EXPECT_EQ(Draw(old, kItem, 0), Reference(old, kItem, DFCS_BUTTONPUSH, "", kBlack));
}

TEST_F(CeqButtonTest, TextColoursFollowTheLatchNotThePress) {
  m_button.SetTextColors(RGB(0, 128, 0), RGB(200, 0, 0));
  const std::vector<COLORREF> old(kCanvasWidth * kCanvasHeight, kWhite);
  // Pressed but not selected takes the first colour; below, selected but not pressed takes the
  // second.
  EXPECT_EQ(Draw(old, kItem, ODS_SELECTED), Reference(old, kItem, -1, "Keys", RGB(0, 128, 0)));
  m_button.SetSelected(TRUE);
  EXPECT_EQ(Draw(old, kItem, 0), Reference(old, kItem, -1, "Keys", RGB(200, 0, 0)));
}

TEST_F(CeqButtonTest, BitmapSourceAreaIsStretchedOnePixelBeyondTheItem) {
  struct Case {
    const char* what;
    RECT item;
    WORD flat;
    UINT state;
  };
  const Case cases[] = {
      {"at the origin", {0, 0, 30, 20}, 1, 0},
      {"pressed, on the frame", {0, 0, 30, 20}, 0, ODS_SELECTED},
      {"offset item", {5, 4, 35, 24}, 0, 0},
  };
  // The source area 22 x 16 in black inside a white 44 x 32 bitmap; copied, the area alone shows.
  HBITMAP source = MakeBitmap(44, 32, 22, 16, kBlack, kWhite);
  m_button.SetBitmap(source, 22, 16);
  // Plain copying replaces the default AND, so the result depends on the source alone. Any white
  // inside the item would mean that more than the 22 x 16 area was stretched.
  m_button.SetRop(SRCCOPY);
  const std::vector<COLORREF> old = picture::Noise(kCanvasWidth, kCanvasHeight, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_button.SetFlat(c.flat);
    const std::vector<COLORREF> drawn = Draw(old, c.item, c.state);
    // Used only for pixels outside the covered area. The frame stays inside the item and is hidden
    // by the copy, so the raised one serves for the pressed case too.
    const std::vector<COLORREF> framed = c.flat ? old : Reference(old, c.item, DFCS_BUTTONPUSH, "", kBlack);
    for (int y = 0; y < kCanvasHeight; ++y) {
      for (int x = 0; x < kCanvasWidth; ++x) {
        // Both far edges are included: the item 0, 0, 30, 20 is covered over 31 x 21 pixels,
        // through column 30 and row 20.
        const bool covered = x >= c.item.left && x <= c.item.right && y >= c.item.top && y <= c.item.bottom;
        const size_t i = static_cast<size_t>(y) * kCanvasWidth + x;
        ASSERT_EQ(drawn[i], covered ? kBlack : framed[i]) << x << "," << y;
      }
    }
  }
}

TEST_F(CeqButtonTest, BitmapIsAndedOntoTheFrameByDefault) {
  // White lets the frame through, black darkens it; no text is drawn over a bitmap.
  const std::vector<COLORREF> old = picture::Noise(kCanvasWidth, kCanvasHeight, 6);
  m_button.SetFlat(0);
  const std::vector<COLORREF> framed = Reference(old, kItem, DFCS_BUTTONPUSH, "", kBlack);
  m_button.SetBitmap(MakeBitmap(8, 8, 8, 8, kWhite, kWhite), 8, 8);
  EXPECT_EQ(Draw(old, kItem, 0), framed);
  m_button.SetBitmap(MakeBitmap(8, 8, 4, 8, kBlack, kWhite), 8, 8);
  const std::vector<COLORREF> drawn = Draw(old, kItem, 0);
  // (30 + 1) / 2 = 15, so black ends near column 15. The loop samples columns 2, 17 and 28, each
  // at least two away from that boundary, so the rounding of the stretch does not matter.
  const int darkEnd = (kItem.right + 1) / 2;  // the left half of 31 columns, give or take one
  for (int y = 0; y <= kItem.bottom; ++y) {
    const size_t row = static_cast<size_t>(y) * kCanvasWidth;
    EXPECT_EQ(drawn[row + 2], kBlack) << y;
    EXPECT_EQ(drawn[row + kItem.right - 2], framed[row + kItem.right - 2]) << y;
    EXPECT_EQ(drawn[row + darkEnd + 2], framed[row + darkEnd + 2]) << y;
  }
}

TEST_F(CeqButtonTest, SetBitmapRepaintsAndNullGoesBackToText) {
  m_button.SetFlat(0);
  // SetFlat asks for no repaint, so the frame has to be requested before the picture is taken.
  m_button.Invalidate();
  Pump();
  const std::vector<COLORREF> text = Window();
  m_button.SetBitmap(MakeBitmap(22, 16, 22, 16, kBlack, kBlack), 22, 16);
  EXPECT_TRUE(NeedsPaint());
  Pump();
  const std::vector<COLORREF> bitmap = Window();
  // Holds for each of the 60 x 24 pixels, because the stretched area reaches past the item and
  // takes in its last row and column.
  EXPECT_EQ(bitmap, std::vector<COLORREF>(kWidth * kHeight, kBlack)) << "black ANDed over the whole face";
  m_button.SetBitmap(nullptr, 22, 16);
  EXPECT_TRUE(NeedsPaint());
  Pump();
  EXPECT_EQ(Window(), text);
}

TEST_F(CeqButtonTest, SetBitmapBeforeTheWindowExistsRepaintsNothing) {
  CeqButton early;
  early.SetBitmap(MakeBitmap(22, 16, 22, 16, kBlack, kBlack), 22, 16);
  EXPECT_FALSE(NeedsPaint());
  // InvalidateRect with a null window handle invalidates every window, so a button without a
  // window that still asked for a repaint would show up here and on m_button.
  EXPECT_FALSE(GetUpdateRect(m_parent.m_hWnd, nullptr, FALSE));
  ASSERT_TRUE(early.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 22, 16), &m_parent, 9));
  Pump();
  HDC dc = GetDC(early.m_hWnd);
  EXPECT_EQ(GetPixel(dc, 10, 8), kBlack) << "the bitmap shows once there is a window";
  ReleaseDC(early.m_hWnd, dc);
  early.DestroyWindow();
}

TEST_F(CeqButtonTest, SetFlatShowsOnlyAtTheNextPaint) {
  const std::vector<COLORREF> flat = Window();
  m_button.SetFlat(0);
  // Nothing is marked for painting, so the Pump that follows must leave the old picture in place;
  // only the explicit Invalidate brings the frame out.
  EXPECT_FALSE(NeedsPaint());
  Pump();
  EXPECT_EQ(Window(), flat);
  m_button.Invalidate();
  Pump();
  const std::vector<COLORREF> framed = Window();
  EXPECT_NE(framed, flat);
  // Index 23 * 60 + 5 is column 5 of the bottom row, where a raised push-button frame has its dark
  // outer edge.
  EXPECT_EQ(framed[static_cast<size_t>(kHeight - 1) * kWidth + 5], GetSysColor(COLOR_3DDKSHADOW)) << "the frame";
}

class CeqButtonCursorTest : public CeqButtonTest {
 protected:
  void MoveTo(int x, int y) { MoveCursor(m_button, x, y); }

  // LoadCursor with a null instance returns shared system cursors, which must not be destroyed, so
  // there is no clean-up for them.
  HCURSOR m_arrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR m_hand = LoadCursorA(nullptr, IDC_HAND);
};

TEST_F(CeqButtonCursorTest, HoverCursorComesAndGoesWithTheButtonsRectangle) {
  m_button.SetHoverCursor(m_hand);
  // The first move inside puts up the hand and keeps the arrow it replaced, which is the cursor
  // that comes back on leaving.
  MoveTo(10, 10);
  EXPECT_EQ(GetCursor(), m_hand);
  LeftButton(true);  // the button procedure captures the mouse, so moves outside reach the button
  ASSERT_EQ(GetCapture(), m_button.m_hWnd);
  MoveTo(12, 10);
  MoveTo(kWidth - 1, kHeight - 1);
  EXPECT_EQ(GetCursor(), m_hand) << "the last column and row are inside";
  MoveTo(kWidth, 10);
  EXPECT_EQ(GetCursor(), m_arrow) << "the right edge is outside: the waiting cursor is back";
  MoveTo(10, 10);
  EXPECT_EQ(GetCursor(), m_hand);
  MoveTo(10, kHeight);
  EXPECT_EQ(GetCursor(), m_arrow) << "the bottom edge is outside";
  // The arrow has already been put back by the last move outside. A further move outside must
  // therefore leave whatever cursor is set, here the hand, alone.
  SetCursor(m_hand);
  MoveTo(-20, 5);
  EXPECT_EQ(GetCursor(), m_hand) << "nothing waits to be put back";
  // Releasing the button also ends the mouse capture, so the window is not destroyed while it
  // holds it.
  LeftButton(false);
}

TEST_F(CeqButtonCursorTest, WithoutAHoverCursorMovesChangeNothing) {
  HCURSOR beam = LoadCursorA(nullptr, IDC_IBEAM);
  MoveTo(10, 10);
  LeftButton(true);
  ASSERT_EQ(GetCapture(), m_button.m_hWnd);
  // Set after the capture began: Windows sends no WM_SETCURSOR while the mouse is captured, so a
  // cursor other than the beam could only come from the button's own handling of the moves.
  SetCursor(beam);
  // The points go inside, outside, outside and inside again, which covers staying, leaving and
  // entering.
  for (POINT p : {POINT{12, 10}, POINT{kWidth, 10}, POINT{-5, -5}, POINT{10, 10}}) {
    MoveTo(p.x, p.y);
    EXPECT_EQ(GetCursor(), beam) << p.x << "," << p.y;
  }
  LeftButton(false);
}

TEST_F(CeqButtonTest, ManyPaintsLeaveNoGdiObjectBehind) {
  const DWORD types[] = {0, OBJ_BITMAP, OBJ_BRUSH, OBJ_DC, OBJ_MEMDC, OBJ_FONT, OBJ_PEN, OBJ_REGION};
  HBITMAP source = MakeBitmap(22, 16, 11, 8, kBlack, kWhite);
  struct Look {
    WORD flat;
    HBITMAP bitmap;
    BOOL selected;
  };
  const Look looks[] = {
      {1, nullptr, FALSE}, {0, nullptr, FALSE}, {0, nullptr, TRUE}, {1, source, FALSE}, {0, source, TRUE}};
  // Counted after the source bitmap was made, so that bitmap is part of the baseline and does not
  // look like a leak.
  std::vector<LONG> before;
  for (DWORD type : types) before.push_back(VpLiveGdiObjectCount(type));
  for (const Look& look : looks) {
    m_button.SetFlat(look.flat);
    m_button.SetSelected(look.selected);
    m_button.SetBitmap(look.bitmap, 22, 16);
    // UpdateWindow paints at once; without it the invalidations would merge into a single paint.
    // One object lost per paint would show up as 10000 for each look that loses it.
    for (int i = 0; i < 10000; ++i) {
      m_button.Invalidate();
      m_button.UpdateWindow();
    }
  }
  for (size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(VpLiveGdiObjectCount(types[i]), before[i]) << types[i];
  // With a null buffer GetObject returns the size it would need, and 0 for a handle that is no
  // longer valid, so this shows that replacing and drawing the bitmap did not delete it.
  EXPECT_NE(GetObjectA(source, 0, nullptr), 0) << "the bitmap stays with its giver";
}

}  // namespace
