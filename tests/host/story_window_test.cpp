// The whole console-lock story in the host's real window on Xvfb, in real time: the operator logs
// in through the login dialog, leaves the console alone until it locks, types a wrong password
// into the unlock dialog and is told so, then the right one, which lifts the veil; closing the
// window ends the host. xdotool types; the trace on the host's standard output and the screen
// (Xvfb's framebuffer) tell what happened. Every wait is a bounded poll for a condition.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "support/xvfb_session.h"

namespace {

using testing_support::Geometry;
using testing_support::Process;
using testing_support::ReadFile;
using testing_support::Screenshot;
using testing_support::WaitUntil;
using testing_support::XvfbSession;

constexpr char kOperator[] = "warden";
constexpr char kPassword[] = "Quill7-Harbor";
constexpr char kWrongPassword[] = "Quill7-harbor";  // differs only in the case of one letter

// The host's idle timeout. The story waits it out for the first lock; after the unlock the console
// locks again once left alone that long, and a locked host refuses to close, so the steps from the
// unlock to the close must fit into it on a loaded machine.
constexpr char kIdleTimeoutMs[] = "6000";

// The host's screen and what is seen on it.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr COLORREF kDialogBackground = 0x00F5F3F0;  // the kit dialogs' flat background
constexpr COLORREF kVeilColour = RGB(22, 30, 46);
// The middle of the screen, where the login and unlock dialogs and the message box stand.
constexpr RECT kMiddle{kScreenWidth / 2 - 200, kScreenHeight / 2 - 120, kScreenWidth / 2 + 200,
                       kScreenHeight / 2 + 120};
// The pointer waits in the bottom right corner, out of the pixels looked at.
constexpr POINT kPointerPark{kScreenWidth - 12, kScreenHeight - 12};
// Veil pixels around the unlock dialog, away from the veil's text and the pointer.
constexpr POINT kVeilPoints[] = {{4, 4},
                                 {kScreenWidth - 5, 4},
                                 {4, kScreenHeight - 5},
                                 {100, kScreenHeight / 2},
                                 {kScreenWidth - 100, kScreenHeight / 2},
                                 {kScreenWidth / 2, kScreenHeight - 60}};

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/story_window_test_" + std::to_string(getpid()) + "_" + name;
}

// A picture beside the test's log: "<suite>.<test>.<tag>.png" in the working directory.
std::string PicturePath(const std::string& tag) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(::testing::UnitTest::GetInstance()->original_working_dir()) + "/" + test->test_suite_name() + "." +
         test->name() + "." + tag + ".png";
}

// The calls of the host's trace ("<ms> <module> <command> <entries>"), without their times.
std::vector<std::string> TracedCalls(const std::string& path) {
  std::vector<std::string> calls;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    const size_t blank = line.find(' ');
    if (blank != std::string::npos) calls.push_back(line.substr(blank + 1));
  }
  return calls;
}

bool IsCall(const std::string& traced, const std::string& call) {
  return traced == call ||
         (traced.size() > call.size() && traced.compare(0, call.size(), call) == 0 && traced[call.size()] == ' ');
}

int CountOf(const std::vector<std::string>& calls, const std::string& call) {
  int n = 0;
  for (const std::string& c : calls) n += IsCall(c, call) ? 1 : 0;
  return n;
}

// Where the call first is in the trace; -1 when it is not.
int IndexOf(const std::vector<std::string>& calls, const std::string& call) {
  for (size_t i = 0; i < calls.size(); ++i)
    if (IsCall(calls[i], call)) return static_cast<int>(i);
  return -1;
}

class StoryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbSession::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    // Larger than the host's screen, so that its whole window is on the X screen.
    ASSERT_TRUE(x_.Start("1280x1024x24", TempPath("fb"))) << "Xvfb did not start";
  }

  // What the host wrote stays for a look only when the story failed.
  void TearDown() override {
    if (HasFailure()) return;
    unlink(trace_.c_str());
    unlink(errors_.c_str());
  }

  // The host's screen: the part of the X screen under its window.
  bool HostScreen(Screenshot& screen) { return x_.ShootArea(window_, screen); }

  // Polls the host's screen until it satisfies the condition; a picture of the last screen seen
  // goes beside the log when it never does.
  bool WaitForScreen(const std::function<bool(const Screenshot&)>& condition, const std::string& tag,
                     Screenshot& screen) {
    const bool seen = WaitUntil([&] { return HostScreen(screen) && condition(screen); });
    if (!seen) screen.WritePng(PicturePath(tag));
    return seen;
  }

  void Type(const std::string& text) { x_.Xdotool("type --delay 30 '" + text + "'"); }
  void Keys(const std::string& keys) { x_.Xdotool("key --delay 30 " + keys); }

  const std::string trace_ = TempPath("trace.txt");
  const std::string errors_ = TempPath("stderr.txt");
  XvfbSession x_;
  Geometry window_;
};

// The login or unlock dialog is up: its background fills much of the middle of the screen.
bool DialogInTheMiddle(const Screenshot& s) { return s.Count(kMiddle, kDialogBackground) > 15000; }

bool Veiled(const Screenshot& s) {
  for (const POINT& p : kVeilPoints)
    if (s.At(p.x, p.y) != kVeilColour) return false;
  return true;
}

// The message box stands over the unlock dialog: its face adds some 6000 pixels of the button
// face colour to the middle (the dialog alone shows about 2000, on its keyboard button).
bool MessageBoxUp(const Screenshot& s) { return s.Count(kMiddle, GetSysColor(COLOR_BTNFACE)) > 5000; }

TEST_F(StoryWindowTest, OperatorLogsInIsLockedOutAndUnlocksWithThePassword) {
  testing_support::ProcessIo io;
  io.display = x_.display();
  io.out = trace_;
  io.err = errors_;
  Process host({VEILPANE_HOST_PATH, "--display", "sdl", "--timeout-ms", kIdleTimeoutMs, "--trace"}, io);
  const unsigned long window = x_.FindWindow("veilpane-host");
  ASSERT_NE(window, 0u) << "the host's window never appeared: " << ReadFile(errors_);
  window_ = x_.GeometryOf(window);
  ASSERT_EQ(window_.width, kScreenWidth);
  ASSERT_EQ(window_.height, kScreenHeight);
  const std::string w = std::to_string(window);
  x_.Xdotool("mousemove --window " + w + " " + std::to_string(kPointerPark.x) + " " + std::to_string(kPointerPark.y));
  x_.Xdotool("windowfocus " + w);

  // The login dialog: the name, Enter to the password, Enter there to log in.
  Screenshot screen;
  ASSERT_TRUE(WaitForScreen(DialogInTheMiddle, "login", screen)) << "no login dialog; " << ReadFile(errors_);
  Type(kOperator);
  Keys("Return");
  Type(kPassword);
  Keys("Return");

  // Left alone past the timeout, the plug-in asks the frame to lock; the veil goes up and the
  // lock command opens the unlock dialog over it.
  ASSERT_TRUE(WaitUntil([&] { return CountOf(TracedCalls(trace_), "_FrameWindow _Veilpane") > 0; }))
      << "no lock request; trace:\n"
      << ReadFile(trace_) << ReadFile(errors_);
  ASSERT_TRUE(WaitForScreen([](const Screenshot& s) { return Veiled(s) && DialogInTheMiddle(s); }, "locked", screen))
      << "no unlock dialog on the veil; the screen is in " << PicturePath("locked");
  EXPECT_TRUE(screen.WritePng(PicturePath("locked")));
  EXPECT_EQ(CountOf(TracedCalls(trace_), "_Veilpane _Veilpane"), 1);  // the frame's lock command
  EXPECT_EQ(CountOf(TracedCalls(trace_), "_GlobalData _GetLoginInfo"), 0);

  // A wrong password: Enter moves to the OK button, the second Enter checks, and the message box
  // says it is wrong. Enter closes the box; the console stays locked.
  Type(kWrongPassword);
  Keys("Return Return");
  ASSERT_TRUE(WaitForScreen(MessageBoxUp, "wrong-password", screen)) << "no message box; trace:\n" << ReadFile(trace_);
  std::vector<std::string> calls = TracedCalls(trace_);
  EXPECT_EQ(CountOf(calls, "_GlobalData _GetLoginInfo"), 1);
  EXPECT_EQ(CountOf(calls, "_FrameWindow _UnVeilpane"), 0);
  Keys("Return");
  const auto boxClosed = [](const Screenshot& s) { return !MessageBoxUp(s) && DialogInTheMiddle(s); };
  ASSERT_TRUE(WaitForScreen(boxClosed, "message-box-closed", screen)) << "the message box stayed";
  EXPECT_TRUE(Veiled(screen));

  // The wrong password stays in the box: cleared, then the right one.
  Keys("Home shift+End Delete");
  Type(kPassword);
  Keys("Return Return");
  ASSERT_TRUE(WaitUntil([&] { return CountOf(TracedCalls(trace_), "_FrameWindow _UnVeilpane") > 0; }))
      << "no unlock; trace:\n"
      << ReadFile(trace_);
  const auto unveiled = [](const Screenshot& s) { return !Veiled(s) && !DialogInTheMiddle(s); };
  EXPECT_TRUE(WaitForScreen(unveiled, "unlocked", screen)) << "the veil stayed up";
  calls = TracedCalls(trace_);
  EXPECT_EQ(CountOf(calls, "_GlobalData _GetLoginInfo"), 2);
  EXPECT_EQ(CountOf(calls, "_FrameWindow _UnVeilpane"), 1);
  EXPECT_LT(IndexOf(calls, "_FrameWindow _Veilpane"), IndexOf(calls, "_Veilpane _Veilpane"));
  EXPECT_LT(IndexOf(calls, "_Veilpane _Veilpane"), IndexOf(calls, "_GlobalData _GetLoginInfo"));

  ASSERT_TRUE(x_.RequestClose(window));
  int code = -1;
  ASSERT_TRUE(host.WaitForExit(code)) << "still running after the close request";
  EXPECT_EQ(code, 0) << ReadFile(errors_);

  // Neither password shows in what the host wrote.
  for (const std::string& output : {ReadFile(trace_), ReadFile(errors_)}) {
    EXPECT_EQ(output.find(kPassword), std::string::npos);
    EXPECT_EQ(output.find(kWrongPassword), std::string::npos);
  }
}

}  // namespace
