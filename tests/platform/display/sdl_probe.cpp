// A small program for the real-window test: it shows a known picture in a desktop window through
// the SDL display and tells on stdout, one line each, what its child window receives:
//   ready               the windows exist and the loop runs
//   down X Y            WM_LBUTTONDOWN at client coordinates X, Y
//   key 0xNN            WM_KEYDOWN or WM_SYSKEYDOWN with virtual key NN
//   char 0xNN           WM_CHAR with byte NN (each one also marks a square of the child)
//   query-end-session   WM_QUERYENDSESSION at the frame window
//   end-session N       WM_ENDSESSION at the frame window, N 1 when the session ends, else 0
//   quit                the message loop ended (the window was closed)
// Usage: sdl_probe TITLE [REFUSALS [late-x-error]]: the frame refuses the first REFUSALS (default
// 0) requests to end the session; with late-x-error, an X request about a window already gone
// gets its BadWindow answer at exit, after the SDL display has closed, as SDL's own wake-up of its
// window can. Exit code 3 when no display is available.
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>

#include <windows.h>
#include <vpplatform.h>

#include "platform/display/probe_picture.h"

namespace {

int g_refusals = 0;

void Report(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_QUERYENDSESSION) {
    Report("query-end-session");
    if (g_refusals == 0) return TRUE;
    --g_refusals;
    return FALSE;
  }
  if (msg == WM_ENDSESSION) {
    Report(wParam ? "end-session 1" : "end-session 0");
    return 0;
  }
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    for (const probe::Band& band : probe::kBands) {
      HBRUSH brush = CreateSolidBrush(band.colour);
      FillRect(dc, &band.rect, brush);
      DeleteObject(brush);
    }
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int g_characters = 0;  // the child's marks

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(probe::kTargetColour);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      HBRUSH mark = CreateSolidBrush(probe::kMarkColour);
      const RECT marks{0, 0, g_characters * probe::kMark, probe::kMark};
      FillRect(dc, &marks, mark);
      DeleteObject(mark);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      std::printf("down %d %d\n", static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      std::fflush(stdout);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      std::printf("key 0x%02X\n", static_cast<unsigned>(wParam & 0xFF));
      std::fflush(stdout);
      return 0;
    case WM_CHAR: {
      std::printf("char 0x%02X\n", static_cast<unsigned>(wParam & 0xFF));
      std::fflush(stdout);
      const RECT mark{g_characters * probe::kMark, 0, (g_characters + 1) * probe::kMark, probe::kMark};
      ++g_characters;
      InvalidateRect(hwnd, &mark, FALSE);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

HWND MakeWindow(const char* className, WNDPROC proc, DWORD style, const RECT& r, HWND parent) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = className;
  RegisterClassA(&wc);
  return CreateWindowExA(0, className, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                         wc.hInstance, nullptr);
}

// An event sent to a window that its own connection has just destroyed: the server answers
// BadWindow, which this connection reads as it closes.
void SendToAGoneWindow() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  const Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(d, gone);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = gone;
  e.xclient.format = 8;
  XSendEvent(d, gone, False, NoEventMask, &e);
  XCloseDisplay(d);
}

}  // namespace

int main(int argc, char** argv) {
  const bool lateError = argc == 4 && std::strcmp(argv[3], "late-x-error") == 0;
  if (argc < 2 || argc > 4 || (argc == 4 && !lateError)) {
    std::fprintf(stderr, "usage: sdl_probe TITLE [REFUSALS [late-x-error]]\n");
    return 2;
  }
  if (argc >= 3) g_refusals = std::atoi(argv[2]);
  // Registered before the display opens, so it runs at exit after the display has closed.
  if (lateError) std::atexit(SendToAGoneWindow);
  VpSetScreenSize(probe::kWidth, probe::kHeight);
  // The screen's own cursor follows the real pointer wherever the desktop puts it; the picture is
  // compared without it.
  ShowCursor(FALSE);
  if (!VpUseSdlDisplay(argv[1])) {
    std::fprintf(stderr, "sdl_probe: no display\n");
    return 3;
  }
  HWND frame =
      MakeWindow("ProbeFrame", FrameProc, WS_POPUP | WS_VISIBLE, RECT{0, 0, probe::kWidth, probe::kHeight}, nullptr);
  HWND target = MakeWindow("ProbeTarget", TargetProc, WS_CHILD | WS_VISIBLE, probe::kTarget, frame);
  if (!frame || !target) return 1;
  SetFocus(target);
  Report("ready");
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  Report("quit");
  return 0;
}
