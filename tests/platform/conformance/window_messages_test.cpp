// Documented window-manager behaviour, through <windows.h> alone, so that the same source runs on
// our platform and on Windows: the style CREATESTRUCT carries, what EnableWindow(FALSE) sends, and
// where the keyboard focus goes when its window is hidden or destroyed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr char kClass[] = "ConformanceRecorder";

// The messages a test watches, logged as "name MESSAGE" in the order they arrive.
struct Recorder {
  // Messages not in this list are handled but not logged; an empty list logs nothing.
  std::vector<UINT> watched;
  std::vector<std::string> log;
  std::vector<LONG> createStyles;  // CREATESTRUCT::style of WM_NCCREATE, then of WM_CREATE
} g_recorder;

// Names the messages the tests expect in the log. Any other appears as its decimal number, so a
// test that watches a new message needs a case here to compare by name.
std::string MessageName(UINT msg) {
  switch (msg) {
    case WM_CANCELMODE:
      return "WM_CANCELMODE";
    case WM_ENABLE:
      return "WM_ENABLE";
    case WM_CAPTURECHANGED:
      return "WM_CAPTURECHANGED";
    case WM_SETFOCUS:
      return "WM_SETFOCUS";
    case WM_KILLFOCUS:
      return "WM_KILLFOCUS";
    case WM_DESTROY:
      return "WM_DESTROY";
    default:
      return std::to_string(msg);
  }
}

// The window's title serves as its name in the log, cut to 31 characters. Windows that a test
// wants to tell apart need different titles.
std::string NameOf(HWND hwnd) {
  char text[32] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// Records first and then lets DefWindowProcA act, because the default handling can send further
// messages. For WM_CANCELMODE it releases the capture, and WM_CAPTURECHANGED arrives before it
// returns; logging afterwards would reverse the two.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // For these two messages lParam points to the CREATESTRUCTA; for others it means something else
  // and must not be read this way.
  if (msg == WM_NCCREATE || msg == WM_CREATE)
    g_recorder.createStyles.push_back(reinterpret_cast<const CREATESTRUCTA*>(lParam)->style);
  for (UINT watched : g_recorder.watched)
    if (watched == msg) g_recorder.log.push_back(NameOf(hwnd) + " " + MessageName(msg));
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class WindowMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder is global because the window procedure has no access to the fixture, so what an
    // earlier test left in it must be cleared here.
    g_recorder = Recorder{};
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
  }

  void TearDown() override {
    // Goes backwards so that children go before the parents they were created under. IsWindow
    // skips handles whose windows the test has already destroyed. All of them must be gone before
    // UnregisterClassA, which fails while a window of the class exists.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
    EXPECT_TRUE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
  }

  // Creates a window of the recording class and keeps its handle for TearDown. A failed creation
  // is reported but still returns null, which TearDown passes over.
  HWND Create(const char* name, DWORD style, HWND parent = nullptr) {
    HWND hwnd =
        CreateWindowExA(0, kClass, name, style, 10, 10, 200, 150, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(hwnd, nullptr) << name;
    windows_.push_back(hwnd);
    return hwnd;
  }

  // A visible, active top-level window with a visible child that has the focus.
  void MakeFocusedChild(HWND& top, HWND& child) {
    top = Create("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    child = Create("child", WS_CHILD | WS_VISIBLE, top);
    SetForegroundWindow(top);
    SetActiveWindow(top);
    // Comes after the activation, since activating a window can move the focus to that window
    // itself. The ASSERT below leaves only this helper when it fails.
    SetFocus(child);
    ASSERT_EQ(GetFocus(), child);
  }

  // Sets what is logged from now on and drops what was logged so far. Call it right before the
  // action under test, so that messages from creating and activating windows stay out of the
  // comparison.
  void Watch(std::vector<UINT> messages) {
    g_recorder.watched = std::move(messages);
    g_recorder.log.clear();
  }

  std::vector<HWND> windows_;
};

TEST_F(WindowMessagesTest, CreateStructCarriesTheStyleCreateWindowWasGiven) {
  // The style must arrive exactly as passed. WS_OVERLAPPED is 0, so any bit added before the
  // messages are sent would show.
  const DWORD styles[] = {
      WS_OVERLAPPEDWINDOW | WS_VISIBLE,
      WS_OVERLAPPED,
      WS_POPUP | WS_VISIBLE | WS_BORDER,
      WS_POPUP,
  };
  for (DWORD style : styles) {
    // The creation before this one has left its two entries; without them the size check below
    // counts this window's messages only.
    g_recorder.createStyles.clear();
    Create("top", style);
    ASSERT_EQ(g_recorder.createStyles.size(), 2u) << std::hex << style;
    // The structure holds the style as a signed LONG, and WS_POPUP sets its top bit. The cast
    // makes the comparison unsigned.
    EXPECT_EQ(static_cast<DWORD>(g_recorder.createStyles[0]), style) << "WM_NCCREATE " << std::hex << style;
    EXPECT_EQ(static_cast<DWORD>(g_recorder.createStyles[1]), style) << "WM_CREATE " << std::hex << style;
  }
  HWND parent = Create("parent", WS_OVERLAPPEDWINDOW);
  const DWORD childStyles[] = {WS_CHILD | WS_VISIBLE, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, WS_CHILD};
  for (DWORD style : childStyles) {
    g_recorder.createStyles.clear();
    Create("child", style, parent);
    ASSERT_EQ(g_recorder.createStyles.size(), 2u) << std::hex << style;
    EXPECT_EQ(static_cast<DWORD>(g_recorder.createStyles[0]), style) << "WM_NCCREATE " << std::hex << style;
    EXPECT_EQ(static_cast<DWORD>(g_recorder.createStyles[1]), style) << "WM_CREATE " << std::hex << style;
  }
}

TEST_F(WindowMessagesTest, DisablingSendsCancelModeThenEnable) {
  HWND top = Create("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Watch({WM_CANCELMODE, WM_ENABLE});
  // EnableWindow returns whether the window was disabled before the call, not whether the call
  // succeeded.
  EXPECT_FALSE(EnableWindow(top, FALSE));  // it was enabled
  EXPECT_EQ(g_recorder.log, (std::vector<std::string>{"top WM_CANCELMODE", "top WM_ENABLE"}));
  // Starts the log again, so that the next comparison shows enabling alone, which sends no
  // WM_CANCELMODE.
  Watch({WM_CANCELMODE, WM_ENABLE});
  EXPECT_TRUE(EnableWindow(top, TRUE));  // it was disabled
  EXPECT_EQ(g_recorder.log, (std::vector<std::string>{"top WM_ENABLE"}));
}

TEST_F(WindowMessagesTest, CancelModeOfDisablingReleasesTheCapture) {
  HWND top = Create("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetCapture(top);
  ASSERT_EQ(GetCapture(), top);
  // Set after SetCapture, so the one WM_CAPTURECHANGED expected below is that of losing the
  // capture, and it falls between the other two messages.
  Watch({WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE});
  EnableWindow(top, FALSE);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(g_recorder.log, (std::vector<std::string>{"top WM_CANCELMODE", "top WM_CAPTURECHANGED", "top WM_ENABLE"}));
}

TEST_F(WindowMessagesTest, HidingTheFocusWindowMovesTheFocusToItsParent) {
  HWND top, child;
  MakeFocusedChild(top, child);
  Watch({WM_KILLFOCUS, WM_SETFOCUS});
  // The child is hidden but still exists, so the focus has to leave it by way of both messages,
  // the loser's first.
  ShowWindow(child, SW_HIDE);
  EXPECT_EQ(GetFocus(), top);
  EXPECT_EQ(g_recorder.log, (std::vector<std::string>{"child WM_KILLFOCUS", "top WM_SETFOCUS"}));
}

TEST_F(WindowMessagesTest, DestroyingTheFocusWindowKillsItsFocusFirstAndLeavesItOnTheParent) {
  HWND top, child;
  MakeFocusedChild(top, child);
  // WM_SETFOCUS is not watched here, so the parent's gain of the focus is checked through GetFocus
  // and does not appear in the log.
  Watch({WM_KILLFOCUS, WM_DESTROY});
  DestroyWindow(child);
  EXPECT_EQ(GetFocus(), top);
  // The child is still able to receive WM_KILLFOCUS and give its title, because the focus leaves
  // before WM_DESTROY is sent.
  EXPECT_EQ(g_recorder.log, (std::vector<std::string>{"child WM_KILLFOCUS", "child WM_DESTROY"}));
}

}  // namespace
