// The SDL2 backend: a desktop window that shows the virtual screen 1:1 and turns the window's
// keyboard, text and mouse events into injected raw input.
//
// Characters. A printable key (letters, digits, punctuation, space) reaches the focus window as
// WM_KEYDOWN, and TranslateMessage makes its WM_CHAR from the US layout. SDL reports the same key
// press a second time as text input; so text input is injected (as GBK WM_CHARs) only for the
// characters outside printable ASCII, U+0020 to U+007E: what an input method commits, dead-key
// compositions, the letters of other layouts. Everything in that range comes from the key path.
//
// The desktop's cursor is hidden over the window: the virtual screen draws its own.
//
// Closing the window (the window manager's close, Alt+F4 there) ends the session: the windows
// are asked whether it may end, and a window that refuses keeps the program running. A lost
// connection to the X server ends the program with one line on stderr and exit code 1.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "display/display.h"
#include "display/sdl_presenter.h"
#include "user/user_internal.h"
#include "vpplatform.h"

namespace vp::display {
namespace {

struct KeyCode {
  BYTE vk;
  WORD scan;  // set 1; 0xE0xx for the extended keys
};

// The US keyboard by physical position, from the SDL scan code.
KeyCode KeyOfScancode(SDL_Scancode sc, bool numLock) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    static const BYTE kLetters[] = {0x1e, 0x30, 0x2e, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                    0x31, 0x18, 0x19, 0x10, 0x13, 0x1f, 0x14, 0x16, 0x2f, 0x11, 0x2d, 0x15, 0x2c};
    const int i = sc - SDL_SCANCODE_A;
    return {static_cast<BYTE>('A' + i), kLetters[i]};
  }
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {  // 1 ... 9, then 0
    const int i = sc - SDL_SCANCODE_1;
    return {static_cast<BYTE>(i == 9 ? '0' : '1' + i), static_cast<WORD>(0x02 + i)};
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
    return {static_cast<BYTE>(VK_F1 + (sc - SDL_SCANCODE_F1)), static_cast<WORD>(0x3B + (sc - SDL_SCANCODE_F1))};
  // The keypad: digits with Num Lock on, the navigation keys (not extended) with it off.
  struct Pad {
    SDL_Scancode sc;
    BYTE digit;
    BYTE navigation;
    WORD scan;
  };
  static const Pad kPad[] = {
      {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME, 0x47},    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP, 0x48},
      {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR, 0x49},   {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT, 0x4B},
      {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_CLEAR, 0x4C},   {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT, 0x4D},
      {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END, 0x4F},     {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN, 0x50},
      {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT, 0x51},    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT, 0x52},
      {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE, 0x53},
  };
  for (const Pad& p : kPad)
    if (p.sc == sc) return {numLock ? p.digit : p.navigation, p.scan};
  switch (sc) {
    case SDL_SCANCODE_RETURN:
      return {VK_RETURN, 0x1C};
    case SDL_SCANCODE_ESCAPE:
      return {VK_ESCAPE, 0x01};
    case SDL_SCANCODE_BACKSPACE:
      return {VK_BACK, 0x0E};
    case SDL_SCANCODE_TAB:
      return {VK_TAB, 0x0F};
    case SDL_SCANCODE_SPACE:
      return {VK_SPACE, 0x39};
    case SDL_SCANCODE_MINUS:
      return {VK_OEM_MINUS, 0x0C};
    case SDL_SCANCODE_EQUALS:
      return {VK_OEM_PLUS, 0x0D};
    case SDL_SCANCODE_LEFTBRACKET:
      return {VK_OEM_4, 0x1A};
    case SDL_SCANCODE_RIGHTBRACKET:
      return {VK_OEM_6, 0x1B};
    case SDL_SCANCODE_BACKSLASH:
      return {VK_OEM_5, 0x2B};
    case SDL_SCANCODE_NONUSBACKSLASH:
      return {VK_OEM_5, 0x56};
    case SDL_SCANCODE_SEMICOLON:
      return {VK_OEM_1, 0x27};
    case SDL_SCANCODE_APOSTROPHE:
      return {VK_OEM_7, 0x28};
    case SDL_SCANCODE_GRAVE:
      return {VK_OEM_3, 0x29};
    case SDL_SCANCODE_COMMA:
      return {VK_OEM_COMMA, 0x33};
    case SDL_SCANCODE_PERIOD:
      return {VK_OEM_PERIOD, 0x34};
    case SDL_SCANCODE_SLASH:
      return {VK_OEM_2, 0x35};
    case SDL_SCANCODE_CAPSLOCK:
      return {VK_CAPITAL, 0x3A};
    case SDL_SCANCODE_F11:
      return {0x7A, 0x57};
    case SDL_SCANCODE_F12:
      return {VK_F12, 0x58};
    case SDL_SCANCODE_PRINTSCREEN:
      return {VK_SNAPSHOT, 0xE037};
    case SDL_SCANCODE_SCROLLLOCK:
      return {VK_SCROLL, 0x46};
    case SDL_SCANCODE_PAUSE:
      return {VK_PAUSE, 0x45};
    case SDL_SCANCODE_INSERT:
      return {VK_INSERT, 0xE052};
    case SDL_SCANCODE_HOME:
      return {VK_HOME, 0xE047};
    case SDL_SCANCODE_PAGEUP:
      return {VK_PRIOR, 0xE049};
    case SDL_SCANCODE_DELETE:
      return {VK_DELETE, 0xE053};
    case SDL_SCANCODE_END:
      return {VK_END, 0xE04F};
    case SDL_SCANCODE_PAGEDOWN:
      return {VK_NEXT, 0xE051};
    case SDL_SCANCODE_RIGHT:
      return {VK_RIGHT, 0xE04D};
    case SDL_SCANCODE_LEFT:
      return {VK_LEFT, 0xE04B};
    case SDL_SCANCODE_DOWN:
      return {VK_DOWN, 0xE050};
    case SDL_SCANCODE_UP:
      return {VK_UP, 0xE048};
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return {VK_NUMLOCK, 0xE045};
    case SDL_SCANCODE_KP_DIVIDE:
      return {VK_DIVIDE, 0xE035};
    case SDL_SCANCODE_KP_MULTIPLY:
      return {VK_MULTIPLY, 0x37};
    case SDL_SCANCODE_KP_MINUS:
      return {VK_SUBTRACT, 0x4A};
    case SDL_SCANCODE_KP_PLUS:
      return {VK_ADD, 0x4E};
    case SDL_SCANCODE_KP_ENTER:
      return {VK_RETURN, 0xE01C};
    case SDL_SCANCODE_APPLICATION:
      return {VK_APPS, 0xE05D};
    case SDL_SCANCODE_LCTRL:
      return {VK_LCONTROL, 0x1D};
    case SDL_SCANCODE_LSHIFT:
      return {VK_LSHIFT, 0x2A};
    case SDL_SCANCODE_LALT:
      return {VK_LMENU, 0x38};
    case SDL_SCANCODE_LGUI:
      return {VK_LWIN, 0xE05B};
    case SDL_SCANCODE_RCTRL:
      return {VK_RCONTROL, 0xE01D};
    case SDL_SCANCODE_RSHIFT:
      return {VK_RSHIFT, 0x36};
    case SDL_SCANCODE_RALT:
      return {VK_RMENU, 0xE038};
    case SDL_SCANCODE_RGUI:
      return {VK_RWIN, 0xE05C};
    default:
      return {0, 0};
  }
}

// Letters follow the desktop's layout (the key labelled Z is VK_Z on any layout), the scan code
// the key's position; everything else follows the position on the US keyboard. A key that has no
// position (one that a tool mapped for a moment) keeps its letter or digit.
KeyCode KeyOf(const SDL_Keysym& key) {
  KeyCode k = KeyOfScancode(key.scancode, (key.mod & KMOD_NUM) != 0);
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    k.vk = static_cast<BYTE>('A' + (key.sym - SDLK_a));
    if (k.scan == 0) k.scan = KeyOfScancode(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key.sym - SDLK_a)), false).scan;
  } else if (k.vk == 0 && key.sym >= SDLK_0 && key.sym <= SDLK_9) {
    k = KeyOfScancode(
        key.sym == SDLK_0 ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key.sym - SDLK_1)), false);
  }
  return k;
}

// UTF-8 text without its printable ASCII, in GBK; characters that GBK lacks are left out.
std::string TextBeyondAscii(const char* utf8) {
  std::string out;
  const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (wide <= 1) return out;
  std::u16string text(static_cast<size_t>(wide), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, reinterpret_cast<LPWSTR>(text.data()), wide);
  text.resize(static_cast<size_t>(wide - 1));
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size();
    const int n = pair ? 2 : 1;
    if (c >= 0x20 && c <= 0x7E) continue;
    char bytes[8];
    BOOL lossy = FALSE;
    const int got = WideCharToMultiByte(936, 0, reinterpret_cast<LPCWSTR>(text.data() + i), n, bytes, sizeof bytes,
                                        nullptr, &lossy);
    if (got > 0 && !lossy) out.append(bytes, static_cast<size_t>(got));
    i += static_cast<size_t>(n - 1);
  }
  return out;
}

// The title arrives as GBK, as all of the system's text; SDL takes UTF-8.
std::string Utf8Of(LPCSTR gbk) {
  if (!gbk || !*gbk) return std::string();
  const int wide = MultiByteToWideChar(936, 0, gbk, -1, nullptr, 0);
  if (wide <= 0) return std::string();
  std::u16string text(static_cast<size_t>(wide), u'\0');
  MultiByteToWideChar(936, 0, gbk, -1, reinterpret_cast<LPWSTR>(text.data()), wide);
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(text.data()), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(text.data()), -1, out.data(), bytes, nullptr, nullptr);
  out.resize(static_cast<size_t>(bytes - 1));
  return out;
}

int ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return VK_LBUTTON;
    case SDL_BUTTON_RIGHT:
      return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
      return VK_MBUTTON;
    default:
      return 0;
  }
}

class SdlBackend : public Backend {
 public:
  SdlBackend(SDL_Window* window, std::unique_ptr<SdlPresenter> presenter, Uint32 wakeEvent)
      : window_(window), presenter_(std::move(presenter)), wakeEvent_(wakeEvent), uiThread_(GetCurrentThreadId()) {}

  ~SdlBackend() override {
    presenter_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void Present(const gdi::Surface& screen, const std::vector<RECT>& changed) override {
    if (GetCurrentThreadId() != uiThread_) {
      // SDL's video calls belong to the UI thread: it shows the screen on its next wait.
      {
        std::lock_guard<std::mutex> guard(pendingLock_);
        for (const RECT& r : changed) UnionRect(&pending_, &pending_, &r);
      }
      Wake();
      return;
    }
    presenter_->Show(screen, changed, !shown_);
    shown_ = true;
  }

  void Wait(DWORD timeoutMs) override {
    if (grabbed_) AssertGrab();
    SDL_Event e;
    const int got = timeoutMs == INFINITE
                        ? SDL_WaitEvent(&e)
                        : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<DWORD>(timeoutMs, 0x7FFFFFFF)));
    if (got) {
      Handle(e);
      while (SDL_PollEvent(&e)) Handle(e);
    }
    ShowPending();
    // Asked here, outside SDL's event handling: the windows may answer with a loop of their own.
    if (endSessionAsked_) {
      endSessionAsked_ = false;
      EndSession();
    }
  }

  void Wake() override {
    if (wakePending_.exchange(true)) return;  // one is on its way
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
  }

  // An X window takes the keyboard and the pointer with active grabs, which beat the window
  // manager's own key bindings; the grab is asserted again at each wait, since another client
  // (or SDL itself, on a change of focus) may have taken it meanwhile.
  void GrabInput(bool grab) override {
    grabbed_ = grab;
    if (grab) {
      SDL_RaiseWindow(window_);
      AssertGrab();
    } else if (Display* display = XDisplay()) {
      XUngrabKeyboard(display, CurrentTime);
      XUngrabPointer(display, CurrentTime);
      XFlush(display);
    }
  }

 private:
  // The X connection and window under SDL's window; null on other video drivers.
  Display* XDisplay() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    xwindow_ = info.info.x11.window;
    return info.info.x11.display;
  }

  void AssertGrab() {
    Display* display = XDisplay();
    if (!display) return;
    XGrabKeyboard(display, xwindow_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    XGrabPointer(display, xwindow_, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, xwindow_, None, CurrentTime);
  }

  // What other threads composed, as one rectangle.
  void ShowPending() {
    RECT box{};
    {
      std::lock_guard<std::mutex> guard(pendingLock_);
      std::swap(box, pending_);
    }
    if (IsRectEmpty(&box)) return;
    presenter_->Show(Screen(), std::vector<RECT>{box}, !shown_);
    shown_ = true;
  }

  // Caps Lock and Num Lock: the desktop's state wins. A lock that the platform sees differently
  // (switched while the window had no focus) is pressed once before the key.
  void SyncLock(BYTE vk, bool on, bool& believed) {
    if (on == believed) return;
    VpInjectKey(vk, KeyOfScancode(vk == VK_CAPITAL ? SDL_SCANCODE_CAPSLOCK : SDL_SCANCODE_NUMLOCKCLEAR, false).scan,
                TRUE);
    VpInjectKey(vk, 0, FALSE);
    believed = on;
  }

  void Key(const SDL_KeyboardEvent& key) {
    const KeyCode k = KeyOf(key.keysym);
    if (!k.vk) return;
    const bool down = key.state == SDL_PRESSED;
    if (down && k.vk != VK_CAPITAL && k.vk != VK_NUMLOCK) {
      SyncLock(VK_CAPITAL, (key.keysym.mod & KMOD_CAPS) != 0, capsOn_);
      SyncLock(VK_NUMLOCK, (key.keysym.mod & KMOD_NUM) != 0, numOn_);
    }
    if (down && !key.repeat && k.vk == VK_CAPITAL) capsOn_ = !capsOn_;
    if (down && !key.repeat && k.vk == VK_NUMLOCK) numOn_ = !numOn_;
    VpInjectKey(k.vk, k.scan, down ? TRUE : FALSE);
  }

  void Handle(const SDL_Event& e) {
    if (e.type == wakeEvent_) {
      wakePending_ = false;
      return;
    }
    switch (e.type) {
      case SDL_QUIT:
        endSessionAsked_ = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Key(e.key);
        break;
      case SDL_TEXTINPUT: {
        const std::string gbk = TextBeyondAscii(e.text.text);
        if (!gbk.empty()) VpInjectText(gbk.c_str());
        break;
      }
      case SDL_MOUSEMOTION:
        VpInjectMouseMove(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (const int button = ButtonOf(e.button.button)) {
          VpInjectMouseMove(e.button.x, e.button.y);
          VpInjectMouseButton(button, e.button.state == SDL_PRESSED ? TRUE : FALSE);
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) presenter_->Refresh();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) presenter_->Show(Screen(), {}, true);
        break;
      default:
        break;
    }
  }

  SDL_Window* window_;
  std::unique_ptr<SdlPresenter> presenter_;
  bool shown_ = false;  // the presenter has shown the whole screen once
  const Uint32 wakeEvent_;
  const DWORD uiThread_;
  std::atomic<bool> wakePending_{false};
  std::mutex pendingLock_;
  RECT pending_{};  // composed on other threads, not shown yet
  bool endSessionAsked_ = false;
  bool grabbed_ = false;
  Window xwindow_ = 0;
  bool capsOn_ = false;
  bool numOn_ = false;
};

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// A desktop to open the window on: an X or Wayland display, or a video driver chosen by hand
// (SDL_VIDEODRIVER, say kmsdrm on a console). With only one of the two displays named, SDL tries
// that one alone.
bool ChooseDriver() {
  if (Named("SDL_VIDEODRIVER")) return true;
  const bool x = Named("DISPLAY"), wayland = Named("WAYLAND_DISPLAY");
  if (x != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x ? "x11" : "wayland");
  return x || wayland;
}

// SDL falls back to drivers that show nothing; only a driver asked for by name may be one.
bool ShowsAWindow(const char* driver) {
  if (Named("SDL_VIDEODRIVER")) return true;
  for (const char* invisible : {"offscreen", "dummy", "evdev"})
    if (driver && std::strcmp(driver, invisible) == 0) return false;
  return driver != nullptr;
}

// At exit: the window goes, and SDL lets go of what it holds (its D-Bus connection among it).
void CloseAtExit() {
  if (!dynamic_cast<SdlBackend*>(CurrentBackend())) return;
  SetBackend(nullptr);
  SDL_Quit();
}

// The X server closed the connection (the client was killed, or the server went away): nothing
// can be shown or read any more. One line, and the process ends at once with a failure: Xlib
// cannot go on, and the clean-up at exit would only meet the dead connection again.
int OnXConnectionLost(Display* display) {
  const char* name = display ? DisplayString(display) : nullptr;
  const std::string line = std::string(program_invocation_short_name) + ": lost the connection to the X display " +
                           (name && *name ? name : "(unnamed)") + "\n";
  const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  (void)written;
  _exit(1);
}

// SDL wakes its event wait with an event that it sends to its window through a second connection
// of its own. When the window goes meanwhile (closed while another thread posts, or taken down at
// exit), the server may handle that request after the window's destruction and answer BadWindow,
// which Xlib's default handler ends the program for, even inside SDL's own clean-up at exit. Such
// an answer about a window already gone is no failure; every other error goes to the handler
// that was in place before.
constexpr unsigned char kXSendEvent = 25;  // the request's major opcode in the X protocol
XErrorHandler g_previousXErrorHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == kXSendEvent) return 0;
  return g_previousXErrorHandler ? g_previousXErrorHandler(display, error) : 0;
}

// Installed before SDL opens its connections: SDL puts back the handler it found there when it
// closes them, so this one stays to the very end.
void InstallXErrorHandler() {
  static const bool installed = [] {
    g_previousXErrorHandler = XSetErrorHandler(&OnXError);
    return true;
  }();
  (void)installed;
}

// The window, hidden: as large as the screen, or over the whole desktop, whose size the screen
// takes.
SDL_Window* OpenWindow(const std::string& title, bool fullScreen) {
  if (fullScreen) {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || !VpSetScreenSize(desktop.w, desktop.h)) return nullptr;
  }
  const vp::gdi::Surface screen = Screen();
  const Uint32 flags = SDL_WINDOW_HIDDEN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width, screen.height,
                          flags);
}

}  // namespace
}  // namespace vp::display

extern "C" BOOL WINAPI VpUseSdlDisplayEx(LPCSTR lpszTitle, DWORD dwFlags) {
  using namespace vp::display;
  if (dwFlags & ~static_cast<DWORD>(VP_DISPLAY_FULLSCREEN)) return FALSE;
  if (dynamic_cast<SdlBackend*>(CurrentBackend())) return TRUE;
  // Ctrl+C and termination belong to the process's console handlers, not to SDL.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click that gives the window the focus reaches the window too, as on Windows; SDL would
  // drop it when it comes within a few milliseconds of the focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!ChooseDriver()) return FALSE;
  InstallXErrorHandler();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return FALSE;
  if (!ShowsAWindow(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return FALSE;
  }
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  SDL_Window* window = wakeEvent == static_cast<Uint32>(-1)
                           ? nullptr
                           : OpenWindow(Utf8Of(lpszTitle), (dwFlags & VP_DISPLAY_FULLSCREEN) != 0);
  // Shown once its presenter exists: SDL may make a new window for a renderer, and the desktop
  // is to see only the one that stays.
  std::unique_ptr<SdlPresenter> presenter = window ? SdlPresenter::For(window) : nullptr;
  if (!presenter) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return FALSE;
  }
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) XSetIOErrorHandler(&OnXConnectionLost);
  SDL_ShowWindow(window);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  SetBackend(std::make_unique<SdlBackend>(window, std::move(presenter), wakeEvent));
  static const bool closesAtExit = std::atexit(CloseAtExit) == 0;
  (void)closesAtExit;
  // Show the screen as it stands; later compositions present what they change.
  VpRecomposeScreen();
  return TRUE;
}

extern "C" BOOL WINAPI VpUseSdlDisplay(LPCSTR lpszTitle) { return VpUseSdlDisplayEx(lpszTitle, 0); }

extern "C" BOOL WINAPI VpGrabDisplayInput(BOOL bGrab) {
  vp::display::Backend* backend = vp::display::CurrentBackend();
  if (!backend) return FALSE;
  backend->GrabInput(bGrab != FALSE);
  return TRUE;
}
