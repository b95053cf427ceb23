// Real-window tests on a virtual X server: a private Xvfb, the programs a test starts on it, the
// screen as Xvfb keeps it in its framebuffer file (-fbdir), and xdotool to find windows, move the
// pointer, click and type. Every wait is a bounded poll for a condition, never a fixed sleep.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace testing_support {

inline constexpr std::chrono::milliseconds kPatience{20000};

// Polls the condition until it holds or the patience runs out.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience = kPatience);

// A test that opens a window in its own process calls this first: in sanitized builds the GL
// driver then stays loaded to the end, so LeakSanitizer still sees what the driver's globals hold
// (see tests/CMakeLists.txt). Child programs with a display get the same through their preload.
void KeepGlDriverLoaded();

bool OnPath(const char* program);
std::string ReadFile(const std::string& path);
// What a shell command prints, and whether it succeeded.
bool Capture(const std::string& command, std::string& out);

// Where a child process's standard streams go; an empty path: stdin from /dev/null, stdout and
// stderr shared with the test.
struct ProcessIo {
  std::string display;  // DISPLAY for the child; empty: none
  std::string in;       // file read as standard input
  std::string out;      // file written as standard output
  std::string err;      // file written as standard error
  int keepFd = -1;      // a descriptor that stays open in the child
};

// A child process of the test; killed and reaped when the object goes, if still running.
class Process {
 public:
  Process() = default;
  Process(const std::vector<std::string>& argv, const ProcessIo& io);
  ~Process();
  Process(Process&& other) noexcept { *this = std::move(other); }
  Process& operator=(Process&& other) noexcept;

  bool running() const { return pid_ > 0; }
  // False once the process has ended, without waiting (WaitForExit then gives its code).
  bool StillRunning();
  int pid() const { return pid_; }
  void Signal(int signal);
  // True once the process has ended (within the patience); its exit code in code, 128 + the
  // signal when a signal ended it.
  bool WaitForExit(int& code);

 private:
  int pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

// The X screen: 0x00RRGGBB pixels, row by row.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  COLORREF At(int x, int y) const;
  // How many pixels of the rectangle (clipped to the screen) have the colour.
  int Count(const RECT& rect, COLORREF colour) const;
  // Writes the picture as a PNG; false when it cannot.
  bool WritePng(const std::string& path) const;
};

// Reads Xvfb's framebuffer file (XWD: a big-endian header, a colour map, then the pixels in the
// server's byte order); false while it is not a complete 32-bit picture.
bool ReadFramebuffer(const std::string& path, Screenshot& shot);

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// A private X server for one test program, on a display number it picks itself.
class XvfbSession {
 public:
  XvfbSession() = default;
  // Stops the server and removes its framebuffer.
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  // Xvfb and xdotool are installed.
  static bool Available();

  // Starts the server with one screen ("640x480x24") and its framebuffer in the directory fbdir,
  // which it makes if needed; false when it does not come up within the patience.
  bool Start(const std::string& screen, const std::string& fbdir);

  const std::string& display() const { return display_; }
  // The screen as it is now; false while the framebuffer cannot be read.
  bool Shoot(Screenshot& shot) const;
  // The part of the screen under area (a window's geometry); false while the framebuffer cannot be
  // read or the area does not lie wholly on the screen.
  bool ShootArea(const Geometry& area, Screenshot& shot) const;

  // Runs xdotool with the arguments on this display; what it prints.
  std::string Xdotool(const std::string& arguments) const;
  // The X window of that title, once it is there and mapped; 0 when it never comes.
  unsigned long FindWindow(const std::string& title) const;
  Geometry GeometryOf(unsigned long window) const;
  // Asks the window to close, as a window manager does when the user clicks its close box.
  bool RequestClose(unsigned long window) const;
  // Starts openbox on the server and waits until it manages the screen; false when it does not
  // come up within the patience. It ends with the session.
  bool StartWindowManager();
  // The window the window manager calls active (0: none).
  unsigned long ActiveWindow() const;
  // Whether some client holds an active grab of the keyboard, or of the pointer: another client
  // cannot take it.
  bool KeyboardGrabbed() const;
  bool PointerGrabbed() const;
  // Gives the keysym a key of its own in the server's keyboard map. xdotool otherwise maps a
  // spare key for the moment of each keystroke, and a client that reads the map late (under
  // load) finds it gone again.
  bool MapKeysym(unsigned long keysym) const;

 private:
  Process server_;
  Process windowManager_;
  std::string display_;
  std::string fbdir_;
};

}  // namespace testing_support
