// The minimal host built against the installed kit, in its real window on Xvfb, in real time: left
// alone past its timeout it runs the plug-in's unlock dialog; xdotool types a wrong password, which
// the plug-in refuses with a message box, then the right one, which unlocks; the window manager's
// close ends the host. minimal_host_test.sh builds the host and runs this program with MINIMAL_HOST
// naming it. Every wait is a bounded poll for a condition.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <windows.h>

#include "support/xvfb_session.h"

namespace {

using testing_support::Geometry;
using testing_support::Process;
using testing_support::ReadFile;
using testing_support::Screenshot;
using testing_support::WaitUntil;
using testing_support::XvfbSession;

constexpr char kPassword[] = "Lantern-42";
constexpr char kWrongPassword[] = "Lantern-24";
// The host's idle timeout. The test waits it out for the lock; after the unlock the console locks
// again once left alone that long, and a locked host refuses to close, so the steps from the
// unlock to the close must fit into it on a loaded machine.
constexpr char kIdleTimeoutMs[] = "6000";

constexpr int kScreenWidth = 1024;  // the platform's screen, shown 1:1 in the window
constexpr int kScreenHeight = 768;
constexpr COLORREF kDialogBackground = 0x00F5F3F0;  // the plug-in's dialog, in the window's middle
constexpr RECT kMiddle{kScreenWidth / 2 - 200, kScreenHeight / 2 - 120, kScreenWidth / 2 + 200,
                       kScreenHeight / 2 + 120};
constexpr POINT kPointerPark{kScreenWidth - 12, kScreenHeight - 12};

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/minimal_host_window_" + std::to_string(getpid()) + "_" + name;
}

// How many lines of the log are the line, or begin with it and a blank.
int CountOf(const std::string& log, const std::string& line) {
  int n = 0;
  for (size_t at = 0; at < log.size();) {
    const size_t end = log.find('\n', at);
    const std::string got = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    n += got == line || got.rfind(line + " ", 0) == 0 ? 1 : 0;
    at = end == std::string::npos ? log.size() : end + 1;
  }
  return n;
}

class MinimalHostWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!program_) GTEST_SKIP() << "MINIMAL_HOST names no program";
    if (!XvfbSession::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_TRUE(x_.Start("1280x1024x24", TempPath("fb"))) << "Xvfb did not start";
  }
  void TearDown() override {
    for (const std::string& path : {input_, log_, errors_}) unlink(path.c_str());
  }

  // The host's screen: the part of the X screen under its window.
  bool HostScreen(Screenshot& screen) const { return x_.ShootArea(window_, screen); }
  bool WaitForScreen(const std::function<bool(const Screenshot&)>& condition) const {
    Screenshot screen;
    return WaitUntil([&] { return HostScreen(screen) && condition(screen); });
  }
  bool WaitForLog(const std::string& line, int count) const {
    return WaitUntil([&] { return CountOf(ReadFile(log_), line) >= count; });
  }
  void Type(const std::string& text) const { x_.Xdotool("type --delay 30 '" + text + "'"); }
  void Keys(const std::string& keys) const { x_.Xdotool("key --delay 30 " + keys); }

  const char* program_ = std::getenv("MINIMAL_HOST");
  const std::string input_ = TempPath("password");
  const std::string log_ = TempPath("log");
  const std::string errors_ = TempPath("stderr");
  XvfbSession x_;
  Geometry window_;
};

// The unlock dialog fills much of the middle of the screen; the message box over it adds its
// button-face grey.
bool DialogUp(const Screenshot& s) { return s.Count(kMiddle, kDialogBackground) > 8000; }
bool MessageBoxUp(const Screenshot& s) { return s.Count(kMiddle, GetSysColor(COLOR_BTNFACE)) > 5000; }

TEST_F(MinimalHostWindowTest, LocksWhenIdleRefusesAWrongPasswordAndUnlocksWithTheRightOne) {
  if (std::FILE* f = std::fopen(input_.c_str(), "w")) {
    std::fprintf(f, "%s\n", kPassword);
    std::fclose(f);
  }
  testing_support::ProcessIo io;
  io.display = x_.display();
  io.in = input_;
  io.out = log_;
  io.err = errors_;
  Process host({program_, "--timeout-ms", kIdleTimeoutMs}, io);
  const unsigned long window = x_.FindWindow("minimal-host");
  ASSERT_NE(window, 0u) << "the host's window never appeared: " << ReadFile(errors_);
  window_ = x_.GeometryOf(window);
  ASSERT_EQ(window_.width, kScreenWidth);
  const std::string w = std::to_string(window);
  x_.Xdotool("mousemove --window " + w + " " + std::to_string(kPointerPark.x) + " " + std::to_string(kPointerPark.y));
  x_.Xdotool("windowfocus " + w);

  ASSERT_TRUE(WaitForLog("plug-in: _FrameWindow _Veilpane", 1)) << "no lock request:\n" << ReadFile(log_);
  ASSERT_TRUE(WaitForScreen(DialogUp)) << "no unlock dialog";

  // Enter moves to OK, the second Enter checks the password with the plug-in.
  Type(kWrongPassword);
  Keys("Return Return");
  ASSERT_TRUE(WaitForScreen(MessageBoxUp)) << "no message box:\n" << ReadFile(log_);
  EXPECT_EQ(CountOf(ReadFile(log_), "plug-in: _GlobalData _GetLoginInfo"), 1);
  EXPECT_EQ(CountOf(ReadFile(log_), "plug-in: _FrameWindow _UnVeilpane"), 0);
  Keys("Return");
  ASSERT_TRUE(WaitForScreen([](const Screenshot& s) { return DialogUp(s) && !MessageBoxUp(s); }))
      << "the message box stayed";

  Keys("Home shift+End Delete");
  Type(kPassword);
  Keys("Return Return");
  ASSERT_TRUE(WaitForLog("plug-in: _FrameWindow _UnVeilpane", 1)) << "no unlock:\n" << ReadFile(log_);
  EXPECT_TRUE(WaitForScreen([](const Screenshot& s) { return !DialogUp(s); })) << "the dialog stayed";
  EXPECT_TRUE(WaitForLog("host: _Veilpane _Veilpane -> 1", 1));

  ASSERT_TRUE(x_.RequestClose(window));
  int code = -1;
  ASSERT_TRUE(host.WaitForExit(code)) << "still running after the close request";
  EXPECT_EQ(code, 0) << ReadFile(errors_);
  const std::string log = ReadFile(log_);
  EXPECT_EQ(CountOf(log, "host: _Veilpane _Terminate -> 1"), 1) << log;
  EXPECT_EQ(CountOf(log, "plug-in: _GlobalData _GetLoginInfo"), 2) << log;
  for (const std::string& output : {log, ReadFile(errors_)}) {
    EXPECT_EQ(output.find(kPassword), std::string::npos);
    EXPECT_EQ(output.find(kWrongPassword), std::string::npos);
  }
}

}  // namespace
