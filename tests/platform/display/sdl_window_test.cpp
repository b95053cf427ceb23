// The SDL display on a real X server (Xvfb): the window shows the virtual screen's picture, a
// click and typed text reach the child window under them and the focus window, closing the
// window ends the message loop, and the host runs in such a window until it is closed. Xvfb
// writes its framebuffer to a file (-fbdir), which is the screenshot; xdotool finds the window,
// moves the pointer, clicks and types. Every wait is a bounded poll for a condition.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <vpplatform.h>
#include <windows.h>

#include "platform/display/probe_picture.h"
#include "support/xvfb_session.h"
#include "support/test_output.h"

namespace {

using testing_support::Geometry;
using testing_support::Process;
using testing_support::ReadFile;
using testing_support::Screenshot;
using testing_support::WaitUntil;
using testing_support::XvfbSession;

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/sdl_window_test_" + std::to_string(getpid()) + "_" + name;
}

class SdlWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!XvfbSession::Available()) return;
    x_ = new XvfbSession;
    if (!x_->Start("640x480x24", TempPath("fb"))) {
      delete x_;
      x_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete x_;
    x_ = nullptr;
  }

  void SetUp() override {
    if (!XvfbSession::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_NE(x_, nullptr) << "Xvfb did not start";
  }

  // A program on the server's display, its standard output to the file out.
  Process Start(const std::vector<std::string>& argv, const std::string& out, const std::string& in = "") {
    testing_support::ProcessIo io;
    io.display = x_->display();
    io.in = in;
    io.out = out;
    return Process(argv, io);
  }

  static XvfbSession* x_;
};

XvfbSession* SdlWindowTest::x_ = nullptr;

// The probe's report lines, from the first.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The report lines that start with the prefix ("char ", "key ").
std::vector<std::string> LinesOf(const std::string& path, const std::string& prefix) {
  std::vector<std::string> chosen;
  for (const std::string& line : Lines(path))
    if (line.rfind(prefix, 0) == 0) chosen.push_back(line);
  return chosen;
}

std::vector<std::string> CharLines(const std::string& path) { return LinesOf(path, "char "); }

// The pixels of the window at g that differ from the probe's picture after that many characters.
int Mismatches(const Screenshot& shot, const Geometry& g, int characters = 0) {
  int wrong = 0;
  for (int y = 0; y < probe::kHeight; ++y)
    for (int x = 0; x < probe::kWidth; ++x) {
      if (g.x + x >= shot.width || g.y + y >= shot.height ||
          shot.At(g.x + x, g.y + y) != probe::ColourAt(x, y, characters))
        ++wrong;
    }
  return wrong;
}

bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& l : lines)
    if (l == wanted) return true;
  return false;
}

TEST_F(SdlWindowTest, WindowShowsTheScreenAndTakesClicksAndTyping) {
  const std::string title = "veilpane-probe-" + std::to_string(getpid()) + "-input";
  const std::string report = TempPath("probe_input.txt");
  Process probe = Start({SDL_PROBE_PATH, title}, report);
  const unsigned long window = x_->FindWindow(title);
  ASSERT_NE(window, 0u) << "the probe's window never appeared: " << ReadFile(report);
  const Geometry g = x_->GeometryOf(window);
  ASSERT_EQ(g.width, probe::kWidth);
  ASSERT_EQ(g.height, probe::kHeight);

  // The picture, pixel for pixel (the probe hides the screen's cursor).
  Screenshot shot;
  const bool shown = WaitUntil([&] { return x_->Shoot(shot) && Mismatches(shot, g) == 0; });
  if (!shown) shot.WritePng(testing_support::TestOutputPath("png"));
  ASSERT_TRUE(shown) << Mismatches(shot, g) << " pixels differ; the X screen is in "
                     << testing_support::TestOutputPath("png");

  // A click inside the child reaches it in its client coordinates.
  const int cx = 90, cy = 170;
  x_->Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(cx) + " " + std::to_string(cy) +
              " click 1");
  const std::string down =
      "down " + std::to_string(cx - probe::kTarget.left) + " " + std::to_string(cy - probe::kTarget.top);
  ASSERT_TRUE(WaitUntil([&] { return Contains(Lines(report), down); })) << ReadFile(report);

  // Typing: ASCII through the keys (TranslateMessage), a Chinese character through text input,
  // each exactly once; the child has the focus.
  ASSERT_TRUE(x_->MapKeysym(0x1000000 + 0x4E2D));  // the keysym of U+4E2D
  x_->Xdotool("windowfocus " + std::to_string(window));
  x_->Xdotool("type --delay 20 'Ab,\xE4\xB8\xAD'");  // Ab,中
  const std::vector<std::string> expected{"char 0x41", "char 0x62", "char 0x2C", "char 0xD6", "char 0xD0"};
  EXPECT_TRUE(WaitUntil([&] { return CharLines(report).size() >= expected.size(); })) << ReadFile(report);
  // A doubled character would show up right behind its first copy: ask for one more round trip.
  x_->Xdotool("type 'z'");
  ASSERT_TRUE(WaitUntil([&] { return Contains(CharLines(report), "char 0x7A"); })) << ReadFile(report);
  std::vector<std::string> typed = CharLines(report);
  typed.pop_back();
  EXPECT_EQ(typed, expected);
}

// Each way of showing the screen shows the picture, then each change to it, which is all the
// window gets of the next frames: the window's own surface (no renderer asked for), or the
// renderer that SDL's hint asks for.
class SdlPresentTest : public SdlWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SdlPresentTest, WindowShowsThePictureAndEachChangeToIt) {
  const std::string title = "veilpane-probe-" + std::to_string(getpid()) + "-present";
  const std::string report = TempPath("probe_present.txt");
  if (*GetParam()) setenv("SDL_RENDER_DRIVER", GetParam(), 1);
  Process probe = Start({SDL_PROBE_PATH, title}, report);
  unsetenv("SDL_RENDER_DRIVER");
  const unsigned long window = x_->FindWindow(title);
  ASSERT_NE(window, 0u) << ReadFile(report);
  const Geometry g = x_->GeometryOf(window);
  Screenshot shot;
  for (const int typed : {0, 1, 3}) {
    if (typed > 0) {
      x_->Xdotool("windowfocus " + std::to_string(window));
      x_->Xdotool(std::string("type --delay 20 '") + (typed == 1 ? "a" : "bc") + "'");
    }
    const bool shown = WaitUntil([&] { return x_->Shoot(shot) && Mismatches(shot, g, typed) == 0; });
    const std::string picture = testing_support::TestOutputPath("png");
    if (!shown) shot.WritePng(picture);
    ASSERT_TRUE(shown) << Mismatches(shot, g, typed) << " pixels differ after " << typed
                       << " characters; the X screen is in " << picture << "\n"
                       << ReadFile(report);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, SdlPresentTest, ::testing::Values("", "software"),
                         [](const ::testing::TestParamInfo<const char*>& way) {
                           return std::string(*way.param ? "Renderer_" : "WindowSurface") + way.param;
                         });

TEST_F(SdlWindowTest, KeysArriveWithTheirVirtualKeyCodes) {
  const std::string title = "veilpane-probe-" + std::to_string(getpid()) + "-keys";
  const std::string report = TempPath("probe_keys.txt");
  Process probe = Start({SDL_PROBE_PATH, title}, report);
  const unsigned long window = x_->FindWindow(title);
  ASSERT_NE(window, 0u) << ReadFile(report);
  ASSERT_TRUE(WaitUntil([&] { return Contains(Lines(report), "ready"); }));
  const struct {
    const char* keysym;
    BYTE vk;
  } keys[] = {
      {"Return", VK_RETURN},
      {"Escape", VK_ESCAPE},
      {"Tab", VK_TAB},
      {"BackSpace", VK_BACK},
      {"space", VK_SPACE},
      {"F1", VK_F1},
      {"F12", VK_F12},
      {"Left", VK_LEFT},
      {"Up", VK_UP},
      {"Home", VK_HOME},
      {"End", VK_END},
      {"Prior", VK_PRIOR},
      {"Next", VK_NEXT},
      {"Insert", VK_INSERT},
      {"Delete", VK_DELETE},
      {"semicolon", VK_OEM_1},
      {"bracketleft", VK_OEM_4},
      {"slash", VK_OEM_2},
      {"apostrophe", VK_OEM_7},
      {"grave", VK_OEM_3},
      {"KP_Add", VK_ADD},
      {"KP_Multiply", VK_MULTIPLY},
      {"Shift_L", VK_SHIFT},
      {"Control_L", VK_CONTROL},
      {"Alt_L", VK_MENU},
      {"q", 'Q'},
      {"7", '7'},
  };
  std::string command = "key --delay 10";
  std::vector<std::string> expected;
  for (const auto& k : keys) {
    command += std::string(" ") + k.keysym;
    char line[16];
    std::snprintf(line, sizeof line, "key 0x%02X", k.vk);
    expected.push_back(line);
  }
  x_->Xdotool("windowfocus " + std::to_string(window));
  x_->Xdotool(command);
  EXPECT_TRUE(WaitUntil([&] { return LinesOf(report, "key ").size() >= expected.size(); })) << ReadFile(report);
  EXPECT_EQ(LinesOf(report, "key "), expected);
}

// Closing the window ends the session: the frame is asked, and a refusal keeps the program running
// until a later close that it lets end the session. The program ends with 0 even when the X server
// answers late that a window is gone (SDL's wake-up of the window it takes down can race it).
TEST_F(SdlWindowTest, ClosingTheWindowEndsTheSessionUnlessAWindowRefuses) {
  const std::vector<std::string> plainClose{"ready", "query-end-session", "end-session 1", "quit"};
  const struct {
    int refusals;
    bool lateXError;
    std::vector<std::string> report;
  } cases[] = {
      {0, false, plainClose},
      {2,
       false,
       {"ready", "query-end-session", "end-session 0", "query-end-session", "end-session 0", "query-end-session",
        "end-session 1", "quit"}},
      {0, true, plainClose},
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.refusals) + (c.lateXError ? "-late-x-error" : "");
    const std::string title = "veilpane-probe-" + std::to_string(getpid()) + "-close-" + name;
    const std::string report = TempPath("probe_close.txt");
    std::vector<std::string> argv{SDL_PROBE_PATH, title, std::to_string(c.refusals)};
    if (c.lateXError) argv.push_back("late-x-error");
    Process probe = Start(argv, report);
    const unsigned long window = x_->FindWindow(title);
    ASSERT_NE(window, 0u) << ReadFile(report);
    for (int refused = 1; refused <= c.refusals; ++refused) {
      ASSERT_TRUE(x_->RequestClose(window));
      ASSERT_TRUE(WaitUntil([&] { return LinesOf(report, "end-session 0").size() == static_cast<size_t>(refused); }))
          << ReadFile(report);
    }
    ASSERT_TRUE(x_->RequestClose(window));
    int code = -1;
    ASSERT_TRUE(probe.WaitForExit(code)) << "still running after the close request; " << ReadFile(report);
    EXPECT_EQ(code, 0) << name;
    EXPECT_EQ(Lines(report), c.report) << name;
  }
}

TEST_F(SdlWindowTest, HostRunsInItsWindowUntilItIsClosedOrInterrupted) {
  // With a display the host picks the SDL window by itself; --display sdl asks for it.
  const struct {
    std::vector<std::string> options;
    bool interrupt;  // Ctrl+C instead of closing the window
  } cases[] = {
      {{}, false},
      {{"--display", "sdl"}, false},
      {{"--display", "sdl"}, true},
  };
  // The operator logs in from standard input, so the host goes straight to its frame.
  const std::string password = TempPath("host_password.txt");
  std::ofstream(password) << "gatehouse\n";
  for (const auto& c : cases) {
    const std::string what =
        (c.options.empty() ? "default display" : "--display sdl") + std::string(c.interrupt ? ", Ctrl+C" : ", closed");
    const std::string out = TempPath("host_out.txt");
    std::vector<std::string> argv{VEILPANE_HOST_PATH, "--trace", "--password-stdin"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    Process host = Start(argv, out, password);
    const unsigned long window = x_->FindWindow("veilpane-host");
    ASSERT_NE(window, 0u) << what;
    // Real time: the plug-in's one-second timer reaches the frame module.
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(out).find("_SetLockTime") != std::string::npos; })) << what;
    if (c.interrupt) {
      host.Signal(SIGINT);
    } else {
      ASSERT_TRUE(x_->RequestClose(window)) << what;
    }
    int code = -1;
    ASSERT_TRUE(host.WaitForExit(code)) << what;
    EXPECT_EQ(code, 0) << what;
    // The window goes with the host, before the next case looks for its own.
    EXPECT_TRUE(WaitUntil([&] { return x_->Xdotool("search --name '^veilpane-host$'").empty(); })) << what;
  }
}

}  // namespace
