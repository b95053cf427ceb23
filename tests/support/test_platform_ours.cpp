// The test platform on our own layer: virtual time, raw input injection, the headless screen and
// the live-object counts of vpplatform.h.
#include "support/test_platform.h"

#include <vpplatform.h>

namespace test_platform {

bool OnWine() { return false; }
bool OnOurPlatform() { return true; }

TestClock::TestClock(DWORD start) { VpUseVirtualClock(start); }
// Goes back to the real clock, not to the one in force before, so an inner TestClock ends virtual
// time for an outer one too.
TestClock::~TestClock() { VpUseRealClock(); }
bool TestClock::IsVirtual() { return VpIsClockVirtual() != FALSE; }
void TestClock::Advance(DWORD ms) { VpAdvanceClock(ms); }
// The same call as in Advance: on this platform the two do not differ.
void TestClock::Elapse(DWORD ms) { VpAdvanceClock(ms); }

LONG LiveGdiObjects() { return VpLiveGdiObjectCount(0); }
LONG LiveWindows() { return VpLiveWindowCount(); }
LONG LiveTimers() { return VpLiveTimerCount(); }
LONG LiveHooks() { return VpLiveHookCount(); }

void ComposeScreen() { VpComposeScreen(); }

// The DC of a null window covers the whole screen, so x and y are screen coordinates. Call
// ComposeScreen first to see what was drawn last.
COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return c;
}

// Gives scan code 0; a test that checks the scan code needs the overload below.
void Key(UINT vk, bool down) { VpInjectKey(static_cast<BYTE>(vk), 0, down ? TRUE : FALSE); }
void Key(UINT vk, WORD scanCode, bool down) { VpInjectKey(static_cast<BYTE>(vk), scanCode, down ? TRUE : FALSE); }
void Text(const char* gbkText) { VpInjectText(gbkText); }
void MouseMove(int x, int y) { VpInjectMouseMove(x, y); }
void MouseButton(UINT button, bool down) { VpInjectMouseButton(static_cast<int>(button), down ? TRUE : FALSE); }

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace test_platform
