/*
 * Runs a private Xvfb server as a child process and lets tests see and drive the windows on it.
 * Process starts, signals and reaps a program; XvfbSession holds one for the server and one for
 * the window manager. Start must succeed first, since it reads the display name that later calls
 * connect to. Pictures come from the framebuffer file in fbdir_, window searches and geometry go
 * through xdotool, and the other requests each open and close an Xlib connection of their own.
 */
#include "support/xvfb_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <vpplatform.h>

namespace testing_support {

// The condition is tested before the deadline, so it runs at least once, and one that comes true
// during the last sleep still counts.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void KeepGlDriverLoaded() {
#ifdef VP_GL_DRIVER
  // The handle is dropped on purpose: RTLD_NODELETE keeps the driver mapped even after others
  // close it.
  dlopen(VP_GL_DRIVER, RTLD_NOW | RTLD_NODELETE);
#endif
}

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// A file that cannot be read gives an empty string, just as an empty file does.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Capture(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = popen(command.c_str(), "r");
  if (!p) return false;
  char buffer[512];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  // A command that ran but exited with a non-zero code also gives false; out then still holds what
  // it printed.
  return pclose(p) == 0;
}

// ---------------------------------------------------------------------------------------------

Process::Process(const std::vector<std::string>& argv, const ProcessIo& io) {
  // Everything the child needs is made before fork: after it, only exec and plain system calls.
  std::vector<char*> args;
  // args points into the strings of argv, and envp below into those of env, so neither vector may
  // change before the exec.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The child's own variables stand in for the test's: its display, and for a sanitized program
  // with a window its leak check and preload (see tests/CMakeLists.txt).
  std::vector<std::string> env;
  if (!io.display.empty()) {
    env.push_back("DISPLAY=" + io.display);
#ifdef VP_WINDOW_PRELOAD
    env.push_back("LSAN_OPTIONS=" VP_LSAN_OPTIONS);
    env.push_back("LD_PRELOAD=" VP_WINDOW_PRELOAD);
#endif
  }
  const size_t own = env.size();
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its '=', so that "LD_PRELOAD=" does not also match a longer name that begins
    // the same way.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    const bool replaced = std::any_of(env.begin(), env.begin() + static_cast<std::ptrdiff_t>(own),
                                      [&](const std::string& o) { return o.compare(0, name.size(), name) == 0; });
    // DISPLAY is dropped even when io.display is empty, so a child that was given no display does
    // not inherit the test's.
    if (name != "DISPLAY=" && !replaced) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  auto create = [](const std::string& path) {
    // With -1 the child keeps the parent's stream. Close-on-exec applies to this descriptor but
    // not to the copy that dup2 makes on 1 or 2.
    return path.empty() ? -1 : open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  };
  const int input = open(io.in.empty() ? "/dev/null" : io.in.c_str(), O_RDONLY | O_CLOEXEC);
  const int output = create(io.out);
  const int error = create(io.err);
  pid_ = fork();
  if (pid_ == 0) {
    if (input >= 0) dup2(input, 0);
    if (output >= 0) dup2(output, 1);
    if (error >= 0) dup2(error, 2);
    // Drops what the child inherited, such as the read end of the pipe in XvfbSession::Start; only
    // keepFd outlives this loop.
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != io.keepFd) close(fd);
    execvpe(args[0], args.data(), envp.data());
    // Reached only when the exec failed. _exit skips the exit handlers and stdio buffers copied
    // from the parent, and WaitForExit then reports 127.
    _exit(127);
  }
  for (const int fd : {input, output, error})
    if (fd >= 0) close(fd);
}

Process::~Process() {
  // Once the child is reaped its process id may belong to another program, so it must not be
  // signalled again.
  if (pid_ <= 0 || exited_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

Process& Process::operator=(Process&& other) noexcept {
  // The old child moves into other and is killed when that is destroyed; assigning Process()
  // therefore ends the running program at once.
  std::swap(pid_, other.pid_);
  std::swap(exited_, other.exited_);
  std::swap(status_, other.status_);
  return *this;
}

void Process::Signal(int signal) {
  if (pid_ > 0 && !exited_) kill(pid_, signal);
}

bool Process::StillRunning() {
  if (pid_ <= 0 || exited_) return false;
  // A successful waitpid reaps the child and can't be repeated, so exited_ and status_ keep the
  // outcome for WaitForExit.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
  return !exited_;
}

bool Process::WaitForExit(int& code) {
  if (pid_ <= 0) return false;
  if (!WaitUntil([&] { return exited_ || waitpid(pid_, &status_, WNOHANG) == pid_; })) return false;
  exited_ = true;
  // A signal is reported as shells do it: a child ended by SIGKILL (9) gives 128 + 9 = 137.
  code = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  return true;
}

// ---------------------------------------------------------------------------------------------

COLORREF Screenshot::At(int x, int y) const {
  // No bounds check here: the caller keeps x and y inside the picture, as Count does by clipping
  // its rectangle.
  const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int Screenshot::Count(const RECT& rect, COLORREF colour) const {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(rect.top)); y < std::min(height, static_cast<int>(rect.bottom)); ++y)
    for (int x = std::max(0, static_cast<int>(rect.left)); x < std::min(width, static_cast<int>(rect.right)); ++x)
      if (At(x, y) == colour) ++n;
  return n;
}

bool Screenshot::WritePng(const std::string& path) const {
  if (width <= 0 || height <= 0) return false;
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, pixels.data());
  if (!bitmap) return false;
  const BOOL written = VpWriteBitmapPng(bitmap, path.c_str());
  DeleteObject(bitmap);
  return written != FALSE;
}

bool ReadFramebuffer(const std::string& path, Screenshot& shot) {
  const std::string data = ReadFile(path);
  if (data.size() < 100) return false;
  // Header fields are 32-bit and big-endian whatever the machine, so they are put together byte by
  // byte.
  auto field = [&](int i) {
    const auto* b = reinterpret_cast<const unsigned char*>(data.data() + 4 * i);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  };
  const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                 bitsPerPixel = field(11), bytesPerLine = field(12), red = field(14), green = field(15),
                 blue = field(16), colours = field(19);
  if (bitsPerPixel != 32 || red != 0xFF0000 || green != 0xFF00 || blue != 0xFF) return false;
  // The colour table lies between header and pixels, 12 bytes an entry: a header of 160 bytes with
  // 256 colours puts the pixels at 160 + 3072 = 3232.
  const size_t offset = headerSize + static_cast<size_t>(colours) * 12;
  if (data.size() < offset + static_cast<size_t>(bytesPerLine) * height) return false;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  shot.pixels.resize(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // Rows are stepped by bytesPerLine, which may be more than width * 4 when they are padded.
      const auto* b = reinterpret_cast<const unsigned char*>(data.data() + offset + y * bytesPerLine + x * 4);
      // Order 0 stores a pixel as blue, green, red, unused; the other order as unused, red, green,
      // blue.
      shot.pixels[static_cast<size_t>(y) * width + x] = byteOrder == 0
                                                            ? (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0]
                                                            : (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    }
  return true;
}

// ---------------------------------------------------------------------------------------------

XvfbSession::~XvfbSession() {
  // The window manager goes before its server. The server is killed outright and can't remove its
  // framebuffer file, and rmdir needs the directory empty.
  windowManager_ = Process();
  server_ = Process();
  if (fbdir_.empty()) return;
  unlink((fbdir_ + "/Xvfb_screen0").c_str());
  rmdir(fbdir_.c_str());
}

bool XvfbSession::Available() { return OnPath("Xvfb") && OnPath("xdotool"); }

bool XvfbSession::Start(const std::string& screen, const std::string& fbdir) {
  // A directory left by an earlier run of the same process id is used again.
  if (!display_.empty() || (mkdir(fbdir.c_str(), 0755) != 0 && errno != EEXIST)) return false;
  fbdir_ = fbdir;
  int fds[2];
  if (pipe(fds) != 0) return false;
  // Xvfb picks a free display number itself and writes it once it accepts connections.
  ProcessIo io;
  io.err = "/dev/null";
  // The write end must survive the closing loop in the child under the same number that -displayfd
  // names.
  io.keepFd = fds[1];
  server_ = Process({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-fbdir", fbdir_,
                     "-nolisten", "tcp", "-noreset"},
                    io);
  // With the parent's copy closed, a server that dies early ends the pipe, and the loop below
  // stops instead of waiting out its patience.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, static_cast<int>(kPatience.count())) > 0) {
    char c;
    // Reads up to the newline, so "7\n" becomes display ":7". The patience applies to each byte
    // anew.
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
  return !display_.empty();
}

bool XvfbSession::Shoot(Screenshot& shot) const { return ReadFramebuffer(fbdir_ + "/Xvfb_screen0", shot); }

bool XvfbSession::ShootArea(const Geometry& area, Screenshot& shot) const {
  Screenshot all;
  // An area that is partly off the screen is refused, not clipped.
  if (!Shoot(all) || area.x < 0 || area.y < 0 || area.x + area.width > all.width || area.y + area.height > all.height)
    return false;
  shot.width = area.width;
  shot.height = area.height;
  shot.pixels.resize(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      shot.pixels[static_cast<size_t>(y) * area.width + x] =
          all.pixels[static_cast<size_t>(area.y + y) * all.width + area.x + x];
  return true;
}

std::string XvfbSession::Xdotool(const std::string& arguments) const {
  std::string out;
  // The arguments pass through a shell, so the caller quotes whatever the shell would split or
  // expand.
  Capture("DISPLAY=" + display_ + " xdotool " + arguments + " 2>/dev/null", out);
  return out;
}

unsigned long XvfbSession::FindWindow(const std::string& title) const {
  unsigned long id = 0;
  WaitUntil([&] {
    std::string out;
    // The title is matched as a whole but as a regular expression, so characters such as '(' need
    // escaping. No match yet counts as a failed command and is tried again.
    if (!Capture("DISPLAY=" + display_ + " xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null", out))
      return false;
    // Parsing stops at the first line break, so the first of several matches is taken.
    id = std::strtoul(out.c_str(), nullptr, 10);
    return id != 0;
  });
  return id;
}

Geometry XvfbSession::GeometryOf(unsigned long window) const {
  Geometry g;
  std::istringstream lines(Xdotool("getwindowgeometry --shell " + std::to_string(window)));
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    // Lines without '=' are passed over, and a failed query leaves g at its defaults.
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

bool XvfbSession::RequestClose(unsigned long window) const {
  Display* d = XOpenDisplay(display_.c_str());
  if (!d) return false;
  // A window that is gone is a failed request, not the end of the test program.
  static bool failed;
  // The error handler is a plain function pointer and can capture nothing, hence the static flag,
  // which must be reset for each request.
  failed = false;
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
    failed = true;
    return 0;
  });
  XEvent e{};
  // This asks the window's owner to close it, as a window manager's close button does; true means
  // the request was sent, not that the window is gone.
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(d, window, False, NoEventMask, &e);
  // XSendEvent only queues the request. The sync brings back any error while the handler above is
  // still installed.
  XSync(d, False);
  XSetErrorHandler(previous);
  XCloseDisplay(d);
  return sent != 0 && !failed;
}

namespace {

// A window property of the root window that holds one window id; 0 when it is not set.
unsigned long RootWindowProperty(Display* d, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long value = 0;
  // Xlib hands out format 32 data as an array of long, even where long has 64 bits, so the value
  // is read as unsigned long.
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False), 0, 1, False, XA_WINDOW, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32 && count == 1)
    value = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  return value;
}

}  // namespace

bool XvfbSession::StartWindowManager() {
  if (display_.empty()) return false;
  ProcessIo io;
  io.display = display_;
  io.out = "/dev/null";
  io.err = "/dev/null";
  windowManager_ = Process({"openbox", "--sm-disable"}, io);
  Display* d = XOpenDisplay(display_.c_str());
  if (!d) return false;
  // A window manager sets this property once it has taken charge, so windows opened after that are
  // managed.
  const bool managing = WaitUntil([&] { return RootWindowProperty(d, "_NET_SUPPORTING_WM_CHECK") != 0; });
  XCloseDisplay(d);
  return managing;
}

unsigned long XvfbSession::ActiveWindow() const {
  Display* d = XOpenDisplay(display_.c_str());
  if (!d) return 0;
  const unsigned long active = RootWindowProperty(d, "_NET_ACTIVE_WINDOW");
  XCloseDisplay(d);
  return active;
}

bool XvfbSession::KeyboardGrabbed() const {
  Display* d = XOpenDisplay(display_.c_str());
  if (!d) return false;
  // Tests for a grab by trying one: AlreadyGrabbed means another client holds the keyboard. Any
  // other failure counts as not grabbed.
  const int status = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XCloseDisplay(d);  // lets go of a grab it got
  return status == AlreadyGrabbed;
}

bool XvfbSession::PointerGrabbed() const {
  Display* d = XOpenDisplay(display_.c_str());
  if (!d) return false;
  // The same probe for the pointer; closing the connection releases a grab that succeeded.
  const int status = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                  None, CurrentTime);
  XCloseDisplay(d);
  return status == AlreadyGrabbed;
}

bool XvfbSession::MapKeysym(unsigned long keysym) const {
  Display* d = XOpenDisplay(display_.c_str());
  if (!d) return false;
  int low = 0, high = 0, perCode = 0;
  XDisplayKeycodes(d, &low, &high);
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &perCode);
  bool mapped = false;
  // Searches from the top for a keycode whose symbols are all empty, so no key in use changes;
  // without one the result is false.
  for (int code = high; code >= low && !mapped; --code) {
    bool spare = true;
    for (int i = 0; i < perCode; ++i) spare = spare && map[(code - low) * perCode + i] == NoSymbol;
    if (!spare) continue;
    // The symbol fills both the plain and the Shift place, so Shift makes no difference.
    KeySym syms[2] = {keysym, keysym};
    XChangeKeyboardMapping(d, code, 2, syms, 1);
    mapped = true;
  }
  XFree(map);
  XSync(d, False);
  XCloseDisplay(d);
  return mapped;
}

}  // namespace testing_support
