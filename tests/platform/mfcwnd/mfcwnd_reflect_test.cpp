// Notifications from controls: commands and WM_NOTIFY go to the control's own reflected handler
// first and else to the parent's map; the owner-draw, colour and scroll messages reach the
// control's reflected handlers through the parent's default handling.
#include "mfcwnd_fixture.h"

namespace {

using namespace mfcwnd_test;

// The handwritten children, the forged messages and CParent's map share this ID, so each case
// differs only in what stands behind the control's window.
constexpr int kControlId = 101;
constexpr int kMenuId = 2001;
constexpr UINT kNotifyCode = static_cast<UINT>(-12);  // a negative code, as the common controls send
constexpr COLORREF kRed = RGB(255, 0, 0);

// The fallback receiver: its handlers only record that they ran, so the log shows whether a
// notification got past the control. It maps no colour, drawing or scroll message, so those take
// CWnd's default handling.
class CParent : public CWnd {
 protected:
  afx_msg void OnClicked() { Record("parent OnClicked"); }
  afx_msg void OnDoubleClicked() { Record("parent OnDoubleClicked"); }
  afx_msg void OnMenu() { Record("parent OnMenu"); }
  // The result 7 differs from the 9 of CReflecting, so the value SendMessage returns also tells
  // which handler answered.
  afx_msg void OnItemNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    Record("parent OnItemNotify " + std::to_string(pNMHDR->idFrom));
    *pResult = 7;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParent, CWnd)
  ON_BN_CLICKED(kControlId, OnClicked)
  ON_CONTROL(BN_DOUBLECLICKED, kControlId, OnDoubleClicked)
  ON_COMMAND(kMenuId, OnMenu)
  ON_NOTIFY(kNotifyCode, kControlId, OnItemNotify)
END_MESSAGE_MAP()

// A control that handles its own click, notification, colour, drawing, measuring and scrolling.
class CReflecting : public CWnd {
 public:
  // The answer CtlColor gives, borrowed from the test. Null means the control declines, and the
  // request then falls to the parent's default handling.
  HBRUSH m_brush = nullptr;

 protected:
  afx_msg void OnReflectedClick() { Record("child reflected click"); }
  afx_msg void OnReflectedNotify(NMHDR*, LRESULT* pResult) {
    Record("child reflected notify");
    *pResult = 9;
  }
  // Records before answering, so the log shows the control was asked even when m_brush is null.
  // The " dc" suffix proves that the CDC wraps a real device context.
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
    Record("child CtlColor " + std::to_string(nCtlColor) + (pDC->m_hDC ? " dc" : ""));
    return m_brush;
  }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    dc.FillSolidRect(&lpDrawItemStruct->rcItem, kRed);
    // The device context belongs to the sender of WM_DRAWITEM. Without Detach, the CDC destructor
    // would delete it while the sender still uses it.
    dc.Detach();
    Record("child DrawItem " + std::to_string(lpDrawItemStruct->itemState));
  }
  // Leaves no log entry; the test sees the call by the height changing from its preset 5 to 17.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { lpMeasureItemStruct->itemHeight = 17; }
  afx_msg void HScroll(UINT nSBCode, UINT nPos) {
    Record("child HScroll " + std::to_string(nSBCode) + " " + std::to_string(nPos));
  }
  DECLARE_MESSAGE_MAP()
};

// BN_DOUBLECLICKED is left out on purpose of the test: even with this child, a double click must
// reach the parent's map.
BEGIN_MESSAGE_MAP(CReflecting, CWnd)
  ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
  ON_NOTIFY_REFLECT(kNotifyCode, OnReflectedNotify)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_DRAWITEM_REFLECT()
  ON_WM_MEASUREITEM_REFLECT()
  ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()

enum class Child { kReflecting, kPlainObject, kNoObject };

class ReflectTest : public MfcWindowTest {
 protected:
  void SetUp() override {
    MfcWindowTest::SetUp();
    // A popup without border or caption at (0, 0) makes the parent's client coordinates equal to
    // screen coordinates, which the ScreenAt and click positions rely on.
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  }
  void TearDown() override {
    // Destroying the parent also destroys its remaining children, so tests may leave the windows
    // from MakeChild open. It must come before the base TearDown.
    m_parent.DestroyWindow();
    MfcWindowTest::TearDown();
  }

  // A child of the given kind at (x, 10).
  HWND MakeChild(Child kind, int x, int id = kControlId) {
    const CRect rect(x, 10, x + 40, 30);
    switch (kind) {
      case Child::kReflecting:
        EXPECT_TRUE(m_reflecting.Create(kPlainClass, "", WS_VISIBLE, rect, &m_parent, id));
        return m_reflecting.m_hWnd;
      case Child::kPlainObject:
        EXPECT_TRUE(m_plain.Create(kPlainClass, "", WS_VISIBLE, rect, &m_parent, id));
        return m_plain.m_hWnd;
      case Child::kNoObject:
        // This window gets no CWnd of the fixture's, so there is no object to reflect to. WS_CHILD
        // is spelled out here, whereas CWnd::Create adds it itself.
        return CreatePlain(WS_CHILD | WS_VISIBLE, x, 10, 40, 20, m_parent.m_hWnd, id);
    }
    return nullptr;
  }

  // Returns what the handler stored through pResult. The header can live on the stack because
  // SendMessage returns only after the message is handled. The ID is fixed, so the sender must
  // have been made with kControlId.
  LRESULT SendNotify(HWND from) {
    NMHDR hdr{from, kControlId, kNotifyCode};
    return m_parent.SendMessage(WM_NOTIFY, kControlId, reinterpret_cast<LPARAM>(&hdr));
  }

  CParent m_parent;
  CReflecting m_reflecting;
  CWnd m_plain;
};

// What one kind of child should produce: the log of a click, a double click and a notification, in
// that order, and the result of the notification.
struct CommandCase {
  Child child;
  Log log;
  LRESULT notifyResult;
};

TEST_F(ReflectTest, CommandsAndNotificationsGoToTheControlFirstThenToTheParent) {
  const CommandCase cases[] = {
      {Child::kReflecting, {"child reflected click", "parent OnDoubleClicked", "child reflected notify"}, 9},
      {Child::kPlainObject, {"parent OnClicked", "parent OnDoubleClicked", "parent OnItemNotify 101"}, 7},
      {Child::kNoObject, {"parent OnClicked", "parent OnDoubleClicked", "parent OnItemNotify 101"}, 7},
  };
  for (const CommandCase& c : cases) {
    HWND child = MakeChild(c.child, 10);
    const auto lParam = reinterpret_cast<LPARAM>(child);
    // WM_COMMAND packs the control ID in the low word and the notification code in the high word;
    // the window handle in lParam marks it as coming from a control.
    m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(kControlId, BN_CLICKED), lParam);
    m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(kControlId, BN_DOUBLECLICKED), lParam);
    EXPECT_EQ(SendNotify(child), c.notifyResult);
    EXPECT_EQ(Take(), c.log) << static_cast<int>(c.child);
    // Frees the ID and the member object before the next case creates its own child with the same
    // ID.
    DestroyWindow(child);
  }
  m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(kMenuId, 0), 0);
  // With lParam null the high word is no notification code but tells an accelerator (1) from a
  // menu (0); both have to match the same ON_COMMAND entry.
  m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(kMenuId, 1), 0);
  m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(kMenuId + 1, 0), 0);
  EXPECT_EQ(Take(), (Log{"parent OnMenu", "parent OnMenu"})) << "menu and accelerator; an unmapped ID goes nowhere";
}

TEST_F(ReflectTest, OwnerDrawingReachesTheControlsDrawItem) {
  HWND reflecting = MakeChild(Child::kReflecting, 10, kControlId);
  // Both children are alive at once, so the second needs an ID of its own: 102 beside 101.
  HWND plain = MakeChild(Child::kPlainObject, 100, kControlId + 1);
  Pump();
  // Drops whatever creation and first painting recorded, so the log compared below holds only the
  // messages sent by hand.
  Take();
  for (HWND child : {reflecting, plain}) {
    const UINT id = static_cast<UINT>(GetDlgCtrlID(child));
    HDC dc = ::GetDC(child);
    DRAWITEMSTRUCT dis{ODT_BUTTON, id, 0, ODA_DRAWENTIRE, ODS_FOCUS, child, dc, {0, 0, 40, 20}, 0};
    m_parent.SendMessage(WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis));
    ::ReleaseDC(child, dc);
    // Unlike DRAWITEMSTRUCT this carries no window handle, so the control can be found only by its
    // ID. The height starts at 5 and stays 5 if nobody answers.
    MEASUREITEMSTRUCT mis{ODT_BUTTON, id, 0, 0, 5, 0};
    m_parent.SendMessage(WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&mis));
    EXPECT_EQ(mis.itemHeight, child == reflecting ? 17u : 5u);
    // The scroll code is the low word and the position the high word, which gives the "4 33" in
    // the expected log.
    m_parent.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 33), reinterpret_cast<LPARAM>(child));
  }
  EXPECT_EQ(Take(), (Log{"child DrawItem " + std::to_string(ODS_FOCUS), "child HScroll 4 33"}))
      << "a control without reflected handlers gets nothing";
  VpComposeScreen();
  // The reflecting child covers x 10 to 50 and y 10 to 30, so (30, 20) lies inside it; (120, 20)
  // likewise lies inside the plain child, which starts at x 100.
  EXPECT_EQ(ScreenAt(30, 20), kRed) << "drawn by the control";
  EXPECT_EQ(ScreenAt(120, 20), GetSysColor(COLOR_WINDOW)) << "the plain control keeps its background";
}

// A parent with a colour handler of its own that, as the kit's dialogs do, asks the base
// handling first (which offers the request to the control) and then answers itself.
class CColoringParent : public CWnd {
 public:
  CBrush m_brush{RGB(1, 2, 3)};
  // Only compared with the pWnd passed to OnCtlColor, to show that the handler receives the
  // control's own C++ object and not a temporary wrapper.
  CWnd* m_pControl = nullptr;

 protected:
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The returned brush is dropped: the call is made so that the control is asked, while the
    // answer stays this parent's own brush.
    CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    Record("parent OnCtlColor " + std::to_string(nCtlColor) + (pWnd == m_pControl ? " control" : " ?"));
    return m_brush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColoringParent, CWnd)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(ReflectTest, ColourRequestsAreOfferedToTheControlBeforeTheParentAnswers) {
  // Runs parallel to indexes: the entry at i is the message, and the same entry there is the
  // CTLCOLOR_ number the handlers must receive for it. Keep both orders in step.
  const UINT messages[] = {WM_CTLCOLORMSGBOX, WM_CTLCOLOREDIT,      WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN,
                           WM_CTLCOLORDLG,    WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC};
  const UINT indexes[] = {CTLCOLOR_MSGBOX, CTLCOLOR_EDIT,      CTLCOLOR_LISTBOX, CTLCOLOR_BTN,
                          CTLCOLOR_DLG,    CTLCOLOR_SCROLLBAR, CTLCOLOR_STATIC};
  CBrush childBrush(RGB(9, 9, 9));
  const auto childAnswer = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(childBrush));
  HWND child = MakeChild(Child::kReflecting, 10);
  HWND bare = MakeChild(Child::kNoObject, 100);
  CColoringParent coloring;
  ASSERT_TRUE(coloring.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  CReflecting control;
  ASSERT_TRUE(control.Create(kPlainClass, "", 0, CRect(0, 0, 10, 10), &coloring, kControlId));
  coloring.m_pControl = &control;
  HDC dc = ::GetDC(child);
  const auto w = reinterpret_cast<WPARAM>(dc);
  for (size_t i = 0; i < std::size(messages); ++i) {
    const std::string index = std::to_string(indexes[i]);
    // Taken afresh for each message, since the system's default brush may differ between kinds of
    // control.
    const LRESULT byDefault = DefWindowProcA(m_parent.m_hWnd, messages[i], w, 0);
    m_reflecting.m_brush = childBrush;
    EXPECT_EQ(m_parent.SendMessage(messages[i], w, reinterpret_cast<LPARAM>(child)), childAnswer);
    m_reflecting.m_brush = nullptr;
    EXPECT_EQ(m_parent.SendMessage(messages[i], w, reinterpret_cast<LPARAM>(child)), byDefault)
        << "no brush from the control: the parent's default handling";
    EXPECT_EQ(m_parent.SendMessage(messages[i], w, reinterpret_cast<LPARAM>(bare)), byDefault);
    // Three requests but two entries: the bare window has no object, so it records nothing.
    EXPECT_EQ(Take(), (Log{"child CtlColor " + index + " dc", "child CtlColor " + index + " dc"}));

    // The control offers a brush here too, so getting the parent's brush back proves that the
    // parent's own handler has the last word.
    control.m_brush = childBrush;
    EXPECT_EQ(coloring.SendMessage(messages[i], w, reinterpret_cast<LPARAM>(control.m_hWnd)),
              reinterpret_cast<LRESULT>(static_cast<HBRUSH>(coloring.m_brush)));
    EXPECT_EQ(Take(), (Log{"child CtlColor " + index + " dc", "parent OnCtlColor " + index + " control"}));
  }
  ::ReleaseDC(child, dc);
  // These windows are not under m_parent, so the fixture's TearDown would not destroy them.
  control.DestroyWindow();
  coloring.DestroyWindow();
}

// A real owner-drawn button that handles its own click and drawing, and a real static control
// that gives its own background brush.
class COwnButton : public CWnd {
 protected:
  afx_msg void OnClicked() { Record("button reflected click"); }
  // Records nothing, so repaints caused by pressing and releasing the button cannot add entries to
  // the click log.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    dc.FillSolidRect(&lpDrawItemStruct->rcItem, kRed);
    dc.Detach();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnButton, CWnd)
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
  ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

class CGreenStatic : public CWnd {
 public:
  // Owned by the label object, because the static control goes on using the returned handle
  // whenever it repaints.
  CBrush m_brush{RGB(0, 160, 0)};

 protected:
  afx_msg HBRUSH CtlColor(CDC*, UINT) { return m_brush; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGreenStatic, CWnd)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(ReflectTest, TheStandardControlsNotificationsReachTheirObjects) {
  // Takes screen coordinates. The injected input is only queued, so Pump has to run before the log
  // is read.
  auto click = [](int x, int y) {
    VpInjectMouseMove(x, y);
    VpInjectMouseButton(VK_LBUTTON, TRUE);
    VpInjectMouseButton(VK_LBUTTON, FALSE);
    Pump();
  };
  {
    // The inner block ends this button's life, and its window with it, before the owner-drawn one
    // takes the same place and ID.
    CWnd button;
    ASSERT_TRUE(
        button.Create("Button", "OK", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &m_parent, kControlId));
    Pump();
    click(50, 25);
    EXPECT_EQ(Take(), Log{"parent OnClicked"}) << "a button without reflected handlers: the parent's map";
  }
  COwnButton own;
  // BS_OWNERDRAW makes the button send WM_DRAWITEM to its parent, whose default handling passes it
  // back to DrawItem; here the system control sends the messages, not the test.
  ASSERT_TRUE(own.Create("Button", "", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &m_parent, kControlId));
  CGreenStatic label;
  ASSERT_TRUE(label.Create("Static", "", WS_VISIBLE | SS_LEFT, CRect(100, 10, 180, 40), &m_parent, kControlId + 1));
  Pump();
  EXPECT_EQ(ScreenAt(50, 25), kRed) << "the button drawn by its own DrawItem";
  EXPECT_EQ(ScreenAt(140, 25), RGB(0, 160, 0)) << "the label's background from its own CtlColor";
  click(50, 25);
  EXPECT_EQ(Take(), Log{"button reflected click"}) << "the parent's handler for the same ID is not called";
}

}  // namespace
