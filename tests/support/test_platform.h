// What the platform tests need beyond the documented API, in one form per platform: the same test
// source builds on our platform (test_platform_ours.cpp, over vpplatform.h) and for Windows
// (test_platform_windows.cpp, over plain Win32), where it runs on the real API or under Wine.
//
// On our platform time is virtual, input goes straight into the raw input queue and the screen is
// composed on demand; on Windows the clock is real, input goes through SendInput to the foreground
// window and the screen is what the desktop shows once the paints are done.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <thread>

namespace test_platform {

// Whether the program runs under Wine (ntdll exports wine_get_version), and whether it runs on our
// platform (the Linux build).
bool OnWine();
bool OnOurPlatform();

// Time for a test. On our platform: virtual time from start for the life of the object, the real
// clock again afterwards. On Windows: the real clock, whatever start says.
class TestClock {
 public:
  explicit TestClock(DWORD start);
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  static bool IsVirtual();
  // Virtual time moves on by ms. Real time: ms (and a little more, timers being late by up to a
  // tick) pass while the thread's messages are delivered, so that timers due in that time fire.
  void Advance(DWORD ms);
  // The same time passes with the queue left alone: what falls due meanwhile (timers) waits there
  // to be retrieved.
  void Elapse(DWORD ms);
};

// Live objects of this process, for comparing before with after. GDI objects and windows (children
// included) are known on both platforms; timers and hooks only on ours (-1 where unknown).
LONG LiveGdiObjects();
LONG LiveWindows();
LONG LiveTimers();
LONG LiveHooks();

// Brings the screen up to date with what was drawn (our platform: composes it; Windows: flushes
// GDI and delivers the pending paints), and one pixel of it.
void ComposeScreen();
COLORREF ScreenPixel(int x, int y);

// Input as the hardware gives it: to the focus window's thread, through the system's input queue
// and its hooks. Text is GBK (code page 936); each character arrives as WM_CHAR. Mouse positions
// are in screen coordinates; button is VK_LBUTTON, VK_RBUTTON or VK_MBUTTON.
void Key(UINT vk, bool down);
void Key(UINT vk, WORD scanCode, bool down);
void Text(const char* gbkText);
void MouseMove(int x, int y);
void MouseButton(UINT button, bool down);

// Delivers everything queued on the calling thread, painting included.
void PumpMessages();

// Runs fn on a thread of its own and waits for it. Everything fn does must be bounded (waits with
// a timeout), so the join is bounded too.
inline void OnOtherThread(const std::function<void()>& fn) { std::thread(fn).join(); }

// Drains the calling thread's queue of posted messages in [low, high] (no input, no timers).
inline int CountPosted(UINT low, UINT high) {
  int n = 0;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, low, high, PM_REMOVE)) ++n;
  return n;
}

}  // namespace test_platform

// A case of a shared test where Wine departs from the documented behaviour that the case checks:
// skipped under Wine, with the reason (quote the documentation's word), and run everywhere else.
#define SKIP_KNOWN_WINE_DIFFERENCE(reason) \
  if (!::test_platform::OnWine()) {        \
  } else                                   \
    GTEST_SKIP() << "known Wine difference: " << reason

// A case that needs what only our platform gives (virtual time, exact live-object counts): run on
// our platform, skipped elsewhere with the reason.
#define SKIP_UNLESS_OUR_PLATFORM(reason)  \
  if (::test_platform::OnOurPlatform()) { \
  } else                                  \
    GTEST_SKIP() << "our platform only: " << reason
