// Window-layer tests in virtual time: a shared log that handlers write to, and a plain window
// class whose own procedure logs what reaches it (the procedure that subclassing replaces).
#pragma once

#include <gtest/gtest.h>
#include <vpplatform.h>

#include <afxwin.h>
#include <afxwin_wnd.h>

#include <string>
#include <vector>

#include "platform/screen_fixture.h"

namespace mfcwnd_test {

using Log = std::vector<std::string>;

inline Log g_log;

inline void Record(const std::string& entry) { g_log.push_back(entry); }

inline Log Take() {
  Log out;
  out.swap(g_log);
  return out;
}

// What the plain class's procedure answers to WM_USER and above, so a caller can tell that it ran.
constexpr LRESULT kOriginalAnswer = 0x5A5A;
constexpr char kPlainClass[] = "MfcWndTestPlain";

inline LRESULT CALLBACK PlainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= WM_USER || msg == WM_LBUTTONDOWN)
    Record("original " + std::to_string(msg) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
  if (msg >= WM_USER) return kOriginalAnswer;
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// MFC windows on the platform's screen; the temporary window objects go at the end too. The
// test's own windows are gone before this TearDown runs.
class MfcTest : public platform_test::ScreenTest {
 protected:
  using ScreenTest::ScreenTest;

  void TearDown() override {
    Pump();
    CWnd::DeleteTempMap();
    ScreenTest::TearDown();
  }
};

class MfcWindowTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    g_log.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = kPlainClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClassA(&wc), 0);
  }

  void TearDown() override {
    MfcTest::TearDown();
    EXPECT_TRUE(UnregisterClassA(kPlainClass, nullptr));
  }

  // A window of the plain class, owned by the test.
  static HWND CreatePlain(DWORD style, int x, int y, int w, int h, HWND parent = nullptr, int id = 0) {
    return CreateWindowExA(0, kPlainClass, "plain", style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
};

}  // namespace mfcwnd_test
