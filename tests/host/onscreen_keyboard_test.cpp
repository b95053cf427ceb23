// The on-screen keyboard against a real edit in a dialog, in virtual time: which addresses open
// it, the order of its keys, clicks that type through the edit's object without moving the focus,
// and its end with the edit.
#include "host/onscreen_keyboard.h"

#include <gtest/gtest.h>
#include <vpplatform.h>
#include <vpdialogtemplate.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/test_output.h"

namespace {

// The ids tie the template's controls to the DDX_Control calls in PasswordDialog, so both places
// must use the same ones.
constexpr WORD kEditId = 1101, kLabelId = 1104;
constexpr UINT kTemplateId = 147;
constexpr int kLimit = 12;

// The label is more than decoration: it gives the address test a live window object that is not an
// edit. Only the edit is a tab stop, so the dialog's first focus goes to it.
const VpDialogItem kItems[] = {
    {"STATIC", "Password", kLabelId, WS_VISIBLE, 0, 8, 8, 60, 10},
    {"EDIT", "", kEditId, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, 0, 8, 22, 100, 12},
};
// Used in two ways: SetUp creates the modeless dialog straight from these bytes, and registers the
// same bytes under kTemplateId for the modal one.
const VpDialogTemplate kTemplate({WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT | DS_CENTER, 0, 0, 0, 140, 50,
                                  "Unlock", "\xCB\xCE\xCC\xE5", 9, 2, kItems});

// The password box: an edit of its own class, as the plug-in's kit edit is.
class PasswordEdit : public CEdit {};

// A dialog that can run modeless through CreateIndirect or modal through DoModal. Its controls are
// bound to member objects, because the keyboard is opened by the address of an edit object, not by
// a window handle.
class PasswordDialog : public CDialog {
 public:
  explicit PasswordDialog(CWnd* pParent = nullptr) : CDialog(kTemplateId, pParent) {}

  PasswordEdit m_edit;
  CStatic m_label;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    // DDX_Control subclasses the control on the first exchange, which attaches the member object
    // to the live window. Until then the address of m_edit names an object without a window.
    DDX_Control(pDX, kLabelId, m_label);
    DDX_Control(pDX, kEditId, m_edit);
  }
  BOOL OnInitDialog() override {
    // Must come first: the base class runs the data exchange that attaches m_edit, and LimitText
    // below needs its window.
    CDialog::OnInitDialog();
    // A topmost dialog makes the z-order check mean something: the keyboard has to stand above
    // another topmost window, not just above ordinary ones.
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    m_edit.LimitText(kLimit);
    // TRUE leaves the focus to the dialog manager, which gives it to the first tab stop. SetUp
    // asserts that this is the edit.
    return TRUE;
  }
};

// The decimal text of an object's address, the form in which Open takes its edit. The conversion
// is signed and adds no prefix or padding.
std::string AddressText(const void* p) {
  char text[32];
  _ltoa(static_cast<long>(reinterpret_cast<intptr_t>(p)), text, 10);
  return text;
}

// In ascending ASCII order, digits before capitals, so that a sorted key order can be compared
// with it directly. 36 characters.
std::string Characters() {
  std::string all;
  for (char c = '0'; c <= '9'; ++c) all += c;
  for (char c = 'A'; c <= 'Z'; ++c) all += c;
  return all;
}

// The symbols layer: the printable ASCII characters that are neither letters, digits nor space.
std::string Symbols() {
  // Of the 94 characters from '!' to '~', 62 are letters or digits, which leaves 32 symbols, again
  // in ascending order for the comparison with a sorted string.
  std::string all;
  for (char c = '!'; c <= '~'; ++c)
    if (!std::isalnum(static_cast<unsigned char>(c))) all += c;
  return all;
}

// Delivers everything queued as the host's loop does, then composes the screen.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Offers the message to the target window and its parents first, as MFC's own loop does. One
    // that is taken here, such as a dialog key, must not be dispatched a second time.
    if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
    // Turns key-down messages into the WM_CHAR messages an edit types from; without it injected
    // physical keys would leave no text.
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Composed only once the queue is empty, so that pixels read afterwards include the painting
  // those messages caused.
  VpComposeScreen();
}

// Right and bottom are exclusive, and the halves round down: a key from 10 to 31 has its centre at
// 20, inside the key.
POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Left button down at the point and up at another (the same by default).
void Click(POINT down, POINT up, bool pump = true) {
  // The pointer moves before the button goes down, so the press lands at the given point. With
  // pump false all four inputs stay queued, for a caller whose messages are delivered by a modal
  // loop already running.
  VpInjectMouseMove(down.x, down.y);
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  if (pump) Pump();
  VpInjectMouseMove(up.x, up.y);
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  if (pump) Pump();
}

// Holds a live dialog and a keyboard for each test, and checks for leaks around it: SetUp notes
// the counts of live windows, GDI objects, hooks and timers, and TearDown expects the same counts
// again.
class OnScreenKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VpUseVirtualClock(1000);
    // ShowCursor moves a counter, so this call needs the matching one in TearDown.
    ShowCursor(FALSE);
    VpAddResource(GetModuleHandleA(nullptr), RT_DIALOG, MAKEINTRESOURCEA(kTemplateId), kTemplate.Get(),
                  kTemplate.Size());
    // Counted before the dialog exists, so what the dialog and its controls create has to be gone
    // at the end as well.
    windows_ = VpLiveWindowCount();
    gdi_ = VpLiveGdiObjectCount(0);
    hooks_ = VpLiveHookCount();
    timers_ = VpLiveTimerCount();
    ASSERT_TRUE(dialog_.CreateIndirect(kTemplate.Get()));
    Pump();
    ASSERT_EQ(GetFocus(), dialog_.m_edit.m_hWnd);
    // A fixed seed makes the key orders repeatable from run to run. The order test sets the same
    // number again to get its first order back.
    keyboard_.SetSeed(20240601);
  }

  void TearDown() override {
    keyboard_.Close();
    // Some tests destroy the dialog themselves, so it may already be gone.
    if (dialog_.m_hWnd) dialog_.DestroyWindow();
    Pump();
    // Drops the temporary wrappers that FromHandle made, as in the address test; Pump has no idle
    // step that would do so.
    CWnd::DeleteTempMap();
    EXPECT_EQ(VpLiveWindowCount(), windows_);
    EXPECT_EQ(VpLiveGdiObjectCount(0), gdi_);
    EXPECT_EQ(VpLiveHookCount(), hooks_);
    EXPECT_EQ(VpLiveTimerCount(), timers_);
    ShowCursor(TRUE);
    VpUseRealClock();
  }

  bool OpenOnEdit() { return keyboard_.Open(AddressText(&dialog_.m_edit).c_str()); }

  // In screen coordinates, as Click needs them. An unknown label fails the test but does not stop
  // it; the rectangle starts out empty so that the caller never reads an uninitialised one.
  RECT Key(const char* label) {
    RECT r{};
    EXPECT_TRUE(keyboard_.KeyRect(label, &r)) << label;
    return r;
  }

  // The key is looked up afresh for each press, because its place changes with every opening. Both
  // lookups are done before the button goes down.
  void Press(const char* label) { Click(Centre(Key(label)), Centre(Key(label))); }

  // The room includes the terminating null, so the default reads at most 63 characters; a test
  // that types more has to pass a larger one.
  std::string EditText(int room = 64) {
    std::string text(static_cast<size_t>(room), '\0');
    const int n = dialog_.m_edit.GetWindowText(text.data(), room);
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
  }

  // The character keys as the keyboard shows them, row by row.
  std::string Order(const std::string& characters = Characters()) {
    // The map sorts by top and then by left, which is reading order. Keys 7 at top 10, left 20, A
    // at top 10, left 50 and C at top 40, left 5 give "7AC". Two keys at one place would share an
    // entry and make the result too short.
    std::map<std::pair<LONG, LONG>, char> byPlace;
    for (char c : characters) {
      const RECT r = Key(std::string(1, c).c_str());
      byPlace[{r.top, r.left}] = c;
    }
    std::string order;
    for (const auto& [place, c] : byPlace) order += c;
    return order;
  }

  // Both are checked because a click on another top-level window normally activates it, and that
  // takes the focus from the dialog.
  void ExpectFocusUntouched() {
    EXPECT_EQ(GetFocus(), dialog_.m_edit.m_hWnd);
    EXPECT_EQ(GetActiveWindow(), dialog_.m_hWnd);
  }

  COLORREF ScreenAt(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
  }

  void SaveScreen(const char* name) {
    const std::string path = testing_support::TestOutputPath(name);
    if (VpWriteScreenPng(path.c_str())) std::printf("screen: %s\n", path.c_str());
  }

  // Declared before the keyboard, so it is destroyed after it: the edit object outlives the
  // keyboard that holds its address.
  PasswordDialog dialog_;
  host::OnScreenKeyboard keyboard_;
  LONG windows_ = 0, gdi_ = 0, hooks_ = 0, timers_ = 0;
};

TEST_F(OnScreenKeyboardTest, OpensOnlyOnTheAddressOfALiveEditObjectOfThisThread) {
  // An edit without an object of its own: FromHandle gives it a temporary wrapper only.
  HWND bare =
      CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 12, dialog_.m_hWnd, nullptr, nullptr, nullptr);
  CWnd* temporary = CWnd::FromHandle(bare);
  // An edit object whose window and object are gone again.
  auto* gone = new PasswordEdit;
  ASSERT_TRUE(gone->Create(WS_CHILD, CRect(0, 0, 40, 12), &dialog_, 2000));
  // The text is taken before the delete, while the pointer may still be used.
  const std::string goneAddress = AddressText(gone);
  delete gone;
  PasswordEdit windowless;
  const std::string edit = AddressText(&dialog_.m_edit);

  // First texts that are not a plain decimal number in range (the long one has 23 digits, more
  // than 64 bits hold), then numbers that are real addresses but of the wrong thing: other
  // windows, a temporary wrapper, a deleted edit, an edit without a window, and a point 8 bytes
  // inside the right edit.
  const std::vector<std::string> refused = {
      "",
      "garbage",
      "0",
      "-",
      "12x",
      " " + edit,
      edit + " ",
      "+" + edit,
      "99999999999999999999999",
      AddressText(&dialog_),
      AddressText(&dialog_.m_label),
      AddressText(temporary),
      goneAddress,
      AddressText(&windowless),
      AddressText(reinterpret_cast<const char*>(&dialog_.m_edit) + 8),
  };
  const LONG windows = VpLiveWindowCount();
  // Apart from the list, since a std::string cannot hold a null pointer.
  EXPECT_FALSE(keyboard_.Open(nullptr));
  for (const std::string& text : refused) {
    EXPECT_FALSE(keyboard_.Open(text.c_str())) << '"' << text << '"';
    EXPECT_FALSE(keyboard_.IsOpen());
    EXPECT_EQ(keyboard_.Window(), nullptr);
  }
  EXPECT_EQ(VpLiveWindowCount(), windows) << "nothing shown";

  ASSERT_TRUE(keyboard_.Open(edit.c_str()));
  EXPECT_TRUE(keyboard_.IsOpen());
  EXPECT_TRUE(IsWindowVisible(keyboard_.Window()));
  const HWND shown = keyboard_.Window();
  EXPECT_FALSE(keyboard_.Open(goneAddress.c_str()));
  EXPECT_EQ(keyboard_.Window(), shown) << "a refused address leaves the open keyboard as it was";
  EXPECT_TRUE(IsWindowVisible(shown));
  ExpectFocusUntouched();
  DestroyWindow(bare);
}

TEST_F(OnScreenKeyboardTest, StandsTopmostBesideTheDialogOnScreenOwnedByNoWindow) {
  const int screenCx = GetSystemMetrics(SM_CXSCREEN), screenCy = GetSystemMetrics(SM_CYSCREEN);
  CRect dialog;
  dialog_.GetWindowRect(&dialog);
  struct Case {
    const char* name;
    int x, y, cx, cy;
  };
  const Case cases[] = {
      {"centred", (screenCx - dialog.Width()) / 2, (screenCy - dialog.Height()) / 2, dialog.Width(), dialog.Height()},
      {"at the right edge", screenCx - dialog.Width(), 40, dialog.Width(), dialog.Height()},
      {"as wide as the screen", 0, 100, screenCx, 120},
      {"at the bottom, as wide as the screen", 0, screenCy - 120, screenCx, 120},
      {"partly off the screen", screenCx - 40, screenCy - 30, dialog.Width(), dialog.Height()},
  };
  // The keyboard is not closed between cases, so each opening has to place it anew for the
  // dialog's new position.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog_.SetWindowPos(nullptr, c.x, c.y, c.cx, c.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(OpenOnEdit());
    Pump();
    const HWND hKeyboard = keyboard_.Window();
    CRect own, owner;
    GetWindowRect(hKeyboard, &own);
    dialog_.GetWindowRect(&owner);
    EXPECT_GE(own.left, 0);
    EXPECT_GE(own.top, 0);
    EXPECT_LE(own.right, screenCx);
    EXPECT_LE(own.bottom, screenCy);
    // Holds for every case but the last, whose dialog starts 40 pixels from the right edge and
    // runs past it. There the keyboard only has to be on the screen itself.
    if (c.x >= 0 && c.x + c.cx <= screenCx && c.y + c.cy <= screenCy) {
      CRect overlap;
      // IntersectRect reports nothing for rectangles that merely touch, so a keyboard flush
      // against the dialog passes.
      EXPECT_FALSE(overlap.IntersectRect(&own, &owner)) << "beside the dialog, not over it";
    }
    EXPECT_EQ(GetTopWindow(nullptr), hKeyboard) << "above the topmost dialog";
    const LONG exStyle = GetWindowLongA(hKeyboard, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(exStyle & WS_EX_NOACTIVATE);
    EXPECT_EQ(GetWindow(hKeyboard, GW_OWNER), nullptr);
    // GW_OWNER gives null for a child window too, so the style has to rule that out before the
    // check above proves there is no owner.
    EXPECT_EQ(GetWindowLongA(hKeyboard, GWL_STYLE) & WS_CHILD, 0);
    ExpectFocusUntouched();
  }
}

TEST_F(OnScreenKeyboardTest, EachOpeningShowsEveryKeyOnceInANewOrder) {
  ASSERT_TRUE(OpenOnEdit());
  const std::string first = Order();
  std::string sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Characters()) << "each digit and letter once";

  CRect window;
  GetWindowRect(keyboard_.Window(), &window);
  std::vector<RECT> keys;
  for (char c : Characters()) keys.push_back(Key(std::string(1, c).c_str()));
  for (const char* command : {"Shift", "Symbols", "Space", "Backspace", "Clear", "Close"}) keys.push_back(Key(command));
  for (size_t i = 0; i < keys.size(); ++i) {
    CRect inside;
    // The intersection equals the key only if the key is not empty and lies wholly inside the
    // window.
    EXPECT_TRUE(inside.IntersectRect(&keys[i], &window) && inside == keys[i]) << "key " << i << " in the window";
    for (size_t j = i + 1; j < keys.size(); ++j) {
      CRect overlap;
      EXPECT_FALSE(overlap.IntersectRect(&keys[i], &keys[j])) << "keys " << i << " and " << j;
    }
  }
  RECT none;
  EXPECT_FALSE(keyboard_.KeyRect("Enter", &none));
  EXPECT_FALSE(keyboard_.KeyRect(nullptr, &none));

  // A set keeps equal orders once, so five entries mean that the first opening and the four below
  // all differed. The first pass opens over a keyboard still open, the later ones after a Close.
  std::set<std::string> orders{first};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(OpenOnEdit());
    orders.insert(Order());
    keyboard_.Close();
  }
  EXPECT_EQ(orders.size(), 5u) << "a new order at every opening, open or closed before";

  // Seeding starts the sequence over, so the next opening repeats the first one after SetUp.
  keyboard_.SetSeed(20240601);
  ASSERT_TRUE(OpenOnEdit());
  EXPECT_EQ(Order(), first) << "the same seed gives the same orders";

  // The symbols layer in place of the letters, each symbol once, its order new at each opening.
  Press("Symbols");
  const std::string symbols = Order(Symbols());
  std::string sortedSymbols = symbols;
  std::sort(sortedSymbols.begin(), sortedSymbols.end());
  EXPECT_EQ(sortedSymbols, Symbols());
  EXPECT_FALSE(keyboard_.KeyRect("A", &none)) << "no letters on the symbols layer";
  std::set<std::string> symbolOrders{symbols};
  for (int i = 0; i < 4; ++i) {
    // Opened while the symbols layer still shows, which is what lets the next check prove the
    // return to the letters.
    ASSERT_TRUE(OpenOnEdit());
    EXPECT_TRUE(keyboard_.KeyRect("A", &none)) << "each opening starts on the letters layer";
    Press("Symbols");
    symbolOrders.insert(Order(Symbols()));
  }
  EXPECT_EQ(symbolOrders.size(), 5u);
}

TEST_F(OnScreenKeyboardTest, TypesEveryPrintableAsciiCharacterWithShiftAsOnAUsKeyboard) {
  // The dialog's limit of 12 would stop the text long before the 95 characters typed here.
  dialog_.m_edit.LimitText(200);
  ASSERT_TRUE(OpenOnEdit());
  Pump();
  // With Shift down the digit row gives its symbols and the letters their capitals.
  const std::string digitsShifted = ")!@#$%^&*(";
  std::string expected;
  // The test's own record of the two latches. It starts right because a fresh opening shows the
  // letters layer with Shift up.
  bool shift = false, symbols = false;
  // Shift and Symbols are toggles, so the key is pressed only when the recorded state differs from
  // the wanted one.
  auto set = [&](bool& state, bool wanted, const char* key) {
    if (state != wanted) Press(key);
    state = wanted;
  };
  for (char c = ' '; c <= '~'; ++c) {
    // 'a', 'A' and '!' come from the letters layer, the last two with Shift; '-' comes from the
    // symbols layer.
    const bool letterLayer = std::isalnum(static_cast<unsigned char>(c)) || digitsShifted.find(c) != std::string::npos;
    if (c == ' ') {
      Press("Space");
    } else {
      set(symbols, !letterLayer, "Symbols");
      // Shift is left alone on the symbols layer and counted on to survive it: after '!' the test
      // switches layers for '"' and back for '#' without pressing Shift again.
      if (letterLayer)
        set(shift, std::isupper(static_cast<unsigned char>(c)) || !std::isalnum(static_cast<unsigned char>(c)),
            "Shift");
      RECT r{};
      ASSERT_TRUE(keyboard_.KeyRect(std::string(1, c).c_str(), &r)) << "'" << c << "' shown";
      Click(Centre(r), Centre(r));
    }
    expected += c;
    // Compared after each character, so a failure names the first one that went wrong.
    ASSERT_EQ(EditText(200), expected) << "after '" << c << "'";
  }
  ExpectFocusUntouched();
}

TEST_F(OnScreenKeyboardTest, PhysicalKeysReachTheEditWhileTheKeyboardIsOpen) {
  // The click on the dialog's keyboard button left the focus elsewhere in the dialog.
  SetFocus(dialog_.m_hWnd);
  ASSERT_TRUE(OpenOnEdit());
  EXPECT_EQ(GetFocus(), dialog_.m_edit.m_hWnd) << "the edit gets the focus with its keyboard";
  Press("Q");
  // The virtual-key codes of letters and digits are their ASCII capitals and digits. Without a
  // Shift key down, K types a small k.
  for (BYTE vk : {BYTE('K'), BYTE('7')}) {
    VpInjectKey(vk, 0, TRUE);
    VpInjectKey(vk, 0, FALSE);
  }
  VpInjectText("x");
  Pump();
  EXPECT_EQ(EditText(), "qk7x");
  EXPECT_TRUE(keyboard_.IsOpen());
}

TEST_F(OnScreenKeyboardTest, ClickedKeysTypeThroughTheEditWithoutTakingTheFocus) {
  ASSERT_TRUE(OpenOnEdit());
  Pump();
  struct Step {
    const char* key;
    const char* text;
  };
  // Each text is the edit's whole content after the press. Shift stays latched over B and Q until
  // it is pressed again, and "z" shows that a key is also found by its small letter.
  const Step steps[] = {
      {"A", "a"},         {"A", "aa"},     {"7", "aa7"},           {"Shift", "aa7"},      {"B", "aa7B"}, {"Q", "aa7BQ"},
      {"Shift", "aa7BQ"}, {"z", "aa7BQz"}, {"Backspace", "aa7BQ"}, {"Backspace", "aa7B"}, {"Clear", ""}, {"0", "0"},
  };
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(EditText(), step.text) << "after " << step.key;
    ExpectFocusUntouched();
  }
  EXPECT_TRUE(keyboard_.IsOpen());

  // The edit's own handling applies: its limit holds against the keyboard too.
  for (int i = 0; i < kLimit + 3; ++i) Press("5");
  EXPECT_EQ(EditText(), "0" + std::string(kLimit - 1, '5'));

  // A press that leaves its key before the release types nothing.
  dialog_.m_edit.SetWindowText("");
  Click(Centre(Key("A")), Centre(Key("B")));
  Click(Centre(Key("C")), POINT{0, 0});
  EXPECT_EQ(EditText(), "");
  ExpectFocusUntouched();
}

TEST_F(OnScreenKeyboardTest, KeysShowTheirCaseAndTheLatchedShift) {
  ASSERT_TRUE(OpenOnEdit());
  Pump();
  // Measured once and used throughout: neither latching Shift nor holding a key moves the keys.
  const RECT shift = Key("Shift"), letter = Key("M");
  // Just inside the two-pixel edge of a key: its face.
  auto face = [&](const RECT& r) { return ScreenAt(r.left + 3, r.top + 3); };
  auto edge = [&](const RECT& r) { return ScreenAt(r.left, r.top); };
  const COLORREF upFace = face(shift), upEdge = edge(shift);
  EXPECT_EQ(upFace, 0x00C8D0D4u);
  EXPECT_EQ(upEdge, 0x00FFFFFFu) << "raised";
  EXPECT_EQ(face(letter), upFace);
  const RECT window = [&] {
    RECT r;
    GetWindowRect(keyboard_.Window(), &r);
    return r;
  }();
  EXPECT_EQ(ScreenAt(window.left + 2, window.top + 2), 0x00F5F3F0u) << "the flat background between keys";

  Press("Shift");
  Pump();
  EXPECT_NE(face(shift), upFace) << "latched down";
  EXPECT_EQ(edge(shift), 0x00404040u) << "sunken";
  EXPECT_EQ(face(letter), upFace);
  RECT upper;
  EXPECT_TRUE(keyboard_.KeyRect("m", &upper) && EqualRect(&upper, &letter)) << "a letter by either case";

  // Held down, a key looks pressed; released off the key it comes up again.
  VpInjectMouseMove(Centre(letter).x, Centre(letter).y);
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  Pump();
  EXPECT_EQ(edge(letter), 0x00404040u);
  // The button is still down here, so the key must come up from the move alone, before the
  // release.
  VpInjectMouseMove(window.left + 1, window.top + 1);
  Pump();
  EXPECT_EQ(edge(letter), 0x00FFFFFFu);
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  Pump();
  if (HasFailure()) SaveScreen("onscreen_keyboard_looks.png");
}

TEST_F(OnScreenKeyboardTest, ClosesOnItsCloseKeyAndOnRequest) {
  ASSERT_TRUE(OpenOnEdit());
  Press("Close");
  EXPECT_FALSE(keyboard_.IsOpen());
  EXPECT_EQ(keyboard_.Window(), nullptr);
  RECT r;
  EXPECT_FALSE(keyboard_.KeyRect("A", &r));
  ExpectFocusUntouched();

  ASSERT_TRUE(OpenOnEdit());
  const RECT a = Key("A");
  keyboard_.Close();
  EXPECT_FALSE(keyboard_.IsOpen());
  // A second Close on a closed keyboard has to do nothing.
  keyboard_.Close();
  Click(Centre(a), Centre(a));
  EXPECT_EQ(EditText(), "") << "no key is left on the screen";
  // windows_ was counted before the dialog was created, hence the three on top of it.
  EXPECT_EQ(VpLiveWindowCount(), windows_ + 3) << "the dialog, its label and its edit";
}

TEST_F(OnScreenKeyboardTest, ClosesWhenTheEditGoesAndTouchesItNoMore) {
  // The edit's window destroyed with its dialog: the keyboard goes at once.
  ASSERT_TRUE(OpenOnEdit());
  dialog_.DestroyWindow();
  // No Pump in between: the keyboard has to close during the destruction, not on a later message.
  EXPECT_FALSE(keyboard_.IsOpen());
  EXPECT_EQ(VpLiveHookCount(), hooks_);

  // The object let go of its window: the next key finds no edit, closes, and types nothing.
  ASSERT_TRUE(dialog_.CreateIndirect(kTemplate.Get()));
  Pump();
  ASSERT_TRUE(OpenOnEdit());
  // Detaches m_edit but leaves the edit's window alive, so its text can only be read through the
  // handle from here on.
  const HWND hEdit = dialog_.m_edit.UnsubclassWindow();
  Press("A");
  EXPECT_FALSE(keyboard_.IsOpen());
  char text[8] = {};
  GetWindowTextA(hEdit, text, sizeof text);
  EXPECT_STREQ(text, "");

  // An edit object deleted while the keyboard types into it.
  auto* edit = new PasswordEdit;
  ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 14), &dialog_, 2001));
  ASSERT_TRUE(keyboard_.Open(AddressText(edit).c_str()));
  Press("B");
  char typed[8] = {};
  edit->GetWindowText(typed, sizeof typed);
  EXPECT_STREQ(typed, "b");
  delete edit;
  EXPECT_FALSE(keyboard_.IsOpen());
}

TEST_F(OnScreenKeyboardTest, TypesWhileTheDialogRunsModally) {
  // Replaced by the modal dialog below; TearDown copes with its absence.
  dialog_.DestroyWindow();
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr));

  PasswordDialog modal(&owner);
  std::vector<std::function<void()>> steps;
  std::string typed;
  BOOL ownerEnabled = TRUE;
  bool focusKept = true;
  auto press = [&](const char* label) {
    // The label is captured by value because the parameter is gone once press returns, long before
    // the step runs.
    return [&, label] {
      RECT r{};
      ASSERT_TRUE(keyboard_.KeyRect(label, &r));
      // No pumping here: DoModal's own loop has to deliver the click, as it would in the host.
      Click(Centre(r), Centre(r), false);
    };
  };
  steps = {
      [&] { ASSERT_TRUE(keyboard_.Open(AddressText(&modal.m_edit).c_str())); },
      press("P"),
      press("Shift"),
      press("W"),
      press("$"),  // Shift and 4
      [&] {
        // Read inside the step, before EndDialog, because the edit's window no longer exists once
        // DoModal returns.
        char text[16] = {};
        modal.m_edit.GetWindowText(text, sizeof text);
        typed = text;
        ownerEnabled = owner.IsWindowEnabled();
        focusKept = GetFocus() == modal.m_edit.m_hWnd;
        modal.EndDialog(IDOK);
      },
  };
  struct Driver {
    static BOOL CALLBACK Next(void* context) {
      auto* steps = static_cast<std::vector<std::function<void()>>*>(context);
      if (steps->empty()) return FALSE;
      // Copied out before the erase, which destroys the stored function.
      const std::function<void()> step = steps->front();
      steps->erase(steps->begin());
      step();
      return TRUE;
    }
  };
  VpSetIdleDriver(&Driver::Next, &steps);
  EXPECT_EQ(modal.DoModal(), IDOK);
  // The steps are a local variable, so the driver must not keep the pointer to them past this
  // test.
  VpSetIdleDriver(nullptr, nullptr);
  EXPECT_EQ(typed, "pW$");
  EXPECT_FALSE(ownerEnabled) << "the host's window is disabled while the dialog runs";
  EXPECT_TRUE(focusKept);
  EXPECT_FALSE(keyboard_.IsOpen()) << "gone with the dialog";
  owner.DestroyWindow();
}

TEST_F(OnScreenKeyboardTest, OpenAndCloseCyclesLeaveNothingBehind) {
  // Counted with the dialog open, so only what the keyboard adds can make a difference.
  const LONG windows = VpLiveWindowCount(), gdi = VpLiveGdiObjectCount(0), hooks = VpLiveHookCount();
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(OpenOnEdit());
    Pump();
    Press("1");
    // Odd passes close by the keyboard's own key, even ones by the call, so both ways are checked
    // for leftovers.
    if (i % 2) {
      Press("Close");
    } else {
      keyboard_.Close();
    }
    Pump();
    EXPECT_EQ(VpLiveWindowCount(), windows);
    EXPECT_EQ(VpLiveGdiObjectCount(0), gdi);
    EXPECT_EQ(VpLiveHookCount(), hooks);
  }
  // The edit is never cleared, so one character from each of the five openings has to be there.
  EXPECT_EQ(EditText(), "11111");
}

}  // namespace
