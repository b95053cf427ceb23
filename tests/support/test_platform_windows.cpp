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
void TestClock::Advance(DWORD ms) {
  const DWORD span = ms + 32;
  const DWORD start = GetTickCount();
  for (DWORD elapsed = 0; elapsed < span; elapsed = GetTickCount() - start) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, span - elapsed, QS_ALLINPUT);
    PumpMessages();
  }
}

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

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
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

void MouseMove(int x, int y) {
  // Absolute positions are in 1/65536 of the screen: the smallest value that maps to the pixel.
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = (x * 65536 + cx - 1) / cx;
  input.mi.dy = (y * 65536 + cy - 1) / cy;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  Send(input);
}

void MouseButton(UINT button, bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  switch (button) {
    case VK_RBUTTON:
      input.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
      break;
    case VK_MBUTTON:
      input.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
      break;
    default:
      input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
      break;
  }
  Send(input);
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace test_platform
