// Painting and composition by pixels: z-order, the topmost band, children clipped to their
// parent and excluded from its painting, moving and hiding.
#include <algorithm>
#include <functional>

#include "window_fixture.h"

namespace {

using Log = std::vector<std::string>;

constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kYellow = 0x00FFFF;

TEST_F(WindowTest, ScreenShowsTopLevelWindowsInZOrder) {
  HWND red = Create("red", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, kRed);
  Create("blue", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, nullptr, kBlue);
  Pump();
  EXPECT_EQ(ScreenAt(25, 25), kRed);
  EXPECT_EQ(ScreenAt(75, 75), kBlue);
  SetWindowPos(red, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump();
  EXPECT_EQ(ScreenAt(75, 75), kRed);

  HWND green = Create("green", WS_POPUP | WS_VISIBLE, 60, 60, 20, 20, nullptr, kGreen, WS_EX_TOPMOST);
  SetWindowPos(red, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump();
  EXPECT_EQ(ScreenAt(70, 70), kGreen) << "the topmost band stays above";
  ShowWindow(green, SW_HIDE);
  Pump();
  EXPECT_EQ(ScreenAt(70, 70), kRed);
  MoveWindow(red, 200, 0, 100, 100, TRUE);
  Pump();
  EXPECT_EQ(ScreenAt(225, 25), kRed);
}

// Where no window is, and where a window was, the screen shows the desktop.
TEST_F(WindowTest, UncoveredScreenShowsTheDesktop) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "COLOR_BACKGROUND is the \"Desktop\" colour; Wine without a desktop window of its own shows the X "
      "display's root window");
  HWND red = Create("red", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, kRed);
  HWND parent = Create("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 400, 400, 100, 100, nullptr, kBlue);
  Create("edge", WS_CHILD | WS_VISIBLE, 90, 90, 30, 30, parent, kGreen);
  Pump();
  EXPECT_EQ(ScreenAt(300, 300), GetSysColor(COLOR_BACKGROUND));
  EXPECT_EQ(ScreenAt(505, 505), GetSysColor(COLOR_BACKGROUND)) << "a child shows only in its parent";
  MoveWindow(red, 200, 0, 100, 100, TRUE);
  Pump();
  EXPECT_EQ(ScreenAt(25, 25), GetSysColor(COLOR_BACKGROUND));
}

// A window far larger than the screen (here some 14 GB of pixels) shows and paints the part the
// screen can show; its size is its own, whatever the platform keeps behind it.
TEST_F(WindowTest, WindowFarLargerThanTheScreenShowsWhatTheScreenCanShow) {
  HWND huge = Create("huge", WS_POPUP | WS_VISIBLE, -100, -100, 60000, 60000, nullptr, kRed);
  ASSERT_NE(huge, nullptr);
  Create("blue", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, nullptr, kBlue);
  Pump();
  RECT r{};
  GetWindowRect(huge, &r);
  EXPECT_EQ(r.right - r.left, 60000);
  EXPECT_EQ(ScreenAt(10, 10), kRed);
  EXPECT_EQ(ScreenAt(1000, 700), kRed);
  EXPECT_EQ(ScreenAt(75, 75), kBlue);
}

// WS_CLIPCHILDREN: the parent's drawing leaves its children's area alone, and invalidating the
// parent leaves the children valid.
TEST_F(WindowTest, ChildrenAreClippedToTheParentAndExcludedFromItsPainting) {
  HWND parent = Create("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr, kRed);
  HWND child = Create("child", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, kYellow);
  Create("edge", WS_CHILD | WS_VISIBLE, 90, 90, 30, 30, parent, kGreen);
  Pump();
  EXPECT_EQ(ScreenAt(15, 15), kYellow);
  EXPECT_EQ(ScreenAt(5, 5), kRed);
  EXPECT_EQ(ScreenAt(95, 95), kGreen);
  EXPECT_NE(ScreenAt(105, 105), kGreen) << "clipped to the parent's client area";

  // The parent repaints itself; the child keeps its pixels.
  Record({WM_PAINT});
  InvalidateRect(parent, nullptr, TRUE);
  Pump();
  EXPECT_EQ(Take(), (Log{"parent WM_PAINT"}));
  EXPECT_EQ(ScreenAt(15, 15), kYellow);

  MoveWindow(child, 50, 10, 20, 20, TRUE);
  Pump();
  EXPECT_EQ(ScreenAt(15, 15), kRed) << "the uncovered part is painted again";
  EXPECT_EQ(ScreenAt(55, 15), kYellow);
  ShowWindow(child, SW_HIDE);
  Pump();
  EXPECT_EQ(ScreenAt(55, 15), kRed);
}

TEST_F(WindowTest, PaintingHappensOnlyForInvalidAreasAndErasesWithTheClassBrush) {
  Record({WM_PAINT, WM_ERASEBKGND, WM_NCPAINT});
  HWND w = Create("w", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 40, 40, nullptr, kBlue);
  Pump();
  Log first = Take(), expected{"w WM_NCPAINT", "w WM_PAINT", "w WM_ERASEBKGND"};
  if (!test_platform::OnOurPlatform()) {
    // Whether showing erases at once or leaves it to BeginPaint the documentation leaves open:
    // ours does the latter, Windows the former.
    std::sort(first.begin() + 1, first.end());
    std::sort(expected.begin() + 1, expected.end());
  }
  EXPECT_EQ(first, expected) << "erased from within BeginPaint";
  EXPECT_EQ(ScreenAt(0, 0), GetSysColor(COLOR_WINDOWFRAME)) << "the border";
  Pump();
  EXPECT_TRUE(Take().empty()) << "nothing invalid, nothing painted";
  RECT part{0, 0, 5, 5};
  InvalidateRect(w, &part, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.right, 5);
  Pump();
  EXPECT_EQ(Take(), (Log{"w WM_PAINT"}));
  ValidateRect(w, nullptr);
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(Take(), (Log{"w WM_PAINT", "w WM_ERASEBKGND"})) << "sent at once, erased from BeginPaint";
}

TEST_F(WindowTest, WindowDcDrawsOnlyOnTheVisiblePartOfItsWindow) {
  HWND back = Create("back", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 50, 50, nullptr, kRed);
  HWND sibling = Create("sib", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, back, kYellow);
  Pump();
  HDC dc = GetDC(back);
  RECT all{0, 0, 50, 50};
  HBRUSH green = CreateSolidBrush(kGreen);
  FillRect(dc, &all, green);
  DeleteObject(green);
  ReleaseDC(back, dc);
  Pump();
  EXPECT_EQ(ScreenAt(5, 5), kYellow);
  EXPECT_EQ(ScreenAt(30, 30), kGreen);
  (void)sibling;
}

// A window DC kept across changes of the window tree and of its own clipping always draws on what
// is visible now: each step changes one thing and probes a point that it covers or uncovers.
class HeldWindowDcTest : public WindowTest {
 protected:
  struct Step {
    const char* what;
    std::function<void()> change;
    POINT probe;  // logical, in the target's client area
    bool visible;
  };

  // Takes each step, then has check look at the probe through the held DC.
  void WalkTheSteps(const std::function<void(const Step&, HDC, HWND)>& check) {
    HWND back = Create("back", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, kRed);
    HWND cover = Create("cover", WS_CHILD, 60, 60, 30, 30, back, kYellow);
    HWND target =
        Create("target", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 10, 10, 80, 80, back, kBlue);
    Pump();
    HDC dc = GetDC(target);
    HWND child = nullptr;
    HRGN region = CreateRectRgn(0, 0, 20, 20);
    const Step steps[] = {
        {"at first", [] {}, {55, 55}, true},
        {"a sibling above shows over it", [&] { ShowWindow(cover, SW_SHOWNA); }, {55, 55}, false},
        {"the sibling moves away", [&] { MoveWindow(cover, 0, 0, 5, 5, FALSE); }, {55, 55}, true},
        {"a child is made over it",
         [&] { child = Create("child", WS_CHILD | WS_VISIBLE, 30, 0, 10, 10, target, kGreen); },
         {35, 5},
         false},
        {"the child hides", [&] { ShowWindow(child, SW_HIDE); }, {35, 5}, true},
        {"the window hides", [&] { ShowWindow(target, SW_HIDE); }, {5, 5}, false},
        {"the window shows", [&] { ShowWindow(target, SW_SHOWNA); }, {5, 5}, true},
        {"the parent shrinks over it", [&] { MoveWindow(back, 0, 0, 60, 60, FALSE); }, {60, 60}, false},
        {"the parent grows back", [&] { MoveWindow(back, 0, 0, 100, 100, FALSE); }, {60, 60}, true},
        {"a clip rectangle", [&] { SaveDC(dc), IntersectClipRect(dc, 0, 0, 30, 30); }, {40, 40}, false},
        {"inside the clip rectangle", [] {}, {20, 20}, true},
        {"a moved viewport keeps the clip where it was",
         [&] { SetViewportOrgEx(dc, 15, 15, nullptr); },
         {20, 20},
         false},
        {"the saved state comes back", [&] { RestoreDC(dc, -1); }, {40, 40}, true},
        {"a hole", [&] { ExcludeClipRect(dc, 40, 40, 50, 50); }, {45, 45}, false},
        {"a selected clip region", [&] { SelectClipRgn(dc, region); }, {5, 5}, true},
        {"outside the selected region", [] {}, {45, 20}, false},
        {"no clip region", [&] { SelectClipRgn(dc, nullptr); }, {45, 45}, true},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.change();
      Pump();
      check(step, dc, target);
    }
    DeleteObject(region);
    ReleaseDC(target, dc);
  }

  static constexpr COLORREF kProbe = 0xFF00FF;  // no window's colour
};

// Where the step lets the DC draw, the probe's pixel shows on the screen; elsewhere it does not.
TEST_F(HeldWindowDcTest, FollowsEveryChangeOfWhatItMayTouch) {
  HBRUSH probe = CreateSolidBrush(kProbe);
  WalkTheSteps([&](const Step& step, HDC dc, HWND target) {
    POINT origin;  // MM_TEXT, the window origin at 0: device = logical + viewport origin
    GetViewportOrgEx(dc, &origin);
    const POINT p{step.probe.x + origin.x, step.probe.y + origin.y};
    const RECT spot{step.probe.x, step.probe.y, step.probe.x + 1, step.probe.y + 1};
    FillRect(dc, &spot, probe);
    Pump();
    const POINT onScreen = OnScreen(target, p.x, p.y);
    if (step.visible) {
      EXPECT_EQ(ScreenAt(onScreen.x, onScreen.y), kProbe);
      SetPixel(dc, step.probe.x, step.probe.y, kBlue);  // as it was
    } else {
      EXPECT_NE(ScreenAt(onScreen.x, onScreen.y), kProbe);
    }
  });
  DeleteObject(probe);
}

TEST_F(HeldWindowDcTest, GetPixelOutsideWhatItMayTouchIsInvalid) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "GetPixel: \"If the pixel is outside of the current clipping region, the return value is CLR_INVALID\"; "
      "Wine returns the pixel");
  HBRUSH probe = CreateSolidBrush(kProbe);
  WalkTheSteps([&](const Step& step, HDC dc, HWND) {
    const RECT spot{step.probe.x, step.probe.y, step.probe.x + 1, step.probe.y + 1};
    FillRect(dc, &spot, probe);
    EXPECT_EQ(GetPixel(dc, step.probe.x, step.probe.y), step.visible ? kProbe : CLR_INVALID);
    if (step.visible) SetPixel(dc, step.probe.x, step.probe.y, kBlue);  // as it was
  });
  DeleteObject(probe);
}

}  // namespace
