// The locked host in its real window on Xvfb with a window manager (openbox), tried as someone at
// the console would try to get past it: the window manager's close (WM_DELETE_WINDOW), Alt+F4 and
// Alt+Tab to another program's window. The host keeps running, the veil stays, and the desktop's
// keyboard and pointer stay with the host until the password lifts the veil; then Alt+Tab leads
// away again and a close ends the host. A killed X connection ends the host with one line on
// stderr and a failure exit code. Every wait is a bounded poll for a condition.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "host/traced_calls.h"
#include "support/xvfb_session.h"

namespace {

using testing_support::Capture;
using testing_support::OnPath;
using testing_support::Process;
using testing_support::ReadFile;
using testing_support::Screenshot;
using testing_support::WaitUntil;
using testing_support::XvfbSession;
using traced_calls::CountOf;
using traced_calls::TracedCalls;

constexpr char kPassword[] = "Lantern-Ox-88";
// The host's idle timeout. The story waits it out for the first lock; after the unlock the console
// locks again once left alone that long, and a locked host refuses to close, so the steps from the
// unlock to the close must fit into it on a loaded machine.
constexpr char kIdleTimeoutMs[] = "6000";
// The X screen, which the host's full-screen window covers and whose size its screen takes.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr char kXScreen[] = "1024x768x24";
constexpr COLORREF kDialogBackground = 0x00F5F3F0;  // the kit dialogs' flat background
constexpr COLORREF kVeilColour = RGB(22, 30, 46);
constexpr RECT kMiddle{kScreenWidth / 2 - 200, kScreenHeight / 2 - 120, kScreenWidth / 2 + 200,
                       kScreenHeight / 2 + 120};
constexpr POINT kVeilPoints[] = {{4, 4}, {kScreenWidth - 5, 4}, {4, kScreenHeight - 5}, {100, kScreenHeight / 2}};

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/locked_window_test_" + std::to_string(getpid()) + "_" + name;
}

bool Veiled(const Screenshot& s) {
  if (s.width != kScreenWidth || s.height != kScreenHeight) return false;
  for (const POINT& p : kVeilPoints)
    if (s.At(p.x, p.y) != kVeilColour) return false;
  return true;
}

bool DialogInTheMiddle(const Screenshot& s) { return s.Count(kMiddle, kDialogBackground) > 15000; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The host on a display, logged in from a file on its standard input, its trace and stderr kept.
struct Host {
  Host(const XvfbSession& x, const std::vector<std::string>& options) {
    std::ofstream(password) << kPassword << "\n";
    testing_support::ProcessIo io;
    io.display = x.display();
    io.in = password;
    io.out = trace;
    io.err = errors;
    std::vector<std::string> argv{VEILPANE_HOST_PATH, "--password-stdin", "--trace"};
    argv.insert(argv.end(), options.begin(), options.end());
    process = Process(argv, io);
  }
  ~Host() {
    process = Process();
    for (const std::string& path : {password, trace, errors}) unlink(path.c_str());
  }

  int Count(const std::string& call) const { return CountOf(TracedCalls(ReadFile(trace)), call); }
  // The veil is up and the lock command has opened the unlock dialog on it.
  bool WaitForLock() const {
    return WaitUntil([&] { return Count("_Veilpane _Veilpane") > 0; });
  }

  const std::string password = TempPath("password.txt");
  const std::string trace = TempPath("trace.txt");
  const std::string errors = TempPath("stderr.txt");
  Process process;
};

class LockedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbSession::Available() || !OnPath("openbox") || !OnPath("xmessage"))
      GTEST_SKIP() << "Xvfb, xdotool, openbox or xmessage is not installed";
    ASSERT_TRUE(x_.Start(kXScreen, TempPath("fb"))) << "Xvfb did not start";
  }

  void Keys(const std::string& keys) { x_.Xdotool("key --delay 40 " + keys); }

  bool WaitForScreen(const std::function<bool(const Screenshot&)>& condition) {
    Screenshot s;
    return WaitUntil([&] { return x_.Shoot(s) && condition(s); });
  }

  XvfbSession x_;
};

TEST_F(LockedWindowTest, LockedHostKeepsTheDesktopAndRefusesToClose) {
  testing_support::ProcessIo io;
  io.display = x_.display();
  io.err = TempPath("other.txt");
  Process other({"xmessage", "-geometry", "+40+40", "the operator's other work"}, io);
  const unsigned long otherWindow = x_.FindWindow("xmessage");
  ASSERT_NE(otherWindow, 0u) << "the other program's window never appeared: " << ReadFile(io.err);
  unlink(io.err.c_str());
  // The window manager comes after it: a window mapped while openbox starts up may stay unmapped.
  ASSERT_TRUE(x_.StartWindowManager()) << "openbox did not come up";

  Host host(x_, {"--fullscreen", "--timeout-ms", kIdleTimeoutMs});
  const unsigned long window = x_.FindWindow("veilpane-host");
  ASSERT_NE(window, 0u) << "the host's window never appeared: " << ReadFile(host.errors);
  // The window manager makes the window full screen once it is mapped.
  EXPECT_TRUE(WaitUntil([&] {
    const testing_support::Geometry g = x_.GeometryOf(window);
    return g.x == 0 && g.y == 0 && g.width == kScreenWidth && g.height == kScreenHeight;
  })) << "the window does not cover the desktop";

  ASSERT_TRUE(host.WaitForLock()) << "no lock; trace:\n" << ReadFile(host.trace) << ReadFile(host.errors);
  ASSERT_TRUE(WaitForScreen([](const Screenshot& s) { return Veiled(s) && DialogInTheMiddle(s); }))
      << "no unlock dialog on the veil";
  EXPECT_TRUE(WaitUntil([&] { return x_.KeyboardGrabbed() && x_.PointerGrabbed(); }))
      << "the locked host does not hold the keyboard and the pointer";

  const struct {
    const char* name;
    std::function<void()> attempt;
  } attempts[] = {
      {"the window manager's close", [&] { EXPECT_TRUE(x_.RequestClose(window)); }},
      {"Alt+F4", [&] { Keys("alt+F4"); }},
      {"Alt+Tab", [&] { Keys("alt+Tab"); }},
      {"Alt+Tab, Tab, Tab", [&] { Keys("alt+Tab alt+Tab alt+Tab"); }},
  };
  for (const auto& a : attempts) {
    const int locks = host.Count("_Veilpane _Veilpane");
    a.attempt();
    // Then Escape, which closes the dialog if it is still open, and a key on the veil, which opens
    // it again: the host has taken everything the attempt sent once the lock command comes again.
    Keys("Escape space");
    ASSERT_TRUE(WaitUntil([&] { return host.Count("_Veilpane _Veilpane") == locks + 1; }))
        << a.name << ": the lock command did not come again; trace:\n"
        << ReadFile(host.trace) << ReadFile(host.errors);
    EXPECT_TRUE(host.process.StillRunning()) << a.name;
    EXPECT_EQ(host.Count("_FrameWindow _UnVeilpane"), 0) << a.name;
    EXPECT_EQ(x_.ActiveWindow(), window) << a.name << " led away from the lock";
    EXPECT_TRUE(x_.KeyboardGrabbed() && x_.PointerGrabbed()) << a.name;
    EXPECT_TRUE(WaitForScreen([](const Screenshot& s) { return Veiled(s) && DialogInTheMiddle(s); })) << a.name;
  }

  // The password lifts the veil and gives the desktop its keyboard and pointer back: Alt+Tab leads
  // to the other window, and closing the host's window now ends the host.
  Keys("Home shift+End Delete");
  x_.Xdotool(std::string("type --delay 40 '") + kPassword + "'");
  Keys("Return Return");
  ASSERT_TRUE(WaitUntil([&] { return host.Count("_FrameWindow _UnVeilpane") == 1; })) << "no unlock; trace:\n"
                                                                                      << ReadFile(host.trace);
  EXPECT_TRUE(WaitUntil([&] { return !x_.KeyboardGrabbed() && !x_.PointerGrabbed(); })) << "the grab outlived the veil";
  Keys("alt+Tab");
  EXPECT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == otherWindow; })) << "Alt+Tab did not lead away";
  ASSERT_TRUE(x_.RequestClose(window));
  int code = -1;
  ASSERT_TRUE(host.process.WaitForExit(code)) << "the unlocked host did not end on a close";
  EXPECT_EQ(code, 0) << ReadFile(host.errors);
  for (const std::string& output : {ReadFile(host.trace), ReadFile(host.errors)})
    EXPECT_EQ(output.find(kPassword), std::string::npos);
}

// The X connection goes while the console is locked: the host's client is killed (xkill), or the
// X server itself stops. Either ends the host with one line and exit code 1, never 0.
TEST(LockedWindowConnectionTest, LostXConnectionEndsTheHostWithOneLineAndAFailure) {
  if (!XvfbSession::Available() || !OnPath("xkill")) GTEST_SKIP() << "Xvfb, xdotool or xkill is not installed";
  const struct {
    const char* name;
    bool stopServer;  // else xkill
  } cases[] = {{"xkill", false}, {"the X server stops", true}};
  for (const auto& c : cases) {
    auto x = std::make_unique<XvfbSession>();
    ASSERT_TRUE(x->Start(kXScreen, TempPath("fb_lost"))) << c.name;
    Host host(*x, {"--display", "sdl", "--timeout-ms", "1000"});
    const unsigned long window = x->FindWindow("veilpane-host");
    ASSERT_NE(window, 0u) << c.name << ": " << ReadFile(host.errors);
    ASSERT_TRUE(host.WaitForLock()) << c.name << ": no lock; " << ReadFile(host.errors);
    if (c.stopServer) {
      x.reset();
    } else {
      std::string out;
      ASSERT_TRUE(Capture("DISPLAY=" + x->display() + " xkill -id " + std::to_string(window) + " 2>&1", out)) << out;
    }
    int code = -1;
    ASSERT_TRUE(host.process.WaitForExit(code)) << c.name << ": the host still runs";
    EXPECT_EQ(code, 1) << c.name;
    const std::vector<std::string> lines = Lines(ReadFile(host.errors));
    ASSERT_EQ(lines.size(), 1u) << c.name << ":\n" << ReadFile(host.errors);
    EXPECT_EQ(lines[0].rfind("veilpane-host: lost the connection to the X display :", 0), 0u) << lines[0];
  }
}

}  // namespace
