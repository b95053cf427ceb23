// The kit's labels and boxes: the highlight that follows the mouse with the capture, the focus
// highlight of the three boxes in the order of their handlers, SS_NOTIFY on labels, and colour
// requests that leave no GDI object behind.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <afxwin.h>

#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "controls/CxStatic.h"
#include "controls/kit_fixture.h"
#include "controls/picture.h"

namespace {

constexpr COLORREF kBackground = 0x00F5F3F0;
constexpr COLORREF kMarker = 0x000000FF;  // the parent's text colour for a highlighted control

// A parent that colours the kit's controls as the kit's dialog does (marking the highlight so that
// it shows in the pixels) and records the highlight seen at each focus notification.
class Parent : public CWnd {
 public:
  CBrush m_brush;
  std::vector<std::string> m_log;
  int m_nColourRequests = 0;

 protected:
  // T and pClass must name the same class: the cast relies on the IsKindOf check before it. A
  // false result lets OnCtlColor try the next class, and at most one of them matches.
  template <class T>
  static bool Colour(CDC* pDC, CWnd* pWnd, const CRuntimeClass* pClass) {
    if (!pWnd->IsKindOf(pClass)) return false;
    auto* p = static_cast<T*>(pWnd);
    pDC->SetTextColor(p->m_bHover ? kMarker : p->GetNormalColor());
    // Keeps the text from painting its own background over the parent's brush.
    pDC->SetBkMode(TRANSPARENT);
    return true;
  }

  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Other children, such as the push button, keep the brush that this call returns.
    HBRUSH hBrush = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    if (Colour<CxStatic>(pDC, pWnd, RUNTIME_CLASS(CxStatic)) ||
        Colour<CxRadioBox>(pDC, pWnd, RUNTIME_CLASS(CxRadioBox)) ||
        Colour<CxCheckBox>(pDC, pWnd, RUNTIME_CLASS(CxCheckBox)) ||
        Colour<CxStaticGroup>(pDC, pWnd, RUNTIME_CLASS(CxStaticGroup))) {
      ++m_nColourRequests;
      // The same brush is handed out for every request and stays the parent's, so answering one
      // creates no GDI object.
      return m_brush;
    }
    return hBrush;
  }

  // Logs the highlight as it stands when the notification arrives, before the base class handles
  // the command. The entry therefore shows whether the box had already changed its flag, for
  // example "set off" when the focus arrived before the flag was set.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const WORD code = HIWORD(wParam);
    if (code == BN_SETFOCUS || code == BN_KILLFOCUS) {
      // FromHandle returns the test's own object for an attached window, which is what makes the
      // runtime class checks below work.
      CWnd* pWnd = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
      BOOL bHover = FALSE;
      if (pWnd->IsKindOf(RUNTIME_CLASS(CxRadioBox))) bHover = static_cast<CxRadioBox*>(pWnd)->m_bHover;
      if (pWnd->IsKindOf(RUNTIME_CLASS(CxCheckBox))) bHover = static_cast<CxCheckBox*>(pWnd)->m_bHover;
      if (pWnd->IsKindOf(RUNTIME_CLASS(CxStaticGroup))) bHover = static_cast<CxStaticGroup*>(pWnd)->m_bHover;
      m_log.push_back(std::string(code == BN_SETFOCUS ? "set " : "kill ") + (bHover ? "on" : "off"));
    }
    return CWnd::OnCommand(wParam, lParam);
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// How each class is made. The boxes notify their focus changes, so the order shows.
template <class T>
struct Kind;
template <>
struct Kind<CxStatic> {
  // The message with which the colour request test asks the parent on this class's behalf.
  static constexpr UINT kCtlColor = WM_CTLCOLORSTATIC;
  static BOOL Create(CxStatic& c, CWnd* p, const RECT& r) { return c.Create("label", WS_CHILD | WS_VISIBLE, r, p, 10); }
};
template <>
struct Kind<CxRadioBox> {
  static constexpr UINT kCtlColor = WM_CTLCOLORBTN;
  static BOOL Create(CxRadioBox& c, CWnd* p, const RECT& r) {
    return c.Create("radio", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON | BS_NOTIFY, r, p, 11);
  }
};
template <>
struct Kind<CxCheckBox> {
  static constexpr UINT kCtlColor = WM_CTLCOLORBTN;
  static BOOL Create(CxCheckBox& c, CWnd* p, const RECT& r) {
    return c.Create("check", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX | BS_NOTIFY, r, p, 12);
  }
};
template <>
struct Kind<CxStaticGroup> {
  static constexpr UINT kCtlColor = WM_CTLCOLORBTN;
  static BOOL Create(CxStaticGroup& c, CWnd* p, const RECT& r) {
    return c.Create("group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX | BS_NOTIFY, r, p, 13);
  }
};

class LabelTestBase : public kit_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // Counted before the parent's brush is made, so TearDown can expect this number only after
    // deleting that brush.
    brushes_ = VpLiveGdiObjectCount(OBJ_BRUSH);
    ASSERT_TRUE(parent_.m_brush.CreateSolidBrush(kBackground));
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    // A neutral place for the focus to go, away from the control under test. It lacks BS_NOTIFY,
    // so its own focus changes add nothing to the log.
    ASSERT_TRUE(other_.Create("other", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(200, 150, 280, 180),
                              &parent_, 20));
  }

  void TearDown() override {
    picture::SaveScreenIfFailed();
    // The window goes before the brush, because OnCtlColor hands the brush out for as long as the
    // children can paint.
    parent_.DestroyWindow();
    KitTest::TearDown();
    parent_.m_brush.DeleteObject();
    EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BRUSH), brushes_);
  }

  LONG brushes_ = 0;
  Parent parent_;
  CButton other_;
};

// The control at (40, 50), 100 x 30, on a parent at the screen's origin.
template <class T>
class LabelTest : public LabelTestBase {
 protected:
  // The right and bottom edges are exclusive: the client area runs from 0 to 99 across and from 0
  // to 29 down.
  static constexpr RECT kRect{40, 50, 140, 80};

  void SetUp() override {
    LabelTestBase::SetUp();
    ASSERT_TRUE(Kind<T>::Create(control_, &parent_, kRect));
    Pump();
  }

  // A mouse move as the control gets it, in its client coordinates.
  void MoveTo(int x, int y) { control_.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

  bool Captured() { return ::GetCapture() == control_.m_hWnd; }

  T control_;
};

using LabelKinds = ::testing::Types<CxStatic, CxRadioBox, CxCheckBox, CxStaticGroup>;
TYPED_TEST_SUITE(LabelTest, LabelKinds);

TYPED_TEST(LabelTest, StartsPlainWithBlackForBothStates) {
  EXPECT_FALSE(this->control_.m_bHover);
  EXPECT_EQ(this->control_.GetNormalColor(), 0x00000000u);
  EXPECT_EQ(this->control_.GetHoverColor(), 0x00000000u);
}

TYPED_TEST(LabelTest, HighlightFollowsTheMouseWithTheCapture) {
  // Left and top edges are inside, right and bottom edges and negative coordinates outside.
  struct {
    int x, y;
  } path[] = {{0, 0},   {50, 15}, {99, 29}, {100, 10}, {0, 0}, {50, 30},
              {10, 10}, {-1, 10}, {10, 10}, {10, -1},  {5, 5}, {500, 500}};
  const BOOL expected[] = {TRUE, TRUE, TRUE, FALSE, TRUE, FALSE, TRUE, FALSE, TRUE, FALSE, TRUE, FALSE};
  for (size_t i = 0; i < std::size(path); ++i) {
    // Sent directly, so the move reaches the control whatever the hit test or the capture says. A
    // coordinate of -1 is packed as 0xFFFF and has to be read back as a signed 16-bit value, or it
    // would count as far to the right or below.
    this->MoveTo(path[i].x, path[i].y);
    EXPECT_EQ(this->control_.m_bHover, expected[i]) << "(" << path[i].x << ", " << path[i].y << ")";
    // Highlight and capture go together on this path: without the capture, a real mouse that has
    // left the control would send it no further move to end the highlight.
    EXPECT_EQ(this->Captured(), expected[i] == TRUE) << "(" << path[i].x << ", " << path[i].y << ")";
  }
}

TYPED_TEST(LabelTest, HighlightChangesRepaintAndOtherMovesDoNot) {
  // Pending paints are finished first, so an update region found later comes from the move just
  // sent. Each further Pump clears it again for the next check.
  this->Pump();
  this->MoveTo(10, 10);
  EXPECT_TRUE(::GetUpdateRect(this->control_.m_hWnd, nullptr, FALSE));
  this->Pump();
  this->MoveTo(20, 20);
  EXPECT_FALSE(::GetUpdateRect(this->control_.m_hWnd, nullptr, FALSE));
  this->MoveTo(200, 20);
  EXPECT_TRUE(::GetUpdateRect(this->control_.m_hWnd, nullptr, FALSE));
  this->Pump();
  // A second move outside: the highlight is already off, so nothing needs painting.
  this->MoveTo(210, 20);
  EXPECT_FALSE(::GetUpdateRect(this->control_.m_hWnd, nullptr, FALSE));
}

// Each request as the control makes it while painting, on its own DC; every hundredth a real
// paint after a change of the highlight.
TYPED_TEST(LabelTest, TenThousandColourRequestsLeaveNoGdiObjectBehind) {
  this->Pump();
  // Taken after the first painting, so objects made for that do not count as left behind.
  const LONG all = VpLiveGdiObjectCount(0);
  const int before = this->parent_.m_nColourRequests;
  const HWND hwnd = this->control_.m_hWnd;
  for (int i = 0; i < 10000; ++i) {
    if (i % 100 == 0) {
      // The position alternates: inside at 0, outside at 100, inside at 200. The highlight
      // therefore changes each time and leaves something for UpdateWindow to paint, which it would
      // skip with an empty update region.
      this->MoveTo(i % 200 == 0 ? 10 : 400, 10);
      this->control_.UpdateWindow();
    }
    HDC dc = ::GetDC(hwnd);
    this->parent_.SendMessage(Kind<TypeParam>::kCtlColor, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
    ::ReleaseDC(hwnd, dc);
  }
  this->Pump();
  // The 10000 requests sent here, and at least one from each of the 100 real paints.
  EXPECT_GE(this->parent_.m_nColourRequests - before, 10000 + 100);
  EXPECT_EQ(VpLiveGdiObjectCount(0), all);
}

// ---------------------------------------------------------------------------------------------
// The real mouse

using CxStaticTest = LabelTest<CxStatic>;
using CxCheckBoxTest = LabelTest<CxCheckBox>;
using CxStaticGroupTest = LabelTest<CxStaticGroup>;

TEST_F(CxStaticTest, LabelGetsSsNotifyAndTheRealMouse) {
  // Without SS_NOTIFY a static control answers the hit test as transparent, and the real mouse
  // moves would go to the parent.
  EXPECT_NE(control_.GetStyle() & SS_NOTIFY, 0u);
  VpInjectMouseMove(60, 60);
  Pump();
  EXPECT_TRUE(control_.m_bHover);
  EXPECT_TRUE(Captured());
  // This is client row 50, below the control's 30 rows, so only the capture brings the move to the
  // label.
  VpInjectMouseMove(60, 100);
  Pump();
  EXPECT_FALSE(control_.m_bHover);
  EXPECT_FALSE(Captured());
}

TEST_F(CxStaticTest, HighlightShowsInTheParentsColouring) {
  control_.SetWindowText("WWWWWW");
  Pump();
  // Counts the pixels in exactly the marker colour. kRect can be used on the screen DC because the
  // parent's client area starts at the screen's origin.
  auto markerPixels = [] {
    HDC screen = GetDC(nullptr);
    int n = 0;
    for (int y = kRect.top; y < kRect.bottom; ++y)
      for (int x = kRect.left; x < kRect.right; ++x) n += GetPixel(screen, x, y) == kMarker;
    ReleaseDC(nullptr, screen);
    return n;
  };
  EXPECT_EQ(markerPixels(), 0);
  VpInjectMouseMove(60, 60);
  Pump();
  EXPECT_GT(markerPixels(), 20);
  VpInjectMouseMove(250, 20);
  Pump();
  EXPECT_EQ(markerPixels(), 0);
}

TEST_F(CxStaticTest, LabelHasNoFocusHighlight) {
  // The real cursor is not involved, so a highlight here could only come from the focus.
  control_.SetFocus();
  EXPECT_FALSE(control_.m_bHover);
}

// The parent tells the controls apart by IsKindOf. Without a runtime class of its own, a box would
// pass only as the CButton it derives from and would not be coloured.
TEST(LabelClasses, EachKeepsItsOwnRuntimeClassOverItsMfcBase) {
  CxStatic label;
  CxRadioBox radio;
  CxCheckBox check;
  CxStaticGroup group;
  const struct {
    const CObject* object;
    const char* name;
    const CRuntimeClass* base;
  } cases[] = {{&label, "CxStatic", RUNTIME_CLASS(CStatic)},
               {&radio, "CxRadioBox", RUNTIME_CLASS(CButton)},
               {&check, "CxCheckBox", RUNTIME_CLASS(CButton)},
               {&group, "CxStaticGroup", RUNTIME_CLASS(CButton)}};
  for (const auto& c : cases) {
    const CRuntimeClass* cls = c.object->GetRuntimeClass();
    EXPECT_STREQ(cls->m_lpszClassName, c.name);
    EXPECT_EQ(cls->m_pBaseClass, c.base) << c.name;
  }
}

TEST(CxStaticStyle, SsNotifyIsAddedOnSubclassingAndKeptWhenPresent) {
  // This test has no fixture, so it switches the clock itself and has to switch it back at the
  // end.
  VpUseVirtualClock(100000);
  for (DWORD style : {static_cast<DWORD>(WS_POPUP), static_cast<DWORD>(WS_POPUP | SS_NOTIFY | SS_CENTER)}) {
    // Made by the plain API, so the label first meets the window in SubclassWindow, not during its
    // creation.
    HWND hwnd = CreateWindowExA(0, "STATIC", "x", style, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    CxStatic label;
    ASSERT_TRUE(label.SubclassWindow(hwnd));
    // For the second style the result equals the input: SS_NOTIFY is already there, and SS_CENTER
    // has to survive.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), style | SS_NOTIFY);
    label.DestroyWindow();
  }
  // Drops temporary CWnd wrappers, which MFC otherwise clears in idle time; no message loop runs
  // here to do so.
  CWnd::DeleteTempMap();
  EXPECT_EQ(VpLiveWindowCount(), 0);
  VpUseRealClock();
}

TEST_F(CxCheckBoxTest, FocusedBoxLosesTheHighlightToTheMouseAndRegainsIt) {
  control_.SetFocus();
  EXPECT_TRUE(control_.m_bHover) << "highlighted with the cursor elsewhere";
  EXPECT_FALSE(Captured());
  VpInjectMouseMove(60, 60);
  Pump();
  EXPECT_TRUE(control_.m_bHover);
  // The capture is taken when the highlight turns on, and the focus had already turned it on
  // without one.
  EXPECT_FALSE(Captured()) << "highlighted already: no capture";
  // The button takes the capture for a press; a move outside ends the highlight and that capture.
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  Pump();
  ASSERT_TRUE(Captured());
  VpInjectMouseMove(250, 20);
  Pump();
  EXPECT_FALSE(control_.m_bHover);
  EXPECT_FALSE(Captured());
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  VpInjectMouseMove(60, 60);
  Pump();
  EXPECT_TRUE(control_.m_bHover);
  // After the move outside the highlight was off, so this entry turns it on in the usual way, now
  // with the capture.
  EXPECT_TRUE(Captured());
  // Losing the focus clears the highlight with the cursor still over the box.
  other_.SetFocus();
  EXPECT_FALSE(control_.m_bHover);
  // The box is plain after losing the focus, so one more move inside is enough to highlight it
  // again.
  VpInjectMouseMove(61, 61);
  Pump();
  EXPECT_TRUE(control_.m_bHover);
}

// A group box answers the hit test as transparent, so real moves go to the window behind it. The
// typed tests highlight it only because MoveTo sends the message straight to the control.
TEST_F(CxStaticGroupTest, GroupBoxStaysTransparentToTheMouse) {
  VpInjectMouseMove(60, 60);
  Pump();
  EXPECT_FALSE(control_.m_bHover);
  EXPECT_FALSE(Captured());
}

// ---------------------------------------------------------------------------------------------
// Focus highlight of the boxes

template <class T>
using BoxTest = LabelTest<T>;
using BoxKinds = ::testing::Types<CxRadioBox, CxCheckBox, CxStaticGroup>;
TYPED_TEST_SUITE(BoxTest, BoxKinds);

TYPED_TEST(BoxTest, FocusHighlightsTheBoxInTheOrderOfItsHandlers) {
  this->control_.SetFocus();
  EXPECT_TRUE(this->control_.m_bHover);
  // Checked before Pump, which would paint the box and empty the update region.
  EXPECT_TRUE(::GetUpdateRect(this->control_.m_hWnd, nullptr, FALSE));
  this->Pump();
  this->other_.SetFocus();
  EXPECT_FALSE(this->control_.m_bHover);
  EXPECT_TRUE(::GetUpdateRect(this->control_.m_hWnd, nullptr, FALSE));
  // The platform's own focus notification comes from the default processing, so the highlight
  // that it sees tells which ran first.
  const std::vector<std::string> order =
      std::is_same_v<TypeParam, CxRadioBox>   ? std::vector<std::string>{"set off", "kill off"}
      : std::is_same_v<TypeParam, CxCheckBox> ? std::vector<std::string>{"set off", "kill on"}
                                              : std::vector<std::string>{"set on", "kill off"};
  // The radio box runs the default processing first on gaining the focus but clears its flag first
  // on losing it. The check box runs the default first both times, so its loss is logged as "kill
  // on". The group box changes its flag first both times. Reordering a handler changes this log.
  EXPECT_EQ(this->parent_.m_log, order);
}

TYPED_TEST(BoxTest, FocusGainHighlightsWhateverTheStateBefore) {
  // The highlight is already on from the mouse when the focus arrives, so a handler that toggled
  // the flag would turn it off.
  this->MoveTo(10, 10);
  ASSERT_TRUE(this->control_.m_bHover);
  this->control_.SetFocus();
  EXPECT_TRUE(this->control_.m_bHover);
  this->other_.SetFocus();
  EXPECT_FALSE(this->control_.m_bHover);
  EXPECT_TRUE(this->Captured()) << "the focus leaves the capture alone";
  this->MoveTo(300, 10);
  // The capture is normally released when a move outside ends a highlight. The focus loss has
  // already ended it, so the capture remains and the test gives it up itself.
  EXPECT_TRUE(this->Captured()) << "plain already: the move changes nothing";
  ::ReleaseCapture();
}

}  // namespace
