// CxComboBox on real windows: the edit window taken over at creation for each type of combo box,
// the style change, the edit given back before either object goes, the items drawn and measured
// in the dialog's font with the system highlight, and none of the set-up for a template control.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <vpplatform.h>
#include <vpdialogtemplate.h>

#include <ostream>
#include <string>

#include "controls/CxComboBox.h"
#include "controls/kit_fixture.h"

namespace {

// Most tests build a CxComboBox through Make as a child of an empty host dialog, then read back
// with window calls what creation did to its style, its children and its painting. The fixture
// opens the host before it takes the GDI count, so the count covers the host's objects but none of
// the combo box's. Make has to run before anything that uses the combo's window. TemplateDialog
// takes the other path, where the object is attached to a window that already exists.
constexpr UINT kComboId = 400;

const VpDialogItem kItems[] = {
    {"COMBOBOX", "", kComboId, WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_SORT, 0, 4, 4, 100, 60},
};
// The dialog's font is larger than the system's, so that its line height is told apart.
const VpDialogTemplate kHost({WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 240, 180, "combo", "DejaVu Sans", 16, 0,
                              kItems});
// Differs from kHost in the item count alone, 1 instead of 0, so this dialog gets the combo box of
// kItems while the host stays empty.
const VpDialogTemplate kWithTemplateCombo({WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 240, 180, "combo",
                                           "DejaVu Sans", 16, 1, kItems});

class TemplateDialog : public CDialog {
 public:
  CxComboBox m_combo;

 protected:
  // DDX_Control subclasses the window the template has already created, so the object joins too
  // late to see its creation.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kComboId, m_combo); }
};

bool IsTakenOver(HWND hwnd) {
  // A null handle gives false, so callers can pass the result of GetWindow unchecked.
  // FromHandlePermanent finds just the objects already attached and makes no temporary one; the
  // procedure check then shows that the window's messages do go to MFC.
  return hwnd && CWnd::FromHandlePermanent(hwnd) &&
         reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == AfxGetAfxWndProc();
}

class CxComboBoxTest : public kit_test::KitTest {
 protected:
  CxComboBoxTest() : KitTest(1000) {}

  void SetUp() override {
    KitTest::SetUp();
    ASSERT_TRUE(OpenAtOrigin(host_, kHost));
    gdiBefore_ = VpLiveGdiObjectCount(0);
  }
  void TearDown() override {
    // The child goes before its parent. If a test has already destroyed the combo box, the call
    // finds no window and does nothing.
    combo_.DestroyWindow();
    host_.DestroyWindow();
    KitTest::TearDown();
  }

  // The type is one of the three CBS_ kinds. CBS_SORT is added for each of them so that a test can
  // see it gone from the finished window.
  void Make(DWORD type) {
    ASSERT_TRUE(
        combo_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_SORT | type, CRect(10, 10, 210, 150), &host_, kComboId));
  }

  // The item height the tests expect: the font's tmHeight plus 2 pixels, so a tmHeight of 22 gives
  // 24. The old font goes back into the DC before the DC is released.
  int DialogLineHeight() {
    CClientDC dc(&host_);
    CFont* old = dc.SelectObject(host_.GetFont());
    TEXTMETRICA tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    return tm.tmHeight + 2;
  }

  CDialog host_;
  CxComboBox combo_;
  LONG gdiBefore_ = 0;
};

struct TypeCase {
  const char* name;
  DWORD type;
  int takenChild;  // the child taken over: 0 none, 1 the first, 2 the second
};

// googletest finds this by the argument's type and shows the case's name in a failure instead of
// its raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class CxComboBoxTypeTest : public CxComboBoxTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(CxComboBoxTypeTest, TakesTheEditOverAndChangesItsStyle) {
  const TypeCase& c = GetParam();
  Make(c.type);
  // Both of the first two children are looked at, because the simple type is expected to have its
  // edit second and the drop-down type first. Each check also fails if the wrong child was taken.
  HWND first = GetWindow(combo_.m_hWnd, GW_CHILD);
  HWND second = first ? GetWindow(first, GW_HWNDNEXT) : nullptr;
  EXPECT_EQ(IsTakenOver(first), c.takenChild == 1);
  EXPECT_EQ(IsTakenOver(second), c.takenChild == 2);
  if (c.takenChild) {
    char cls[16] = "";
    GetClassNameA(c.takenChild == 1 ? first : second, cls, sizeof cls);
    EXPECT_STREQ(cls, "Edit");
  }
  const DWORD style = combo_.GetStyle();
  // The types are 1, 2 and 3, so the mask 3 cuts out exactly the type: CBS_DROPDOWNLIST gives 3
  // and must still be 3 after the style change.
  EXPECT_EQ(style & 3, c.type);
  EXPECT_FALSE(style & CBS_SORT);
  EXPECT_TRUE(style & CBS_OWNERDRAWVARIABLE);
}

INSTANTIATE_TEST_SUITE_P(Types, CxComboBoxTypeTest,
                         ::testing::Values(TypeCase{"Simple", CBS_SIMPLE, 2}, TypeCase{"DropDown", CBS_DROPDOWN, 1},
                                           TypeCase{"DropDownList", CBS_DROPDOWNLIST, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CxComboBoxTest, TheTakenEditStillEditsAndTheListStillSortsAsCreated) {
  Make(CBS_DROPDOWN);
  // Added in reverse order, so that "apple" at index 0 can come only from sorting, although the
  // style no longer shows CBS_SORT.
  combo_.AddString("pear");
  combo_.AddString("apple");
  char text[16] = "";
  combo_.GetLBText(0, text);
  EXPECT_STREQ(text, "apple") << "the list was made sorted";
  combo_.SetFocus();
  // The typed text has to pass through the edit's new window procedure to arrive. SetCurSel(1)
  // later replaces "fig" with the second sorted item, "pear".
  VpInjectText("fig");
  Pump();
  combo_.GetWindowText(text, sizeof text);
  EXPECT_STREQ(text, "fig");
  combo_.SetCurSel(1);
  combo_.GetWindowText(text, sizeof text);
  EXPECT_STREQ(text, "pear") << "the items keep their texts";
}

TEST_F(CxComboBoxTest, GivesTheEditBackWhenEitherGoesFirst) {
  Make(CBS_DROPDOWN);
  HWND edit = GetWindow(combo_.m_hWnd, GW_CHILD);
  ASSERT_TRUE(IsTakenOver(edit));
  // The edit is a child of the combo box, so it is destroyed along with it while still taken over.
  combo_.DestroyWindow();
  EXPECT_FALSE(IsWindow(edit));

  // The object goes while its window is still there.
  auto* early = new CxComboBox;
  ASSERT_TRUE(early->Create(WS_CHILD | WS_VISIBLE | CBS_SIMPLE, CRect(10, 10, 210, 150), &host_, kComboId + 1));
  HWND window = early->m_hWnd;
  // The destructor has to take the window down itself. The Pump at the end delivers whatever is
  // still queued, with the object already gone.
  delete early;
  EXPECT_FALSE(IsWindow(window));
  Pump();
}

TEST_F(CxComboBoxTest, MeasuresItsItemsInTheDialogsFont) {
  Make(CBS_DROPDOWNLIST);
  combo_.AddString("one");
  const int line = DialogLineHeight();
  EXPECT_GT(line, 20) << "a 16-point font";
  EXPECT_EQ(combo_.GetItemHeight(0), line);
  EXPECT_EQ(combo_.GetItemHeight(-1), line) << "the selection field too";
}

// The number of pixels of colour c in a rectangle of the screen.
int CountOnScreen(const CRect& r, COLORREF c) {
  HDC screen = GetDC(nullptr);
  int n = 0;
  // The right and bottom edges are outside the rectangle, as usual for a CRect. Each comparison
  // adds 1 or 0.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += GetPixel(screen, x, y) == c;
  ReleaseDC(nullptr, screen);
  return n;
}

TEST_F(CxComboBoxTest, DrawsTheSelectedItemInTheHighlightColours) {
  Make(CBS_DROPDOWNLIST);
  combo_.AddString("alpha");
  combo_.AddString("beta");
  combo_.AddString("gamma");
  combo_.SetCurSel(1);
  combo_.SetFocus();
  combo_.ShowDropDown(TRUE);
  Pump();
  // The rectangles are in screen coordinates, insets keeping them off the borders and the
  // right-hand 20 pixels. With a line of 24 and a face 200 wide, item1 runs from 26 to 48 below
  // the face and is 178 wide: 3916 pixels, of which more than 1958 must be highlighted.
  CRect face;
  combo_.GetWindowRect(&face);
  const int line = combo_.GetItemHeight(0);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  // The list drops below the face: its second item is the selected one.
  const CRect below(face.left, face.bottom, face.right, face.bottom + 4 * line);
  const CRect item0(below.left + 2, below.top + 1, below.right - 20, below.top + line);
  const CRect item1(below.left + 2, below.top + line + 2, below.right - 20, below.top + 2 * line);
  EXPECT_EQ(CountOnScreen(item0, highlight), 0);
  EXPECT_GT(CountOnScreen(item1, highlight), item1.Width() * item1.Height() / 2);
  EXPECT_GT(CountOnScreen(item1, highlightText), 5) << "the item's text";
  // Written before the list closes, so the picture still shows it open.
  if (HasFailure()) VpWriteScreenPng("CxComboBoxTest.DrawsTheSelectedItemInTheHighlightColours.png");
  combo_.ShowDropDown(FALSE);
}

TEST_F(CxComboBoxTest, ATemplateControlGetsNoSetUp) {
  TemplateDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(kWithTemplateCombo.Get(), nullptr));
  // Stops here without a window, as the IsTakenOver check below would pass for a null handle and
  // prove nothing.
  ASSERT_NE(dialog.m_combo.m_hWnd, nullptr);
  const DWORD style = dialog.m_combo.GetStyle();
  EXPECT_TRUE(style & CBS_SORT);
  EXPECT_FALSE(style & CBS_OWNERDRAWVARIABLE);
  EXPECT_FALSE(IsTakenOver(GetWindow(dialog.m_combo.m_hWnd, GW_CHILD)));
  dialog.DestroyWindow();
}

TEST_F(CxComboBoxTest, ReleasesWhatItMakes) {
  Make(CBS_DROPDOWNLIST);
  for (const char* s : {"one", "two", "three"}) combo_.AddString(s);
  combo_.SetCurSel(0);
  combo_.ShowDropDown(TRUE);
  // One object lost per repaint would leave the count 200 too high. The window is destroyed before
  // the count, so objects it holds while alive don't matter.
  for (int i = 0; i < 200; ++i) {
    combo_.Invalidate();
    Pump();
  }
  combo_.ShowDropDown(FALSE);
  combo_.DestroyWindow();
  EXPECT_EQ(VpLiveGdiObjectCount(0), gdiBefore_);
}

}  // namespace
