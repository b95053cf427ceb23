// The window manager and GDI from two threads at once: drawing in a window DC consults the
// window's visible region, invalidating a region looks up a GDI object, and neither may wait for
// the other for ever. A stall is detected with a deadline; the test then fails at once, since
// threads stuck on a lock cannot be joined.
#include <gtest/gtest.h>
#include <vpplatform.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

constexpr auto kDeadline = std::chrono::seconds(30);

// What one thread does in each round, on the window given.
using Action = void (*)(HWND);

void FillInWindowDc(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  RECT r{0, 0, 20, 20};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(hwnd, dc);
}

void TextInWindowDc(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  TextOutA(dc, 2, 2, "lock", 4);
  ReleaseDC(hwnd, dc);
}

void InvalidateARegion(HWND hwnd) {
  HRGN rgn = CreateRectRgn(0, 0, 30, 30);
  InvalidateRgn(hwnd, rgn, FALSE);
  DeleteObject(rgn);
}

void MoveTheWindow(HWND hwnd) { SetWindowPos(hwnd, nullptr, 12, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }

void ComposeTheScreen(HWND) { VpComposeScreen(); }

// Runs `a` and `b` `rounds` times each on two threads, on a window of b's thread (so b's calls
// that send messages need no other thread's loop); false when they stalled past the deadline.
bool RaceFinishes(Action a, Action b, int rounds) {
  struct Shared {
    std::mutex lock;
    std::condition_variable changed;
    HWND window = nullptr;
    int finished = 0;
  };
  auto* shared = new Shared;  // stays alive for stalled threads
  auto finish = [shared] {
    std::lock_guard<std::mutex> guard(shared->lock);
    ++shared->finished;
    shared->changed.notify_all();
  };
  std::thread owner([shared, b, rounds, finish] {
    HWND hwnd =
        CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 60, nullptr, nullptr, nullptr, nullptr);
    {
      std::lock_guard<std::mutex> guard(shared->lock);
      shared->window = hwnd;
      shared->changed.notify_all();
    }
    for (int i = 0; i < rounds; ++i) b(hwnd);
    DestroyWindow(hwnd);
    finish();
  });
  std::thread drawer([shared, a, rounds, finish] {
    HWND hwnd = nullptr;
    {
      std::unique_lock<std::mutex> guard(shared->lock);
      shared->changed.wait(guard, [shared] { return shared->window != nullptr; });
      hwnd = shared->window;
    }
    for (int i = 0; i < rounds; ++i) a(hwnd);
    finish();
  });
  std::unique_lock<std::mutex> guard(shared->lock);
  const bool finished = shared->changed.wait_for(guard, kDeadline, [shared] { return shared->finished == 2; });
  guard.unlock();
  if (!finished) {
    owner.detach();
    drawer.detach();
    return false;
  }
  owner.join();
  drawer.join();
  delete shared;
  return true;
}

TEST(LockOrderTest, WindowAndGdiCallsFromTwoThreadsNeverDeadlock) {
  const LONG objects = VpLiveGdiObjectCount(0);
  struct Case {
    const char* name;
    Action a, b;
    int rounds;  // the broken order stalled within the first few
  } cases[] = {
      {"a fill in a window DC against an invalidated region", FillInWindowDc, InvalidateARegion, 20000},
      {"text in a window DC against an invalidated region", TextInWindowDc, InvalidateARegion, 20000},
      {"a fill in a window DC against a moving window", FillInWindowDc, MoveTheWindow, 20000},
      {"a fill in a window DC against the screen's composition", FillInWindowDc, ComposeTheScreen, 1000},
  };
  for (const Case& c : cases) {
    if (!RaceFinishes(c.a, c.b, c.rounds)) {
      // The stalled threads hold the platform's locks: nothing more can run in this process.
      std::fprintf(stderr, "FAILED: %s: the two threads stalled for %lld s (a lock order is broken)\n", c.name,
                   static_cast<long long>(kDeadline.count()));
      std::fflush(stderr);
      std::_Exit(1);
    }
  }
  EXPECT_EQ(VpLiveGdiObjectCount(0), objects);
  EXPECT_EQ(VpLiveWindowCount(), 0);
}

}  // namespace
