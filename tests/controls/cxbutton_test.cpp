// CxButton on real windows, through injected input and the pixels it paints: the shaded looks,
// the caption formats, the focus frame, hover and press tracking with the mouse capture, the
// click reaching the parent, and no GDI object left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/CxBitmap.h"
#include "controls/CxButton.h"
#include "controls/kit_fixture.h"
#include "controls/picture.h"

namespace {

// The message map and Make both use this identifier; with different values the parent would not
// receive the clicks.
constexpr int kId = 1102;
constexpr int kLeft = 20;
constexpr int kTop = 30;
constexpr int kWidth = 75;
constexpr int kHeight = 23;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kShade = RGB(242, 238, 230);

// The button's parent: records each click with what the button showed and held at that moment.
class CParent : public CWnd {
 public:
  struct Click {
    COLORREF lowerLeft;  // pixel (1, 21) of the button
    HWND capture;
  };
  std::vector<Click> m_clicks;
  // Make sets this after the button is created. OnClicked reads the pixel through it, so it has to
  // name the current button before a click is injected.
  HWND m_hButton = nullptr;

 protected:
  // Runs while the button is still handling the mouse release, since BN_CLICKED is sent
  // synchronously. The pixel and the capture are therefore those of the moment of the click, not
  // of the state afterwards.
  afx_msg void OnClicked() {
    HDC dc = ::GetDC(m_hButton);
    m_clicks.push_back(Click{::GetPixel(dc, 1, 21), ::GetCapture()});
    ::ReleaseDC(m_hButton, dc);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParent, CWnd)
  ON_BN_CLICKED(kId, OnClicked)
END_MESSAGE_MAP()

// The client area of a window, copied from its DC; written to a PNG when the test has failed.
class Shot {
 public:
  // Copies what is on the window at this moment, so pending paints must have been handled before.
  // A client rectangle starts at (0, 0), which makes right and bottom the width and height.
  Shot(HWND hwnd, std::string tag) : m_tag(std::move(tag)) {
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    m_width = rc.right;
    m_height = rc.bottom;
    m_bitmap = picture::Create32(m_width, m_height);
    HDC dc = ::GetDC(hwnd);
    {
      // The Canvas ends before the pixels are read, so the bitmap is no longer held by a DC.
      picture::Canvas canvas(m_bitmap);
      ::BitBlt(canvas.dc(), 0, 0, m_width, m_height, dc, 0, 0, SRCCOPY);
    }
    ::ReleaseDC(hwnd, dc);
    m_pixels = picture::Read(m_bitmap);
  }
  ~Shot() {
    // The picture is saved first because the next line deletes the bitmap.
    picture::SaveIfFailed(m_bitmap, m_tag);
    ::DeleteObject(m_bitmap);
  }
  // The object owns its bitmap handle. A copy would delete the same handle a second time.
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;

  // There is no range check; x and y must lie within the client area.
  COLORREF At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
  const std::vector<COLORREF>& Pixels() const { return m_pixels; }
  // The handle stays owned by the Shot and is valid only while the Shot lives.
  HBITMAP Bitmap() const { return m_bitmap; }

 private:
  std::string m_tag;
  int m_width = 0;
  int m_height = 0;
  HBITMAP m_bitmap = nullptr;
  std::vector<COLORREF> m_pixels;
};

enum class Look { kNormal, kHover, kPressed, kDisabled };

const char* NameOf(Look look) {
  switch (look) {
    case Look::kNormal:
      return "normal";
    case Look::kHover:
      return "hover";
    case Look::kPressed:
      return "pressed";
    case Look::kDisabled:
      return "disabled";
  }
  return "?";
}

LOGFONT LogFontOf(HGDIOBJ font) {
  LOGFONT lf{};
  ::GetObjectA(font, sizeof(lf), &lf);
  return lf;
}

// What the button should show at a size of 75 x 23, composed from the bitmap primitives: the shade
// centre (37, -109), (37, -98) or (37, -86) with radius 132, the edge, the caption and the focus
// frame.
std::vector<COLORREF> Expected(Look look, const char* caption, UINT format, const LOGFONT& lf, bool focused) {
  CxBitmap bitmap;
  bitmap.Attach(picture::Create32(kWidth, kHeight));
  const RECT rc{0, 0, kWidth, kHeight};
  // The order matters. The shade adds light to what is already there, so the face must come first;
  // the edge follows so that it is not lightened; the focus frame comes last and lies over the
  // caption.
  bitmap.Fill(kFace);
  switch (look) {
    case Look::kNormal:
      // The circle's lowest point is -109 + 132 = 23, the button's height, so the light fades out
      // towards the bottom. The lower centres of the other two looks let more light reach the same
      // pixels.
      bitmap.DrawRadialShade(kShade, 37, -109, 132);
      bitmap.Draw3dRect(&rc, kGrey, kBlack);
      break;
    case Look::kHover:
      bitmap.DrawRadialShade(kShade, 37, -98, 132);
      bitmap.Draw3dRect(&rc, kGrey, kBlack);
      break;
    case Look::kPressed:
      bitmap.DrawRadialShade(kShade, 37, -86, 132);
      // The two edge colours change places against the other shaded looks, with black now at the
      // top and left, which makes the button look pushed in.
      bitmap.Draw3dRect(&rc, kBlack, kGrey);
      break;
    case Look::kDisabled:
      bitmap.Draw3dRect(&rc, kBlack, kBlack);
      break;
  }
  bitmap.DrawMaskedText(caption, rc, lf, kBlack, format);
  if (focused) {
    // The frame covers columns 3 to 71 and rows 3 to 19, since right and bottom are exclusive.
    const RECT frame{3, 3, kWidth - 3, kHeight - 3};
    bitmap.Draw3dRect(&frame, kBlack, kBlack);
  }
  return picture::Read(static_cast<HBITMAP>(bitmap.m_hObject));
}

class CxButtonTest : public kit_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The cursor is parked at the screen corner, outside the parent at (40, 40), so a new button
    // does not start out hovered.
    VpInjectMouseMove(0, 0);
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr));
    Pump();
  }

  void TearDown() override {
    // Many tests destroy the button themselves, which clears m_hWnd. When it still exists it goes
    // before its parent, and the base class cleans up last.
    if (m_button.m_hWnd) m_button.DestroyWindow();
    m_parent.DestroyWindow();
    KitTest::TearDown();
  }

  // Can be called repeatedly in one test, provided the previous window was destroyed first. The
  // final Pump lets the new button paint before a test reads pixels.
  void Make(const char* caption, DWORD style = BS_PUSHBUTTON) {
    ASSERT_TRUE(m_button.Create(caption, WS_CHILD | WS_VISIBLE | style,
                                CRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight), &m_parent, kId));
    m_parent.m_hButton = m_button.m_hWnd;
    Pump();
  }

  // Moves the cursor to a point in the button's client coordinates.
  void MoveTo(int x, int y) { MoveCursor(m_button, x, y); }

  // Brings the button into a look with the cursor and the enabled state.
  void Show(Look look) {
    // Starts from a button at rest, with the cursor outside and the left button up. The pressed
    // look leaves the mouse button down, so callers have to release it and move away before they
    // make the next button.
    switch (look) {
      case Look::kNormal:
        break;
      case Look::kHover:
        MoveTo(10, 10);
        break;
      case Look::kPressed:
        MoveTo(10, 10);
        LeftButton(true);
        break;
      case Look::kDisabled:
        m_button.EnableWindow(FALSE);
        // EnableWindow changes the state, but the repaint it causes waits in the queue until
        // messages are pumped.
        Pump();
        break;
    }
  }

  COLORREF Pixel(int x, int y) {
    HDC dc = ::GetDC(m_button.m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(m_button.m_hWnd, dc);
    return c;
  }

  CParent m_parent;
  CxButton m_button;
};

TEST_F(CxButtonTest, IsAnOwnerDrawnButtonOfItsOwnRuntimeClass) {
  // Both push button types must end up owner-drawn, whether the window is made through Create or
  // is an existing plain button taken over by SubclassWindow.
  for (DWORD style : {DWORD{BS_PUSHBUTTON}, DWORD{BS_DEFPUSHBUTTON}}) {
    SCOPED_TRACE(style);
    CxButton created;
    ASSERT_TRUE(created.Create("OK", WS_CHILD | style, CRect(0, 0, 75, 23), &m_parent, 7));
    EXPECT_EQ(created.GetStyle() & BS_TYPEMASK, DWORD{BS_OWNERDRAW});
    EXPECT_EQ(created.GetStyle() & WS_CHILD, DWORD{WS_CHILD}) << "nothing removed";

    HWND plain = ::CreateWindowExA(0, "Button", "OK", WS_CHILD | style, 0, 0, 75, 23, m_parent.m_hWnd,
                                   reinterpret_cast<HMENU>(8), nullptr, nullptr);
    CxButton subclassed;
    ASSERT_TRUE(subclassed.SubclassWindow(plain));
    EXPECT_EQ(subclassed.GetStyle() & BS_TYPEMASK, DWORD{BS_OWNERDRAW});
    subclassed.DestroyWindow();
    created.DestroyWindow();
  }
  // m_button has no window in this test; the runtime class belongs to the C++ object and needs
  // none.
  EXPECT_TRUE(m_button.IsKindOf(RUNTIME_CLASS(CxButton)));
  EXPECT_TRUE(m_button.IsKindOf(RUNTIME_CLASS(CButton)));
  EXPECT_STREQ(m_button.GetRuntimeClass()->m_lpszClassName, "CxButton");
}

TEST_F(CxButtonTest, NamedPixelsOfEachLook) {
  struct Case {
    Look look;
    COLORREF top;        // (37, 1)
    COLORREF lowerLeft;  // (1, 21)
  };
  // At (37, 1) the normal centre is 110 pixels away, so t = 1 - 110 / 132 = 1/6 and red is 212 +
  // 242 / 6, rounded down to 252. At (1, 21) the distance is about 134.9, beyond the radius, which
  // leaves the plain face; the hover centre is about 124.3 away there and adds 14 to red.
  const Case cases[] = {
      {Look::kNormal, RGB(252, 247, 238), RGB(212, 208, 200)},
      {Look::kHover, RGB(255, 255, 255), RGB(226, 221, 213)},
      {Look::kPressed, RGB(255, 255, 255), RGB(247, 242, 233)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NameOf(c.look));
    Make("OK");
    Show(c.look);
    Shot shot(m_button.m_hWnd, NameOf(c.look));
    EXPECT_EQ(shot.At(37, 1), c.top);
    EXPECT_EQ(shot.At(1, 21), c.lowerLeft);
    // The mouse button is released and the cursor moved off before the window goes, so that the
    // next round's button starts at rest. Both calls come after the Shot because they change the
    // look.
    LeftButton(false);
    MoveTo(-50, -20);
    m_button.DestroyWindow();
  }
}

TEST_F(CxButtonTest, EachLookIsComposedWholeWithItsCaption) {
  // The button gets no font of its own here, so its caption is expected in the default GUI font.
  const LOGFONT guiFont = LogFontOf(GetStockObject(DEFAULT_GUI_FONT));
  struct Caption {
    const char* what;
    const char* text;
    UINT format;
  };
  // A caption with a line feed is expected without DT_SINGLELINE. DT_VCENTER then has no effect,
  // which is why the text begins at the top.
  const Caption captions[] = {
      {"one line, centred both ways", "OK", DT_CENTER | DT_VCENTER | DT_SINGLELINE},
      {"line feed: from the top, each line centred", "Un\nlock", DT_CENTER | DT_VCENTER},
      {"empty: no text", "", DT_CENTER | DT_VCENTER | DT_SINGLELINE},
  };
  for (Look look : {Look::kNormal, Look::kHover, Look::kPressed, Look::kDisabled}) {
    for (const Caption& c : captions) {
      SCOPED_TRACE(std::string(NameOf(look)) + ", " + c.what);
      Make(c.text);
      Show(look);
      Shot shot(m_button.m_hWnd, std::string(NameOf(look)) + "." + std::to_string(&c - captions));
      const bool focused = look == Look::kPressed;  // the press takes the focus
      // Compares the whole picture, so the shade, edge, caption and focus frame must be right both
      // in themselves and in the order they were drawn.
      EXPECT_EQ(shot.Pixels(), Expected(look, c.text, c.format, guiFont, focused));
      LeftButton(false);
      MoveTo(-50, -20);
      m_button.DestroyWindow();
    }
  }
}

// The rows that hold glyph pixels (darker than the face in every channel) between the edges.
std::vector<int> GlyphRows(const Shot& shot) {
  std::vector<int> rows;
  for (int y = 1; y < kHeight - 1; ++y) {
    for (int x = 1; x < kWidth - 1; ++x) {
      const COLORREF c = shot.At(x, y);
      // The face is at least 200 in each channel and the shade only brightens it, so values below
      // 100 come from dark drawing. The caller must keep the button unfocused, as the black focus
      // frame would count too.
      if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) {
        rows.push_back(y);
        // One dark pixel is enough. Leaving the row here lists it once, so the result is in
        // ascending order and front and back are the first and last glyph rows.
        break;
      }
    }
  }
  return rows;
}

TEST_F(CxButtonTest, ALineFeedStartsTheCaptionAtTheTop) {
  Make("Un\nlock");
  std::vector<int> twoLines;
  {
    Shot shot(m_button.m_hWnd, "two lines");
    twoLines = GlyphRows(shot);
  }
  m_button.DestroyWindow();
  Make("Unlock");
  Shot shot(m_button.m_hWnd, "one line");
  const std::vector<int> oneLine = GlyphRows(shot);
  // front and back must not be called on an empty vector, so these checks end the test first.
  ASSERT_FALSE(twoLines.empty());
  ASSERT_FALSE(oneLine.empty());
  EXPECT_LE(twoLines.front(), 3) << "drawn from the top of the button";
  EXPECT_GT(oneLine.front(), twoLines.front()) << "one line is centred vertically";
  EXPECT_GT(twoLines.back() - twoLines.front(), oneLine.back() - oneLine.front()) << "two lines are taller";
}

TEST_F(CxButtonTest, TheButtonsOwnFontWritesTheCaption) {
  CFont font;
  // Size, weight and face differ from the default GUI font, so a button that ignored SetFont would
  // not match the expected picture.
  ASSERT_TRUE(font.CreateFont(-19, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans"));
  Make("Big");
  m_button.SetFont(&font);
  Pump();
  Shot shot(m_button.m_hWnd, "font");
  EXPECT_EQ(shot.Pixels(),
            Expected(Look::kNormal, "Big", DT_CENTER | DT_VCENTER | DT_SINGLELINE, LogFontOf(font.m_hObject), false));
  // The window keeps using the font handle without owning it, so it is destroyed before the local
  // font goes out of scope.
  m_button.DestroyWindow();
}

TEST_F(CxButtonTest, DisabledShowsTheFaceInABlackFrameWhateverTheFlags) {
  // Disabled from rest, while hovering (the capture is held) and while pressed.
  for (Look before : {Look::kNormal, Look::kHover, Look::kPressed}) {
    SCOPED_TRACE(NameOf(before));
    // With an empty caption each pixel is either frame or plain face, and the picture can be
    // checked without a reference drawing.
    Make("");
    Show(before);
    m_button.EnableWindow(FALSE);
    Pump();
    // The focus is queried, not assumed: the press gives it to the button, and the expected frame
    // follows whoever has it after disabling.
    const bool focused = ::GetFocus() == m_button.m_hWnd;
    Shot shot(m_button.m_hWnd, NameOf(before));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool edge = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
        // The bounds on x and y are needed because column 3 alone would also match the pixels
        // above and below the frame. Its far sides are column 71 and row 19.
        const bool focusFrame = focused && (x == 3 || y == 3 || x == kWidth - 4 || y == kHeight - 4) && x >= 3 &&
                                y >= 3 && x <= kWidth - 4 && y <= kHeight - 4;
        ASSERT_EQ(shot.At(x, y), edge || focusFrame ? kBlack : kFace) << x << "," << y;
      }
    }
    LeftButton(false);
    MoveTo(-50, -20);
    m_button.DestroyWindow();
  }
}

TEST_F(CxButtonTest, DisabledCaptionIsInTheTextColour) {
  Make("OK");
  m_button.EnableWindow(FALSE);
  Pump();
  Shot shot(m_button.m_hWnd, "disabled");
  int black = 0;
  for (int y = 1; y < kHeight - 1; ++y) {
    for (int x = 1; x < kWidth - 1; ++x) {
      const COLORREF c = shot.At(x, y);
      // Adds 1 for each pixel in exactly the text colour; blended glyph edges do not count.
      black += c == kBlack;
      // No shade: nothing is brighter than the face; glyphs and their edges are darker.
      ASSERT_LE(GetRValue(c), GetRValue(kFace)) << x << "," << y;
      ASSERT_LE(GetGValue(c), GetGValue(kFace)) << x << "," << y;
      ASSERT_LE(GetBValue(c), GetBValue(kFace)) << x << "," << y;
    }
  }
  EXPECT_GT(black, 0);
}

TEST_F(CxButtonTest, FocusFrameInEveryLook) {
  const RECT frame{3, 3, kWidth - 3, kHeight - 3};
  for (Look look : {Look::kNormal, Look::kHover, Look::kPressed, Look::kDisabled}) {
    SCOPED_TRACE(NameOf(look));
    Make("");
    {
      Shot unfocused(m_button.m_hWnd, "unfocused");
      EXPECT_NE(unfocused.At(3, 3), kBlack);
    }
    Show(look);
    m_button.SetFocus();  // a disabled window is given the focus only this way
    Pump();
    ASSERT_EQ(::GetFocus(), m_button.m_hWnd);
    Shot shot(m_button.m_hWnd, NameOf(look));
    for (int x = frame.left; x < frame.right; ++x) {
      EXPECT_EQ(shot.At(x, frame.top), kBlack) << x;
      EXPECT_EQ(shot.At(x, frame.bottom - 1), kBlack) << x;
    }
    for (int y = frame.top; y < frame.bottom; ++y) {
      EXPECT_EQ(shot.At(frame.left, y), kBlack) << y;
      EXPECT_EQ(shot.At(frame.right - 1, y), kBlack) << y;
    }
    // The neighbours just inside and just outside the corner must not be black, which fixes the
    // frame's thickness and its distance from the edge.
    EXPECT_NE(shot.At(4, 4), kBlack) << "a one-pixel frame";
    EXPECT_NE(shot.At(2, 2), kBlack);
    LeftButton(false);
    MoveTo(-50, -20);
    // The focus moves to the parent after the mouse is released and gone, so the frame's removal
    // is checked on a button at rest.
    m_parent.SetFocus();
    Pump();
    {
      Shot after(m_button.m_hWnd, "focus lost");
      EXPECT_NE(after.At(3, 3), kBlack) << "losing the focus repaints";
    }
    m_button.DestroyWindow();
  }
}

// The look, told by pixel (1, 21).
Look LookOf(COLORREF lowerLeft) {
  // These are the exact results of the hover and pressed shades at that pixel over the button
  // face, valid for 75 x 23 only. The disabled look shows the plain face there, so it is reported
  // as normal too.
  if (lowerLeft == RGB(226, 221, 213)) return Look::kHover;
  if (lowerLeft == RGB(247, 242, 233)) return Look::kPressed;
  return Look::kNormal;
}

TEST_F(CxButtonTest, HoverAndPressFollowTheMouseWithTheCapture) {
  enum Action { kMove, kDown, kUp };
  // The expected state after one action. The click count is cumulative over the whole sequence.
  struct Step {
    const char* what;
    Action action;
    POINT at;  // client coordinates of the button, for a move
    Look look;
    bool captured;
    size_t clicks;
  };
  // Each step continues from the state the previous one left, so the order cannot be changed
  // freely. The area is half-open: (74, 22) is still inside, while x = 75 or y = 23 is outside.
  const Step steps[] = {
      {"enter", kMove, {10, 10}, Look::kHover, true, 0},
      {"move within", kMove, {40, 12}, Look::kHover, true, 0},
      {"the last column and row are inside", kMove, {kWidth - 1, kHeight - 1}, Look::kHover, true, 0},
      {"the right edge is outside", kMove, {kWidth, 10}, Look::kNormal, false, 0},
      {"back in", kMove, {0, 0}, Look::kHover, true, 0},
      {"the bottom edge is outside", kMove, {10, kHeight}, Look::kNormal, false, 0},
      {"back in", kMove, {30, 10}, Look::kHover, true, 0},
      {"press", kDown, {}, Look::kPressed, true, 0},
      {"out while pressed", kMove, {120, 10}, Look::kPressed, true, 0},
      {"back while pressed", kMove, {30, 10}, Look::kPressed, true, 0},
      {"release inside: click, then hover", kUp, {}, Look::kHover, true, 1},
      {"press again", kDown, {}, Look::kPressed, true, 1},
      {"out while pressed", kMove, {-30, -10}, Look::kPressed, true, 1},
      {"release outside: no click", kUp, {}, Look::kNormal, false, 1},
      {"a move outside changes nothing", kMove, {-40, -10}, Look::kNormal, false, 1},
  };
  Make("OK");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.action == kMove) MoveTo(s.at.x, s.at.y);
    if (s.action == kDown) LeftButton(true);
    if (s.action == kUp) LeftButton(false);
    EXPECT_EQ(LookOf(Pixel(1, 21)), s.look) << NameOf(s.look);
    EXPECT_EQ(::GetCapture() == m_button.m_hWnd, s.captured);
    EXPECT_EQ(m_parent.m_clicks.size(), s.clicks);
  }
}

TEST_F(CxButtonTest, TheParentHearsTheClickBeforeTheLookChanges) {
  Make("OK");
  MoveTo(30, 10);
  LeftButton(true);
  LeftButton(false);
  // An ASSERT is needed because the lines below read the first element.
  ASSERT_EQ(m_parent.m_clicks.size(), 1u);
  EXPECT_EQ(LookOf(m_parent.m_clicks[0].lowerLeft), Look::kPressed);
  EXPECT_EQ(m_parent.m_clicks[0].capture, nullptr) << "the button procedure has released the capture";
  // Once the notification has returned, the button settles into the hover look and takes the
  // capture again, since the cursor is still over it.
  EXPECT_EQ(LookOf(Pixel(1, 21)), Look::kHover);
  EXPECT_EQ(::GetCapture(), m_button.m_hWnd);
}

TEST_F(CxButtonTest, ManyPaintsLeaveNoGdiObjectBehind) {
  const DWORD types[] = {0, OBJ_BITMAP, OBJ_BRUSH, OBJ_DC, OBJ_MEMDC, OBJ_FONT, OBJ_PEN, OBJ_REGION};
  // A two-line caption and the focus bring the line-feed format and the focus frame into each of
  // these paints.
  Make("Un\nlock");
  m_button.SetFocus();
  Pump();
  std::vector<LONG> before;
  // Counted after the window exists and has painted, so objects it holds for its lifetime are part
  // of the baseline.
  for (DWORD type : types) before.push_back(VpLiveGdiObjectCount(type));
  // The disabled look has to come last, because nothing here enables the button again.
  for (Look look : {Look::kNormal, Look::kHover, Look::kPressed, Look::kDisabled}) {
    SCOPED_TRACE(NameOf(look));
    Show(look);
    for (int i = 0; i < 10000; ++i) {
      m_button.Invalidate();
      // UpdateWindow paints at once. Without it the repeated invalidations would merge into a
      // single paint.
      m_button.UpdateWindow();
    }
    // Shows that the look survived the 10000 paints, so the loop did exercise the look it names.
    EXPECT_EQ(LookOf(Pixel(1, 21)), look == Look::kDisabled ? Look::kNormal : look);
    LeftButton(false);
    MoveTo(-50, -20);
  }
  for (size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(VpLiveGdiObjectCount(types[i]), before[i]) << types[i];
}

// The four looks side by side, without and with the focus, written for a person to look at.
TEST_F(CxButtonTest, WritesAPictureOfItsLooks) {
  const Look looks[] = {Look::kNormal, Look::kHover, Look::kPressed, Look::kDisabled};
  constexpr int kGap = 8;
  // Four buttons with a gap on both sides of each: 4 * 83 + 8 = 340 pixels wide, and by the same
  // rule 2 * 31 + 8 = 70 high.
  constexpr int kSheetWidth = 4 * (kWidth + kGap) + kGap;
  constexpr int kSheetHeight = 2 * (kHeight + kGap) + kGap;
  HBITMAP sheet = picture::Create32(kSheetWidth, kSheetHeight);
  std::vector<COLORREF> seen[2][4];
  {
    picture::Canvas canvas(sheet);
    const RECT all{0, 0, kSheetWidth, kSheetHeight};
    ::FillRect(canvas.dc(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    for (int row = 0; row < 2; ++row) {
      for (int i = 0; i < 4; ++i) {
        Make("OK");
        Show(looks[i]);
        // The first row is left as Show leaves it; the second is given the focus explicitly, which
        // also works for the disabled button.
        if (row == 1) m_button.SetFocus();
        Pump();
        Shot shot(m_button.m_hWnd, NameOf(looks[i]));
        seen[row][i] = shot.Pixels();
        // Declared after the Shot and so destroyed before it, which releases the bitmap before the
        // Shot deletes it.
        picture::Canvas from(shot.Bitmap());
        ::BitBlt(canvas.dc(), kGap + i * (kWidth + kGap), kGap + row * (kHeight + kGap), kWidth, kHeight, from.dc(), 0,
                 0, SRCCOPY);
        LeftButton(false);
        MoveTo(-50, -20);
        m_button.DestroyWindow();
      }
    }
  }
  // Compares the six different pairs of the first row, so no two looks may paint alike.
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b)
      EXPECT_NE(seen[0][a], seen[0][b]) << NameOf(looks[a]) << " and " << NameOf(looks[b]);
  }
  // Index 2, the pressed look, is left out because it already has the focus in the first row.
  for (int i : {0, 1, 3}) EXPECT_NE(seen[0][i], seen[1][i]) << NameOf(looks[i]) << " with the focus";
  EXPECT_EQ(seen[0][2], seen[1][2]) << "a press takes the focus";
  EXPECT_TRUE(VpWriteBitmapPng(sheet, "cxbutton_looks.png"));
  ::DeleteObject(sheet);
}

}  // namespace
