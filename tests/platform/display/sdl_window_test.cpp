// The SDL display on a real X server (Xvfb): the window shows the virtual screen's picture, a
// click and typed text reach the child window under them and the focus window, closing the
// window ends the message loop, and the host runs in such a window until it is closed. Xvfb
// writes its framebuffer to a file (-fbdir), which is the screenshot; xdotool finds the window,
// moves the pointer, clicks and types. Every wait is a bounded poll for a condition.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <vpplatform.h>
#include <windows.h>

#include "platform/display/probe_picture.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);

// Polls the condition until it holds or the patience runs out.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience = kPatience) {
  const auto deadline = Clock::now() + patience;
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/sdl_window_test_" + std::to_string(getpid()) + "_" + name;
}

// A child process of the test; killed and reaped when the object goes, if still running.
class Process {
 public:
  Process() = default;
  // Runs argv with DISPLAY set to display (unless empty), stdout to the file out (unless empty);
  // quiet sends stderr to /dev/null. keepFd stays open in the child.
  Process(const std::vector<std::string>& argv, const std::string& display, const std::string& out,
          bool quiet = false, int keepFd = -1) {
    // Everything the child needs is made before fork: after it, only exec and plain system calls.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
    if (!display.empty()) {
      env.push_back("DISPLAY=" + display);
      // In sanitizer builds: the desktop's libraries (D-Bus, Mesa's software renderer) keep some
      // of their memory to the end, which LeakSanitizer would turn into a failing exit code.
      env.push_back("LSAN_OPTIONS=detect_leaks=0");
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int input = open("/dev/null", O_RDWR | O_CLOEXEC);
    const int output = out.empty() ? -1 : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(input, 0);
      if (output >= 0) dup2(output, 1);
      if (quiet) dup2(input, 2);
      for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd) close(fd);
      execvpe(args[0], args.data(), envp.data());
      _exit(127);
    }
    close(input);
    if (output >= 0) close(output);
  }
  ~Process() {
    if (pid_ <= 0 || exited_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Process(Process&& other) noexcept { *this = std::move(other); }
  Process& operator=(Process&& other) noexcept {
    std::swap(pid_, other.pid_);
    std::swap(exited_, other.exited_);
    std::swap(status_, other.status_);
    return *this;
  }

  bool running() const { return pid_ > 0; }
  void Signal(int signal) { kill(pid_, signal); }
  // True once the process has ended (within the patience); its exit code in code.
  bool WaitForExit(int& code) {
    if (!WaitUntil([&] { return exited_ || waitpid(pid_, &status_, WNOHANG) == pid_; })) return false;
    exited_ = true;
    code = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    return true;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

// What a shell command prints, and whether it succeeded.
bool Capture(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = popen(command.c_str(), "r");
  if (!p) return false;
  char buffer[512];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  return pclose(p) == 0;
}

// The X screen as Xvfb keeps it in its framebuffer file (XWD: a big-endian header, a colour map,
// then the pixels in the server's byte order).
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  COLORREF At(int x, int y) const {
    const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
};

bool ReadFramebuffer(const std::string& path, Screenshot& shot) {
  const std::string data = ReadFile(path);
  if (data.size() < 100) return false;
  auto field = [&](int i) {
    const auto* b = reinterpret_cast<const unsigned char*>(data.data() + 4 * i);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  };
  const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                 bitsPerPixel = field(11), bytesPerLine = field(12), red = field(14), green = field(15),
                 blue = field(16), colours = field(19);
  if (bitsPerPixel != 32 || red != 0xFF0000 || green != 0xFF00 || blue != 0xFF) return false;
  const size_t offset = headerSize + static_cast<size_t>(colours) * 12;
  if (data.size() < offset + static_cast<size_t>(bytesPerLine) * height) return false;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  shot.pixels.resize(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const auto* b = reinterpret_cast<const unsigned char*>(data.data() + offset + y * bytesPerLine + x * 4);
      shot.pixels[static_cast<size_t>(y) * width + x] =
          byteOrder == 0 ? (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0]
                         : (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    }
  return true;
}

void WritePng(const Screenshot& shot, const std::string& path) {
  HBITMAP bitmap = CreateBitmap(shot.width, shot.height, 1, 32, shot.pixels.data());
  VpWriteBitmapPng(bitmap, path.c_str());
  DeleteObject(bitmap);
}

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class SdlWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) return;
    fbdir_ = new std::string(TempPath("fb"));
    mkdir(fbdir_->c_str(), 0755);
    int fds[2];
    if (pipe(fds) != 0) return;
    // Xvfb picks a free display number itself and writes it once it accepts connections.
    server_ = new Process({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "640x480x24", "-fbdir",
                           *fbdir_, "-nolisten", "tcp", "-noreset"},
                          "", "", true, fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = new std::string(":" + number);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    delete display_;
    display_ = nullptr;
  }

  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_NE(display_, nullptr) << "Xvfb did not start";
  }

  std::string Xdotool(const std::string& arguments) {
    std::string out;
    Capture("DISPLAY=" + *display_ + " xdotool " + arguments + " 2>/dev/null", out);
    return out;
  }

  // The X window of that title, once it is there and mapped; 0 when it never comes.
  unsigned long FindWindow(const std::string& title) {
    unsigned long id = 0;
    WaitUntil([&] {
      std::string out;
      if (!Capture("DISPLAY=" + *display_ + " xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null", out))
        return false;
      id = std::strtoul(out.c_str(), nullptr, 10);
      return id != 0;
    });
    return id;
  }

  Geometry GeometryOf(unsigned long window) {
    Geometry g;
    std::istringstream lines(Xdotool("getwindowgeometry --shell " + std::to_string(window)));
    for (std::string line; std::getline(lines, line);) {
      const size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = line.substr(0, eq);
      const int value = std::atoi(line.c_str() + eq + 1);
      if (key == "X") g.x = value;
      if (key == "Y") g.y = value;
      if (key == "WIDTH") g.width = value;
      if (key == "HEIGHT") g.height = value;
    }
    return g;
  }

  // Asks the window to close, as a window manager does when the user clicks its close box.
  bool RequestClose(unsigned long window) {
    Display* d = XOpenDisplay(display_->c_str());
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(d, window, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return sent != 0;
  }

  // Gives the keysym a key of its own in the server's keyboard map. xdotool otherwise maps a
  // spare key for the moment of each keystroke, and a client that reads the map late (under load)
  // finds it gone again.
  bool MapKeysym(KeySym sym) {
    Display* d = XOpenDisplay(display_->c_str());
    if (!d) return false;
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(d, &low, &high);
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &perCode);
    bool mapped = false;
    for (int code = high; code >= low && !mapped; --code) {
      bool spare = true;
      for (int i = 0; i < perCode; ++i) spare = spare && map[(code - low) * perCode + i] == NoSymbol;
      if (!spare) continue;
      KeySym syms[2] = {sym, sym};
      XChangeKeyboardMapping(d, code, 2, syms, 1);
      mapped = true;
    }
    XFree(map);
    XSync(d, False);
    XCloseDisplay(d);
    return mapped;
  }

  static Process* server_;
  static std::string* display_;
  static std::string* fbdir_;
};

Process* SdlWindowTest::server_ = nullptr;
std::string* SdlWindowTest::display_ = nullptr;
std::string* SdlWindowTest::fbdir_ = nullptr;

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

bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& l : lines)
    if (l == wanted) return true;
  return false;
}

TEST_F(SdlWindowTest, WindowShowsTheScreenAndTakesClicksAndTyping) {
  const std::string title = "veilpane-probe-" + std::to_string(getpid()) + "-input";
  const std::string report = TempPath("probe_input.txt");
  Process probe({SDL_PROBE_PATH, title}, *display_, report);
  const unsigned long window = FindWindow(title);
  ASSERT_NE(window, 0u) << "the probe's window never appeared: " << ReadFile(report);
  const Geometry g = GeometryOf(window);
  ASSERT_EQ(g.width, probe::kWidth);
  ASSERT_EQ(g.height, probe::kHeight);

  // The picture, pixel for pixel (the probe hides the screen's cursor).
  auto mismatches = [&](const Screenshot& shot) {
    int wrong = 0;
    for (int y = 0; y < probe::kHeight; ++y)
      for (int x = 0; x < probe::kWidth; ++x) {
        if (g.x + x >= shot.width || g.y + y >= shot.height || shot.At(g.x + x, g.y + y) != probe::ColourAt(x, y))
          ++wrong;
      }
    return wrong;
  };
  Screenshot shot;
  const bool shown =
      WaitUntil([&] { return ReadFramebuffer(*fbdir_ + "/Xvfb_screen0", shot) && mismatches(shot) == 0; });
  if (!shown && shot.width > 0) WritePng(shot, TempPath("actual_screen.png"));
  ASSERT_TRUE(shown) << mismatches(shot) << " pixels differ; the X screen is in " << TempPath("actual_screen.png");

  // A click inside the child reaches it in its client coordinates.
  const int cx = 90, cy = 170;
  Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(cx) + " " + std::to_string(cy) +
          " click 1");
  const std::string down = "down " + std::to_string(cx - probe::kTarget.left) + " " + std::to_string(cy - probe::kTarget.top);
  ASSERT_TRUE(WaitUntil([&] { return Contains(Lines(report), down); })) << ReadFile(report);

  // Typing: ASCII through the keys (TranslateMessage), a Chinese character through text input,
  // each exactly once; the child has the focus.
  ASSERT_TRUE(MapKeysym(0x1000000 + 0x4E2D));  // the keysym of U+4E2D
  Xdotool("windowfocus " + std::to_string(window));
  Xdotool("type --delay 20 'Ab,\xE4\xB8\xAD'");  // Ab,中
  const std::vector<std::string> expected{"char 0x41", "char 0x62", "char 0x2C", "char 0xD6", "char 0xD0"};
  EXPECT_TRUE(WaitUntil([&] { return CharLines(report).size() >= expected.size(); })) << ReadFile(report);
  // A doubled character would show up right behind its first copy: ask for one more round trip.
  Xdotool("type 'z'");
  ASSERT_TRUE(WaitUntil([&] { return Contains(CharLines(report), "char 0x7A"); })) << ReadFile(report);
  std::vector<std::string> typed = CharLines(report);
  typed.pop_back();
  EXPECT_EQ(typed, expected);
}

TEST_F(SdlWindowTest, KeysArriveWithTheirVirtualKeyCodes) {
  const std::string title = "veilpane-probe-" + std::to_string(getpid()) + "-keys";
  const std::string report = TempPath("probe_keys.txt");
  Process probe({SDL_PROBE_PATH, title}, *display_, report);
  const unsigned long window = FindWindow(title);
  ASSERT_NE(window, 0u) << ReadFile(report);
  ASSERT_TRUE(WaitUntil([&] { return Contains(Lines(report), "ready"); }));
  const struct {
    const char* keysym;
    BYTE vk;
  } keys[] = {
      {"Return", VK_RETURN},     {"Escape", VK_ESCAPE},   {"Tab", VK_TAB},         {"BackSpace", VK_BACK},
      {"space", VK_SPACE},       {"F1", VK_F1},           {"F12", VK_F12},         {"Left", VK_LEFT},
      {"Up", VK_UP},             {"Home", VK_HOME},       {"End", VK_END},         {"Prior", VK_PRIOR},
      {"Next", VK_NEXT},         {"Insert", VK_INSERT},   {"Delete", VK_DELETE},   {"semicolon", VK_OEM_1},
      {"bracketleft", VK_OEM_4}, {"slash", VK_OEM_2},     {"apostrophe", VK_OEM_7}, {"grave", VK_OEM_3},
      {"KP_Add", VK_ADD},        {"KP_Multiply", VK_MULTIPLY}, {"Shift_L", VK_SHIFT}, {"Control_L", VK_CONTROL},
      {"Alt_L", VK_MENU},        {"q", 'Q'},              {"7", '7'},
  };
  std::string command = "key --delay 10";
  std::vector<std::string> expected;
  for (const auto& k : keys) {
    command += std::string(" ") + k.keysym;
    char line[16];
    std::snprintf(line, sizeof line, "key 0x%02X", k.vk);
    expected.push_back(line);
  }
  Xdotool("windowfocus " + std::to_string(window));
  Xdotool(command);
  EXPECT_TRUE(WaitUntil([&] { return LinesOf(report, "key ").size() >= expected.size(); })) << ReadFile(report);
  EXPECT_EQ(LinesOf(report, "key "), expected);
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsTheMessageLoop) {
  const std::string title = "veilpane-probe-" + std::to_string(getpid()) + "-close";
  const std::string report = TempPath("probe_close.txt");
  Process probe({SDL_PROBE_PATH, title}, *display_, report);
  const unsigned long window = FindWindow(title);
  ASSERT_NE(window, 0u) << ReadFile(report);
  ASSERT_TRUE(RequestClose(window));
  int code = -1;
  ASSERT_TRUE(probe.WaitForExit(code)) << "still running after the close request";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Lines(report), (std::vector<std::string>{"ready", "quit"}));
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
  for (const auto& c : cases) {
    const std::string what = (c.options.empty() ? "default display" : "--display sdl") +
                             std::string(c.interrupt ? ", Ctrl+C" : ", closed");
    const std::string out = TempPath("host_out.txt");
    std::vector<std::string> argv{VEILPANE_HOST_PATH, "--trace"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    Process host(argv, *display_, out);
    const unsigned long window = FindWindow("veilpane-host");
    ASSERT_NE(window, 0u) << what;
    // Real time: the plug-in's one-second timer reaches the frame module.
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(out).find("_SetLockTime") != std::string::npos; })) << what;
    if (c.interrupt) {
      host.Signal(SIGINT);
    } else {
      ASSERT_TRUE(RequestClose(window)) << what;
    }
    int code = -1;
    ASSERT_TRUE(host.WaitForExit(code)) << what;
    EXPECT_EQ(code, 0) << what;
    // The window goes with the host, before the next case looks for its own.
    EXPECT_TRUE(WaitUntil([&] { return Xdotool("search --name '^veilpane-host$'").empty(); })) << what;
  }
}

}  // namespace
