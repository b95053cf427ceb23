// CxTabCtrl on real windows: the set-up at creation (owner-drawn tabs, the small font), the page
// layout at each resize (border, rows, empty and uncreated slots), the one-colour background, the
// tabs it draws, the page shown for the selected tab, and none of it for a template control.
#include <afxcmn.h>
#include <afxwin.h>
#include <gtest/gtest.h>
#include <vpplatform.h>
#include <vpdialogtemplate.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "controls/CxTabCtrl.h"
#include "controls/kit_fixture.h"
#include "controls/picture.h"

namespace {

// Checks a tab control by driving real windows and reading back styles, rectangles, visibility and
// screen pixels. The fixture opens a host dialog at the screen's origin; a test then creates the
// tab control in it, adds items and pages, and resizes the control, since the resize is what lays
// the pages out. Tests that look at drawing or mouse input pump messages first, so that painting
// and notifications have happened before they read results. The fixture owns the windows shared by
// a test and destroys them children first.
constexpr UINT kTabId = 300;
// A COLORREF holds blue in the high byte and red in the low one, so this is red 0xF0, green 0xF3,
// blue 0xF5.
constexpr COLORREF kDialogBackground = 0x00F5F3F0;

const VpDialogItem kItems[] = {
    {WC_TABCONTROLA, "", kTabId, WS_CHILD | WS_VISIBLE, 0, 4, 4, 100, 60},
};
const VpDialogTemplate kHost({WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 240, 180, "tabs", "DejaVu Sans", 9, 0,
                              kItems});
// Differs from kHost only in the number before kItems, 1 instead of 0: here the dialog brings its
// own tab control, while on kHost the tests create one under the same id.
const VpDialogTemplate kWithTemplateTab({WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 240, 180, "tabs", "DejaVu Sans",
                                         9, 1, kItems});

// The tab control's parent, counting the selection changes it is told of.
class HostDialog : public CDialog {
 public:
  int m_selChanges = 0;

 protected:
  // Runs only if the notification still reaches the parent after the tab control has handled the
  // selection change itself.
  afx_msg void OnSelChange(NMHDR*, LRESULT*) { ++m_selChanges; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostDialog, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, kTabId, OnSelChange)
END_MESSAGE_MAP()

class TemplateDialog : public CDialog {
 public:
  CxTabCtrl m_tab;

 protected:
  // Subclasses a window that the dialog has already created, so m_tab is attached too late to see
  // WM_CREATE.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kTabId, m_tab); }
};

// A tab control that has a font when it is created, as a derived class may give it.
class FontedTabCtrl : public CxTabCtrl {
 public:
  HFONT m_hFont = nullptr;

 protected:
  // The font has to be set before the base handler runs, because that handler takes its small copy
  // from the font the control has at that moment.
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    return CxTabCtrl::OnCreate(cs);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FontedTabCtrl, CxTabCtrl)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class CxTabCtrlTest : public kit_test::KitTest {
 protected:
  CxTabCtrlTest() : KitTest(1000) {}

  void SetUp() override {
    KitTest::SetUp();
    ASSERT_TRUE(OpenAtOrigin(host_, kHost));
    // Counted after the host is open and before any tab control exists, so the host's own GDI
    // objects do not enter the leak comparison.
    gdiBefore_ = VpLiveGdiObjectCount(0);
  }
  // Pages are children of the tab control and the tab control is a child of the host, so they go
  // in that order. A window that a test has already destroyed does no harm here: DestroyWindow on
  // a CWnd without a handle just returns FALSE.
  void TearDown() override {
    for (auto& page : pages_) page.DestroyWindow();
    tab_.DestroyWindow();
    host_.DestroyWindow();
    KitTest::TearDown();
  }

  // A 300 x 200 tab control (exStyle WS_EX_CLIENTEDGE: a 2-pixel border) at (10, 10) of the host.
  void MakeTab(DWORD style = 0, DWORD exStyle = 0) {
    // The window starts at 100 x 50; the tests bring it to 300 x 200 with Resize once items and
    // pages are in place, so that a real size change triggers the layout.
    ASSERT_TRUE(tab_.CreateEx(exStyle, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 110, 60),
                              &host_, kTabId));
  }
  // Needs MakeTab first, as the tab control is the parent. The control keeps plain pointers to
  // these elements, so the vector must not be replaced or resized once pages have been added.
  void MakePages(int count) {
    pages_ = std::vector<CWnd>(static_cast<size_t>(count));
    for (auto& page : pages_)
      ASSERT_TRUE(page.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, tab_.m_hWnd, nullptr));
  }
  // Windows sends WM_SIZE only when the size really changes, so a call with the current size would
  // not lay anything out. The zeros for the position are ignored because of SWP_NOMOVE.
  void Resize(int cx, int cy) { tab_.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER); }

  // A window's rectangle in the tab control's client coordinates.
  CRect InTab(CWnd& wnd) {
    CRect r;
    wnd.GetWindowRect(&r);
    tab_.ScreenToClient(&r);
    return r;
  }

  HostDialog host_;
  CxTabCtrl tab_;
  std::vector<CWnd> pages_;
  LONG gdiBefore_ = 0;
};

TEST_F(CxTabCtrlTest, HasItsRuntimeClassAndMakesItsTabsOwnerDrawnAtCreation) {
  EXPECT_STREQ(RUNTIME_CLASS(CxTabCtrl)->m_lpszClassName, "CxTabCtrl");
  MakeTab();
  EXPECT_TRUE(tab_.IsKindOf(RUNTIME_CLASS(CTabCtrl)));
  // MakeTab passes no tab style here, so this bit can only come from the control's own set-up.
  EXPECT_TRUE(tab_.GetStyle() & TCS_OWNERDRAWFIXED);
  EXPECT_EQ(tab_.GetBkColor(), kDialogBackground);
}

// One resize to 300 x 200 and the page rectangle it must give, in the tab control's client
// coordinates.
struct LayoutCase {
  const char* name;
  DWORD exStyle;
  int tabs;  // 100 pixels wide each: three need two rows
  CRect expected;
};

// Makes GoogleTest show a case by its name instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class CxTabCtrlLayoutTest : public CxTabCtrlTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CxTabCtrlLayoutTest, MovesEveryPageOverThePageArea) {
  const LayoutCase& c = GetParam();
  MakeTab(TCS_MULTILINE, c.exStyle);
  // The item width takes effect because the control has made itself owner-drawn; a plain
  // variable-width tab control sizes its tabs by their text.
  SendMessageA(tab_.m_hWnd, TCM_SETITEMSIZE, 0, MAKELPARAM(100, 0));
  for (int i = 0; i < c.tabs; ++i) tab_.InsertItem(i, ("page " + std::to_string(i)).c_str());
  MakePages(2);
  tab_.AddPage(0, &pages_[0]);
  tab_.AddPage(1, &pages_[1]);
  Resize(300, 200);
  // Checks the premise first: a wrong row count would otherwise show up only as a puzzling page
  // rectangle.
  ASSERT_EQ(tab_.GetRowCount(), c.tabs > 2 ? 2 : 1);
  EXPECT_EQ(InTab(pages_[0]), c.expected);
  EXPECT_EQ(InTab(pages_[1]), c.expected) << "every page gets the same rectangle";
}

// Without a border the client area is 300 x 200 and the page keeps 2 pixels free at the left,
// right and bottom: 300 - 2 = 298, 200 - 2 = 198. The second row moves the top from 22 to 38, 16
// pixels. With the client edge the client area is 296 x 196, and the page fills its width and
// reaches its bottom, starting at 20.
INSTANTIATE_TEST_SUITE_P(Layouts, CxTabCtrlLayoutTest,
                         ::testing::Values(LayoutCase{"OneRow", 0, 2, CRect(2, 22, 298, 198)},
                                           LayoutCase{"TwoRows", 0, 3, CRect(2, 38, 298, 198)},
                                           LayoutCase{"Border", WS_EX_CLIENTEDGE, 2, CRect(0, 20, 296, 196)}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CxTabCtrlTest, VisitsEverySlotAndSkipsPagesWithoutAWindow) {
  MakeTab();
  MakePages(2);
  CWnd uncreated;
  tab_.AddPage(0, &uncreated);
  // Slots 1 to 4 and 6 to 30 stay empty, so a loop that stopped at the first gap, or at the
  // uncreated page in slot 0, would miss these pages.
  tab_.AddPage(5, &pages_[0]);
  tab_.AddPage(31, &pages_[1]);
  Resize(300, 200);
  EXPECT_EQ(InTab(pages_[0]), CRect(2, 22, 298, 198)) << "after an uncreated page and empty slots";
  EXPECT_EQ(InTab(pages_[1]), CRect(2, 22, 298, 198));
  EXPECT_EQ(uncreated.m_hWnd, nullptr);

  pages_[0].DestroyWindow();  // stays in its slot, skipped from now on
  Resize(200, 100);
  // The same margins at the new size: 200 - 2 = 198 and 100 - 2 = 98.
  EXPECT_EQ(InTab(pages_[1]), CRect(2, 22, 198, 98));
}

TEST_F(CxTabCtrlTest, KeepsItsSlotsInRange) {
  MakeTab();
  MakePages(1);
  EXPECT_FALSE(tab_.AddPage(-1, &pages_[0]));
  EXPECT_FALSE(tab_.AddPage(CxTabCtrl::kMaxPages, &pages_[0]));
  EXPECT_FALSE(tab_.AddPage(0, nullptr));
  EXPECT_TRUE(tab_.AddPage(3, &pages_[0]));
  EXPECT_EQ(tab_.GetPage(3), &pages_[0]);
  tab_.RemovePage(3);
  // An index out of range must be harmless for removal and give null on lookup.
  tab_.RemovePage(99);
  EXPECT_EQ(tab_.GetPage(3), nullptr);
  EXPECT_EQ(tab_.GetPage(99), nullptr);
  // A position the layout would never choose: if the slot still held the page, the resize would
  // move it to (2, 22, 298, 198).
  pages_[0].MoveWindow(5, 5, 10, 10);
  Resize(300, 200);
  EXPECT_EQ(InTab(pages_[0]), CRect(5, 5, 15, 15)) << "a removed page is left alone";
}

TEST_F(CxTabCtrlTest, ErasesItsBackgroundInItsColourAndSaysSo) {
  MakeTab();
  tab_.SetBkColor(0x00336699);
  HBITMAP bitmap = picture::Create32(300, 200);
  {
    picture::Canvas canvas(bitmap);
    Resize(300, 200);
    // The second round erases through a DC that already has the colour set, and must give the same
    // result.
    for (int round = 0; round < 2; ++round)
      EXPECT_EQ(SendMessageA(tab_.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), TRUE);
    EXPECT_EQ(GetBkColor(canvas.dc()), 0x00336699u) << "the DC keeps the colour";
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
  }
  // Read only after the block above has ended and the canvas has let go of the bitmap.
  const std::vector<COLORREF> pixels = picture::Read(bitmap);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x00336699u), 300 * 200);
  picture::SaveIfFailed(bitmap);
  DeleteObject(bitmap);
}

// Rows inside a tab's edges (screen coordinates) that hold a pixel of colour ink.
int InkRows(const CRect& r, COLORREF ink) {
  HDC screen = GetDC(nullptr);
  int rows = 0;
  // The 3-pixel inset keeps the tab's edge lines out of the count. A row counts once however many
  // pixels match, so the result measures the height of the text; blended edge pixels of another
  // colour do not match.
  for (int y = r.top + 3; y < r.bottom; ++y) {
    bool found = false;
    for (int x = r.left + 3; x < r.right - 3 && !found; ++x) found = GetPixel(screen, x, y) == ink;
    rows += found;
  }
  ReleaseDC(nullptr, screen);
  return rows;
}

CRect TabOnScreen(CTabCtrl& tab, int item) {
  CRect r;
  tab.GetItemRect(item, &r);
  tab.ClientToScreen(&r);
  return r;
}

TEST_F(CxTabCtrlTest, DrawsFlatTabsTheSelectedOneLighter) {
  MakeTab();
  tab_.InsertItem(0, "First");
  tab_.InsertItem(1, "Second");
  Resize(300, 200);
  // SetCurSel sends no TCN_SELCHANGE, which is enough here because only the drawing is examined.
  tab_.SetCurSel(1);
  Pump();
  const CRect other = TabOnScreen(tab_, 0), selected = TabOnScreen(tab_, 1);
  HDC screen = GetDC(nullptr);
  const COLORREF otherFace = GetPixel(screen, other.left + 3, other.top + 3);
  const COLORREF selectedFace = GetPixel(screen, selected.left + 4, selected.top + 2);
  ReleaseDC(nullptr, screen);
  // Each channel is 16 darker than the background: 224, 227, 229.
  EXPECT_EQ(otherFace, RGB(0xF0 - 16, 0xF3 - 16, 0xF5 - 16));
  // Each channel goes half of the way to white, rounded down: (255 - 240) / 2 = 7, (255 - 243) / 2
  // = 6, (255 - 245) / 2 = 5.
  EXPECT_EQ(selectedFace, RGB(0xF0 + 7, 0xF3 + 6, 0xF5 + 5));
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  EXPECT_GT(InkRows(other, text), 1) << "the text";
  EXPECT_GT(InkRows(selected, text), 1);
}

TEST_F(CxTabCtrlTest, DrawsItsTabsInTheSmallCopyOfTheFontItHadAtCreation) {
  LOGFONTA lf{};
  lf.lfHeight = -28;
  strcpy(lf.lfFaceName, "DejaVu Sans");
  HFONT big = CreateFontIndirectA(&lf);
  FontedTabCtrl fonted;
  fonted.m_hFont = big;
  ASSERT_TRUE(fonted.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 110), &host_, kTabId + 1));
  // Both controls get the same tab size, 40 high, so the 28-pixel font fits and any difference in
  // ink comes from the font alone.
  SendMessageA(fonted.m_hWnd, TCM_SETITEMSIZE, 0, MAKELPARAM(120, 40));
  fonted.InsertItem(0, "Hg");

  // Without a font at creation: the font set afterwards draws the tabs, at its own size.
  MakeTab();
  // Placed below the first control, which ends at y = 110, so neither hides the other when the
  // screen is read.
  tab_.MoveWindow(10, 120, 300, 100);
  SendMessageA(tab_.m_hWnd, TCM_SETITEMSIZE, 0, MAKELPARAM(120, 40));
  tab_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  tab_.InsertItem(0, "Hg");
  Pump();
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  // "Hg" has a tall letter and a descender, so its ink rows cover most of the font's height.
  const int small = InkRows(TabOnScreen(fonted, 0), text), large = InkRows(TabOnScreen(tab_, 0), text);
  EXPECT_GT(small, 4);
  EXPECT_LE(small, 12) << "a cell height of 12";
  EXPECT_GT(large, 16);
  fonted.DestroyWindow();
  DeleteObject(big);
}

TEST_F(CxTabCtrlTest, ShowsTheSelectedTabsPageAndStillNotifiesTheParent) {
  MakeTab();
  for (int i = 0; i < 3; ++i) tab_.InsertItem(i, "tab");
  MakePages(3);
  for (int i = 0; i < 3; ++i) tab_.AddPage(i, &pages_[static_cast<size_t>(i)]);
  Resize(300, 200);
  Pump();
  // The tab with index 2, the third one. A real click is needed, since selecting it by SetCurSel
  // would not send the notification that switches the pages.
  const CRect second = TabOnScreen(tab_, 2);
  VpInjectMouseMove(second.CenterPoint().x, second.CenterPoint().y);
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  Pump();
  EXPECT_EQ(tab_.GetCurSel(), 2);
  // MakePages creates each page visible, so these two must have been hidden by the control.
  EXPECT_FALSE(pages_[0].IsWindowVisible());
  EXPECT_FALSE(pages_[1].IsWindowVisible());
  EXPECT_TRUE(pages_[2].IsWindowVisible());
  EXPECT_EQ(host_.m_selChanges, 1);
}

TEST_F(CxTabCtrlTest, ATemplateControlGetsNoSetUp) {
  TemplateDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(kWithTemplateTab.Get(), nullptr));
  ASSERT_NE(dialog.m_tab.m_hWnd, nullptr) << "bound by the data exchange";
  // The creation handler never ran for this control, so the style stays as the template gave it.
  EXPECT_FALSE(dialog.m_tab.GetStyle() & TCS_OWNERDRAWFIXED);
  dialog.DestroyWindow();
}

TEST_F(CxTabCtrlTest, ReleasesWhatItMakes) {
  MakeTab();
  tab_.InsertItem(0, "one");
  tab_.InsertItem(1, "two");
  for (int i = 0; i < 200; ++i) {
    tab_.Invalidate();
    // Pumping in each round makes every Invalidate a paint of its own; otherwise they would merge
    // into one, and an object leaked per paint would hardly show.
    Pump();
  }
  // Destroyed before counting, so that objects the control holds for its whole life must be
  // released as well.
  tab_.DestroyWindow();
  EXPECT_EQ(VpLiveGdiObjectCount(0), gdiBefore_);
}

}  // namespace
