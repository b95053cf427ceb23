// TCS_BOTTOM through <windows.h> and <commctrl.h> alone: the tabs stand along the bottom edge, in
// the item rectangles, in TCM_ADJUSTRECT's display area and in the picture.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

namespace {

constexpr int kWidth = 200, kHeight = 150;

class TabBottomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    top_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 20, kHeight + 20, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(top_, nullptr);
  }
  void TearDown() override { DestroyWindow(top_); }

  HWND CreateTabs(DWORD style) {
    HWND tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | style, 10, 10, kWidth, kHeight, top_,
                                nullptr, nullptr, nullptr);
    EXPECT_NE(tabs, nullptr);
    char text[] = "Tab";
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    EXPECT_EQ(SendMessageA(tabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
    return tabs;
  }

  HWND top_ = nullptr;
};

struct Placement {
  RECT item;     // TCM_GETITEMRECT of the only tab
  RECT display;  // TCM_ADJUSTRECT(FALSE) of the client rectangle
};

Placement PlacementOf(HWND tabs) {
  Placement p{};
  SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&p.item));
  GetClientRect(tabs, &p.display);
  SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&p.display));
  return p;
}

TEST_F(TabBottomTest, TheTabsAndTheDisplayAreaChangePlaces) {
  const Placement above = PlacementOf(CreateTabs(0));
  const Placement below = PlacementOf(CreateTabs(TCS_BOTTOM));
  // Along the top: the tab first, the display area under it.
  EXPECT_LT(above.item.top, kHeight / 4);
  EXPECT_GE(above.display.top, above.item.bottom);
  // Along the bottom: the display area first, the tab under it, against the bottom edge.
  EXPECT_GT(below.item.top, kHeight * 3 / 4);
  EXPECT_LE(below.item.bottom, kHeight);
  EXPECT_LE(below.display.bottom, below.item.top);
  EXPECT_LT(below.display.top, above.display.top);
  // The tabs take the same height either way.
  EXPECT_EQ(below.item.bottom - below.item.top, above.item.bottom - above.item.top);
  EXPECT_EQ(below.display.bottom - below.display.top, above.display.bottom - above.display.top);
}

TEST_F(TabBottomTest, WindowRectangleOfTheDisplayAreaTakesTheTabsBack) {
  HWND tabs = CreateTabs(TCS_BOTTOM);
  RECT r{0, 0, kWidth, kHeight};
  SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, kWidth);
  EXPECT_EQ(r.bottom, kHeight);
}

// Pixels of the label's colour inside a rectangle of the control's picture.
int LabelPixels(HWND tabs, const RECT& r) {
  UpdateWindow(tabs);
  HDC dc = GetDC(tabs);
  const COLORREF label = GetSysColor(COLOR_BTNTEXT);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == label;
  ReleaseDC(tabs, dc);
  return n;
}

TEST_F(TabBottomTest, TheLabelIsDrawnAlongTheBottom) {
  HWND tabs = CreateTabs(TCS_BOTTOM);
  const Placement p = PlacementOf(tabs);
  EXPECT_GT(LabelPixels(tabs, p.item), 0);
  // Inside the page frame, above the tabs, nothing of the label.
  EXPECT_EQ(LabelPixels(tabs, RECT{4, 4, kWidth - 4, kHeight - (p.item.bottom - p.item.top) - 4}), 0);
}

}  // namespace
