// The dialog manager's default push button and its edit selection, through <windows.h> alone, so
// that the same source runs on our platform and on Windows: the BS_DEFPUSHBUTTON look follows the
// focus from push button to push button and goes back to the default id's button when the focus
// is on any other control; DM_SETDEFID moves it; Enter presses the button with the look, else the
// default id's; an edit that the dialog manager gives the focus has its whole text selected.
// Input comes through the dialog's own messages (IsDialogMessage, WM_NEXTDLGCTL, mouse messages
// sent to a control), never through injected input.
#include <gtest/gtest.h>

#include <windows.h>

#include <vpdialogtemplate.h>

#include <string>
#include <utility>
#include <vector>

#include "support/test_platform.h"

namespace {

constexpr int kName = 20, kApply = 10, kDrawn = 12, kNotes = 21, kAudit = 32;
constexpr char kNameText[] = "warden";
constexpr char kNotesText[] = "night shift";
constexpr DWORD kApplyFlags = BS_NOTIFY | BS_LEFT;  // kept whatever the button's type becomes

// In tab order: a name box, Apply, OK (the template's default push button), an owner-drawn button,
// a notes box, Cancel and a check box.
const VpDialogItem kItems[] = {
    {"EDIT", kNameText, kName, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 4, 4, 90, 12},
    {"BUTTON", "Apply", kApply, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | kApplyFlags, 0, 4, 20, 40, 14},
    {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 50, 20, 40, 14},
    {"BUTTON", "Drawn", kDrawn, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 96, 20, 40, 14},
    {"EDIT", kNotesText, kNotes, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 4, 40, 90, 12},
    {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 96, 40, 40, 14},
    {"BUTTON", "Audit", kAudit, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 60, 60, 12},
};
const VpDialogTemplate kTemplate({WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 10, 10, 150, 80, "Default button", nullptr, 0,
                                  static_cast<WORD>(sizeof kItems / sizeof kItems[0]), kItems});

std::vector<int> g_clicked;  // the ids of BN_CLICKED, in order

INT_PTR CALLBACK RecordingProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      return TRUE;  // the focus to the first tab stop
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) g_clicked.push_back(LOWORD(wParam));
      return TRUE;
    case WM_DRAWITEM:
      return TRUE;
    default:
      return FALSE;
  }
}

// What a step does to the dialog.
enum class Action { kTab, kShiftTab, kNextControl, kPreviousControl, kControl, kClick, kSetFocus };

const char* NameOf(Action a) {
  static const char* const kNames[] = {
      "Tab",      "Shift+Tab",  "WM_NEXTDLGCTL next", "WM_NEXTDLGCTL previous", "WM_NEXTDLGCTL to",
      "click on", "SetFocus to"};
  return kNames[static_cast<int>(a)];
}

class DialogDefaultButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_clicked.clear();
    dialog_ = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), kTemplate.Get(), nullptr, RecordingProc, 0);
    ASSERT_NE(dialog_, nullptr);
    SetForegroundWindow(dialog_);
    SetActiveWindow(dialog_);
    ASSERT_EQ(FocusId(), kName);
  }
  void TearDown() override {
    if (IsWindow(dialog_)) DestroyWindow(dialog_);
  }

  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  int FocusId() const {
    HWND focus = GetFocus();
    return focus && IsChild(dialog_, focus) ? GetDlgCtrlID(focus) : 0;
  }

  // The controls that show the default look (BS_DEFPUSHBUTTON), in tab order.
  std::vector<int> DefaultLooks() const {
    std::vector<int> ids;
    for (const VpDialogItem& item : kItems)
      if ((GetWindowLongA(Item(item.id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) ids.push_back(item.id);
    return ids;
  }

  // A key pressed and released in the dialog, as its message loop hands it to IsDialogMessage.
  void Key(UINT vk, bool shift = false) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG msg{};
    msg.hwnd = GetFocus() ? GetFocus() : dialog_;
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    msg.lParam = 1;
    IsDialogMessageA(dialog_, &msg);
    msg.message = WM_KEYUP;
    msg.lParam = static_cast<LPARAM>(0xC0000001u);
    IsDialogMessageA(dialog_, &msg);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
  }

  // A left click near the control's top left corner, in its own mouse messages.
  void Click(int id) {
    SendMessageA(Item(id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(Item(id), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }

  void Do(Action action, int id = 0) {
    switch (action) {
      case Action::kTab:
        return Key(VK_TAB);
      case Action::kShiftTab:
        return Key(VK_TAB, true);
      case Action::kNextControl:
        SendMessageA(dialog_, WM_NEXTDLGCTL, 0, FALSE);
        return;
      case Action::kPreviousControl:
        SendMessageA(dialog_, WM_NEXTDLGCTL, 1, FALSE);
        return;
      case Action::kControl:
        SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
        return;
      case Action::kClick:
        return Click(id);
      case Action::kSetFocus:
        SetFocus(Item(id));
        return;
    }
  }

  std::pair<DWORD, DWORD> Selection(int id) const {
    DWORD start = 0, end = 0;
    SendMessageA(Item(id), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  // What no move of the look may change: the owner-drawn button stays owner-drawn, and Apply
  // keeps its flags.
  void ExpectStylesKept() const {
    EXPECT_EQ(GetWindowLongA(Item(kDrawn), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(GetWindowLongA(Item(kApply), GWL_STYLE) & kApplyFlags, static_cast<LONG>(kApplyFlags));
  }

  HWND dialog_ = nullptr;
};

TEST_F(DialogDefaultButtonTest, TheTemplatesDefaultPushButtonGivesTheDefaultId) {
  EXPECT_EQ(SendMessageA(dialog_, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  EXPECT_EQ(DefaultLooks(), std::vector<int>{IDOK});
}

TEST_F(DialogDefaultButtonTest, OwnerDrawnButtonsAreNoPushButtonsToTheDialogManager) {
  EXPECT_EQ(SendMessageA(Item(kApply), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(SendMessageA(Item(IDOK), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessageA(Item(kDrawn), WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

TEST_F(DialogDefaultButtonTest, TheDefaultLookFollowsTheFocusThatTheDialogManagerMoves) {
  const struct {
    Action action;
    int id;     // the control for WM_NEXTDLGCTL by handle
    int focus;  // then: the focus
    int look;   // and the only control with the default look
  } steps[] = {
      {Action::kTab, 0, kApply, kApply},
      {Action::kTab, 0, IDOK, IDOK},
      {Action::kTab, 0, kDrawn, IDOK},  // not a push button: the default id's button
      {Action::kTab, 0, kNotes, IDOK},
      {Action::kTab, 0, IDCANCEL, IDCANCEL},
      {Action::kTab, 0, kAudit, IDOK},
      {Action::kShiftTab, 0, IDCANCEL, IDCANCEL},
      {Action::kShiftTab, 0, kNotes, IDOK},
      {Action::kShiftTab, 0, kDrawn, IDOK},
      {Action::kShiftTab, 0, IDOK, IDOK},
      {Action::kShiftTab, 0, kApply, kApply},
      {Action::kShiftTab, 0, kName, IDOK},
      {Action::kControl, IDCANCEL, IDCANCEL, IDCANCEL},
      {Action::kControl, kApply, kApply, kApply},  // from one push button straight to another
      {Action::kNextControl, 0, IDOK, IDOK},
      {Action::kPreviousControl, 0, kApply, kApply},
      {Action::kControl, kDrawn, kDrawn, IDOK},
      {Action::kPreviousControl, 0, IDOK, IDOK},
      {Action::kControl, kName, kName, IDOK},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(NameOf(step.action)) + " " + std::to_string(step.id) + ", expecting the focus on " +
                 std::to_string(step.focus));
    Do(step.action, step.id);
    EXPECT_EQ(FocusId(), step.focus);
    EXPECT_EQ(DefaultLooks(), std::vector<int>{step.look});
    ExpectStylesKept();
  }
  EXPECT_TRUE(g_clicked.empty()) << "moving the focus presses nothing";
}

TEST_F(DialogDefaultButtonTest, AClickThatGivesAPushButtonTheFocusGivesItTheDefaultLook) {
  SKIP_KNOWN_WINE_DIFFERENCE("a click gives a push button the focus but not the default look that the focus brings");
  const struct {
    int id;
    int look;
  } clicks[] = {{kApply, kApply}, {kNotes, IDOK},       {IDCANCEL, IDCANCEL},
                {kAudit, IDOK},   {IDCANCEL, IDCANCEL}, {kDrawn, IDOK}};
  for (const auto& click : clicks) {
    SCOPED_TRACE("click on " + std::to_string(click.id));
    Do(Action::kClick, click.id);
    EXPECT_EQ(FocusId(), click.id);
    EXPECT_EQ(DefaultLooks(), std::vector<int>{click.look});
    ExpectStylesKept();
  }
  EXPECT_EQ(g_clicked, (std::vector<int>{kApply, IDCANCEL, kAudit, IDCANCEL, kDrawn}));
}

TEST_F(DialogDefaultButtonTest, SetFocusFromCodeLeavesTheLookWhereItIs) {
  Do(Action::kSetFocus, kApply);
  EXPECT_EQ(FocusId(), kApply);
  EXPECT_EQ(DefaultLooks(), std::vector<int>{IDOK});
  Do(Action::kSetFocus, kNotes);
  EXPECT_EQ(DefaultLooks(), std::vector<int>{IDOK});
}

TEST_F(DialogDefaultButtonTest, DmSetDefIdMovesTheLookFromTheOldDefaultToTheNew) {
  SendMessageA(dialog_, DM_SETDEFID, kApply, 0);
  EXPECT_EQ(SendMessageA(dialog_, DM_GETDEFID, 0, 0), MAKELONG(kApply, DC_HASDEFID));
  EXPECT_EQ(DefaultLooks(), std::vector<int>{kApply});
  ExpectStylesKept();
  // The new default id is the one the look goes back to.
  Do(Action::kControl, IDCANCEL);
  EXPECT_EQ(DefaultLooks(), std::vector<int>{IDCANCEL});
  Do(Action::kControl, kNotes);
  EXPECT_EQ(DefaultLooks(), std::vector<int>{kApply});
  // While a push button has the focus and the look, the new default takes the look from it.
  Do(Action::kControl, IDCANCEL);
  SendMessageA(dialog_, DM_SETDEFID, IDOK, 0);
  EXPECT_EQ(DefaultLooks(), std::vector<int>{IDOK});
  // An owner-drawn default: no button shows the look, and the owner-drawn one keeps its type.
  SendMessageA(dialog_, DM_SETDEFID, kDrawn, 0);
  EXPECT_EQ(SendMessageA(dialog_, DM_GETDEFID, 0, 0), MAKELONG(kDrawn, DC_HASDEFID));
  EXPECT_EQ(DefaultLooks(), std::vector<int>{});
  ExpectStylesKept();
}

TEST_F(DialogDefaultButtonTest, EnterPressesTheButtonWithTheDefaultLookElseTheDefaultIds) {
  const struct {
    const char* what;
    Action action;
    int id;
    std::vector<int> pressed;
  } cases[] = {
      {"in the name box", Action::kControl, kName, {IDOK}},
      {"on Apply after Tab", Action::kTab, 0, {kApply}},
      {"on the owner-drawn button", Action::kControl, kDrawn, {IDOK}},
      {"on Cancel", Action::kControl, IDCANCEL, {IDCANCEL}},
      {"on Apply focused by SetFocus, without the look", Action::kSetFocus, kApply, {IDOK}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(kName)), TRUE);
    Do(c.action, c.id);
    g_clicked.clear();
    Key(VK_RETURN);
    EXPECT_EQ(g_clicked, c.pressed);
  }
  SCOPED_TRACE("in the name box");
  SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(kName)), TRUE);
  SendMessageA(dialog_, DM_SETDEFID, IDCANCEL, 0);
  g_clicked.clear();
  Key(VK_RETURN);
  EXPECT_EQ(g_clicked, std::vector<int>{IDCANCEL}) << "after DM_SETDEFID";
  EnableWindow(Item(IDCANCEL), FALSE);
  g_clicked.clear();
  Key(VK_RETURN);
  EXPECT_EQ(g_clicked, std::vector<int>{}) << "the default button disabled";
}

TEST_F(DialogDefaultButtonTest, AnEditThatTheDialogManagerFocusesHasItsWholeTextSelected) {
  const std::pair<DWORD, DWORD> wholeName{0, sizeof kNameText - 1}, wholeNotes{0, sizeof kNotesText - 1};
  EXPECT_EQ(Selection(kName), wholeName) << "the initial focus";
  SendMessageA(Item(kNotes), EM_SETSEL, 1, 1);
  for (int i = 0; i < 4; ++i) Do(Action::kTab);
  ASSERT_EQ(FocusId(), kNotes);
  EXPECT_EQ(Selection(kNotes), wholeNotes) << "Tab";
  SendMessageA(Item(kName), EM_SETSEL, 2, 2);
  Do(Action::kShiftTab);
  Do(Action::kControl, kName);
  EXPECT_EQ(Selection(kName), wholeName) << "WM_NEXTDLGCTL by handle";
  SendMessageA(Item(kNotes), EM_SETSEL, 3, 3);
  Do(Action::kControl, IDCANCEL);
  Do(Action::kPreviousControl);
  EXPECT_EQ(Selection(kNotes), wholeNotes) << "WM_NEXTDLGCTL to the previous control";

  // The focus by other means than the dialog manager: the selection stays as it was.
  SendMessageA(Item(kName), EM_SETSEL, 2, 2);
  Do(Action::kSetFocus, kName);
  EXPECT_EQ(Selection(kName), (std::pair<DWORD, DWORD>{2, 2})) << "SetFocus";
  Do(Action::kClick, kNotes);
  EXPECT_EQ(FocusId(), kNotes);
  const std::pair<DWORD, DWORD> clicked = Selection(kNotes);
  EXPECT_EQ(clicked.first, clicked.second) << "a click puts the caret, it selects nothing";
}

TEST(DialogInitialFocusTest, TheFirstTabStopIsAnEditWithItsTextSelected) {
  // A label first: the first tab stop is the edit after it.
  const VpDialogItem items[] = {
      {"STATIC", "Name", 1, WS_VISIBLE, 0, 4, 4, 30, 10},
      {"EDIT", kNameText, kName, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 40, 4, 90, 12},
  };
  const VpDialogTemplate t({WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 10, 10, 140, 30, "Initial", nullptr, 0, 2, items});
  HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t.Get(), nullptr, RecordingProc, 0);
  ASSERT_NE(dialog, nullptr);
  SetActiveWindow(dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName));
  DWORD start = 1, end = 0;
  SendMessageA(GetDlgItem(dialog, kName), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, sizeof kNameText - 1);
  DestroyWindow(dialog);
}

}  // namespace
