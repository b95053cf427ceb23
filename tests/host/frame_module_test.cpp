// The frame module through its bus commands and the windows it shows: the veil over the workspace,
// the lock command sent from the frame's own loop, re-locking from the veil, the unlock that gives
// the workspace its focus back, the status line and the on-screen keyboard during the lock command.
#include "host/frame_module.h"

#include <gtest/gtest.h>
#include <vpplatform.h>

#include <afxwin.h>

#include <syslog.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/bus.h"
#include "host/global_data_module.h"
#include "host/login_session.h"
#include "platform/mfcwnd/mfcwnd_fixture.h"
#include "support/test_output.h"

namespace {

using host::Bus;
using host::FrameModule;

constexpr COLORREF kVeilColor = RGB(22, 30, 46);

// Stands in for the plug-in's lock command: counts the calls, notes whether one arrived while a
// timer procedure was still running, and does what the test asks of the dialog.
struct LockModule {
  int calls = 0;
  bool calledInsideTimer = false;
  std::function<void()> dialog;
};
LockModule g_lock;
bool g_inTimer = false;

int WINAPI LockEntry(const char*, const char* command, CParamList*, char*, DWORD, char*, int) {
  if (std::string(command) != "_Veilpane") return 0;
  ++g_lock.calls;
  if (g_inTimer) g_lock.calledInsideTimer = true;
  if (g_lock.dialog) g_lock.dialog();
  return 1;
}

int SendFrame(const char* command, const char* entry = nullptr) {
  CParamList params(10);
  if (entry) params.Add(entry);
  return Bus::DoDataTransfer("_FrameWindow", command, entry ? &params : nullptr, nullptr, 0, nullptr, 0);
}

class FrameModuleTest : public mfcwnd_test::MfcTest {
 protected:
  FrameModuleTest() : MfcTest(0) {}

  void SetUp() override {
    MfcTest::SetUp();
    gdiBefore_ = VpLiveGdiObjectCount(0);
    g_lock = LockModule{};
    FrameModule::Instance().Register();
    Bus::Instance().Register("_Veilpane", &LockEntry, &LockEntry, false);
    ASSERT_TRUE(frame().Create("alice"));
    frame().SetTimeout(300000);
    Pump();
  }

  void TearDown() override {
    frame().Destroy();
    Pump();
    Bus::Instance().Unregister("_Veilpane");
    frame().Unregister();
    EXPECT_EQ(VpLiveGdiObjectCount(0), gdiBefore_);
    EXPECT_EQ(VpLiveTimerCount(), 0);
    MfcTest::TearDown();
  }

  static FrameModule& frame() { return FrameModule::Instance(); }

  // Writes the screen beside the test log when a pixel expectation fails.
  static void SaveScreen(const char* name) {
    const std::string path = testing_support::TestOutputPath(std::string(name) + ".png");
    VpWriteScreenPng(path.c_str());
    ADD_FAILURE() << "screen written to " << path;
  }

  static std::string Status() {
    char text[256] = {};
    GetWindowTextA(GetDlgItem(frame().Window(), FrameModule::kStatusId), text, sizeof text);
    return text;
  }

  LONG gdiBefore_ = 0;
};

TEST_F(FrameModuleTest, LockRequestFromATimerVeilsAtOnceAndSendsTheLockCommandFromTheLoop) {
  static bool veiledInTimer = false;
  static int callsInTimer = -1;
  const UINT_PTR timer = SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR, DWORD) {
    g_inTimer = true;
    SendFrame("_Veilpane");
    veiledInTimer = frame().IsVeiled();
    callsInTimer = g_lock.calls;
    g_inTimer = false;
  });
  ASSERT_NE(timer, 0u);
  VpAdvanceClock(1000);
  Pump();
  KillTimer(nullptr, timer);
  EXPECT_TRUE(veiledInTimer);
  EXPECT_EQ(callsInTimer, 0) << "the lock command waits for the frame's loop";
  EXPECT_EQ(g_lock.calls, 1);
  EXPECT_FALSE(g_lock.calledInsideTimer);
  // The veil covers the whole screen, above the workspace.
  const POINT centre{512, 384};
  EXPECT_EQ(WindowFromPoint(centre), frame().Veil());
  if (ScreenAt(512, 600) != kVeilColor || ScreenAt(5, 5) != kVeilColor) SaveScreen("veil_up");
  EXPECT_TRUE(GetWindowLongA(frame().Veil(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// A topmost window that already shows when the console is veiled (an unlock dialog opened by a
// lock command that did not come from the frame) stays above the veil, where a click reaches it.
TEST_F(FrameModuleTest, WindowsAlreadyInTheTopmostBandStayAboveTheVeil) {
  HWND dialog = CreateWindowExA(WS_EX_TOPMOST, "BUTTON", "dialog", WS_POPUP | WS_VISIBLE, 400, 300, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  g_lock.dialog = [dialog] { EXPECT_EQ(WindowFromPoint(POINT{500, 350}), dialog); };
  EXPECT_EQ(SendFrame("_Veilpane"), 1);
  Pump();
  EXPECT_EQ(g_lock.calls, 1);
  EXPECT_TRUE(GetWindowLongA(frame().Veil(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(WindowFromPoint(POINT{500, 350}), dialog);
  EXPECT_EQ(WindowFromPoint(POINT{100, 100}), frame().Veil());
  DestroyWindow(dialog);
  SendFrame("_UnVeilpane");
  Pump();
}

TEST_F(FrameModuleTest, UnlockDuringTheLockCommandLiftsTheVeilAndGivesTheWorkspaceItsFocusBack) {
  HWND lockNow = GetDlgItem(frame().Window(), FrameModule::kLockNowId);
  const struct {
    const char* name;
    HWND focus;
  } cases[] = {{"notes", frame().Notes()}, {"button", lockNow}};
  for (const auto& c : cases) {
    SetFocus(c.focus);
    g_lock.dialog = [] {
      EXPECT_EQ(GetFocus(), nullptr) << "the disabled veil keeps no focus while the dialog runs";
      SendFrame("_UnVeilpane");
    };
    EXPECT_EQ(SendFrame("_Veilpane"), 1);
    EXPECT_EQ(GetFocus(), frame().Veil()) << c.name;
    Pump();
    EXPECT_FALSE(frame().IsVeiled()) << c.name;
    EXPECT_EQ(GetFocus(), c.focus) << c.name;
    if (ScreenAt(512, 600) == kVeilColor) SaveScreen("veil_lifted");
  }
  EXPECT_EQ(g_lock.calls, 2);
}

TEST_F(FrameModuleTest, WithoutUnlockTheVeilStaysAndAKeyOrAClickOnItAsksForTheDialogAgain) {
  SendFrame("_Veilpane");
  Pump();
  ASSERT_EQ(g_lock.calls, 1);
  ASSERT_TRUE(frame().IsVeiled());
  EXPECT_EQ(GetFocus(), frame().Veil());

  const struct {
    const char* name;
    std::function<void()> input;
    int newCalls;
  } cases[] = {
      {"key up alone (the end of the Escape that closed the dialog)", [] { VpInjectKey(VK_ESCAPE, 0, FALSE); }, 0},
      {"a key",
       [] {
         VpInjectKey(VK_SPACE, 0, TRUE);
         VpInjectKey(VK_SPACE, 0, FALSE);
       },
       1},
      {"a click",
       [] {
         VpInjectMouseMove(300, 200);
         VpInjectMouseButton(VK_LBUTTON, TRUE);
         VpInjectMouseButton(VK_LBUTTON, FALSE);
       },
       1},
      {"a right click",
       [] {
         VpInjectMouseButton(VK_RBUTTON, TRUE);
         VpInjectMouseButton(VK_RBUTTON, FALSE);
       },
       1},
      {"a lock request", [] { SendFrame("_Veilpane"); }, 1},
  };
  for (const auto& c : cases) {
    const int before = g_lock.calls;
    c.input();
    Pump();
    EXPECT_EQ(g_lock.calls - before, c.newCalls) << c.name;
    EXPECT_TRUE(frame().IsVeiled()) << c.name;
  }
  // Neither the veil nor the frame behind it can be closed while the console is locked.
  SendMessageA(frame().Veil(), WM_CLOSE, 0, 0);
  SendMessageA(frame().Window(), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_TRUE(IsWindow(frame().Veil()));
  EXPECT_TRUE(IsWindow(frame().Window()));
}

TEST_F(FrameModuleTest, RequestsWhileTheLockCommandRunsDoNotStartAnother) {
  g_lock.dialog = [] {
    // The dialog's nested loop: the monitor keeps reporting, and the veil takes no input.
    SendFrame("_Veilpane");
    SendFrame("_SetLockTime", "1000");
    VpInjectMouseMove(100, 100);
    VpInjectMouseButton(VK_LBUTTON, TRUE);
    VpInjectMouseButton(VK_LBUTTON, FALSE);
    Pump();
    SendFrame("_UnVeilpane");
  };
  SendFrame("_Veilpane");
  Pump();
  EXPECT_EQ(g_lock.calls, 1);
  EXPECT_FALSE(frame().IsVeiled());
  EXPECT_NE(Status().find("Idle 00:00:01"), std::string::npos) << Status();
}

TEST_F(FrameModuleTest, LockNowButtonLocksLikeALockRequest) {
  RECT button;
  GetWindowRect(GetDlgItem(frame().Window(), FrameModule::kLockNowId), &button);
  VpInjectMouseMove((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  Pump();
  EXPECT_TRUE(frame().IsVeiled());
  EXPECT_EQ(g_lock.calls, 1);
}

TEST_F(FrameModuleTest, StatusLineShowsTheOperatorTheIdleTimeAndTheTimeout) {
  const struct {
    const char* command;
    const char* entry;
    DWORD timeout;
    const char* shown;
    int result;
  } cases[] = {
      {"_SetLockTime", "12000", 300000, "Operator: alice    Idle 00:00:12 of 00:05:00", 1},
      {"_SetLockTime", "3725999", 300000, "Idle 01:02:05 of 00:05:00", 1},
      {"_ResetLockTime", nullptr, 300000, "Idle 00:00:00 of 00:05:00", 1},
      {"_SetLockTime", "61000", 4294967295u, "Idle 00:01:01 of no timeout", 1},
      {"_SetLockTime", nullptr, 5000, "Idle 00:01:01 of 00:00:05", 0},  // no entry: nothing changes
  };
  for (const auto& c : cases) {
    frame().SetTimeout(c.timeout);
    EXPECT_EQ(SendFrame(c.command, c.entry), c.result) << c.command;
    EXPECT_NE(Status().find(c.shown), std::string::npos) << c.command << ": " << Status();
  }
  EXPECT_EQ(SendFrame("_NoSuchCommand"), 0);
}

// The light pixels of the veil's lines of text, in the middle on the dark ground.
std::vector<bool> VeilTextPixels() {
  HDC screen = GetDC(nullptr);
  std::vector<bool> light;
  for (int y = 100; y < 260; ++y)
    for (int x = 200; x < 824; ++x) light.push_back(GetRValue(GetPixel(screen, x, y)) > 120);
  ReleaseDC(nullptr, screen);
  return light;
}

std::string VeilText() {
  char text[256] = {};
  GetWindowTextA(FrameModule::Instance().Veil(), text, sizeof text);
  return text;
}

TEST_F(FrameModuleTest, VeilTellsTheLocalTimeOfTheLockAndForHowLong) {
  // The virtual clock's local time starts at 09:00:00 on Monday 3 June 2024.
  VpAdvanceClock(301000);
  SendFrame("_Veilpane");
  Pump();
  EXPECT_EQ(VeilText(), "Locked at 09:05:01 on Monday 3 June 2024");
  const std::vector<bool> atFirst = VeilTextPixels();
  EXPECT_GT(std::count(atFirst.begin(), atFirst.end(), true), 500);
  const struct {
    DWORD advance;
    const char* text;
  } later[] = {
      {59000, "Locked at 09:05:01 on Monday 3 June 2024"},
      {1000, "Locked at 09:05:01 on Monday 3 June 2024 (1 min ago)"},
      {64 * 60000, "Locked at 09:05:01 on Monday 3 June 2024 (1 h 5 min ago)"},
      {(24 * 60 - 65) * 60000, "Locked at 09:05:01 on Monday 3 June 2024 (24 h 0 min ago)"},
  };
  for (const auto& c : later) {
    VpAdvanceClock(c.advance);
    Pump();
    EXPECT_EQ(VeilText(), c.text);
  }
  // The line on the screen changed with it.
  if (VeilTextPixels() == atFirst) SaveScreen("veil_text");
}

TEST_F(FrameModuleTest, KeyboardOpensOnlyForALiveEditAndClosesWhenTheLockCommandReturns) {
  CEdit edit;
  g_lock.dialog = [&edit] {
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), CWnd::FromHandle(frame().Window()), 900));
    char address[32];
    _ltoa(reinterpret_cast<long>(&edit), address, 10);
    for (const char* bad : {"0", "12345", "not a number", ""}) {
      EXPECT_EQ(SendFrame("_CallRandomKeyBoard", bad), 0) << bad;
      EXPECT_FALSE(frame().Keyboard().IsOpen()) << bad;
    }
    EXPECT_EQ(SendFrame("_CallRandomKeyBoard"), 0);
    EXPECT_EQ(SendFrame("_CallRandomKeyBoard", address), 1);
    EXPECT_TRUE(frame().Keyboard().IsOpen());
  };
  SendFrame("_Veilpane");
  Pump();
  EXPECT_EQ(g_lock.calls, 1);
  EXPECT_FALSE(frame().Keyboard().IsOpen());
  edit.DestroyWindow();
}

}  // namespace

// The audit trail reaches the system log: the lock, a password that does not unlock (the login
// record asked for, then the dialog's message box loop, and no unlock), and the unlock, as audit
// events with the operator's name and never the password.
TEST_F(FrameModuleTest, AuditTrailReportsLockFailedAttemptAndUnlockToTheSystemLog) {
  constexpr char kPassword[] = "Orchid-42";
  std::string error;
  ASSERT_TRUE(host::LoginSession::Instance().LogIn("alice", kPassword, error)) << error;
  host::GlobalDataModule::Register();
  struct Logged {
    int priority;
    std::string text;
  };
  static std::vector<Logged> logged;
  logged.clear();
  VpSetSystemLogObserver([](int priority, LPCSTR, LPCSTR text, void*) { logged.push_back({priority, text}); }, nullptr);
  g_lock.dialog = [] {
    auto askForTheRecord = [] {
      static char record[2844];
      CParamList params(10);
      params.AddLong(reinterpret_cast<long>(record));
      Bus::DoDataTransfer("_GlobalData", "_GetLoginInfo", &params, nullptr, 0, nullptr, 0);
    };
    askForTheRecord();
    Pump();  // the wrong password's message box
    askForTheRecord();
    SendFrame("_UnVeilpane");
  };
  SendFrame("_Veilpane");
  Pump();
  VpSetSystemLogObserver(nullptr, nullptr);
  host::GlobalDataModule::Unregister();
  host::LoginSession::Instance().LogOut();

  const int audit = LOG_AUTHPRIV;
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0].priority, audit | LOG_NOTICE);
  EXPECT_EQ(logged[0].text, "console locked by operator alice");
  EXPECT_EQ(logged[1].priority, audit | LOG_WARNING);
  EXPECT_EQ(logged[1].text, "unlock attempt failed for operator alice");
  EXPECT_EQ(logged[2].priority, audit | LOG_NOTICE);
  EXPECT_EQ(logged[2].text, "console unlocked by operator alice");
  for (const Logged& l : logged) EXPECT_EQ(l.text.find(kPassword), std::string::npos);
}
