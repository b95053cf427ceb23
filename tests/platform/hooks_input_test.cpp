// Thread hooks (WH_KEYBOARD, WH_MOUSE) on injected input, the input messages themselves, the
// keyboard state and TranslateMessage with the US layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform_test_support.h"

namespace {

// Injects keys and mouse events, retrieves them with PeekMessageA or GetMessageA, and checks the
// messages, the hook calls made on the way and the key state. Injection changes the asynchronous
// key state and the cursor position at once, while hooks run only when the thread looks at its
// queue and GetKeyState moves only when a message is removed. The hook procedures log to g_calls
// and take their behaviour from g_results and g_passOn, which the Hooks fixture resets before each
// test. The last part feeds retrieved keys to TranslateMessage and collects the WM_CHAR messages
// that come back through the same queue.
std::vector<MSG> TakeAll() {
  std::vector<MSG> messages;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) messages.push_back(msg);
  return messages;
}

// What a hook procedure was called with; for WH_MOUSE the point of the MOUSEHOOKSTRUCT.
struct HookCall {
  // 'A', 'B' or 'C' for slot 0, 1 or 2, so that a sequence of calls reads as a string.
  char hook;
  int code;
  WPARAM wParam;
  LPARAM lParam;
  POINT pt;
};
// A hook procedure gets no user pointer, so its log and its settings have to be globals.
std::vector<HookCall> g_calls;
// A non-null entry is a hook that TearDown will remove; a test that unhooks one itself must set
// the entry back to null.
HHOOK g_hooks[3];
// A nonzero entry replaces whatever the rest of the chain returned.
LRESULT g_results[3];
// False makes the procedure end the chain without calling CallNextHookEx.
bool g_passOn[3];

// The template parameter gives every slot a function of its own, which is how a procedure knows
// its index. N must be 0 to 2, the bounds of the global arrays. The call is logged before it is
// passed on, so g_calls lists the newest hook first, and the older hook's result is returned
// unless this slot has a nonzero one.
template <int N>
LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
  g_calls.push_back({static_cast<char>('A' + N), code, wParam, lParam, POINT{}});
  LRESULT next = g_passOn[N] ? CallNextHookEx(g_hooks[N], code, wParam, lParam) : 0;
  return g_results[N] ? g_results[N] : next;
}

template <int N>
LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
  // The point is copied during the call, and {-1, -1} marks a call that came without a structure.
  g_calls.push_back({static_cast<char>('A' + N), code, wParam, lParam, info ? info->pt : POINT{-1, -1}});
  LRESULT next = g_passOn[N] ? CallNextHookEx(g_hooks[N], code, wParam, lParam) : 0;
  return g_results[N] ? g_results[N] : next;
}

// Owns the hooks in g_hooks for one test and checks that none outlives it.
class Hooks : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    for (int i = 0; i < 3; ++i) {
      g_hooks[i] = nullptr;
      g_results[i] = 0;
      // Hooks pass on by default, so a chain runs to its end unless a test breaks it.
      g_passOn[i] = true;
    }
  }
  void TearDown() override {
    for (HHOOK& h : g_hooks) {
      if (h) {
        EXPECT_TRUE(UnhookWindowsHookEx(h));
      }
    }
    // Counts hooks of the platform, not slots, so a hook installed outside g_hooks and forgotten
    // is noticed too.
    EXPECT_EQ(VpLiveHookCount(), 0);
  }
  // Installs a hook for the current thread only, which needs no module handle. The assertion
  // leaves just this function, so the calling test carries on after a failure.
  void Install(int n, int type, HOOKPROC proc) {
    g_hooks[n] = SetWindowsHookExA(type, proc, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hooks[n], nullptr);
  }
};

// Keeps the low 32 bits as an unsigned value, so shifting bit 31 down brings in zeros and not
// copies of the sign. For example, releasing 'A' with scan code 0x1E gives 0xC01E0001: repeat
// count 1, scan code 0x1E, was down, release.
DWORD Flags(LPARAM lParam) { return static_cast<DWORD>(lParam); }
DWORD ScanCode(LPARAM lParam) { return (Flags(lParam) >> 16) & 0xFF; }
bool WasDown(LPARAM lParam) { return (Flags(lParam) >> 30) & 1; }
bool IsRelease(LPARAM lParam) { return (Flags(lParam) >> 31) & 1; }
bool AltContext(LPARAM lParam) { return (Flags(lParam) >> 29) & 1; }

TEST_F(Hooks, KeyboardHookSeesRetrievedKeysWithTheirKeystrokeFlags) {
  Install(0, WH_KEYBOARD, KeyboardHook<0>);
  VpInjectKey('A', 0x1E, TRUE);
  VpInjectKey('A', 0x1E, TRUE);  // auto-repeat
  VpInjectKey('A', 0x1E, FALSE);
  EXPECT_TRUE(g_calls.empty());  // hooks run when the thread retrieves input, not on injection

  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].code, HC_NOREMOVE);
  // Both GetMessageA and PeekMessageA with PM_REMOVE are used, since either must run the hook with
  // HC_ACTION. GetMessageA waits on an empty queue, so the removing calls must not outnumber the
  // three injected keys.
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYUP));
  // Three keys give four calls because the first was looked at once before it was taken.
  ASSERT_EQ(g_calls.size(), 4u);

  struct Expected {
    int code;
    bool wasDown;
    bool release;
  };
  // The first press appears in two rows, and looking at it does not make it count as down. The
  // auto-repeat and the release then both report the key as already down.
  const Expected expected[] = {
      {HC_NOREMOVE, false, false}, {HC_ACTION, false, false}, {HC_ACTION, true, false}, {HC_ACTION, true, true}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g_calls[i].code, expected[i].code);
    EXPECT_EQ(g_calls[i].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(Flags(g_calls[i].lParam) & 0xFFFF, 1u);  // repeat count
    EXPECT_EQ(ScanCode(g_calls[i].lParam), 0x1Eu);
    EXPECT_EQ(WasDown(g_calls[i].lParam), expected[i].wasDown);
    EXPECT_EQ(IsRelease(g_calls[i].lParam), expected[i].release);
  }
  EXPECT_EQ(g_calls[3].lParam, msg.lParam);  // the hook sees what the message carries
}

TEST_F(Hooks, MouseHookGetsTheMessageAndTheCursorPoint) {
  Install(0, WH_MOUSE, MouseHook<0>);
  VpInjectMouseMove(30, 40);
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  VpInjectMouseMove(31, 45);
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  MSG msg;
  // This look at the first move adds one call at the front of g_calls, which is why the loop below
  // compares message i with call i + 1.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  const std::vector<MSG> messages = TakeAll();
  ASSERT_EQ(messages.size(), 4u);
  ASSERT_EQ(g_calls.size(), 5u);
  EXPECT_EQ(g_calls[0].code, HC_NOREMOVE);
  EXPECT_EQ(g_calls[0].wParam, static_cast<WPARAM>(WM_MOUSEMOVE));
  const UINT expected[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP};
  // Buttons are injected without a position and take that of the last move, so the press is at
  // (30, 40) and the release at (31, 45).
  const POINT points[] = {{30, 40}, {30, 40}, {31, 45}, {31, 45}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const HookCall& call = g_calls[i + 1];
    EXPECT_EQ(call.code, HC_ACTION);
    EXPECT_EQ(call.wParam, static_cast<WPARAM>(expected[i]));
    EXPECT_EQ(call.pt.x, points[i].x);
    EXPECT_EQ(call.pt.y, points[i].y);
    EXPECT_EQ(messages[i].message, expected[i]);
  }
}

TEST_F(Hooks, ANonzeroResultDiscardsTheInput) {
  Install(0, WH_KEYBOARD, KeyboardHook<0>);
  Install(1, WH_MOUSE, MouseHook<1>);
  g_results[0] = 1;
  g_results[1] = 1;
  VpInjectKey('X', 0x2D, TRUE);
  VpInjectMouseButton(VK_RBUTTON, TRUE);
  MSG msg;
  // One call works through both events: a discarded key does not end the search, so the mouse hook
  // is reached as well and two calls are logged.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(g_calls.size(), 2u);
  // Only the keyboard hook lets input through from here on; the mouse hook would still discard.
  g_results[0] = 0;
  VpInjectKey('Y', 0x15, TRUE);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('Y'));
  VpInjectKey('Y', 0x15, FALSE);
  // The press of X never reached the queue's reader, but the key was injected as down and is
  // released like Y.
  VpInjectKey('X', 0x2D, FALSE);
  TakeAll();
}

TEST_F(Hooks, NewestHookRunsFirstAndCallNextHookExReachesTheOlder) {
  Install(0, WH_KEYBOARD, KeyboardHook<0>);
  Install(1, WH_KEYBOARD, KeyboardHook<1>);
  g_results[0] = 0;
  VpInjectKey('B', 0x30, TRUE);
  std::vector<MSG> got = TakeAll();
  ASSERT_EQ(got.size(), 1u);
  // Returns the slots in the order they ran and empties the log, so each step below starts from
  // nothing.
  auto order = [] {
    std::string s;
    for (const HookCall& c : g_calls) s += c.hook;
    g_calls.clear();
    return s;
  };
  EXPECT_EQ(order(), "BA");

  // The older hook's result comes back through CallNextHookEx: it discards the message.
  g_results[0] = 1;
  VpInjectKey('B', 0x30, FALSE);
  EXPECT_TRUE(TakeAll().empty());
  EXPECT_EQ(order(), "BA");

  // A hook that does not pass on keeps the older ones from running.
  g_results[0] = 0;
  Install(2, WH_KEYBOARD, KeyboardHook<2>);
  g_passOn[2] = false;
  VpInjectKey('C', 0x2E, TRUE);
  // The third hook returns 0 itself, so the message is delivered although the older hooks never
  // saw it.
  EXPECT_EQ(TakeAll().size(), 1u);
  EXPECT_EQ(order(), "C");

  // Once removed, a hook is no longer called.
  ASSERT_TRUE(UnhookWindowsHookEx(g_hooks[2]));
  // Without this TearDown would unhook the same handle again, and that call fails.
  g_hooks[2] = nullptr;
  VpInjectKey('C', 0x2E, FALSE);
  EXPECT_EQ(TakeAll().size(), 1u);
  EXPECT_EQ(order(), "BA");
}

TEST_F(Hooks, BadTypesProcsAndHandlesFail) {
  struct Case {
    int type;
    HOOKPROC proc;
    DWORD error;
  };
  const Case cases[] = {
      {99, KeyboardHook<0>, ERROR_INVALID_HOOK_FILTER},
      {-2, KeyboardHook<0>, ERROR_INVALID_HOOK_FILTER},
      {WH_KEYBOARD, nullptr, ERROR_INVALID_FILTER_PROC},
      {WH_MOUSE, nullptr, ERROR_INVALID_FILTER_PROC},
  };
  for (const Case& c : cases) {
    // Clearing the error first ensures that the code read afterwards was set by this call.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(SetWindowsHookExA(c.type, c.proc, nullptr, GetCurrentThreadId()), nullptr) << c.type;
    EXPECT_EQ(GetLastError(), c.error) << c.type;
  }
  EXPECT_EQ(VpLiveHookCount(), 0);

  // Kept in a local and not in g_hooks, because the test removes it itself and then reuses the
  // dead handle.
  HHOOK hook = SetWindowsHookExA(WH_KEYBOARD, KeyboardHook<0>, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(VpLiveHookCount(), 1);
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  // A handle already removed, a null one and one that was never issued must all fail alike.
  for (HHOOK bad : {hook, HHOOK{nullptr}, reinterpret_cast<HHOOK>(0x1234)}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(UnhookWindowsHookEx(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
  }
  // Outside a running chain there is no next hook.
  EXPECT_EQ(CallNextHookEx(nullptr, HC_ACTION, 'A', 0), 0);
  // The key still arrives, but no hook is left to log it.
  VpInjectKey('A', 0x1E, TRUE);
  EXPECT_EQ(TakeAll().size(), 1u);
  EXPECT_TRUE(g_calls.empty());
}

// ---------------------------------------------------------------------------------------------
// Input messages and keyboard state

TEST(Input, KeysBecomeKeyDownAndKeyUpSystemKeysWithAlt) {
  VpInjectKey('G', 0x22, TRUE);
  VpInjectKey('G', 0x22, FALSE);
  VpInjectKey(VK_MENU, 0x38, TRUE);
  VpInjectKey('F', 0x21, TRUE);
  VpInjectKey('F', 0x21, FALSE);
  VpInjectKey(VK_MENU, 0x38, FALSE);
  VpInjectKey(VK_LSHIFT, 0x2A, TRUE);
  VpInjectKey(VK_LSHIFT, 0x2A, FALSE);
  const std::vector<MSG> got = TakeAll();
  ASSERT_EQ(got.size(), 8u);
  struct Expected {
    UINT message;
    WPARAM vk;
    bool alt;
  };
  // Alt's own press already counts as a system key with the context bit set. A message of 0 marks
  // the row whose kind is left open and is checked after the loop.
  const Expected expected[] = {
      {WM_KEYDOWN, 'G', false},      {WM_KEYUP, 'G', false},      {WM_SYSKEYDOWN, VK_MENU, true},
      {WM_SYSKEYDOWN, 'F', true},    {WM_SYSKEYUP, 'F', true},    {0, VK_MENU, false},
      {WM_KEYDOWN, VK_SHIFT, false}, {WM_KEYUP, VK_SHIFT, false},  // left and right keys come as the generic one
  };
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    // The thread has no window to receive the keys, so the messages carry a null handle.
    EXPECT_EQ(got[i].hwnd, nullptr);
    EXPECT_EQ(got[i].wParam, expected[i].vk);
    if (expected[i].message == 0) continue;  // releasing Alt itself: either kind of key up
    EXPECT_EQ(got[i].message, expected[i].message);
    EXPECT_EQ(AltContext(got[i].lParam), expected[i].alt);
  }
  EXPECT_TRUE(got[5].message == WM_KEYUP || got[5].message == WM_SYSKEYUP);
}

TEST(Input, MouseMessagesCarryTheButtonAndModifierFlagsAndThePoint) {
  VpInjectKey(VK_SHIFT, 0x2A, TRUE);
  VpInjectMouseMove(100, 200);
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  VpInjectMouseButton(VK_RBUTTON, TRUE);
  VpInjectMouseButton(VK_RBUTTON, FALSE);
  VpInjectKey(VK_SHIFT, 0x2A, FALSE);
  VpInjectKey(VK_CONTROL, 0x1D, TRUE);
  VpInjectMouseButton(VK_MBUTTON, TRUE);
  VpInjectMouseMove(101, 201);
  VpInjectMouseButton(VK_MBUTTON, FALSE);
  VpInjectKey(VK_CONTROL, 0x1D, FALSE);
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  std::vector<MSG> mouse;
  // The Shift and Control presses produce messages of their own, which the range check drops.
  for (const MSG& m : TakeAll())
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) mouse.push_back(m);
  struct Expected {
    UINT message;
    WPARAM flags;
    POINT pt;
  };
  // The flags describe the state just after each event: a button's press includes its own flag,
  // its release does not. They belong to the moment of injection, since Shift and Control are
  // already up when the messages are read and still show in the rows injected while they were
  // held.
  const Expected expected[] = {
      {WM_MOUSEMOVE, MK_SHIFT, {100, 200}},
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, {100, 200}},
      {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT, {100, 200}},
      {WM_RBUTTONUP, MK_LBUTTON | MK_SHIFT, {100, 200}},
      {WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON | MK_CONTROL, {100, 200}},
      {WM_MOUSEMOVE, MK_LBUTTON | MK_MBUTTON | MK_CONTROL, {101, 201}},
      {WM_MBUTTONUP, MK_LBUTTON | MK_CONTROL, {101, 201}},
      {WM_LBUTTONUP, 0, {101, 201}},
  };
  ASSERT_EQ(mouse.size(), std::size(expected));
  for (size_t i = 0; i < mouse.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mouse[i].message, expected[i].message);
    EXPECT_EQ(mouse[i].wParam, expected[i].flags);
    EXPECT_EQ(mouse[i].pt.x, expected[i].pt.x);
    EXPECT_EQ(mouse[i].pt.y, expected[i].pt.y);
  }
}

// The high bit of the 16-bit state means the key is down; the low bit is the toggle and is masked
// out.
bool Down(SHORT state) { return (state & 0x8000) != 0; }

TEST(Input, GetKeyStateFollowsRetrievedInputAsyncStateFollowsInjection) {
  POINT pt{};
  VpInjectMouseMove(12, 34);
  ASSERT_TRUE(GetCursorPos(&pt));
  EXPECT_EQ(pt.x, 12);
  EXPECT_EQ(pt.y, 34);

  VpInjectKey(VK_LSHIFT, 0x2A, TRUE);
  // Injecting the left key marks both the left and the generic Shift as down.
  EXPECT_TRUE(Down(GetAsyncKeyState(VK_SHIFT)));
  EXPECT_TRUE(Down(GetAsyncKeyState(VK_LSHIFT)));
  EXPECT_FALSE(Down(GetKeyState(VK_SHIFT)));
  MSG msg;
  // The key range skips the mouse move injected above, which stays queued until TakeAll.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  EXPECT_FALSE(Down(GetKeyState(VK_SHIFT)));  // looked at, not retrieved
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_TRUE(Down(GetKeyState(VK_SHIFT)));
  EXPECT_TRUE(Down(GetKeyState(VK_LSHIFT)));

  VpInjectKey(VK_LSHIFT, 0x2A, FALSE);
  EXPECT_FALSE(Down(GetAsyncKeyState(VK_SHIFT)));
  // The release is injected but not yet retrieved, so the two states disagree until the next
  // removing call.
  EXPECT_TRUE(Down(GetKeyState(VK_SHIFT)));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_FALSE(Down(GetKeyState(VK_SHIFT)));
  TakeAll();

  // Caps Lock: the low bit toggles on each press.
  for (SHORT toggled : {1, 0, 1}) {
    VpInjectKey(VK_CAPITAL, 0x3A, TRUE);
    // The release leaves the toggle alone, so each pass through the loop flips it exactly once.
    VpInjectKey(VK_CAPITAL, 0x3A, FALSE);
    TakeAll();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, toggled);
    EXPECT_FALSE(Down(GetKeyState(VK_CAPITAL)));
  }
  // Mouse buttons are keys too.
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  EXPECT_TRUE(Down(GetAsyncKeyState(VK_LBUTTON)));
  EXPECT_FALSE(Down(GetKeyState(VK_LBUTTON)));
  TakeAll();
  EXPECT_TRUE(Down(GetKeyState(VK_LBUTTON)));
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  TakeAll();
}

// ---------------------------------------------------------------------------------------------
// TranslateMessage

struct Typing {
  // Also becomes the suffix of the test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  // Keys in order; a key named in `held` is pressed before the others and released after them.
  std::vector<BYTE> held;
  std::vector<BYTE> keys;
  // The WM_CHAR bytes expected, in order; empty when the keys produce no character.
  std::string chars;
};

// Test names carry the case's name, not its bytes.
void PrintTo(const Typing& c, std::ostream* os) { *os << c.name; }

// Caps Lock changes letters but not digits, and Shift cancels it, so 'A' with both gives "a".
// Control turns a letter into its place in the alphabet: 'A' gives 1, 'C' 3 and 'Z' 26, or 0x1A.
const Typing kTyping[] = {
    {"Letters", {}, {'A', 'Z'}, "az"},
    {"ShiftLetter", {VK_SHIFT}, {'A'}, "A"},
    {"LeftShiftLetter", {VK_LSHIFT}, {'Q'}, "Q"},
    {"CapsLock", {}, {VK_CAPITAL, 'A', 'B'}, "AB"},
    {"CapsLockWithShift", {VK_SHIFT}, {VK_CAPITAL, 'A'}, "a"},
    {"CapsLockTwice", {}, {VK_CAPITAL, VK_CAPITAL, 'A'}, "a"},
    {"Digits", {}, {'1', '0', '9'}, "109"},
    {"ShiftDigits", {VK_SHIFT}, {'1', '2', '9', '0'}, "!@()"},
    {"CapsLockLeavesDigits", {}, {VK_CAPITAL, '1'}, "1"},
    {"Return", {}, {VK_RETURN}, "\r"},
    {"SpaceTabBackspace", {}, {VK_SPACE, VK_TAB, VK_BACK}, " \t\b"},
    {"CtrlLetters", {VK_CONTROL}, {'A', 'C', 'Z'}, "\x01\x03\x1A"},
    {"Punctuation", {}, {VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_MINUS}, ",.-"},
    {"ShiftPunctuation", {VK_SHIFT}, {VK_OEM_1, VK_OEM_2}, ":?"},
    {"KeysWithoutCharacters", {}, {VK_LEFT, VK_F1, VK_SHIFT}, ""},
};

class TranslateUs : public ::testing::TestWithParam<Typing> {};

TEST_P(TranslateUs, KeyDownsBecomeWmCharInTheUsLayout) {
  const Typing& t = GetParam();
  // Everything is injected before anything is read, so the held keys are physically up again when
  // translation starts. The expected characters appear only if TranslateMessage follows the state
  // of the retrieved input. The scan codes are 0, so the virtual key alone must decide the
  // character.
  for (BYTE vk : t.held) VpInjectKey(vk, 0, TRUE);
  for (BYTE vk : t.keys) {
    VpInjectKey(vk, 0, TRUE);
    VpInjectKey(vk, 0, FALSE);
  }
  for (BYTE vk : t.held) VpInjectKey(vk, 0, FALSE);
  std::string chars;
  MSG msg;
  // TranslateMessage queues its WM_CHAR for this same loop, so the loop ends only after the last
  // character has been read too.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_CHAR) chars += static_cast<char>(msg.wParam);
    // Nonzero for every key message, translated or not; zero for what is not a key message.
    const bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN ||
                            msg.message == WM_SYSKEYUP;
    EXPECT_EQ(TranslateMessage(&msg) != FALSE, keyMessage) << msg.message;
  }
  EXPECT_EQ(chars, t.chars);
}

// The lambda names each case after its entry, for example ShiftLetter, instead of a running
// number.
INSTANTIATE_TEST_SUITE_P(Table, TranslateUs, ::testing::ValuesIn(kTyping),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
