// Painting and composition by pixels: z-order, the topmost band, children clipped to their
// parent and excluded from its painting, moving and hiding.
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
  EXPECT_EQ(ScreenAt(300, 300), GetSysColor(COLOR_BACKGROUND));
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
  EXPECT_EQ(ScreenAt(25, 25), GetSysColor(COLOR_BACKGROUND));
  EXPECT_EQ(ScreenAt(225, 25), kRed);
}

TEST_F(WindowTest, ChildrenAreClippedToTheParentAndExcludedFromItsPainting) {
  HWND parent = Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, kRed);
  HWND child = Create("child", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, kYellow);
  Create("edge", WS_CHILD | WS_VISIBLE, 90, 90, 30, 30, parent, kGreen);
  Pump();
  EXPECT_EQ(ScreenAt(15, 15), kYellow);
  EXPECT_EQ(ScreenAt(5, 5), kRed);
  EXPECT_EQ(ScreenAt(95, 95), kGreen);
  EXPECT_EQ(ScreenAt(105, 105), GetSysColor(COLOR_BACKGROUND)) << "clipped to the parent's client area";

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
  EXPECT_EQ(Take(), (Log{"w WM_NCPAINT", "w WM_PAINT", "w WM_ERASEBKGND"})) << "erased from within BeginPaint";
  EXPECT_EQ(ScreenAt(0, 0), 0u) << "the border";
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
  HWND back = Create("back", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, kRed);
  HWND sibling = Create("sib", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, back, kYellow);
  Pump();
  HDC dc = GetDC(back);
  RECT all{0, 0, 50, 50};
  HBRUSH green = CreateSolidBrush(kGreen);
  FillRect(dc, &all, green);
  DeleteObject(green);
  EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID) << "under a child";
  ReleaseDC(back, dc);
  Pump();
  EXPECT_EQ(ScreenAt(5, 5), kYellow);
  EXPECT_EQ(ScreenAt(30, 30), kGreen);
  (void)sibling;
  const std::string path = ::testing::TempDir() + "window_paint_screen.png";
  EXPECT_TRUE(VpWriteScreenPng(path.c_str()));
}

}  // namespace
