// The base of the window and control tests on the screen, on our platform and on Windows alike: the
// test's clock (virtual time from a chosen start on ours), the cursor hidden so that screen pixels
// are the windows' own, a pump that delivers what is queued and brings the screen up to date, and
// no window or GDI object left behind. A derived fixture destroys its own windows in its TearDown,
// then calls this one's; GDI objects are counted once the test's members are gone too.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "support/test_platform.h"

namespace platform_test {

class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest(DWORD clockStart = 100000) : clockStart_(clockStart) {}
  ~ScreenTest() override { EXPECT_EQ(test_platform::LiveGdiObjects(), gdiObjects_) << "GDI objects left behind"; }

  void SetUp() override {
    clock_.emplace(clockStart_);
    ShowCursor(FALSE);
    gdiObjects_ = test_platform::LiveGdiObjects();
  }

  void TearDown() override {
    Pump();
    EXPECT_EQ(test_platform::LiveWindows(), 0);
    ShowCursor(TRUE);
    clock_.reset();
  }

  // Delivers everything queued, painting included, and brings the screen up to date.
  static void Pump() {
    test_platform::PumpMessages();
    test_platform::ComposeScreen();
  }

  static POINT OnScreen(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    return p;
  }

  static COLORREF ScreenAt(int x, int y) { return test_platform::ScreenPixel(x, y); }

  // The test's clock, from SetUp to TearDown.
  test_platform::TestClock& Clock() { return *clock_; }

 private:
  DWORD clockStart_;
  std::optional<test_platform::TestClock> clock_;
  LONG gdiObjects_ = 0;
};

}  // namespace platform_test
