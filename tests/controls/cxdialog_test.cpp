// CxDialog on real dialogs from templates: the colours it gives each kit child by class and state
// (and exactly the base handling to the others), its background, the keyboard model (Enter, Tab,
// Shift+Tab, Escape, the keys it leaves to the controls), OnOK moving the focus, the application's
// idle processing while it is modal, and no GDI object left behind however often it paints.
#include <afxcmn.h>
#include <afxwin.h>
#include <gtest/gtest.h>
#include <vpplatform.h>
#include <vpdialogtemplate.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "controls/CeqButton.h"
#include "controls/CxButton.h"
#include "controls/CxComboBox.h"
#include "controls/CxDialog.h"
#include "controls/CxEdit.h"
#include "controls/CxSpinButtonCtrl.h"
#include "controls/CxStatic.h"
#include "controls/CxTabCtrl.h"
#include "controls/kit_fixture.h"

namespace {

// These tests open a dialog with one child of nearly each kit class, either ask it for colours
// directly or inject keys, and compare the outcome with fixed values or with a plain CDialog on
// the same template. Ask sends a colour request on a fresh DC and returns what the handler left
// there. Keys are queued by Key and WithKey and take effect when PumpDialog runs, so a result is
// read only after pumping. Clicks and cancels gather in g_log, which SetUp empties, and the
// template must be registered there before Open can create the dialog.
constexpr UINT kTemplate = 600;
// Paints and colour requests per control in the leak test.
constexpr int kLeakRounds = 10000;
// A COLORREF is 0x00BBGGRR: this one is red F0, green F3, blue F5. Below, kNormal is a pure red
// and kHover a pure green, so the two cannot be confused.
constexpr COLORREF kBackground = 0x00F5F3F0;
constexpr COLORREF kNormal = 0x000000AA, kHover = 0x0000AA00;

// Numbered upwards from 1001, which makes kSpin 1013. kSpin has no entry in the template; the leak
// test creates that control at run time.
enum : WORD {
  kEdit = 1001,
  kPush,
  kCheck,
  kRadio,
  kPlain,
  kMemo,
  kLabel,
  kGroup,
  kEq,
  kPlainLabel,
  kTab,
  kCombo,
  kSpin
};

// The order here is the tab order that the keyboard tests rely on. The stops are kEdit, kPush,
// kCheck, kRadio, kPlain, kMemo, kEq and IDOK; the other controls lack WS_TABSTOP and are passed
// over. Moving or inserting an item changes the expected focus in those tests.
const VpDialogItem kItems[] = {
    {"EDIT", "", kEdit, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 8, 8, 80, 12},
    {"BUTTON", "Push", kPush, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 8, 24, 50, 14},
    {"BUTTON", "Check", kCheck, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 64, 24, 50, 14},
    {"BUTTON", "Radio", kRadio, WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 120, 24, 50, 14},
    {"BUTTON", "Plain", kPlain, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 8, 42, 50, 14},
    {"EDIT", "", kMemo, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN, 0, 64, 42, 80, 24},
    {"STATIC", "Label", kLabel, WS_VISIBLE, 0, 8, 72, 50, 10},
    {"BUTTON", "Group", kGroup, WS_VISIBLE | BS_GROUPBOX, 0, 150, 40, 60, 40},
    {"BUTTON", "Eq", kEq, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 64, 72, 40, 14},
    {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 110, 72, 36, 14},
    {"STATIC", "Plain label", kPlainLabel, WS_VISIBLE, 0, 8, 90, 50, 10},
    {WC_TABCONTROLA, "", kTab, WS_VISIBLE, 0, 8, 104, 100, 40},
    {"COMBOBOX", "", kCombo, WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 120, 104, 80, 60},
};
const VpDialogTemplate kDialog({WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 220, 160, "kit", "DejaVu Sans", 9,
                                sizeof kItems / sizeof kItems[0], kItems});

// Kit labels and boxes with two text colours told apart.
template <class Base>
class Tinted : public Base {
 public:
  // The base class depends on the template parameter, so its members are found only through
  // this->.
  Tinted() {
    this->m_crNormal = kNormal;
    this->m_crHover = kHover;
  }
};

// Events in the order they happened, shared by the dialog and the tests. A comparison with the
// whole vector therefore checks order and also that nothing else occurred.
std::vector<std::string> g_log;

class KitDialog : public CxDialog {
 public:
  KitDialog() : CxDialog(kTemplate, nullptr) {}

  CxEdit m_edit, m_memo;
  CxButton m_push;
  Tinted<CxCheckBox> m_check;
  Tinted<CxRadioBox> m_radio;
  Tinted<CxStatic> m_label;
  Tinted<CxStaticGroup> m_group;
  CeqButton m_eq;
  CxTabCtrl m_tab;
  CxComboBox m_combo;
  bool m_logReturn = false;  // log PreTranslateMessage around each Enter

  BOOL PreTranslateMessage(MSG* pMsg) override {
    // Only the key-down of Enter counts, and only when m_logReturn is set, so tests that leave it
    // off see just clicks and cancels.
    const bool enter = m_logReturn && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN;
    if (enter) g_log.push_back("enter in");
    const BOOL taken = CxDialog::PreTranslateMessage(pMsg);
    if (enter) g_log.push_back(taken ? "enter taken" : "enter left");
    return taken;
  }

 protected:
  // kPlain and kPlainLabel are left out on purpose of this binding: they stay ordinary windows
  // with no kit object, which the tests for unbound children need.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, kEdit, m_edit);
    DDX_Control(pDX, kPush, m_push);
    DDX_Control(pDX, kCheck, m_check);
    DDX_Control(pDX, kRadio, m_radio);
    DDX_Control(pDX, kMemo, m_memo);
    DDX_Control(pDX, kLabel, m_label);
    DDX_Control(pDX, kGroup, m_group);
    DDX_Control(pDX, kEq, m_eq);
    DDX_Control(pDX, kTab, m_tab);
    DDX_Control(pDX, kCombo, m_combo);
  }
  // Logged before the base handling, so an entry means that a cancel got here, whatever the base
  // then does.
  void OnCancel() override {
    g_log.push_back("cancel");
    CxDialog::OnCancel();
  }
  afx_msg void OnPush() { g_log.push_back("clicked push"); }
  afx_msg void OnCheck() { g_log.push_back("clicked check"); }
  afx_msg void OnRadio() { g_log.push_back("clicked radio"); }
  afx_msg void OnEq() { g_log.push_back("clicked eq"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KitDialog, CxDialog)
  ON_BN_CLICKED(kPush, OnPush)
  ON_BN_CLICKED(kCheck, OnCheck)
  ON_BN_CLICKED(kRadio, OnRadio)
  ON_BN_CLICKED(kEq, OnEq)
END_MESSAGE_MAP()

// What a colour request leaves on a DC and returns.
struct Colours {
  HBRUSH brush;
  COLORREF text, bk;
  int mode;
};

// The DC starts with marker colours 0x123456 and 0x654321 and an opaque background, so a value the
// handler doesn't set stays recognisable. SendMessage returns only after the handler has run, and
// the results are read before the DC is deleted. The brush stays the property of whoever answered
// and is not deleted here.
Colours Ask(HWND dialog, UINT msg, HWND child) {
  HDC dc = CreateCompatibleDC(nullptr);
  SetTextColor(dc, 0x00123456);
  SetBkColor(dc, 0x00654321);
  SetBkMode(dc, OPAQUE);
  Colours c{};
  c.brush = reinterpret_cast<HBRUSH>(
      SendMessageA(dialog, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child)));
  c.text = GetTextColor(dc);
  c.bk = GetBkColor(dc);
  c.mode = GetBkMode(dc);
  DeleteDC(dc);
  return c;
}

COLORREF BrushColour(HBRUSH brush) {
  LOGBRUSH lb{};
  // GetObject returns 0 for a handle that isn't a valid object, and CLR_INVALID then matches none
  // of the expected colours, since their top byte is zero.
  return GetObjectA(brush, sizeof lb, &lb) ? lb.lbColor : CLR_INVALID;
}

class CxDialogTest : public kit_test::KitTest {
 protected:
  CxDialogTest() : KitTest(1000) {}

  void SetUp() override {
    KitTest::SetUp();
    // The dialog object already exists here but holds only the template's number; the resource is
    // looked up when the window is created.
    VpAddResource(GetModuleHandleA(nullptr), RT_DIALOG, MAKEINTRESOURCEA(kTemplate), kDialog.Get(), kDialog.Size());
    g_log.clear();
  }
  void TearDown() override {
    // Tests that never call Open have no window. The pump afterwards delivers leftover messages
    // before the base fixture takes its own things down.
    if (dialog_.m_hWnd) dialog_.DestroyWindow();
    PumpDialog();
    KitTest::TearDown();
  }

  void Open() {
    ASSERT_TRUE(dialog_.Create(kTemplate, nullptr));
    PumpDialog();
  }

  // A complete press: down, then up. Nothing is pumped here, so a test can queue several keys
  // first.
  static void Key(BYTE vk) {
    VpInjectKey(vk, 0, TRUE);
    VpInjectKey(vk, 0, FALSE);
  }
  // The modifier goes down first and up last, so the key in between is seen with it held. Leaving
  // out the release would affect the keys that follow.
  static void WithKey(BYTE modifier, BYTE vk) {
    VpInjectKey(modifier, 0, TRUE);
    Key(vk);
    VpInjectKey(modifier, 0, FALSE);
  }
  // Pumps as well, so that messages caused by the focus change are handled before the test goes
  // on.
  void Focus(CWnd& wnd) {
    wnd.SetFocus();
    PumpDialog();
  }
  HWND Item(int id) { return ::GetDlgItem(dialog_.m_hWnd, id); }

  KitDialog dialog_;
};

// No window is opened: the hooks must be callable on a dialog object that has none, and the
// default OnAccelerator must report the key as not handled.
TEST_F(CxDialogTest, HasItsRuntimeClassAndThreeHooksForDerivedDialogs) {
  EXPECT_STREQ(RUNTIME_CLASS(CxDialog)->m_lpszClassName, "CxDialog");
  EXPECT_TRUE(dialog_.IsKindOf(RUNTIME_CLASS(CDialog)));
  dialog_.OnSkinChanged();
  dialog_.OnDialogIdle();
  EXPECT_FALSE(dialog_.OnAccelerator('A', 0));
}

TEST_F(CxDialogTest, PaintsItsBackgroundFlat) {
  Open();
  const Colours own = Ask(dialog_.m_hWnd, WM_CTLCOLORDLG, dialog_.m_hWnd);
  EXPECT_EQ(BrushColour(own.brush), kBackground);
  HDC screen = GetDC(nullptr);
  CRect r;
  dialog_.GetWindowRect(&r);
  // The bottom right corner is bare background: the group box reaches furthest right, to 210 of
  // the template's 220 units. The right and bottom edges are exclusive, so subtracting 3 lands two
  // pixels inside the last one.
  EXPECT_EQ(GetPixel(screen, r.right - 3, r.bottom - 3), kBackground);
  ReleaseDC(nullptr, screen);
}

// The colours of a base dialog (a plain CDialog on the same template) for the same request.
Colours BaseAnswer(UINT msg, int id) {
  CDialog plain;
  EXPECT_TRUE(plain.Create(kTemplate, nullptr));
  // An id of 0 means the dialog itself. The dialog is gone when the answer is returned, so the
  // brush in it serves for comparing handles.
  const HWND child = id ? ::GetDlgItem(plain.m_hWnd, id) : plain.m_hWnd;
  const Colours c = Ask(plain.m_hWnd, msg, child);
  plain.DestroyWindow();
  return c;
}

// Text colour, background colour and mode must equal the plain dialog's, while the brush must be a
// different one with the dialog's own colour.
TEST_F(CxDialogTest, LeavesTheBaseColoursOnItsOwnRequestButGivesItsBrush) {
  Open();
  const Colours base = BaseAnswer(WM_CTLCOLORDLG, 0);
  const Colours own = Ask(dialog_.m_hWnd, WM_CTLCOLORDLG, dialog_.m_hWnd);
  EXPECT_EQ(own.text, base.text);
  EXPECT_EQ(own.bk, base.bk);
  EXPECT_EQ(own.mode, base.mode);
  EXPECT_NE(own.brush, base.brush);
  EXPECT_EQ(BrushColour(own.brush), kBackground);
}

struct LabelCase {
  const char* name;
  WORD id;
  UINT msg;
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class CxDialogLabelTest : public CxDialogTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(CxDialogLabelTest, ColoursLabelsAndBoxesByTheirHighlightOverItsBrush) {
  const LabelCase& c = GetParam();
  Open();
  const Colours base = BaseAnswer(c.msg, c.id);
  const Colours own = Ask(dialog_.m_hWnd, WM_CTLCOLORDLG, dialog_.m_hWnd);
  // Points at the highlight flag of the control under test. Writing it directly sets the state
  // without moving a mouse; the next request has to read it, so FALSE gives kNormal and TRUE gives
  // kHover.
  BOOL* hover = c.id == kLabel   ? &dialog_.m_label.m_bHover
                : c.id == kGroup ? &dialog_.m_group.m_bHover
                : c.id == kCheck ? &dialog_.m_check.m_bHover
                                 : &dialog_.m_radio.m_bHover;
  for (BOOL highlighted : {FALSE, TRUE}) {
    *hover = highlighted;
    const Colours got = Ask(dialog_.m_hWnd, c.msg, Item(c.id));
    EXPECT_EQ(got.text, highlighted ? kHover : kNormal);
    EXPECT_EQ(got.mode, TRANSPARENT);
    EXPECT_EQ(got.bk, base.bk) << "left as the base set it";
    EXPECT_EQ(got.brush, own.brush) << "the dialog's brush";
  }
}

// Check boxes, radio buttons and group boxes ask for their colours with WM_CTLCOLORSTATIC, like
// labels, and not with WM_CTLCOLORBTN.
INSTANTIATE_TEST_SUITE_P(Rows, CxDialogLabelTest,
                         ::testing::Values(LabelCase{"Static", kLabel, WM_CTLCOLORSTATIC},
                                           LabelCase{"Group", kGroup, WM_CTLCOLORSTATIC},
                                           LabelCase{"CheckBox", kCheck, WM_CTLCOLORSTATIC},
                                           LabelCase{"RadioBox", kRadio, WM_CTLCOLORSTATIC}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CxDialogTest, ColoursAnEditByItsFocusAtEachRequestAndByItsDisabledSet) {
  Open();
  // The focus is moved to a button first, because a new dialog gives it to the first tab stop,
  // which is this edit.
  Focus(dialog_.m_push);
  Colours c = Ask(dialog_.m_hWnd, WM_CTLCOLOREDIT, Item(kEdit));
  EXPECT_EQ(c.text, 0x00000000u);
  EXPECT_EQ(c.bk, 0x00FFFFFFu);
  EXPECT_EQ(c.mode, OPAQUE);
  EXPECT_EQ(BrushColour(c.brush), 0x00FFFFFFu);

  Focus(dialog_.m_edit);
  c = Ask(dialog_.m_hWnd, WM_CTLCOLOREDIT, Item(kEdit));
  // 0x000A640A is red 10, green 100, blue 10, a dark green; the background stays white. The
  // request to kMemo right after shows that the focus is looked up for the control that asks.
  EXPECT_EQ(c.text, 0x000A640Au) << "the focus set";
  EXPECT_EQ(c.bk, 0x00FFFFFFu);
  EXPECT_EQ(BrushColour(c.brush), 0x00FFFFFFu);
  c = Ask(dialog_.m_hWnd, WM_CTLCOLOREDIT, Item(kMemo));
  EXPECT_EQ(c.text, 0x00000000u) << "the other edit has no focus";

  Focus(dialog_.m_push);
  dialog_.m_memo.EnableWindow(FALSE);
  // A disabled edit asks with WM_CTLCOLORSTATIC instead of WM_CTLCOLOREDIT, so the dialog has to
  // recognise it as an edit by something other than the message.
  c = Ask(dialog_.m_hWnd, WM_CTLCOLORSTATIC, Item(kMemo));
  EXPECT_EQ(c.text, 0x00000000u);
  EXPECT_EQ(c.bk, 0x00E0E0E0u) << "the disabled set";
  EXPECT_EQ(BrushColour(c.brush), 0x00E0E0E0u);
}

struct OtherCase {
  const char* name;
  WORD id;
  UINT msg;
};
void PrintTo(const OtherCase& c, std::ostream* os) { *os << c.name; }

class CxDialogOtherTest : public CxDialogTest, public ::testing::WithParamInterface<OtherCase> {};

// Even the brush handles must be equal, not just their colours, so the dialog may neither
// substitute its own brush nor touch the DC for these children.
TEST_P(CxDialogOtherTest, GivesAChildNotInTheTableExactlyTheBaseHandling) {
  const OtherCase& c = GetParam();
  Open();
  const Colours base = BaseAnswer(c.msg, c.id);
  const Colours got = Ask(dialog_.m_hWnd, c.msg, Item(c.id));
  EXPECT_EQ(got.brush, base.brush);
  EXPECT_EQ(got.text, base.text);
  EXPECT_EQ(got.bk, base.bk);
  EXPECT_EQ(got.mode, base.mode);
}

INSTANTIATE_TEST_SUITE_P(Others, CxDialogOtherTest,
                         ::testing::Values(OtherCase{"CxButton", kPush, WM_CTLCOLORBTN},
                                           OtherCase{"CeqButton", kEq, WM_CTLCOLORBTN},
                                           OtherCase{"CxTabCtrl", kTab, WM_CTLCOLORSTATIC},
                                           OtherCase{"CxComboBox", kCombo, WM_CTLCOLORLISTBOX},
                                           OtherCase{"PlainStatic", kPlainLabel, WM_CTLCOLORSTATIC},
                                           OtherCase{"PlainButton", kPlain, WM_CTLCOLORBTN}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CxDialogTest, EnterOnAButtonPostsItsClickAfterThePreTranslation) {
  Open();
  dialog_.m_logReturn = true;
  // The position of the click in the log proves that it is posted. Had it been sent from within
  // PreTranslateMessage, it would stand between "enter in" and "enter taken".
  struct Case {
    CWnd* button;
    const char* click;
  } cases[] = {{&dialog_.m_push, "clicked push"}, {&dialog_.m_eq, "clicked eq"}, {&dialog_.m_radio, "clicked radio"}};
  for (const Case& c : cases) {
    g_log.clear();
    Focus(*c.button);
    Key(VK_RETURN);
    PumpDialog();
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter in", "enter taken", c.click}));
    EXPECT_EQ(GetFocus(), c.button->m_hWnd) << "the focus stays";
  }
}

TEST_F(CxDialogTest, EnterOnACheckBoxClicksWithoutCheckingIt) {
  Open();
  Focus(dialog_.m_check);
  Key(VK_RETURN);
  PumpDialog();
  EXPECT_EQ(g_log, std::vector<std::string>{"clicked check"});
  // A real click would make a BS_AUTOCHECKBOX check itself. Here the parent gets the notification
  // while the box stays unchecked.
  EXPECT_EQ(dialog_.m_check.GetCheck(), BST_UNCHECKED);
}

TEST_F(CxDialogTest, EnterElsewhereMovesTheFocusOnAndNeverEndsTheDialog) {
  Open();
  // Each target is the next tab stop in template order. From kMemo the label and the group box are
  // skipped, which leads to kEq, and from IDOK, the last stop, it wraps round to kEdit.
  struct Case {
    const char* name;
    int from, to;
  } cases[] = {{"edit", kEdit, kPush},
               {"unbound template button", kPlain, kMemo},
               {"multi-line edit", kMemo, kEq},
               {"OK button", IDOK, kEdit}};
  for (const Case& c : cases) {
    ::SetFocus(Item(c.from));
    PumpDialog();
    Key(VK_RETURN);
    PumpDialog();
    EXPECT_EQ(GetFocus(), Item(c.to)) << c.name;
  }
  // Starts as "x" so that an empty result must have been written by GetWindowText. The memo has
  // ES_WANTRETURN, so an Enter that reached it would have added a line break.
  char memo[16] = "x";
  dialog_.m_memo.GetWindowText(memo, sizeof memo);
  EXPECT_STREQ(memo, "") << "no character for a swallowed Enter";
  EXPECT_TRUE(dialog_.IsWindowVisible());
  EXPECT_TRUE(g_log.empty());
}

TEST_F(CxDialogTest, TheOkCommandMovesTheFocusOn) {
  Open();
  ::SetFocus(Item(IDOK));
  PumpDialog();
  // Space reaches the button, whose click sends the IDOK command. This covers the command path,
  // whereas Enter is caught before the button sees it.
  Key(VK_SPACE);  // the button's own click
  PumpDialog();
  EXPECT_EQ(GetFocus(), Item(kEdit));
  EXPECT_TRUE(dialog_.IsWindowVisible());
}

// The focus walks kEdit, kPush, back to kEdit, backwards round to IDOK and, with Ctrl+Tab,
// forwards round to kEdit. Each step starts where the last one ended, so one wrong move shows in
// the steps after it too.
TEST_F(CxDialogTest, TabAndShiftTabMoveTheFocusCtrlTabLikeTab) {
  Open();
  Focus(dialog_.m_edit);
  Key(VK_TAB);
  PumpDialog();
  EXPECT_EQ(GetFocus(), Item(kPush));
  WithKey(VK_SHIFT, VK_TAB);
  PumpDialog();
  EXPECT_EQ(GetFocus(), Item(kEdit));
  WithKey(VK_SHIFT, VK_TAB);
  PumpDialog();
  EXPECT_EQ(GetFocus(), Item(IDOK)) << "round to the last tab stop";
  WithKey(VK_CONTROL, VK_TAB);
  PumpDialog();
  EXPECT_EQ(GetFocus(), Item(kEdit));
}

TEST_F(CxDialogTest, EscapeIsSwallowed) {
  Open();
  Focus(dialog_.m_edit);
  Key(VK_ESCAPE);
  PumpDialog();
  EXPECT_TRUE(g_log.empty()) << "no cancel";
  EXPECT_TRUE(dialog_.IsWindowVisible());
  EXPECT_EQ(GetFocus(), Item(kEdit));
  // The close command still cancels, once the IDCANCEL command it posts is delivered.
  dialog_.SendMessage(WM_CLOSE);
  PumpDialog();
  EXPECT_EQ(g_log, std::vector<std::string>{"cancel"});
}

TEST_F(CxDialogTest, ArrowAndCharacterKeysReachTheControl) {
  Open();
  Focus(dialog_.m_edit);
  // After "ab" the left arrow puts the caret between the two letters, so "c" lands there and gives
  // "acb". A swallowed arrow would give "abc". The letters are lower case because Shift isn't
  // held.
  for (BYTE vk : {BYTE('A'), BYTE('B'), BYTE(VK_LEFT), BYTE('C')}) Key(vk);
  PumpDialog();
  char text[16] = "";
  dialog_.m_edit.GetWindowText(text, sizeof text);
  EXPECT_STREQ(text, "acb");
}

// A dialog that ends itself from a timer once it is running.
class TimedDialog : public CxDialog {
 public:
  TimedDialog() : CxDialog(kTemplate, nullptr) {}

 protected:
  // The timer needs the window, which exists by now. It fires after about 50 ms, once the modal
  // loop is running.
  BOOL OnInitDialog() override {
    CxDialog::OnInitDialog();
    SetTimer(1, 50, nullptr);
    return TRUE;
  }
  // The timer is stopped first so that it can't fire again during the closing. Calling
  // CDialog::OnCancel goes past the handling in CxDialog and makes DoModal return IDCANCEL.
  afx_msg void OnTimer(UINT_PTR id) {
    KillTimer(id);
    CDialog::OnCancel();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimedDialog, CxDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

class CountingApp : public CWinApp {
 public:
  // The lCount of each idle call, in order.
  std::vector<LONG> m_idle;
  BOOL OnIdle(LONG lCount) override {
    m_idle.push_back(lCount);
    return CWinApp::OnIdle(lCount);
  }
};

TEST_F(CxDialogTest, KeepsTheApplicationsIdleProcessingRunningWhileModal) {
  {
    // The application object lives only in this block and is declared before the dialog, so it
    // outlives it. After the block there is none, and the second dialog has to run its modal loop
    // without one.
    CountingApp app;
    TimedDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_GT(std::count(app.m_idle.begin(), app.m_idle.end(), 100), 0);
  }
  TimedDialog withoutApp;
  EXPECT_EQ(withoutApp.DoModal(), IDCANCEL) << "no application object: no idle call";
}

// With both runs over and the object still alive, one brush more than before is allowed, so the
// first run's brush must have been released by then. Once the object is destroyed, the count must
// be back at its start.
TEST_F(CxDialogTest, ASecondRunOfOneObjectLeavesNoBrushBehind) {
  const LONG brushes = VpLiveGdiObjectCount(OBJ_BRUSH);
  {
    TimedDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BRUSH), brushes + 1) << "the second brush only";
  }
  EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BRUSH), brushes);
}

struct LeakCase {
  const char* name;
  WORD id;  // kSpin: the edit's companion
  UINT request;
};
void PrintTo(const LeakCase& c, std::ostream* os) { *os << c.name; }

class CxDialogLeakTest : public CxDialogTest, public ::testing::WithParamInterface<LeakCase> {};

// Everything the case needs is set up before the first count, as the controls may create objects
// of their own. The spin button has to be created before Item can find it by id, and for that case
// the focus goes to its edit.
TEST_P(CxDialogLeakTest, PaintsAndColoursAKitControlWithoutLeaking) {
  const LeakCase& c = GetParam();
  Open();
  // BS_PUSHBUTTON is 0, so adding the bits of BS_OWNERDRAW gives exactly the owner-drawn type, and
  // the button is then painted through drawing requests.
  dialog_.m_eq.ModifyStyle(0, BS_OWNERDRAW);
  ASSERT_NE(dialog_.m_edit.CreateSpin(kSpin), nullptr);
  dialog_.m_tab.InsertItem(0, "one");
  dialog_.m_combo.AddString("item");
  dialog_.m_combo.SetCurSel(0);
  ::SetFocus(Item(c.id == kSpin ? static_cast<int>(kEdit) : c.id));
  const HWND control = Item(c.id);
  ASSERT_NE(control, nullptr);
  // RDW_UPDATENOW paints before the call returns, so each round does a full erase and paint
  // without pumping, followed by one colour request.
  auto round = [&] {
    ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Ask(dialog_.m_hWnd, c.request, control);
  };
  // A warm-up round: objects made once at the first paint and kept are then part of the starting
  // count and don't look like leaks.
  round();
  PumpDialog();
  // The types are counted separately, so that a gain in one can't be hidden by a loss in another.
  // One object lost per round would show as 10000 too many.
  const DWORD types[] = {OBJ_BITMAP, OBJ_BRUSH, OBJ_DC, OBJ_MEMDC, OBJ_FONT, OBJ_PEN, OBJ_REGION};
  std::vector<LONG> before;
  for (DWORD type : types) before.push_back(VpLiveGdiObjectCount(type));
  for (int i = 0; i < kLeakRounds; ++i) round();
  PumpDialog();
  for (size_t t = 0; t < std::size(types); ++t) EXPECT_EQ(VpLiveGdiObjectCount(types[t]), before[t]) << types[t];
}

INSTANTIATE_TEST_SUITE_P(Kit, CxDialogLeakTest,
                         ::testing::Values(LeakCase{"CxEdit", kEdit, WM_CTLCOLOREDIT},
                                           LeakCase{"CxSpinButtonCtrl", kSpin, WM_CTLCOLORSTATIC},
                                           LeakCase{"CxButton", kPush, WM_CTLCOLORBTN},
                                           LeakCase{"CxCheckBox", kCheck, WM_CTLCOLORSTATIC},
                                           LeakCase{"CxRadioBox", kRadio, WM_CTLCOLORSTATIC},
                                           LeakCase{"CxStatic", kLabel, WM_CTLCOLORSTATIC},
                                           LeakCase{"CxStaticGroup", kGroup, WM_CTLCOLORSTATIC},
                                           LeakCase{"CeqButton", kEq, WM_CTLCOLORBTN},
                                           LeakCase{"CxTabCtrl", kTab, WM_CTLCOLORSTATIC},
                                           LeakCase{"CxComboBox", kCombo, WM_CTLCOLORLISTBOX}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
