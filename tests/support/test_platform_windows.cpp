// The test platform on Windows (or Wine): the real clock, SendInput, GetGuiResources, the
// process's windows by enumeration and the desktop's own pixels.
#include "support/test_platform.h"

namespace test_platform {

namespace {

// Input that SendInput hands to the system reaches this thread's queue a moment later on Windows
// (at once under Wine): wait a bounded while for it, when it is for this thread at all.
void AwaitInput() {
  const DWORD start = GetTickCount();
  while (HIWORD(GetQueueStatus(QS_INPUT)) == 0 && GetTickCount() - start < 100)
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_INPUT);
}

void Send(INPUT input) {
  SendInput(1, &input, sizeof input);
  AwaitInput();
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
  ++*reinterpret_cast<LONG*>(count);
  return TRUE;
}

// The windows of this process, the system's own per-thread input-method windows excepted.
BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM count) {
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process != GetCurrentProcessId()) return TRUE;
  char cls[32] = "";
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpiA(cls, "IME") == 0 || lstrcmpiA(cls, "MSCTFIME UI") == 0) return TRUE;
  ++*reinterpret_cast<LONG*>(count);
  EnumChildWindows(hwnd, CountChild, count);
  return TRUE;
}

}  // namespace

bool OnWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool OnOurPlatform() { return false; }

TestClock::TestClock(DWORD) {}
TestClock::~TestClock() = default;
bool TestClock::IsVirtual() { return false; }

// A timer falls due a little after its time (the system's tick is about 16 ms), so the time
// let pass takes two more ticks.
constexpr DWORD kTimerSlack = 32;

void TestClock::Advance(DWORD ms) {
  const DWORD span = ms + kTimerSlack;
  const DWORD start = GetTickCount();
  for (DWORD elapsed = 0; elapsed < span; elapsed = GetTickCount() - start) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, span - elapsed, QS_ALLINPUT);
    PumpMessages();
  }
}

void TestClock::Elapse(DWORD ms) { Sleep(ms + kTimerSlack); }

LONG LiveGdiObjects() { return static_cast<LONG>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)); }

LONG LiveWindows() {
  LONG count = 0;
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
  return count;
}

LONG LiveTimers() { return -1; }
LONG LiveHooks() { return -1; }

void ComposeScreen() {
  GdiFlush();
  PumpMessages();
  GdiFlush();
}

namespace {

bool Contains(HWND hwnd, POINT p) {
  RECT r;
  return IsWindowVisible(hwnd) && GetWindowRect(hwnd, &r) && PtInRect(&r, p);
}

// The window that shows the screen point: the uppermost visible top-level window there (the
// desktop where there is none), then down the uppermost visible children there.
HWND WindowShowing(POINT p) {
  HWND hwnd = GetTopWindow(nullptr);
  while (hwnd && !Contains(hwnd, p)) hwnd = GetWindow(hwnd, GW_HWNDNEXT);
  if (!hwnd) return GetDesktopWindow();
  for (;;) {
    RECT client;
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (!PtInRect(&client, p)) return hwnd;  // children show only in their parent's client area
    HWND child = GetTopWindow(hwnd);
    while (child && !Contains(child, p)) child = GetWindow(child, GW_HWNDNEXT);
    if (!child) return hwnd;
    hwnd = child;
  }
}

}  // namespace

// A window's pixels are what the desktop shows of it; read from the window itself, they need not
// wait for the display to be brought up to date. Where no window is, the desktop's own pixels, once
// the desktop (another program) has repainted what it was given to repaint: a bounded wait.
COLORREF ScreenPixel(int x, int y) {
  const POINT p{x, y};
  HWND hwnd = WindowShowing(p);
  if (hwnd == GetDesktopWindow()) {
    // The desktop repaints by erasing: ask it to erase the point, wait until it has, then until
    // its thread has finished with it.
    const RECT spot{x, y, x + 1, y + 1};
    RedrawWindow(hwnd, &spot, nullptr, RDW_INVALIDATE | RDW_ERASE);
    const DWORD start = GetTickCount();
    while (GetUpdateRect(hwnd, nullptr, FALSE) && GetTickCount() - start < 2000)
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
  }
  RECT frame;
  GetWindowRect(hwnd, &frame);
  HDC dc = GetWindowDC(hwnd);
  const COLORREF c = GetPixel(dc, x - frame.left, y - frame.top);
  ReleaseDC(hwnd, dc);
  return c;
}

void Key(UINT vk, bool down) { Key(vk, static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)), down); }

void Key(UINT vk, WORD scanCode, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(vk);
  input.ki.wScan = scanCode;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  Send(input);
}

void Text(const char* gbkText) {
  wchar_t wide[256];
  const int n = MultiByteToWideChar(936, 0, gbkText, -1, wide, 256);
  for (int i = 0; i + 1 < n; ++i)
    for (DWORD flags : {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = wide[i];
      input.ki.dwFlags = flags;
      Send(input);
    }
}

// Absolute positions are in 1/65536 of the screen: the smallest value that maps to the pixel. The
// buttons go with the position of the last move, so that a pointer motion of the display that
// comes in between does not move them.
static POINT g_pointer{};

static void SendMouse(DWORD flags) {
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = (g_pointer.x * 65536 + cx - 1) / cx;
  input.mi.dy = (g_pointer.y * 65536 + cy - 1) / cy;
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  Send(input);
}

void MouseMove(int x, int y) {
  g_pointer = POINT{x, y};
  SendMouse(0);
}

void MouseButton(UINT button, bool down) {
  switch (button) {
    case VK_RBUTTON:
      SendMouse(down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP);
      break;
    case VK_MBUTTON:
      SendMouse(down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP);
      break;
    default:
      SendMouse(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
      break;
  }
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace test_platform
