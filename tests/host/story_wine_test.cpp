// The console-lock story on Windows: veilpane-host.exe of the Windows build under Wine, on a private
// Xvfb, in real time, with a throw-away Wine prefix. xdotool logs the operator in through the login
// dialog; left alone past a short timeout the console locks; a wrong password brings the message
// box, the right one with Enter twice lifts the veil. The host's trace and the X screen tell what
// happened; every wait is a bounded poll for a condition.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "support/test_output.h"
#include "support/xvfb_session.h"

namespace {

using testing_support::Capture;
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
constexpr char kIdleTimeoutMs[] = "8000";

// Window titles as X shows them (UTF-8): the login dialog, the unlock dialog "屏幕锁定" and the
// message box "提示".
constexpr char kLoginTitle[] = "veilpane-host: log in";
constexpr char kUnlockTitle[] = "\xE5\xB1\x8F\xE5\xB9\x95\xE9\x94\x81\xE5\xAE\x9A";
constexpr char kNoticeTitle[] = "\xE6\x8F\x90\xE7\xA4\xBA";

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr COLORREF kDialogBackground = 0x00F5F3F0;  // the kit dialogs' flat background
constexpr COLORREF kVeilColour = RGB(22, 30, 46);
// The pointer waits in the bottom right corner (Xvfb draws it into the screen), out of the pixels
// looked at: veil pixels in the other corners and below the dialogs.
constexpr POINT kPointerPark{kScreenWidth - 12, kScreenHeight - 12};
constexpr POINT kVeilPoints[] = {
    {4, 4}, {kScreenWidth - 5, 4}, {4, kScreenHeight - 5}, {kScreenWidth / 2, kScreenHeight - 60}};

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/story_wine_test_" + std::to_string(getpid()) + "_" + name;
}

std::string PicturePath(const std::string& tag) { return testing_support::TestOutputPath(tag + ".png"); }

// The calls of the host's trace ("<ms> <module> <command> <entries>", CRLF under Wine).
std::vector<std::string> TracedCalls(const std::string& path) {
  std::vector<std::string> calls;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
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

int IndexOf(const std::vector<std::string>& calls, const std::string& call) {
  for (size_t i = 0; i < calls.size(); ++i)
    if (IsCall(calls[i], call)) return static_cast<int>(i);
  return -1;
}

bool Veiled(const Screenshot& s) {
  for (const POINT& p : kVeilPoints)
    if (s.At(p.x, p.y) != kVeilColour) return false;
  return true;
}

class StoryWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(XvfbSession::Available()) << "Xvfb or xdotool is not installed (scripts/setup.sh)";
    ASSERT_TRUE(x_.Start(std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", TempPath("fb")))
        << "Xvfb did not start";
    // A fresh prefix with Wine's own fonts; wineboot returns once the prefix is made. No window
    // manager runs on the display: Wine shows and hides its windows itself instead of waiting for
    // one (two seconds each time a window is hidden).
    std::string out;
    ASSERT_TRUE(Capture(WineEnvironment() + " wineboot -i >/dev/null 2>&1 && " + WineEnvironment() +
                            " wineserver -w && mkdir -p '" + prefix_ +
                            "/drive_c/windows/Fonts' && cp /usr/share/wine/fonts/* '" + prefix_ +
                            "/drive_c/windows/Fonts/' && " + WineEnvironment() +
                            " wine reg add 'HKCU\\Software\\Wine\\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 && " +
                            WineEnvironment() + " wineserver -w",
                        out))
        << "cannot make the Wine prefix " << prefix_;
  }

  void TearDown() override {
    std::string out;
    Capture(WineEnvironment() + " wineserver -k 2>/dev/null; " + WineEnvironment() + " wineserver -w 2>/dev/null", out);
    Capture("rm -rf '" + prefix_ + "'", out);
    if (HasFailure()) return;  // what the host wrote stays for a look
    unlink(trace_.c_str());
    unlink(errors_.c_str());
  }

  // The environment of every Wine program of the test: its prefix, its display, code page 936.
  std::string WineEnvironment() const {
    return "env WINEPREFIX='" + prefix_ +
           "' WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' DISPLAY=" + x_.display() +
           " LC_ALL=zh_CN.GBK";
  }

  Process StartHost() {
    testing_support::ProcessIo io;
    io.display = x_.display();
    io.out = trace_;
    io.err = errors_;
    return Process({"env", "WINEPREFIX=" + prefix_, "WINEARCH=win32", "WINEDEBUG=-all",
                    "WINEDLLOVERRIDES=mscoree,mshtml=", "LC_ALL=zh_CN.GBK", "wine", VEILPANE_WINDOWS_HOST,
                    "--timeout-ms", kIdleTimeoutMs, "--trace"},
                   io);
  }

  // The visible X window of that title now, 0 when there is none. Titles are compared as
  // getwindowname prints them (UTF-8): xdotool's own title search reads them in the C locale.
  unsigned long WindowNamed(const std::string& title) const {
    std::string ids;
    Capture("DISPLAY=" + x_.display() + " xdotool search --onlyvisible --name . 2>/dev/null", ids);
    std::istringstream in(ids);
    for (unsigned long id = 0; in >> id;) {
      std::string name;
      if (Capture("DISPLAY=" + x_.display() + " xdotool getwindowname " + std::to_string(id) + " 2>/dev/null", name) &&
          name == title + "\n")
        return id;
    }
    return 0;
  }
  unsigned long WaitForWindow(const std::string& title) const {
    unsigned long id = 0;
    WaitUntil([&] { return (id = WindowNamed(title)) != 0; });
    return id;
  }
  bool WindowGone(const std::string& title) const {
    return WaitUntil([&] { return WindowNamed(title) == 0; });
  }

  void Focus(unsigned long window) { x_.Xdotool("windowfocus --sync " + std::to_string(window)); }
  void Type(const std::string& text) { x_.Xdotool("type --delay 30 '" + text + "'"); }
  void Keys(const std::string& keys) { x_.Xdotool("key --delay 30 " + keys); }

  const std::string prefix_ = TempPath("prefix");
  const std::string trace_ = TempPath("trace.txt");
  const std::string errors_ = TempPath("stderr.txt");
  XvfbSession x_;
};

TEST_F(StoryWineTest, OperatorLogsInIsLockedOutAndUnlocksWithThePassword) {
  Process host = StartHost();
  x_.Xdotool("mousemove " + std::to_string(kPointerPark.x) + " " + std::to_string(kPointerPark.y));

  // The login dialog: the name, Enter to the password, Enter there to log in.
  const unsigned long login = WaitForWindow(kLoginTitle);
  ASSERT_NE(login, 0u) << "no login dialog: " << ReadFile(errors_);
  Focus(login);
  Type(kOperator);
  Keys("Return");
  Type(kPassword);
  Keys("Return");
  ASSERT_TRUE(WindowGone(kLoginTitle)) << "the login dialog stayed";

  // Left alone past the timeout, the plug-in asks the frame to lock; the frame's lock command
  // opens the unlock dialog over the veil.
  ASSERT_TRUE(WaitUntil([&] { return CountOf(TracedCalls(trace_), "_FrameWindow _Veilpane") > 0; }))
      << "no lock request; trace:\n"
      << ReadFile(trace_) << ReadFile(errors_);
  const unsigned long unlock = WaitForWindow(kUnlockTitle);
  ASSERT_NE(unlock, 0u) << "no unlock dialog; trace:\n" << ReadFile(trace_);
  const Geometry dialog = x_.GeometryOf(unlock);
  const RECT inside{dialog.x, dialog.y, dialog.x + dialog.width, dialog.y + dialog.height};
  Screenshot screen;
  const auto lockedScreen = [&] {
    return x_.Shoot(screen) && Veiled(screen) &&
           screen.Count(inside, kDialogBackground) > dialog.width * dialog.height / 3;
  };
  const bool locked = WaitUntil(lockedScreen);
  EXPECT_TRUE(screen.WritePng(PicturePath("locked")));
  ASSERT_TRUE(locked) << "no unlock dialog on the veil at " << dialog.x << "," << dialog.y << " " << dialog.width << "x"
                      << dialog.height << " (" << screen.Count(inside, kDialogBackground)
                      << " background pixels); the screen is in " << PicturePath("locked");
  EXPECT_EQ(CountOf(TracedCalls(trace_), "_Veilpane _Veilpane"), 1);
  EXPECT_EQ(CountOf(TracedCalls(trace_), "_GlobalData _GetLoginInfo"), 0);

  // A wrong password: Enter moves to the OK button, the second Enter checks, the message box says
  // it is wrong; Enter closes it and the console stays locked.
  Focus(unlock);
  Type(kWrongPassword);
  Keys("Return Return");
  ASSERT_NE(WaitForWindow(kNoticeTitle), 0u) << "no message box; trace:\n" << ReadFile(trace_);
  std::vector<std::string> calls = TracedCalls(trace_);
  EXPECT_EQ(CountOf(calls, "_GlobalData _GetLoginInfo"), 1);
  EXPECT_EQ(CountOf(calls, "_FrameWindow _UnVeilpane"), 0);
  Keys("Return");
  ASSERT_TRUE(WindowGone(kNoticeTitle)) << "the message box stayed";
  ASSERT_TRUE(x_.Shoot(screen));
  EXPECT_TRUE(Veiled(screen));

  // The wrong password stays in the box: cleared, then the right one.
  Focus(unlock);
  Keys("Home shift+End Delete");
  Type(kPassword);
  Keys("Return Return");
  ASSERT_TRUE(WaitUntil([&] { return CountOf(TracedCalls(trace_), "_FrameWindow _UnVeilpane") > 0; }))
      << "no unlock; trace:\n"
      << ReadFile(trace_);
  EXPECT_TRUE(WindowGone(kUnlockTitle));
  EXPECT_TRUE(WaitUntil([&] { return x_.Shoot(screen) && !Veiled(screen); })) << "the veil stayed up";
  calls = TracedCalls(trace_);
  EXPECT_EQ(CountOf(calls, "_GlobalData _GetLoginInfo"), 2);
  EXPECT_EQ(CountOf(calls, "_FrameWindow _UnVeilpane"), 1);
  EXPECT_LT(IndexOf(calls, "_FrameWindow _Veilpane"), IndexOf(calls, "_Veilpane _Veilpane"));
  EXPECT_LT(IndexOf(calls, "_Veilpane _Veilpane"), IndexOf(calls, "_GlobalData _GetLoginInfo"));

  // Closed as a window manager closes it, the host stops the plug-in and ends.
  const unsigned long frame = WaitForWindow("veilpane-host");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(x_.RequestClose(frame));
  int code = -1;
  ASSERT_TRUE(host.WaitForExit(code)) << "still running after the close request";
  EXPECT_EQ(code, 0) << ReadFile(errors_);
  EXPECT_EQ(CountOf(TracedCalls(trace_), "_Veilpane _Terminate"), 1);

  for (const std::string& output : {ReadFile(trace_), ReadFile(errors_)}) {
    EXPECT_EQ(output.find(kPassword), std::string::npos);
    EXPECT_EQ(output.find(kWrongPassword), std::string::npos);
  }
}

}  // namespace
