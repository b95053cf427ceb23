// The base of the window and control tests on the platform's screen: virtual time from a chosen
// start, the cursor hidden so that screen pixels are the windows' own, a pump that delivers what
// is queued and composes the screen, and no window or GDI object left behind. A derived fixture
// destroys its own windows in its TearDown, then calls this one's; GDI objects are counted once the
// test's members are gone too.
#pragma once

#include <gtest/gtest.h>
#include <vpplatform.h>
#include <windows.h>

namespace platform_test {

class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest(DWORD clockStart = 100000) : clockStart_(clockStart) {}
  ~ScreenTest() override { EXPECT_EQ(VpLiveGdiObjectCount(0), gdiObjects_) << "GDI objects left behind"; }

  void SetUp() override {
    VpUseVirtualClock(clockStart_);
    ShowCursor(FALSE);
    gdiObjects_ = VpLiveGdiObjectCount(0);
  }

  void TearDown() override {
    Pump();
    EXPECT_EQ(VpLiveWindowCount(), 0);
    ShowCursor(TRUE);
    VpUseRealClock();
  }

  // Delivers everything queued, painting included, and composes the screen.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    VpComposeScreen();
  }

  static POINT OnScreen(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    return p;
  }

  static COLORREF ScreenAt(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
  }

 private:
  DWORD clockStart_;
  LONG gdiObjects_ = 0;
};

}  // namespace platform_test
