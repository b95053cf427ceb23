// CxEdit: its colours and brush as a parent asks for them, the digit filter and the stepping by
// real messages, caret movement, the companion's placement, and the wipe of the saved text.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <afxwin.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "controls/CxEdit.h"
#include "controls/CxSpinButtonCtrl.h"
#include "controls/kit_fixture.h"
#include "controls/picture.h"

namespace {

constexpr COLORREF kFocusText = 0x000A640A;
constexpr COLORREF kDisabledBk = 0x00E0E0E0;

// A parent that colours its CxEdit children as the kit's dialog does: the focus set while the
// edit holds the focus, the normal set otherwise, each time with the edit's fresh brush.
class Parent : public CWnd {
 public:
  int m_nColourRequests = 0;

 protected:
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH hBrush = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd->IsKindOf(RUNTIME_CLASS(CxEdit))) {
      auto* pEdit = static_cast<CxEdit*>(pWnd);
      ++m_nColourRequests;
      const bool focused = CWnd::FromHandle(::GetFocus()) == pWnd;
      const COLORREF text = focused ? pEdit->GetFocusTextColor() : pEdit->GetTextColor();
      const COLORREF bk = focused ? pEdit->GetFocusBkColor() : pEdit->GetBkColor();
      hBrush = focused ? pEdit->GetFocusBkBrush() : pEdit->GetBkBrush();
      pDC->SetTextColor(text);
      pDC->SetBkColor(bk);
    }
    return hBrush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// Counts the steps reported through the virtual SetChanged, and shows the saved text.
class ProbeEdit : public CxEdit {
 public:
  int m_nChanged = 0;
  void SetChanged(bool bChanged) override {
    ++m_nChanged;
    CxEdit::SetChanged(bChanged);
  }
  const char* Saved() const { return m_szSaved; }
};

class CxEditTest : public kit_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    brushes_ = VpLiveGdiObjectCount(OBJ_BRUSH);
    timers_ = VpLiveTimerCount();
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0));
    ASSERT_TRUE(
        edit_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(20, 30, 120, 54), &parent_, 100));
    Pump();
  }

  void TearDown() override {
    picture::SaveScreenIfFailed();
    parent_.DestroyWindow();
    KitTest::TearDown();
  }

  std::string Text() {
    CString s;
    edit_.GetWindowText(s);
    return std::string(static_cast<LPCSTR>(s));
  }

  // The text with the selection or caret given (-1: the end).
  void Prepare(const char* text, int start = -1, int end = -1) {
    edit_.SetWindowText(text);
    const int len = static_cast<int>(std::strlen(text));
    edit_.SetSel(start < 0 ? len : start, end < 0 ? (start < 0 ? len : start) : end);
  }

  void Type(char ch) { edit_.SendMessage(WM_CHAR, static_cast<BYTE>(ch), 1); }

  void Press(int x, int y, BOOL down) {
    VpInjectMouseMove(x, y);
    VpInjectMouseButton(VK_LBUTTON, down);
    Pump();
  }

  LONG brushes_ = 0;
  LONG timers_ = 0;
  Parent parent_;
  ProbeEdit edit_;
};

// ---------------------------------------------------------------------------------------------
// Digit filter

struct FilterCase {
  BOOL bFloat;
  double dMax;
  const char* before;
  int start;  // selection start, -1: caret at the end
  int end;    // selection end, -1: same as start
  char key;
  const char* after;
};

class CxEditFilter : public CxEditTest, public ::testing::WithParamInterface<FilterCase> {};

// A text as part of a test's name: letters and digits stay, a point reads p, a minus m, anything
// else _; an empty text reads Empty.
std::string NamePart(const std::string& text) {
  if (text.empty()) return "Empty";
  std::string out;
  for (unsigned char ch : text)
    out += std::isalnum(ch) ? std::string(1, static_cast<char>(ch)) : ch == '.' ? "p" : ch == '-' ? "m" : "_";
  return out;
}

std::string NamePart(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return NamePart(std::string(text));
}

// WholeMax100_12_Key3, DecimalMax100_123p45_Sel2to5_Key9, ...: the test's name and its printed
// parameter.
std::string Describe(const FilterCase& c) {
  std::string name = std::string(c.bFloat ? "Decimal" : "Whole") + "Max" + NamePart(c.dMax) + "_" + NamePart(c.before);
  if (c.start >= 0) name += "_Sel" + std::to_string(c.start) + (c.end >= 0 ? "to" + std::to_string(c.end) : "");
  return name + "_Key" + NamePart(std::string(1, c.key));
}
void PrintTo(const FilterCase& c, std::ostream* os) { *os << Describe(c); }
std::string FilterName(const ::testing::TestParamInfo<FilterCase>& info) { return Describe(info.param); }

TEST_P(CxEditFilter, TypedCharacterIsAcceptedOrDropped) {
  const FilterCase& c = GetParam();
  ASSERT_TRUE(edit_.SetRange(0.0, c.dMax));
  edit_.SetFloat(c.bFloat);
  Prepare(c.before, c.start, c.end);
  Type(c.key);
  EXPECT_EQ(Text(), c.after) << (c.bFloat ? "decimal" : "whole") << " max " << c.dMax << " '" << c.before << "' + "
                             << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CxEditFilter,
    ::testing::Values(
        FilterCase{FALSE, 100.0, "", -1, -1, '5', "5"}, FilterCase{TRUE, 100.0, "", -1, -1, '5', "5"},
        FilterCase{FALSE, 100.0, "12", -1, -1, '3', "123"}, FilterCase{FALSE, 100.0, "123", -1, -1, '4', "123"},
        FilterCase{FALSE, 100.0, "123", 0, 3, '4', "123"}, FilterCase{FALSE, 100.0, "-1", -1, -1, '2', "-12"},
        FilterCase{FALSE, 100.0, "12", -1, -1, 'a', "12a"}, FilterCase{FALSE, 100.0, "12a", -1, -1, '3', "12a"},
        FilterCase{TRUE, 100.0, "12", -1, -1, '3', "123"}, FilterCase{TRUE, 100.0, "123", -1, -1, '4', "123"},
        FilterCase{TRUE, 100.0, "123.", -1, -1, '4', "123.4"},
        FilterCase{TRUE, 100.0, "123.4567", -1, -1, '8', "123.45678"},
        FilterCase{TRUE, 100.0, "12.5", 0, -1, '9', "912.5"}, FilterCase{TRUE, 100.0, "123.5", 1, -1, '9', "123.5"},
        FilterCase{TRUE, 100.0, ".5", 0, -1, '1', "1.5"}),
    FilterName);

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CxEditFilter,
    ::testing::Values(
        // No maximum, or one of 0 or less: every character goes in.
        FilterCase{FALSE, 0.0, "123456", -1, -1, '7', "1234567"},
        FilterCase{TRUE, 0.0, "123456", -1, -1, '7', "1234567"}, FilterCase{FALSE, -5.0, "999", -1, -1, '9', "9999"},
        // A maximum below 1 reads "0": the first digit goes in, the next does not.
        FilterCase{FALSE, 0.5, "", -1, -1, '7', "7"}, FilterCase{FALSE, 0.5, "7", -1, -1, '8', "7"},
        // 99.9: two characters as a whole number, two before the point as a decimal.
        FilterCase{FALSE, 99.9, "9", -1, -1, '9', "99"}, FilterCase{FALSE, 99.9, "99", -1, -1, '1', "99"},
        FilterCase{TRUE, 99.9, "99", -1, -1, '1', "99"}, FilterCase{TRUE, 99.9, "99.", -1, -1, '9', "99.9"},
        // Only digits are filtered: a point, a second point and a sign go into a full number.
        FilterCase{FALSE, 100.0, "123", -1, -1, '.', "123."}, FilterCase{TRUE, 100.0, "123", -1, -1, '-', "123-"},
        FilterCase{TRUE, 100.0, "123.4", -1, -1, '.', "123.4."},
        // A selection across the point takes the digit in its place; a caret just before the point
        // of a full number does not, one just after it does.
        FilterCase{TRUE, 100.0, "123.45", 2, 5, '9', "1295"}, FilterCase{TRUE, 100.0, "123.5", 3, -1, '9', "123.5"},
        FilterCase{TRUE, 100.0, "123.5", 4, -1, '9', "123.95"}),
    FilterName);

TEST_F(CxEditTest, DroppedDecimalDigitRestoresTheLastKeyDownsTextAndSelection) {
  ASSERT_TRUE(edit_.SetRange(0.0, 100.0));
  edit_.SetFloat(TRUE);
  Prepare("12", 0, 2);
  edit_.SendMessage(WM_KEYDOWN, VK_F4, 0x003E0001);  // records selection 0-2 and "12"
  Prepare("123");
  Type('4');
  EXPECT_EQ(Text(), "12");
  EXPECT_EQ(edit_.GetSel(), MAKELONG(0, 2));
}

TEST_F(CxEditTest, DroppedDigitKeepsTheTextWhenTheLastKeyDownFoundNoSelection) {
  ASSERT_TRUE(edit_.SetRange(0.0, 100.0));
  for (BOOL bFloat : {FALSE, TRUE}) {
    edit_.SetFloat(bFloat);
    Prepare("12", 1);
    edit_.SendMessage(WM_KEYDOWN, VK_F4, 0x003E0001);
    Prepare("123");
    Type('4');
    EXPECT_EQ(Text(), "123");
    EXPECT_EQ(edit_.GetSel(), MAKELONG(3, 3));
  }
}

TEST_F(CxEditTest, WholeNumberModeNeverRestoresTheSavedText) {
  ASSERT_TRUE(edit_.SetRange(0.0, 100.0));
  Prepare("12", 0, 2);
  edit_.SendMessage(WM_KEYDOWN, VK_F4, 0x003E0001);
  Prepare("123");
  Type('4');
  EXPECT_EQ(Text(), "123");
}

TEST_F(CxEditTest, InjectedKeysAreFilteredLikeSentCharacters) {
  ASSERT_TRUE(edit_.SetRange(0.0, 100.0));
  edit_.SetFocus();
  for (BYTE vk : {'1', '2', '3', '4', '5'}) {
    VpInjectKey(vk, 0, TRUE);
    VpInjectKey(vk, 0, FALSE);
  }
  Pump();
  EXPECT_EQ(Text(), "123");
}

TEST_F(CxEditTest, BoundsAndStepThatAreNotFiniteAreRefused) {
  ASSERT_TRUE(edit_.SetRange(1.0, 5.0));
  EXPECT_FALSE(edit_.SetRange(0.0, HUGE_VAL));
  EXPECT_FALSE(edit_.SetRange(NAN, 3.0));
  EXPECT_FALSE(edit_.SetStep(NAN));
  double lo = 0, hi = 0;
  edit_.GetRange(lo, hi);
  EXPECT_EQ(lo, 1.0);
  EXPECT_EQ(hi, 5.0);
  EXPECT_EQ(edit_.GetStep(), 1.0);
}

TEST_F(CxEditTest, HugeWholeNumberMaximumLimitsToTheLengthOfTheLargestInt) {
  ASSERT_TRUE(edit_.SetRange(0.0, 1e20));
  Prepare("123456789");
  Type('0');
  EXPECT_EQ(Text(), "1234567890");
  Type('1');
  EXPECT_EQ(Text(), "1234567890") << "2147483647 has ten digits";
}

// ---------------------------------------------------------------------------------------------
// Stepping

struct StepCase {
  BOOL bFloat;
  double dMin, dMax, dStep;
  const char* before;
  int direction;
  const char* after;
};

class CxEditStepping : public CxEditTest, public ::testing::WithParamInterface<StepCase> {};

// Whole0to10By1_9_Up, Decimal0to2By0p5_0p3_Down, ...: the test's name and its printed parameter.
std::string Describe(const StepCase& c) {
  return std::string(c.bFloat ? "Decimal" : "Whole") + NamePart(c.dMin) + "to" + NamePart(c.dMax) + "By" +
         NamePart(c.dStep) + "_" + NamePart(c.before) +
         (c.direction > 0   ? "_Up"
          : c.direction < 0 ? "_Down"
                            : "_Zero");
}
void PrintTo(const StepCase& c, std::ostream* os) { *os << Describe(c); }
std::string StepName(const ::testing::TestParamInfo<StepCase>& info) { return Describe(info.param); }

TEST_P(CxEditStepping, NotificationFromTheCompanionRewritesTheNumber) {
  const StepCase& c = GetParam();
  CxSpinButtonCtrl* pSpin = edit_.CreateSpin(101);
  ASSERT_NE(pSpin, nullptr);
  ASSERT_TRUE(edit_.SetRange(c.dMin, c.dMax));
  ASSERT_TRUE(edit_.SetStep(c.dStep));
  edit_.SetFloat(c.bFloat);
  Prepare(c.before, 0);
  NMHDR hdr{pSpin->m_hWnd, 101, static_cast<UINT>(c.direction)};
  edit_.SendMessage(WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&hdr));
  EXPECT_EQ(Text(), c.after) << c.before << (c.direction > 0 ? " up" : " down");
  // Blocked or not: the caret goes to the end and the change is reported.
  const WORD len = static_cast<WORD>(std::strlen(c.after));
  EXPECT_EQ(edit_.GetSel(), MAKELONG(len, len));
  EXPECT_EQ(edit_.m_nChanged, 1);
  EXPECT_TRUE(edit_.GetChanged());
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CxEditStepping,
    ::testing::Values(StepCase{FALSE, 0, 10, 1, "9", 1, "10"}, StepCase{FALSE, 0, 10, 1, "10", 1, "10"},
                      StepCase{FALSE, 0, 10, 1, "0", -1, "0"}, StepCase{FALSE, 0, 10, 1, "12", 1, "12"},
                      StepCase{FALSE, 0, 10, 1, "12", -1, "11"}, StepCase{FALSE, 0, 10, 1, "abc", 1, "1"},
                      StepCase{FALSE, 0, 10, 1, "3x", 1, "4"}, StepCase{FALSE, 0, 10, 2.5, "3", 1, "5"},
                      StepCase{FALSE, 0, 10, 2.5, "8", 1, "8"}, StepCase{TRUE, 0, 2, 0.5, "1.5", 1, "2.00"},
                      StepCase{TRUE, 0, 2, 0.5, "2", 1, "2.00"}, StepCase{TRUE, 0, 2, 0.5, "0.3", -1, "0.30"},
                      StepCase{TRUE, 0, 2, 0.5, "abc", 1, "0.50"}),
    StepName);

INSTANTIATE_TEST_SUITE_P(EdgeCases, CxEditStepping,
                         ::testing::Values(
                             // A half step passes the test but changes nothing once truncated.
                             StepCase{FALSE, 0, 10, 0.5, "3", 1, "3"}, StepCase{FALSE, 0, 10, 0.5, "3", -1, "3"},
                             // Any code of 0 or less steps down; leading space is skipped.
                             StepCase{FALSE, 0, 10, 1, "5", 0, "4"}, StepCase{FALSE, 0, 10, 1, "  7 apples", 1, "8"},
                             StepCase{TRUE, -5, 5, 1.25, "-1", -1, "-2.25"},
                             // Whole numbers stay within 32 bits: an overlong number reads as the largest int, and a
                             // step past it is blocked.
                             StepCase{FALSE, -1e12, 1e12, 1, "99999999999", 1, "2147483647"},
                             StepCase{FALSE, -1e12, 1e12, 1, "-2147483648", -1, "-2147483648"}),
                         StepName);

TEST_F(CxEditTest, NotificationsFromAnotherWindowOrWithoutCompanionAreNotSteps) {
  ASSERT_TRUE(edit_.SetRange(0.0, 10.0));
  Prepare("5");
  NMHDR hdr{parent_.m_hWnd, 7, 1};
  edit_.SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&hdr));
  edit_.SendMessage(WM_NOTIFY, 0, 0);
  ASSERT_NE(edit_.CreateSpin(101), nullptr);
  edit_.SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&hdr));
  EXPECT_EQ(Text(), "5");
  EXPECT_EQ(edit_.m_nChanged, 0);
}

TEST_F(CxEditTest, FormatDoubleWritesTwoDecimalsIntoOneSharedBuffer) {
  CxEdit other;
  const char* p = edit_.FormatDouble(2.5);
  EXPECT_STREQ(p, "2.50");
  EXPECT_EQ(other.FormatDouble(-1.5), p);
  EXPECT_STREQ(p, "-1.50");
  EXPECT_EQ(std::strlen(edit_.FormatDouble(-1.7976931348623157e308)), 313u);
}

// ---------------------------------------------------------------------------------------------
// Caret and companion placement

TEST_F(CxEditTest, MoveCaretToEndCollapsesAnySelectionAtTheEnd) {
  // "\xD6\xD0\xCE\xC4" is GBK for "Chinese" (two characters, four bytes).
  struct {
    const char* text;
    int start, end;
  } cases[] = {{"hello", 0, 0}, {"hello", 1, 3}, {"\xD6\xD0\xCE\xC4", 0, 0}, {"", 0, 0}};
  for (const auto& c : cases) {
    Prepare(c.text, c.start, c.end);
    edit_.MoveCaretToEnd();
    const WORD len = static_cast<WORD>(std::strlen(c.text));
    EXPECT_EQ(edit_.GetSel(), MAKELONG(len, len)) << c.text;
  }
}

TEST_F(CxEditTest, CompanionStandsAtTheRightEdgeAndFollowsTheEdit) {
  CxSpinButtonCtrl* pSpin = edit_.CreateSpin(101);
  ASSERT_NE(pSpin, nullptr);
  EXPECT_EQ(edit_.CreateSpin(102), pSpin);
  EXPECT_EQ(pSpin->GetParent(), &parent_);
  auto placed = [&] {
    CRect rc;
    pSpin->GetWindowRect(&rc);
    parent_.ScreenToClient(&rc);
    return rc;
  };
  EXPECT_EQ(placed(), CRect(120, 29, 134, 54));
  edit_.MoveWindow(50, 60, 80, 30);
  EXPECT_EQ(placed(), CRect(130, 59, 144, 90));
  edit_.SetWindowPos(nullptr, 0, 0, 40, 20, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(placed(), CRect(90, 59, 104, 80));
  edit_.SetWindowPos(nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(placed(), CRect(45, 5, 59, 26));
}

TEST_F(CxEditTest, CreateSpinNeedsAWindowWithAParent) {
  CxEdit unattached;
  EXPECT_EQ(unattached.CreateSpin(5), nullptr);
  CxEdit topLevel;
  ASSERT_TRUE(topLevel.CreateEx(0, "EDIT", "", WS_POPUP, CRect(0, 0, 50, 20), nullptr, 0));
  EXPECT_EQ(topLevel.CreateSpin(5), nullptr);
  topLevel.PositionSpin();
}

// ---------------------------------------------------------------------------------------------
// The companion under the mouse

TEST_F(CxEditTest, CompanionStepsTheEditUnderTheMouse) {
  ASSERT_NE(edit_.CreateSpin(101), nullptr);
  ASSERT_TRUE(edit_.SetRange(0.0, 100.0));
  Prepare("50");
  Pump();
  // The companion is 25 pixels high at (120, 29): its upper half steps up, its lower half down.
  struct {
    int row;
    const char* text;
  } cases[] = {{3, "51"}, {3, "52"}, {20, "51"}};
  for (const auto& c : cases) {
    Press(127, 29 + c.row, TRUE);
    Press(127, 29 + c.row, FALSE);
    EXPECT_EQ(Text(), c.text) << "row " << c.row;
    Hold(50);  // apart from the next press
  }
  EXPECT_EQ(edit_.m_nChanged, 3);
  EXPECT_EQ(VpLiveTimerCount(), timers_);
}

TEST_F(CxEditTest, HeldCompanionStepsOncePerRepeatUntilReleased) {
  ASSERT_NE(edit_.CreateSpin(101), nullptr);
  ASSERT_TRUE(edit_.SetRange(0.0, 1000.0));
  Prepare("0");
  Pump();
  Press(127, 33, TRUE);
  EXPECT_EQ(Text(), "1");
  Hold(1000);
  const int held = std::atoi(Text().c_str());
  EXPECT_GT(held, 3);
  EXPECT_EQ(edit_.m_nChanged, held) << "one report per step, none doubled";
  Press(127, 33, FALSE);
  Hold(1000);
  EXPECT_EQ(std::atoi(Text().c_str()), held);
  EXPECT_EQ(VpLiveTimerCount(), timers_);
}

// ---------------------------------------------------------------------------------------------
// Colours, brush and focus

TEST_F(CxEditTest, HoldsExactlyOneBrushOfTheRequestedColour) {
  EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BRUSH), brushes_ + 1) << "the brush made on attaching";
  auto colourOf = [](HBRUSH h) {
    LOGBRUSH lb{};
    GetObjectA(h, sizeof lb, &lb);
    return lb.lbColor;
  };
  EXPECT_EQ(colourOf(edit_.GetBkBrush()), 0x00FFFFFFu);
  EXPECT_EQ(colourOf(edit_.GetFocusBkBrush()), 0x00FFFFFFu);
  edit_.EnableWindow(FALSE);
  HBRUSH last = edit_.GetBkBrush();
  EXPECT_EQ(colourOf(last), kDisabledBk);
  EXPECT_EQ(edit_.GetTextColor(), 0x00000000u);
  EXPECT_EQ(edit_.GetBkColor(), kDisabledBk);
  EXPECT_EQ(edit_.GetFocusTextColor(), kFocusText);
  EXPECT_EQ(edit_.GetFocusBkColor(), 0x00FFFFFFu);
  EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BRUSH), brushes_ + 1);
  EXPECT_EQ(GetObjectType(last), static_cast<DWORD>(OBJ_BRUSH));
  {
    CxEdit fresh;
    EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BRUSH), brushes_ + 1) << "no brush before attaching";
    fresh.GetBkBrush();
    EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BRUSH), brushes_ + 2);
  }
  EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BRUSH), brushes_ + 1);
}

// The number of screen pixels inside the edit of the colour.
int PixelsOf(const CRect& rc, COLORREF colour) {
  HDC screen = GetDC(nullptr);
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) n += GetPixel(screen, x, y) == colour;
  ReleaseDC(nullptr, screen);
  return n;
}

TEST_F(CxEditTest, FocusColoursComeAndGoWithTheFocus) {
  CxEdit other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 100, 120, 124), &parent_, 200));
  edit_.SetWindowText("88888");
  Pump();
  CRect rc;
  edit_.GetWindowRect(&rc);
  rc.DeflateRect(2, 2);
  EXPECT_EQ(PixelsOf(rc, kFocusText), 0);
  edit_.SetFocus();
  Pump();
  EXPECT_GT(PixelsOf(rc, kFocusText), 20);
  other.SetFocus();
  Pump();
  EXPECT_EQ(PixelsOf(rc, kFocusText), 0);
  EXPECT_GT(PixelsOf(rc, 0x00000000), 20);
  edit_.EnableWindow(FALSE);
  Pump();
  EXPECT_GT(PixelsOf(rc, kDisabledBk), rc.Width() * rc.Height() / 2);
}

// Each request as the edit makes it while painting, on its own DC; every hundredth a real paint,
// with the focus and the enabled state changing on the way.
TEST_F(CxEditTest, TenThousandColourRequestsLeaveNoGdiObjectBehind) {
  ASSERT_NE(edit_.CreateSpin(101), nullptr);
  edit_.SetWindowText("1234");
  Pump();
  const LONG all = VpLiveGdiObjectCount(0);
  const LONG brushes = VpLiveGdiObjectCount(OBJ_BRUSH);
  const int before = parent_.m_nColourRequests;
  for (int i = 0; i < 10000; ++i) {
    if (i % 1000 == 0) edit_.EnableWindow(i % 2000 == 0 ? FALSE : TRUE);
    if (i % 100 == 0) {
      (i % 200 == 0 ? static_cast<CWnd&>(edit_) : static_cast<CWnd&>(parent_)).SetFocus();
      edit_.Invalidate();
      edit_.UpdateWindow();
    }
    HDC dc = ::GetDC(edit_.m_hWnd);
    parent_.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit_.m_hWnd));
    ::ReleaseDC(edit_.m_hWnd, dc);
  }
  Pump();
  EXPECT_GE(parent_.m_nColourRequests - before, 10000 + 100);
  EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BRUSH), brushes);
  EXPECT_EQ(VpLiveGdiObjectCount(0), all);
}

// ---------------------------------------------------------------------------------------------
// The saved text and the object's end

TEST_F(CxEditTest, DestroyingTheWindowWipesTheSavedText) {
  Prepare("secret", 0, 6);
  edit_.SendMessage(WM_KEYDOWN, VK_F4, 0x003E0001);
  ASSERT_STREQ(edit_.Saved(), "secret");
  edit_.DestroyWindow();
  const char* saved = edit_.Saved();
  for (size_t i = 0; i < 1024; ++i) ASSERT_EQ(saved[i], '\0') << "byte " << i;
}

TEST_F(CxEditTest, DeletingTheEditReleasesCompanionBrushAndWindows) {
  const LONG windows = VpLiveWindowCount();
  {
    CxEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 100, 60, 120), &parent_, 300));
    ASSERT_NE(edit.CreateSpin(301), nullptr);
    EXPECT_EQ(VpLiveWindowCount(), windows + 2);
  }
  EXPECT_EQ(VpLiveWindowCount(), windows);
  EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BRUSH), brushes_ + 1);
  EXPECT_EQ(VpLiveTimerCount(), timers_);
}

}  // namespace
